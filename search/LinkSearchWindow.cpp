/*
 * Fills the criteria list with records picked in the selection dialog and searches for the records
 * linked to them. addCriterion() asks for one record of the spec's table, skips it when its id is
 * already listed, reads its id and name back and appends them. Search() turns the listed ids into
 * numbers and hands them, with the window's mode, to SearchStatements::runLinkSearch().
 */
#include "search/LinkSearchWindow.h"

#include "common/RecordLinks.h"
#include "common/SelectionDialog.h"
#include "common/Trecherchesql.h"
#include "store/Session.h"

LinkSearchWindow::LinkSearchWindow(const LinkSearchSpec &spec, QWidget *parent)
    : CriteriaListWindow(spec.list, parent), m_search(*spec.search)
{
}

void LinkSearchWindow::addCriterion()
{
    ensureBuilt();
    // The dialog gets an unfiltered and a filtered candidate statement, looks names up by nom and
    // offers no creation. The test below takes a result of zero or less as no choice.
    const int chosen = Recherchesql->SelectRecord(RecordLinks::candidatesStatement(m_search.table),
                                                  RecordLinks::filteredCandidatesStatement(m_search.table),
                                                  QStringLiteral("nom"), SelectionDialog::NoCreation, false);
    // A criterion already listed is not listed twice.
    if (chosen <= 0 || criterionIds().contains(QString::number(chosen)))
        return;
    RecordLinks::Linked row;
    // The name shown comes from the database row rather than the dialog. When the fetch fails,
    // nothing is appended.
    if (RecordLinks::fetch(Session::current().database(), m_search.table, chosen, &row))
        appendCriterion(QString::number(row.id), row.name);
}

void LinkSearchWindow::Search()
{
    ensureBuilt();
    const QStringList listed = criterionIds();
    // An empty list runs no search, and showOutcome() is not called.
    if (listed.isEmpty())
        return;
    QVector<qint64> ids;
    for (const QString &id : listed)
        ids << id.toLongLong();
    showOutcome(SearchStatements::runLinkSearch(Session::current().database(), m_search, ids, mode()));
}
