#pragma once

#include <QTableWidget>
#include <QVector>

#include <functional>

class QSqlQuery;

struct GridColumn {
    QString caption;
    QString field;       // column of the query that fills it
    bool hidden = false; // e.g. the id column
    bool stretch = false;
    int width = 0; // 0: default
};

// The grid of every list: header row, whole-row selection, read-only, sorting by a click on a
// column title (text order without regard to case, ascending on a new column, reversing on each
// further click on the same one), hidden id columns.
class RecordGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit RecordGrid(QWidget *parent = nullptr);

    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &columns() const { return m_columns; }

    // Replaces the rows with those of an executed query, reading each column's field by name.
    int fill(QSqlQuery &query);
    void clearRows();
    void addRow(const QStringList &cells);
    // Replaces the rows: row r holds first[r] in column 0, then the texts of rest[r].
    void setRows(const QStringList &first, const QVector<QStringList> &rest);

    // Runs changes to the texts or colours of existing cells (never to the rows or columns), and
    // tells the view once at the end: thousands of changes told one by one cost more than the rest.
    void changeCells(const std::function<void()> &changes);

    QString cell(int row, int column) const;
    // The texts of every row in display order, from `firstColumn` on (1 leaves out the id).
    QVector<QStringList> rowTexts(int firstColumn) const;
    QString cell(int row, const QString &field) const;
    int columnOf(const QString &field) const;

    // The selected data row, or -1 when none counts as selected: the first row counts only when
    // its first visible cell is not empty.
    int selectedRow() const;
    int firstVisibleColumn() const;
    // Selects the row at `row`, clamped to the list; nothing when the list is empty.
    void selectRowAt(int row);

    // Imported records not yet reviewed are shown in grey.
    void setRowGrey(int row, bool grey);
    bool isRowGrey(int row) const;

    void sortByClick(int column);
    // Lists that are filled again while the user steps through them keep the order chosen by a
    // title click; resetSort() goes back to the statement's order at the next fill.
    void setSortKeptOnFill(bool keep) { m_keepSort = keep; }
    void resetSort();
    int sortColumn() const { return m_sortColumn; }

signals:
    // A row double-clicked, or chosen with Enter.
    void rowActivated(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QVector<GridColumn> m_columns;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    int m_sortColumn = -1;
    bool m_keepSort = false;
};
