#pragma once

#include "common/NamedRecordList.h"

// List of the techniques: search, edit, add, delete.
class TGestiontechniques : public NamedRecordList
{
    Q_OBJECT
public:
    explicit TGestiontechniques(QWidget *parent = nullptr);

protected:
    bool runListing(QSqlQuery &query) override;
    EditorContract *editor() const override;
    QString deleteQuestion(const QString &name) const override;
    bool remove(qint64 id, QString *error) const override;
};

// The one instance, created at start-up.
extern TGestiontechniques *Gestiontechniques;
