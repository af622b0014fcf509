#include "common/Report.h"

#include "common/Amounts.h"
#include "common/CsvExport.h"
#include "common/FieldRules.h"
#include "common/ReportLookup.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <map>
#include <memory>

namespace Report {

const QString StorageName = QStringLiteral("SELECT nom from rangement WHERE id=:id");
const QString ContactName = QStringLiteral("SELECT nom from contacts WHERE id=:id");
const QString AuthorName = QStringLiteral("SELECT nom from auteurs WHERE id=:id");
const QString StoragePlace = QStringLiteral("SELECT nom,description from rangement WHERE id=:id");

namespace {

// One prepared look-up per statement text, and each id's row kept for the rest of the load: a
// report names the same few storage places and contacts over and over.
class Lookups
{
public:
    explicit Lookups(const QSqlDatabase &db) : m_db(db) {}

    // The look-up of `statement`, prepared at its first use; null (with `error` set) on failure.
    ReportLookup *of(const QString &statement, QString *error)
    {
        std::unique_ptr<ReportLookup> &l = m_lookups[statement];
        if (!l)
            l = std::make_unique<ReportLookup>(m_db, statement, QStringLiteral(":id"));
        if (!l->error().isEmpty()) {
            *error = l->error();
            return nullptr;
        }
        return l.get();
    }

private:
    QSqlDatabase m_db;
    std::map<QString, std::unique_ptr<ReportLookup>> m_lookups;
};

// What a column reads, found once: positions in the statement's row and in the look-up's row
// (-1: not there, an empty value). The look-up is prepared when a row first needs it.
struct Reading {
    const Column *column;
    int field = -1;
    int flag = -1;
    ReportLookup *lookup = nullptr;
    int lookupField = -1;
};

} // namespace

Rows load(QSqlQuery &query, const QSqlDatabase &db, const Definition &definition)
{
    Rows rows;
    Lookups lookups(db);
    query.finish();
    // The rows are read once, in order: no need for the driver to keep them all.
    const bool forwardOnly = query.isForwardOnly();
    query.setForwardOnly(true);
    const auto failed = [&](const QString &error) {
        rows.ok = false;
        rows.error = error;
        rows.ids.clear();
        rows.cells.clear();
        query.finish();
        query.setForwardOnly(forwardOnly);
        return rows;
    };
    if (!query.exec(definition.statement))
        return failed(query.lastError().text());
    // Fields by position, found once: reading each row's record by name costs more than the row.
    const QSqlRecord names = query.record();
    QVector<Reading> readings;
    readings.reserve(definition.columns.size());
    for (const Column &c : definition.columns) {
        Reading r{&c};
        r.field = names.indexOf(c.field);
        if (c.source == Column::FieldIfFlag)
            r.flag = names.indexOf(c.flag);
        readings << r;
    }
    const int idField = names.indexOf(definition.idField);
    const auto value = [&query](int i) { return i < 0 ? QVariant() : query.value(i); };
    while (query.next()) {
        // Room for one more text: the grid puts the id in front without moving the row.
        Cells cells;
        cells.reserve(readings.size() + 1);
        cells.resize(readings.size());
        for (int i = 0; i < readings.size(); ++i) {
            Reading &r = readings[i];
            switch (r.column->source) {
            case Column::Field:
                cells[i] = value(r.field).toString();
                break;
            case Column::Lookup: {
                const qint64 id = value(r.field).toLongLong();
                if (id < 1)
                    break;
                if (!r.lookup) {
                    QString error;
                    r.lookup = lookups.of(r.column->lookup, &error);
                    if (!r.lookup)
                        return failed(error);
                    r.lookupField = r.lookup->column(r.column->lookupField);
                }
                const QVector<QVariant> *found = r.lookup->first(id);
                if (!found)
                    return failed(r.lookup->error());
                // A reference to a missing record gives an empty cell.
                if (r.lookupField >= 0 && r.lookupField < found->size())
                    cells[i] = found->at(r.lookupField).toString();
                break;
            }
            case Column::OuiNon:
                cells[i] = FieldRules::flagIsSet(value(r.field)) ? QStringLiteral("oui") : QStringLiteral("non");
                break;
            case Column::FieldIfFlag:
                if (FieldRules::flagIsSet(value(r.flag)))
                    cells[i] = value(r.field).toString();
                break;
            case Column::Amount:
                cells[i] = Amounts::NormaliseAmountOrZero(value(r.field).toString());
                break;
            }
        }
        rows.ids << value(idField).toString();
        rows.cells << std::move(cells);
    }
    // A read that fails part-way ends the rows early: that is no report.
    if (query.lastError().isValid())
        return failed(query.lastError().text());
    query.finish();
    query.setForwardOnly(forwardOnly);
    // The total is that of the rows as loaded, whatever the order shown.
    if (definition.totalColumn >= 0)
        rows.totalText = totalText(definition, rows.cells);
    if (definition.sortColumn >= 0)
        sortRows(rows, definition.sortColumn);
    return rows;
}

void sortRows(Rows &rows, int column)
{
    // Each row's key folded once, beside its position: the same order as a case-insensitive
    // compare, without folding both texts again in every comparison nor reaching into the rows.
    struct Keyed {
        QString key;
        int row;
    };
    QVector<Keyed> order;
    order.reserve(rows.cells.size());
    for (int i = 0; i < rows.cells.size(); ++i)
        order.append({rows.cells[i].value(column).toCaseFolded(), i});
    std::stable_sort(order.begin(), order.end(), [](const Keyed &a, const Keyed &b) { return a.key < b.key; });
    QVector<QString> ids;
    QVector<Cells> cells;
    ids.reserve(order.size());
    cells.reserve(order.size());
    for (const Keyed &k : order) {
        ids.append(std::move(rows.ids[k.row]));
        cells.append(std::move(rows.cells[k.row]));
    }
    rows.ids = std::move(ids);
    rows.cells = std::move(cells);
}

QString totalText(const Definition &definition, const QVector<Cells> &cells)
{
    QStringList values;
    values.reserve(cells.size());
    for (const Cells &row : cells)
        values << row.value(definition.totalColumn);
    return definition.totalPrefix + Amounts::formatTotal(Amounts::sum(values)) + definition.totalSuffix;
}

QStringList exportedCells(const Definition &definition, const QStringList &cells)
{
    QStringList out;
    out.reserve(definition.exported.size());
    for (int c : definition.exported)
        out << cells.value(c);
    return out;
}

QStringList csvLines(const Definition &definition, const QVector<QStringList> &cells)
{
    QVector<QStringList> rows;
    rows.reserve(cells.size());
    for (const QStringList &row : cells)
        rows << exportedCells(definition, row);
    return CsvExport::tableLines(CsvExport::headerLine(definition.csvHeader), rows);
}

} // namespace Report
