/*
 * Holds a table's rows as plain string vectors in a Qt table model and shows them in a read-only
 * view where whole rows are selected. Every way of filling the view, from an executed SQL query or
 * from text lists, ends in RecordGridModel::setRows, which resets the model and may sort the rows
 * before the view sees them. Cell and grey-flag edits go through changed(), which emits
 * dataChanged for one row unless batch() is running; batch() then emits a single dataChanged over
 * the whole table at its end. Header clicks toggle the order and call sort(), which reorders rows
 * and grey flags together and remaps persistent indexes. m_grey is resized, appended, removed and
 * rebuilt alongside m_rows wherever rows are set, added, removed or reordered.
 */
#include "common/RecordGrid.h"

#include <QBrush>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <numeric>

namespace {
// Foreground colour for rows whose grey flag is set.
const QColor ImportedGrey(128, 128, 128);
} // namespace

int RecordGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : m_rows.size();
}

int RecordGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_captions.size();
}

QVariant RecordGridModel::data(const QModelIndex &index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(index.row(), index.column());
    case Qt::ForegroundRole:
        // An empty QVariant leaves the view's default text colour.
        return isGrey(index.row()) ? QVariant(QBrush(ImportedGrey)) : QVariant();
    default:
        return QVariant();
    }
}

QVariant RecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_captions.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordGridModel::flags(const QModelIndex &index) const
{
    // ItemIsEditable is never set, so cells cannot be edited in place whatever the view's edit
    // triggers are.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void RecordGridModel::setCaptions(const QStringList &captions)
{
    beginResetModel();
    m_captions = captions;
    // Each row is made exactly as wide as the captions: trailing cells are dropped or empty ones
    // added. Grey flags do not depend on columns and are left alone.
    for (Row &r : m_rows)
        r.resize(captions.size());
    endResetModel();
}

void RecordGridModel::setRows(QVector<Row> rows, int sortColumn, Qt::SortOrder order)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Every grey flag is cleared, with one flag per new row.
    m_grey.fill(false, m_rows.size());
    // Sorting inside the reset needs no layout signals, and no persistent indexes survive a reset,
    // so no move map is asked for.
    if (sortColumn >= 0)
        sortRows(sortColumn, order, nullptr);
    endResetModel();
}

void RecordGridModel::appendRow(const QStringList &cells)
{
    // The row is cut or padded to the caption count; value(c) gives an empty text where cells runs
    // short.
    Row row(m_captions.size());
    for (int c = 0; c < row.size(); ++c)
        row[c] = cells.value(c);
    beginInsertRows({}, m_rows.size(), m_rows.size());
    m_rows.append(row);
    m_grey.append(false);
    endInsertRows();
}

void RecordGridModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.remove(row);
    m_grey.remove(row);
    endRemoveRows();
}

void RecordGridModel::exchangeRows(int a, int b, int firstColumn, int endColumn)
{
    if (a < 0 || b < 0 || a >= m_rows.size() || b >= m_rows.size())
        return;
    // Swaps only the columns in [firstColumn, endColumn) that exist, e.g. (2, 5, 1, 3) swaps
    // columns 1 and 2 of rows 2 and 5.
    for (int c = firstColumn; c < endColumn && c < m_captions.size(); ++c)
        std::swap(m_rows[a][c], m_rows[b][c]);
    changed(a, firstColumn, endColumn - 1);
    changed(b, firstColumn, endColumn - 1);
}

QString RecordGridModel::text(int row, int column) const
{
    // Out-of-range rows, and columns past the row's own width, read as empty text.
    if (row < 0 || row >= m_rows.size() || column < 0)
        return QString();
    const Row &r = m_rows[row];
    return column < r.size() ? r[column] : QString();
}

void RecordGridModel::setText(int row, int column, const QString &text)
{
    // Writes only to columns within the caption count.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_captions.size())
        return;
    m_rows[row][column] = text;
    changed(row, column, column);
}

void RecordGridModel::setGrey(int row, bool grey)
{
    // An unchanged flag returns early, so repeated calls emit nothing.
    if (row < 0 || row >= m_grey.size() || m_grey[row] == grey)
        return;
    m_grey[row] = grey;
    // The whole row is repainted because the colour applies to every cell; with no captions the
    // range is empty and nothing is emitted.
    changed(row, 0, m_captions.size() - 1);
}

void RecordGridModel::changed(int row, int firstColumn, int lastColumn)
{
    // Inside batch() per-cell signals are dropped; batch() covers them with one signal.
    if (!m_batching && lastColumn >= firstColumn)
        emit dataChanged(index(row, firstColumn), index(row, lastColumn));
}

