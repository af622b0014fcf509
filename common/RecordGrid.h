#pragma once

#include <QAbstractTableModel>
#include <QTableView>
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

// The rows of a grid as plain texts, read once: no object per cell, so that a list of thousands
// of rows costs little more than reading them.
class RecordGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Row = QVector<QString>;

    explicit RecordGridModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setCaptions(const QStringList &captions);
    // Replaces every row; `sortColumn` >= 0 puts them in that order before the view hears of them.
    void setRows(QVector<Row> rows, int sortColumn = -1, Qt::SortOrder order = Qt::AscendingOrder);
    void appendRow(const QStringList &cells);
    void removeRowAt(int row);
    void exchangeRows(int a, int b, int firstColumn, int endColumn);

    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);
    bool isGrey(int row) const { return row >= 0 && row < m_grey.size() && m_grey[row]; }
    void setGrey(int row, bool grey);

    // Text order without regard to case; equal texts keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Changes made inside are told to the view once, at the end.
    void batch(const std::function<void()> &changes);

private:
    void changed(int row, int firstColumn, int lastColumn);
    void sortRows(int column, Qt::SortOrder order, QVector<int> *moves);

    QStringList m_captions;
    QVector<Row> m_rows;
    QVector<bool> m_grey;
    bool m_batching = false;
};

// The grid of every list: header row, whole-row selection, read-only, sorting by a click on a
// column title (text order without regard to case, ascending on a new column, reversing on each
// further click on the same one), hidden id columns.
class RecordGrid : public QTableView
{
    Q_OBJECT
public:
    explicit RecordGrid(QWidget *parent = nullptr);

    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &columns() const { return m_columns; }

    RecordGridModel *rows() const { return m_model; }
    int rowCount() const { return m_model->rowCount(); }
    int columnCount() const { return m_model->columnCount(); }
    int currentRow() const { return currentIndex().row(); }

    // Replaces the rows with those of an executed query, reading each column's field by name.
    int fill(QSqlQuery &query);
    void clearRows();
    void addRow(const QStringList &cells);
    void removeRow(int row);
    // Replaces the rows: row r holds first[r] in column 0, then the texts of rest[r].
    void setRows(const QStringList &first, const QVector<QStringList> &rest);
    // The same, taking the texts over: each row of `rest` gets its id put in front of it.
    void takeRows(QVector<QString> first, QVector<RecordGridModel::Row> rest);
    // Replaces the rows with whole rows of texts, column 0 first, in the order given.
    void setRows(QVector<RecordGridModel::Row> rows);

    // Runs changes to the texts or colours of existing cells (never to the rows or columns), and
    // tells the view once at the end: thousands of changes told one by one cost more than the rest.
    void changeCells(const std::function<void()> &changes);

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // The texts of every row in display order, from `firstColumn` on (1 leaves out the id).
    QVector<QStringList> rowTexts(int firstColumn) const;
    QString cell(int row, const QString &field) const;
    int columnOf(const QString &field) const;
    // Where the cell is drawn in the viewport (empty when it is not shown).
    QRect cellRect(int row, int column) const;
    QString caption(int column) const;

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
    void replaceRows(QVector<RecordGridModel::Row> rows);

    RecordGridModel *m_model;
    QVector<GridColumn> m_columns;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    int m_sortColumn = -1;
    bool m_keepSort = false;
};
