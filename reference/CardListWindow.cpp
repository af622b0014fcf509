/*
 * Configures the shared list window for suppliers or contacts and sends its four record buttons to
 * this class's slots, which call the card callbacks in the spec. The grid shows id and name,
 * filled by Contacts::list with the current SearchFilter. selectedId reads the chosen row's id and
 * name from the grid cells, and a delete reloads the list on the row above.
 */
#include "reference/CardListWindow.h"

#include "store/Session.h"

#include <QPushButton>

namespace {
ListWindowSpec windowSpec(const CardListWindowSpec &spec)
{
    ListWindowSpec w;
    w.objectName = spec.objectName;
    w.caption = spec.caption;
    w.size = QSize(590, 533);
    w.minimumSize = QSize(500, 500);
    w.columns = {{QStringLiteral("ID"), QStringLiteral("id"), true},
                 {spec.nameCaption, QStringLiteral("nom"), false, true}};
    w.search.prompt = spec.searchPrompt;
    // A bare field, without panel.
    w.search.fieldWidth = 150;
    w.search.panelWidth = 0;
    // These lists keep their filter when closed.
    w.searchKept = true;
    return w;
}
} // namespace

CardListWindow::CardListWindow(const CardListWindowSpec &spec, QWidget *parent)
    : ListWindow(windowSpec(spec), parent), m_cards(spec)
{
}

void CardListWindow::build()
{
    ListWindow::build();
    const CardListWindowSpec &spec = m_cards;
    addRecordButtons({{RecordButton::Add, spec.addHint, [this] { Add(); }},
                      {RecordButton::Delete, spec.deleteHint, [this] { Delete(); }},
                      {RecordButton::Edit, spec.editHint, [this] { Edit(); }},
                      {RecordButton::Search, spec.searchHint, [this] { Search(); }}});
}

bool CardListWindow::runListing(QSqlQuery &query)
{
    return Contacts::list(query, *m_cards.list, SearchFilter);
}

qint64 CardListWindow::selectedId(int *row, QString *name) const
{
    const int r = grid()->selectedRow();
    if (row)
        *row = r;
    // With no selection the id is 0, which Edit ignores, and `name` is left untouched.
    if (r < 0)
        return 0;
    if (name)
        *name = grid()->cell(r, QStringLiteral("nom"));
    return grid()->cell(r, QStringLiteral("id")).toLongLong();
}

void CardListWindow::Add()
{
    m_cards.openCard(ModeNew, 0);
}

void CardListWindow::Edit()
{
    const qint64 id = selectedId();
    if (id > 0)
        m_cards.openCard(ModeEdit, id);
}

void CardListWindow::Delete()
{
    int row = -1;
    QString name;
    const qint64 id = selectedId(&row, &name);
    // Delete tests the row, not the id, so a selected row whose id cell reads as 0 still goes to
    // the remove callback.
    if (row < 0)
        return;
    if (!m_cards.remove(id, name))
        return;
    // The row above the deleted one is selected: deleting row 3 selects row 2.
    reloadSelecting(row - 1);
}

void CardListWindow::Search()
{
    // The new filter replaces the old one.
    SearchFilter = Dialogs::search(m_spec.search);
    reloadSelecting(0);
}
