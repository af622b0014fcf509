/*
 * The technical sheet list, on the NamedRecordList base. The Sheets module lists, counts and
 * deletes the records, filtered by the current search, and the editor opened for a row is the
 * shared Editionfichetechnique.
 */
#include "sheets/TGestionFichesTechniques.h"

#include "sheets/Sheets.h"
#include "sheets/TEditionfichetechnique.h"
#include "store/Session.h"

#include <QLabel>

TGestionFichesTechniques::TGestionFichesTechniques(QWidget *parent)
    : NamedRecordList({QStringLiteral("GestionFichesTechniques"), QStringLiteral("Inventaire des fiches techniques"),
                       QSize(902, 525), QStringLiteral("Nom de la fiche technique"),
                       QStringLiteral("une fiche technique"), QStringLiteral("Rechercher une fiche :"),
                       ListWindowSpec::Count::BesideClose},
                      parent)
{
    m_spec.search.fieldWidth = 380;
    m_spec.search.panelWidth = 440;
    m_spec.search.panelHeight = 60;
}

bool TGestionFichesTechniques::runListing(QSqlQuery &query)
{
    return Sheets::list(query, SearchText);
}

void TGestionFichesTechniques::afterListing()
{
    // Sheets words the count from the rows shown and from whether a search is active.
    countLabel()->setText(Sheets::countText(grid()->rowCount(), !SearchText.isEmpty()));
}

EditorContract *TGestionFichesTechniques::editor() const
{
    return Editionfichetechnique;
}

void TGestionFichesTechniques::afterEditor()
{
    // A negative selected row becomes 0, so the reload then selects the first row.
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
