#pragma once

#include "common/NamedRecordList.h"

// List of the technical sheets: search, edit, add, delete, with their count under the grid.
class TGestionFichesTechniques : public NamedRecordList
{
    Q_OBJECT
public:
    explicit TGestionFichesTechniques(QWidget *parent = nullptr);

protected:
    // The current search; empty for every sheet.
    QString &SearchText = SearchFilter;

    bool runListing(QSqlQuery &query) override;
    void afterListing() override;
    EditorContract *editor() const override;
    // The editor closed: the list again, the same row selected.
    void afterEditor() override;
    QString deleteQuestion(const QString &name) const override;
    bool remove(qint64 id, QString *error) const override;
};

// The one instance, created at start-up.
extern TGestionFichesTechniques *GestionFichesTechniques;
