#include "routines/TGestionenchainements.h"

#include "common/Dialogs.h"
#include "common/StoreMessages.h"
#include "routines/Sequences.h"
#include "routines/TEditionenchainement.h"
#include "store/Session.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
const QString IdField = QStringLiteral("id");
const QString NameField = QStringLiteral("nom");

ListWindowSpec spec()
{
    ListWindowSpec s;
    s.objectName = QStringLiteral("Gestionenchainements");
    s.caption = QStringLiteral("Liste des enchainements");
    s.size = QSize(903, 527);
    s.minimumSize = QSize(500, 500);
    GridColumn id{QStringLiteral("ID"), IdField};
    id.hidden = true;
    GridColumn name{QStringLiteral("Nom de l'enchainement"), NameField};
    name.stretch = true;
    s.columns = {id, name};
    s.search.prompt = QStringLiteral("Rechercher un enchainement :");
    s.searchKept = true;
    s.count = ListWindowSpec::Count::BesideClose;
    return s;
}
} // namespace

TGestionenchainements::TGestionenchainements(QWidget *parent) : ListWindow(spec(), parent)
{
    addRecordButtons({{RecordButton::Search, QStringLiteral("Rechercher un enchainement"), [this] { Search(); }},
                      {RecordButton::Edit, QStringLiteral("Editer un enchainement"), [this] { Edit(); }},
                      {RecordButton::Add, QStringLiteral("Ajouter un enchainement"), [this] { Add(); }},
                      {RecordButton::Delete, QStringLiteral("Supprimer un enchainement"), [this] { Delete(); }}});
}

bool TGestionenchainements::runListing(QSqlQuery &query)
{
    return Sequences::list(query, SearchText);
}

void TGestionenchainements::afterListing()
{
    countLabel()->setText(Inventory::countText(Sequences::countTexts(), grid()->rowCount(), !SearchText.isEmpty()));
}

void TGestionenchainements::Add()
{
    Editionenchainement->openRecord(ModeNew);
}

void TGestionenchainements::Edit()
{
    const int row = grid()->selectedRow();
    if (row < 0)
        return;
    Editionenchainement->openRecord(ModeEdit, grid()->cell(row, IdField).toLongLong());
}

void TGestionenchainements::Delete()
{
    const int row = grid()->selectedRow();
    if (row < 0)
        return;
    if (!Dialogs::askDelete(Sequences::deleteQuestion(grid()->cell(row, NameField))))
        return;
    QString error;
    if (!Inventory::remove(Session::current().database(), Sequences::deleteCascade(),
                           grid()->cell(row, IdField).toLongLong(), &error))
        Dialogs::failure(StoreMessages::NotDeleted, error);
    // The row above the deleted one; the first stays the first.
    reloadSelecting(row - 1);
}

void TGestionenchainements::reloadAfterSave(bool wasNew)
{
    if (wasNew)
        SearchText.clear();
    reloadSelecting(qMax(0, grid()->selectedRow()));
}
