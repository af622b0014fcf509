/*
 * Supplies the overrides through which NamedRecordList lists, counts, edits and deletes sequences.
 * The listing and delete question come from Sequences, the editor is the single sequence editor
 * instance, and removal uses the store's cascade. SearchText aliases the base's SearchFilter, so
 * clearing it in reloadAfterSave changes what the next listing searches.
 */
#include "routines/TGestionenchainements.h"

#include "common/Inventory.h"
#include "routines/Sequences.h"
#include "routines/TEditionenchainement.h"
#include "store/Session.h"

#include <QLabel>

TGestionenchainements::TGestionenchainements(QWidget *parent)
    : NamedRecordList({QStringLiteral("Gestionenchainements"), QStringLiteral("Liste des enchainements"),
                       QSize(903, 527), QStringLiteral("Nom de l'enchainement"), QStringLiteral("un enchainement"),
                       QStringLiteral("Rechercher un enchainement :"), ListWindowSpec::Count::BesideClose},
                      parent)
{
    setMinimumSize(500, 500);
    // The search stays in force between showings.
    m_spec.searchKept = true;
}

bool TGestionenchainements::runListing(QSqlQuery &query)
{
    return Sequences::list(query, SearchText);
}

void TGestionenchainements::afterListing()
{
    // The count text is built after the listing from the grid's row count, with a flag telling
    // whether a search is in force.
    countLabel()->setText(Inventory::countText(Sequences::countTexts(), grid()->rowCount(), !SearchText.isEmpty()));
}

EditorContract *TGestionenchainements::editor() const
{
    return Editionenchainement;
}

QString TGestionenchainements::deleteQuestion(const QString &name) const
{
    return Sequences::deleteQuestion(name);
}

bool TGestionenchainements::remove(qint64 id, QString *error) const
{
    // Removal runs on the current session's database with the cascade from
    // Sequences::deleteCascade(); on failure the message is left in error.
    return Inventory::remove(Session::current().database(), Sequences::deleteCascade(), id, error);
}

void TGestionenchainements::reloadAfterSave(bool wasNew)
{
    if (wasNew)
        SearchText.clear();
    // A negative selected row is raised to 0, so the first row is selected instead.
    reloadSelecting(qMax(0, grid()->selectedRow()));
}
