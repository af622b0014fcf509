#pragma once

#include "common/NamedRecordList.h"

// The sequence list: every sequence by name, searched by name and description (the search stays
// in force between showings), added and edited through the sequence editor, deleted with its
// routine list.
class TGestionenchainements : public NamedRecordList
{
    Q_OBJECT
public:
    explicit TGestionenchainements(QWidget *parent = nullptr);

    // After the editor saved: a new sequence empties the search so that it shows; the same row
    // number is selected again.
    void reloadAfterSave(bool wasNew);

protected:
    // The current search; empty for the whole table.
    QString &SearchText = SearchFilter;

    bool runListing(QSqlQuery &query) override;
    void afterListing() override;
    EditorContract *editor() const override;
    QString deleteQuestion(const QString &name) const override;
    bool remove(qint64 id, QString *error) const override;
};

// The one instance, created at start-up.
extern TGestionenchainements *Gestionenchainements;
