#pragma once

#include "common/ListWindow.h"

class QLabel;

// List of the technical sheets: search, edit, add, delete, with their count under the grid.
class TGestionFichesTechniques : public ListWindow
{
    Q_OBJECT
public:
    explicit TGestionFichesTechniques(QWidget *parent = nullptr);

    void Edit();
    void Add();
    void Delete();

protected:
    // The current search; empty for every sheet.
    QString &SearchText = SearchFilter;

    bool runListing(QSqlQuery &query) override;
    void afterListing() override;

private:
    void keepRow();
};

// The one instance, created at start-up.
extern TGestionFichesTechniques *GestionFichesTechniques;