void RecordGridModel::batch(const std::function<void()> &changes)
{
    // Keeping the previous flag lets batches nest: only the outermost call emits.
    const bool was = m_batching;
    m_batching = true;
    changes();
    m_batching = was;
    // An empty table has no valid index(0, 0), so nothing is emitted.
    if (!was && !m_rows.isEmpty() && !m_captions.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, m_captions.size() - 1));
}

void RecordGridModel::sortRows(int column, Qt::SortOrder order, QVector<int> *moves)
{
    // After sorting, from[i] is the old index of the row that lands at position i.
    QVector<int> from(m_rows.size());
    std::iota(from.begin(), from.end(), 0);
    // Returns a reference, so rows shorter than the column compare as the static empty text, which
    // outlives the call.
    const auto key = [this, column](int row) -> const QString & {
        static const QString none;
        const Row &r = m_rows[row];
        return column < r.size() ? r[column] : none;
    };
    // Descending swaps the arguments instead of reversing, so equal texts keep their old order
    // both ways: "A" at row 1 and "a" at row 2 stay in that order in either direction.
    if (order == Qt::AscendingOrder)
        std::stable_sort(from.begin(), from.end(),
                         [&](int a, int b) { return QString::compare(key(a), key(b), Qt::CaseInsensitive) < 0; });
    else
        std::stable_sort(from.begin(), from.end(),
                         [&](int a, int b) { return QString::compare(key(b), key(a), Qt::CaseInsensitive) < 0; });
    QVector<Row> rows;
    QVector<bool> grey;
    rows.reserve(m_rows.size());
    grey.reserve(m_grey.size());
    for (int old : from) {
        rows.append(std::move(m_rows[old]));
        // value() gives false if the flags ran shorter than the rows.
        grey.append(m_grey.value(old));
    }
    m_rows = std::move(rows);
    m_grey = std::move(grey);
    // The map is inverted to old → new: from {2, 0, 1} gives moves {1, 2, 0}.
    if (moves) {
        moves->resize(from.size());
        for (int i = 0; i < from.size(); ++i)
            (*moves)[from[i]] = i;
    }
}

void RecordGridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_captions.size())
        return;
    // Persistent indexes must be changed between layoutAboutToBeChanged and layoutChanged, so the
    // rows move only after the first signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QVector<int> moves;
    sortRows(column, order, &moves);
    // The selection and the current cell follow their rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after << index(moves.value(i.row(), i.row()), i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

RecordGrid::RecordGrid(QWidget *parent) : QTableView(parent), m_model(new RecordGridModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAlternatingRowColors(false);
    setWordWrap(false);
    // Rows are chosen whole: Tab leaves the grid for the next control instead of walking cells.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // Row height is the font height plus 8 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Sorting is driven by sortByClick rather than the view's built-in sorting, which is not
    // enabled here.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &RecordGrid::sortByClick);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit rowActivated(index.row()); });
}

void RecordGrid::setColumns(const QVector<GridColumn> &columns)
{
    m_columns = columns;
    QStringList captions;
    for (const GridColumn &c : columns)
        captions << c.caption;
    m_model->setCaptions(captions);
    for (int i = 0; i < columns.size(); ++i) {
        // Captions were built in column order, so i is the same section in the model and the view.
        setColumnHidden(i, columns[i].hidden);
        if (columns[i].stretch)
            horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
        else if (columns[i].width > 0)
            setColumnWidth(i, columns[i].width);
    }
}

void RecordGrid::replaceRows(QVector<RecordGridModel::Row> rows)
{
    // Kept sorting needs both setSortKeptOnFill(true) and a column chosen by a click; otherwise
    // rows keep the given order.
    const bool sorted = m_keepSort && m_sortColumn >= 0;
    m_model->setRows(std::move(rows), sorted ? m_sortColumn : -1, m_order);
}

void RecordGrid::clearRows()
{
    replaceRows({});
}

