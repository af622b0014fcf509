#include "sheets/TGestionFichesTechniques.h"

#include "common/Dialogs.h"
#include "common/StoreMessages.h"
#include "sheets/Sheets.h"
#include "sheets/TEditionfichetechnique.h"
#include "store/Session.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
const QString IdField = QStringLiteral("id");
const QString NameField = QStringLiteral("nom");

ListWindowSpec windowSpec()
{
    ListWindowSpec s;
    s.count = ListWindowSpec::Count::BesideClose;
    s.objectName = QStringLiteral("GestionFichesTechniques");
    s.caption = QStringLiteral("Inventaire des fiches techniques");
    s.size = QSize(902, 525);
    s.minimumSize = QSize(0, 0);
    GridColumn id{QStringLiteral("ID"), IdField};
    id.hidden = true;
    GridColumn name{QStringLiteral("Nom de la fiche technique"), NameField};
    name.stretch = true;
    s.columns = {id, name};
    s.search.prompt = QStringLiteral("Rechercher une fiche :");
    s.search.fieldWidth = 380;
    s.search.panelWidth = 440;
    s.search.panelHeight = 60;
    return s;
}
} // namespace

TGestionFichesTechniques::TGestionFichesTechniques(QWidget *parent) : ListWindow(windowSpec(), parent)
{
    addRecordButtons({{RecordButton::Search, QStringLiteral("Rechercher une fiche technique"), [this] { Search(); }},
                      {RecordButton::Edit, QStringLiteral("Editer une fiche technique"), [this] { Edit(); }},
                      {RecordButton::Add, QStringLiteral("Ajouter une fiche technique"), [this] { Add(); }},
                      {RecordButton::Delete, QStringLiteral("Supprimer une fiche technique"), [this] { Delete(); }}});
}

bool TGestionFichesTechniques::runListing(QSqlQuery &query)
{
    return Sheets::list(query, SearchText);
}

void TGestionFichesTechniques::afterListing()
{
    countLabel()->setText(Sheets::countText(grid()->rowCount(), !SearchText.isEmpty()));
}

void TGestionFichesTechniques::keepRow()
{
    reloadSelecting(qMax(0, grid()->selectedRow()));
}

void TGestionFichesTechniques::Edit()
{
    const int row = grid()->selectedRow();
    if (row < 0)
        return;
    Editionfichetechnique->openRecord(ModeEdit, grid()->cell(row, IdField).toLongLong());
    keepRow();
}

void TGestionFichesTechniques::Add()
{
    Editionfichetechnique->openRecord(ModeNew);
    keepRow();
}

void TGestionFichesTechniques::Delete()
{
    const int row = grid()->selectedRow();
    if (row < 0)
        return;
    const QString name = grid()->cell(row, NameField);
    if (!Dialogs::askDelete(QStringLiteral("Voulez-vous supprimer la fiche ") + name + QStringLiteral(" ?")))
        return;
    QString error;
    if (!Sheets::remove(Session::current().database(), grid()->cell(row, IdField).toLongLong(), &error))
        Dialogs::failure(StoreMessages::NotDeleted, error);
    reloadSelecting(qMax(0, row - 1));
}
