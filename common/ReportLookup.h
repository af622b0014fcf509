#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

// A look-up by id (a statement binding one id and reading a few columns of one record), prepared
// once on the connection through SQLite's own interface and run for every id. A report or a
// search runs it hundreds of times: through the SQL module each run costs more than a row of
// the list itself. The values read are those the SQL module gives for the same columns.
class ReportLookup
{
public:
    // `parameter` is the name of the id in `statement`, e.g. ":id".
    ReportLookup(const QSqlDatabase &db, const QString &statement, const QString &parameter);
    ~ReportLookup();
    ReportLookup(const ReportLookup &) = delete;
    ReportLookup &operator=(const ReportLookup &) = delete;

    // Empty when prepared; the driver's kind of text otherwise.
    const QString &error() const { return m_error; }
    // The position of a column of the select list (names compared without regard to case), or -1.
    int column(const QString &name) const;

    // Every row the look-up of `id` gives, each as its columns' values. False on failure, with
    // error() telling why.
    bool rows(qint64 id, QVector<QVector<QVariant>> *out);
    // The first row of the look-up of `id`, kept for the following calls with the same id: empty
    // (no values) when the id has no row. Null on failure. Valid until the next call.
    const QVector<QVariant> *first(qint64 id);

private:
    bool run(qint64 id, bool all, QVector<QVector<QVariant>> *out);

    sqlite3_stmt *m_statement = nullptr;
    int m_parameter = 0;
    int m_columnCount = 0;
    QHash<qint64, QVector<QVariant>> m_first;
    QVector<QVector<QVariant>> m_one; // the rows of one run of first(), kept to spare allocations
    QString m_error;
};
