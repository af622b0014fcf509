#include "sheets/TGestionFichesTechniques.h"

#include "sheets/Sheets.h"
#include "sheets/TEditionfichetechnique.h"
#include "store/Session.h"

#include <QLabel>

namespace {
ListWindowSpec windowSpec()
{
    ListWindowSpec s;
    s.count = ListWindowSpec::Count::BesideClose;
    s.objectName = QStringLiteral("GestionFichesTechniques");
    s.caption = QStringLiteral("Inventaire des fiches techniques");
    s.size = QSize(902, 525);
    s.minimumSize = QSize(0, 0);
    s.search.prompt = QStringLiteral("Rechercher une fiche :");
    s.search.fieldWidth = 380;
    s.search.panelWidth = 440;
    s.search.panelHeight = 60;
    return s;
}
} // namespace

TGestionFichesTechniques::TGestionFichesTechniques(QWidget *parent)
    : NamedRecordList(windowSpec(), QStringLiteral("Nom de la fiche technique"), QStringLiteral("une fiche technique"),
                      parent)
{
}

bool TGestionFichesTechniques::runListing(QSqlQuery &query)
{
    return Sheets::list(query, SearchText);
}

void TGestionFichesTechniques::afterListing()
{
    countLabel()->setText(Sheets::countText(grid()->rowCount(), !SearchText.isEmpty()));
}

EditorContract *TGestionFichesTechniques::editor() const
{
    return Editionfichetechnique;
}

void TGestionFichesTechniques::afterEditor()
{
    reloadSelecting(qMax(0, grid()->selectedRow()));
}

QString TGestionFichesTechniques::deleteQuestion(const QString &name) const
{
    return QStringLiteral("Voulez-vous supprimer la fiche ") + name + QStringLiteral(" ?");
}

bool TGestionFichesTechniques::remove(qint64 id, QString *error) const
{
    return Sheets::remove(Session::current().database(), id, error);
}
