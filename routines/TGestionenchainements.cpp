#include "routines/TGestionenchainements.h"

#include "common/Inventory.h"
#include "routines/Sequences.h"
#include "routines/TEditionenchainement.h"
#include "store/Session.h"

#include <QLabel>

namespace {
ListWindowSpec spec()
{
    ListWindowSpec s;
    s.objectName = QStringLiteral("Gestionenchainements");
    s.caption = QStringLiteral("Liste des enchainements");
    s.size = QSize(903, 527);
    s.minimumSize = QSize(500, 500);
    s.search.prompt = QStringLiteral("Rechercher un enchainement :");
    s.searchKept = true;
    s.count = ListWindowSpec::Count::BesideClose;
    return s;
}
} // namespace

TGestionenchainements::TGestionenchainements(QWidget *parent)
    : NamedRecordList(spec(), QStringLiteral("Nom de l'enchainement"), QStringLiteral("un enchainement"), parent)
{
}

bool TGestionenchainements::runListing(QSqlQuery &query)
{
    return Sequences::list(query, SearchText);
}

void TGestionenchainements::afterListing()
{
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
    return Inventory::remove(Session::current().database(), Sequences::deleteCascade(), id, error);
}

void TGestionenchainements::reloadAfterSave(bool wasNew)
{
    if (wasNew)
        SearchText.clear();
    reloadSelecting(qMax(0, grid()->selectedRow()));
}
