/*
 * Fills ListWindow's listing hooks for the inventory lists. runListing passes the search text, the
 * wide flag and the date-sort box to Inventory::list. afterListing normalises the import column,
 * greys imported rows and sets the count. Add, edit and delete go through the editor opener set
 * from outside and through Inventory's delete cascade. Every change of search, sort or records
 * ends in reloadSelecting with a row to select.
 */
#include "common/InventoryWindow.h"

#include "common/Dialogs.h"
#include "common/StoreMessages.h"
#include "store/Session.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQuery>

namespace {
// An inventory list always shows its count. A spec without one gets it beside the close button,
// and any other placement is kept.
ListWindowSpec withCount(ListWindowSpec spec)
{
    if (spec.count == ListWindowSpec::Count::None)
        spec.count = ListWindowSpec::Count::BesideClose;
    return spec;
}
} // namespace

InventoryWindow::InventoryWindow(const InventorySpec &spec, QWidget *parent)
    : ListWindow(withCount(spec.window), parent), m_inventory(spec)
{
}

void InventoryWindow::build()
{
    ListWindow::build();
    const InventorySpec &spec = m_inventory;
    grid()->setSortKeptOnFill(true);
    addRecordButtons({{RecordButton::Search, spec.searchHint, [this] { Search(); }},
                      {RecordButton::Edit, spec.editHint, [this] { Edit(); }},
                      {RecordButton::Add, spec.addHint, [this] { Add(); }},
                      {RecordButton::Delete, spec.deleteHint, [this] { Delete(); }}});

    // Count at the left, "Fermer" in the middle, the sort box at the right.
    m_sortByDate = new QCheckBox(QStringLiteral("Trier par date d'ajout"), this);
    m_sortByDate->setObjectName(QStringLiteral("sortByDate"));
    bottomRow()->addWidget(m_sortByDate, 1, Qt::AlignRight);
    // Changing the sort order drops any title sort and selects the first row, because the old row
    // number no longer points at the same record.
    connect(m_sortByDate, &QCheckBox::toggled, this, [this] {
        grid()->resetSort();
        reloadSelecting(0);
    });
}

bool InventoryWindow::runListing(QSqlQuery &query)
{
    return Inventory::list(query, m_inventory.listing, {SearchText, SearchWide, sortByDateBox()->isChecked()});
}

void InventoryWindow::afterListing()
{
    RecordGrid *g = grid();
    const int importColumn = g->columnOf(m_inventory.importField);
    // Every row's import cell is rewritten as exactly "1" or "0". A cell holding " 1 " becomes "1"
    // and its row turns grey; "abc" becomes "0".
    g->changeCells([&] {
        for (int row = 0; row < g->rowCount(); ++row) {
            const bool imported = Inventory::isImported(g->cell(row, importColumn));
            g->setCell(row, importColumn, imported ? QStringLiteral("1") : QStringLiteral("0"));
            if (imported)
                g->setRowGrey(row, true);
        }
    });
    // The label reads as a search result whenever search text is set, even if the search matched
    // every row.
    countLabel()->setText(Inventory::countText(m_inventory.counts, g->rowCount(), !SearchText.isEmpty()));
}

void InventoryWindow::showEvent(QShowEvent *event)
{
    // Each opening starts in the statement's order; a restore from minimised is no opening.
    if (!event->spontaneous())
        grid()->resetSort();
    ListWindow::showEvent(event);
}

void InventoryWindow::Reload()
{
    // With no row selected the row number is negative, so the first row is selected instead.
    reloadSelecting(qMax(0, currentDataRow()));
}

void InventoryWindow::reloadAfterSave(bool created)
{
    if (created)
        SearchText.clear();
    Reload();
}

void InventoryWindow::Search()
{
    // The row number is kept, not the record: after the new search, the same position is selected.
    const int previous = qMax(0, grid()->selectedRow());
    bool wide = false;
    // The dialog's wide choice comes back through `wide` and is kept for the next listings.
    SearchText = Dialogs::search(m_spec.search, &wide);
    SearchWide = wide;
    reloadSelecting(previous);
}

qint64 InventoryWindow::idAt(int row) const
{
    // Reads the hidden id column. An empty or non-numeric cell gives 0.
    return grid()->cell(row, QStringLiteral("id")).toLongLong();
}

int InventoryWindow::currentDataRow() const
{
    return grid()->selectedRow();
}

void InventoryWindow::setEditorOpener(std::function<EditorContract *()> editor)
{
    m_editor = std::move(editor);
}

EditorContract *InventoryWindow::editor() const
{
    // Each call asks the opener again; the editor it returns is not stored here.
    return hasEditorOpener() ? m_editor() : nullptr;
}

void InventoryWindow::Add()
{
    if (EditorContract *editor = this->editor())
        editor->openRecord(ModeNew);
}

void InventoryWindow::Edit()
{
    EditorContract *editor = this->editor();
    if (currentDataRow() < 0 || !editor)
        return;
    RecordGrid *g = grid();
    // The rows are stepped through in the order the grid shows them, title sorts included.
    auto move = [this, g](int step) {
        const int row = currentDataRow();
        const int target = row + step;
        if (row < 0 || target < 0 || target >= g->rowCount())
            return false;
        g->selectRowAt(target);
        return true;
    };
    runSteppingEditors(
        ModeEdit,
        [this, editor, g] {
            const int row = currentDataRow();
            // The two flags tell whether a row exists above and below the current one: with 5
            // rows, row 4 gives true and false.
            return EditorStep{editor, idAt(row), {row >= 1, row < g->rowCount() - 1}};
        },
        [move] { return move(-1); }, [move] { return move(1); });
}

void InventoryWindow::Delete()
{
    const int row = currentDataRow();
    if (row < 0)
        return;
    const qint64 id = idAt(row);
    const QString name = grid()->cell(row, m_inventory.nameField);
    QSqlDatabase db = Session::current().database();
    QString error;
    // The usage count is read before asking, so the question can mention the routines that use the
    // record. A failed read stops the delete.
    const qint64 uses = Inventory::usageCount(db, m_inventory.cascade, id, &error);
    if (uses < 0) {
        Dialogs::failure(StoreMessages::NotRead, error);
        return;
    }
    if (!Dialogs::askDelete(m_inventory.deleteQuestion(name, uses)))
        return;
    // A failed removal is reported, and the list is still reloaded.
    if (!Inventory::remove(db, m_inventory.cascade, id, &error))
        Dialogs::failure(StoreMessages::NotDeleted, error);
    // The row above the deleted one is selected; deleting row 0 passes -1.
    reloadSelecting(row - 1);
}