int RecordGrid::fill(QSqlQuery &query)
{
    QVector<int> fields;
    QVector<RecordGridModel::Row> rows;
    while (query.next()) {
        // Field positions are looked up once, from the first record; a query with no rows leaves
        // the grid empty.
        if (fields.isEmpty()) {
            const QSqlRecord rec = query.record();
            for (const GridColumn &c : m_columns)
                fields << rec.indexOf(c.field);
        }
        // Each row has one cell per column; a field missing from the query (index -1) leaves its
        // cell empty.
        RecordGridModel::Row cells(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            if (fields[c] >= 0)
                cells[c] = query.value(fields[c]).toString();
        rows.append(std::move(cells));
    }
    const int count = rows.size();
    replaceRows(std::move(rows));
    return count;
}

void RecordGrid::setRows(const QStringList &first, const QVector<QStringList> &rest)
{
    // With 3 columns, first "7" and rest {"Ann", "x", "y"} give {"7", "Ann", "x"}: texts past the
    // last column are dropped.
    const int columns = columnCount();
    QVector<RecordGridModel::Row> rows;
    rows.reserve(rest.size());
    for (int r = 0; r < rest.size(); ++r) {
        RecordGridModel::Row cells(columns);
        // With no columns every row is empty.
        if (columns > 0)
            cells[0] = first.value(r);
        const QStringList &texts = rest[r];
        for (int c = 1; c < columns && c - 1 < texts.size(); ++c)
            cells[c] = texts[c - 1];
        rows.append(std::move(cells));
    }
    setRows(std::move(rows));
}

void RecordGrid::takeRows(QVector<QString> first, QVector<RecordGridModel::Row> rest)
{
    const int columns = columnCount();
    for (int r = 0; r < rest.size(); ++r) {
        RecordGridModel::Row &cells = rest[r];
        // A missing id becomes empty text; resize then cuts or pads the row to the column count.
        cells.insert(0, r < first.size() ? std::move(first[r]) : QString());
        cells.resize(columns);
    }
    setRows(std::move(rest));
}

void RecordGrid::setRows(QVector<RecordGridModel::Row> rows)
{
    // Rows set whole (reports, search results) come in the order they were given.
    m_model->setRows(std::move(rows));
}

void RecordGrid::changeCells(const std::function<void()> &changes)
{
    m_model->batch(changes);
}

void RecordGrid::addRow(const QStringList &cells)
{
    m_model->appendRow(cells);
}

void RecordGrid::removeRow(int row)
{
    m_model->removeRowAt(row);
}

QString RecordGrid::cell(int row, int column) const
{
    return m_model->text(row, column);
}

void RecordGrid::setCell(int row, int column, const QString &text)
{
    m_model->setText(row, column, text);
}

QVector<QStringList> RecordGrid::rowTexts(int firstColumn) const
{
    QVector<QStringList> rows;
    // Display order is model order, which sorting has already applied.
    rows.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r) {
        QStringList cells;
        for (int c = firstColumn; c < columnCount(); ++c)
            cells << cell(r, c);
        rows << cells;
    }
    return rows;
}

int RecordGrid::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field == field)
            return i;
    return -1;
}

QString RecordGrid::cell(int row, const QString &field) const
{
    // An unknown field gives column -1, which reads as empty text.
    return cell(row, columnOf(field));
}

QRect RecordGrid::cellRect(int row, int column) const
{
    return visualRect(m_model->index(row, column));
}

QString RecordGrid::caption(int column) const
{
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int RecordGrid::selectedRow() const
{
    // With single, whole-row selection every selected index shares one row, so the first one
    // stands for it.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    const int row = selected.isEmpty() ? -1 : selected.first().row();
    if (row < 0 || row >= rowCount())
        return -1;
    // The first row only counts when its first shown cell (the name) holds something.
    if (row == 0 && cell(0, firstVisibleColumn()).isEmpty())
        return -1;
    return row;
}

int RecordGrid::firstVisibleColumn() const
{
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c))
            return c;
    return -1;
}

void RecordGrid::selectRowAt(int row)
{
    if (rowCount() == 0) {
        clearSelection();
        return;
    }
    // Row 10 of a 4-row list selects row 3; a negative row selects row 0.
    row = qBound(0, row, rowCount() - 1);
    // The current cell in a shown column: the arrow keys move from it (an id column is hidden).
    int column = 0;
    // The loop stops at the last column even if it is hidden, so the index stays valid.
    while (column < columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex at = m_model->index(row, column);
    // Rows widens the selection from the current cell to its whole row.
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::Rows | QItemSelectionModel::ClearAndSelect);
    scrollTo(at);
}

void RecordGrid::setRowGrey(int row, bool grey)
{
    m_model->setGrey(row, grey);
}

bool RecordGrid::isRowGrey(int row) const
{
    return m_model->isGrey(row);
}

void RecordGrid::sortByClick(int column)
{
    // A new column starts ascending; each further click on it reverses the order.
    m_order = column == m_sortColumn && m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // Remembered so replaceRows can sort a refilled list the same way.
    m_sortColumn = column;
    m_model->sort(column, m_order);
}

void RecordGrid::resetSort()
{
    // The rows already shown keep their order; only the next fill returns to the statement's
    // order.
    m_sortColumn = -1;
    m_order = Qt::AscendingOrder;
}

void RecordGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter on a row does what a double-click does, so that a list is usable without the mouse.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier &&
        currentRow() >= 0 && state() != EditingState) {
        emit rowActivated(currentRow());
        // Returning without calling the base class consumes the key.
        return;
    }
    QTableView::keyPressEvent(event);
}
