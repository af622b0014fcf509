#pragma once

#include "common/ListWindow.h"

class QLabel;

// The sequence list: every sequence by name, searched by name and description (the search stays
// in force between showings), added and edited through the sequence editor, deleted with its
// routine list.
class TGestionenchainements : public ListWindow
{
    Q_OBJECT
public:
    explicit TGestionenchainements(QWidget *parent = nullptr);

    void Add();
    void Edit();
    void Delete();
    // After the editor saved: a new sequence empties the search so that it shows; the same row
    // number is selected again.
    void reloadAfterSave(bool wasNew);

protected:
    // The current search; empty for the whole table.
    QString &SearchText = SearchFilter;

    bool runListing(QSqlQuery &query) override;
    void afterListing() override;

private:
};

// The one instance, created at start-up.
extern TGestionenchainements *Gestionenchainements;
