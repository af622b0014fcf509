/*
 * Runs a by-id look-up directly on the SQLite connection behind a QSqlDatabase. The constructor
 * prepares the statement once and finds the id parameter. run() binds an id, steps the rows and
 * resets the statement; rows() and first() are its two callers. A failure in the constructor or in
 * a fetch is kept in m_error, and from then on every run returns false at once. first() caches
 * each id's first row in m_first, so a repeated id reaches the database only once.
 */
#include "common/ReportLookup.h"

#include "store/SqliteDirect.h"

#include <QByteArray>

#include <sqlite3.h>

namespace {

QString failure(sqlite3 *db, const char *what)
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : "") + QLatin1Char(' ') + QLatin1String(what);
}

} // namespace

ReportLookup::ReportLookup(const QSqlDatabase &db, const QString &statement, const QString &parameter)
{
    sqlite3 *handle = SqliteDirect::handle(db);
    if (!handle) {
        m_error = QStringLiteral("Driver not loaded");
        return;
    }
    const QByteArray sql = statement.toUtf8();
    // A statement of only whitespace or comments prepares with SQLITE_OK and a null handle, so
    // that case counts as a failure too; finalizing a null statement does nothing.
    if (sqlite3_prepare_v2(handle, sql.constData(), sql.size(), &m_statement, nullptr) != SQLITE_OK || !m_statement) {
        m_error = failure(handle, "Unable to execute statement");
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return;
    }
    // Parameter indexes start at 1. An index of 0 means the name is not in the statement, e.g.
    // ":id" asked of a statement that binds ":key".
    m_parameter = sqlite3_bind_parameter_index(m_statement, parameter.toUtf8().constData());
    if (m_parameter <= 0) {
        m_error = QStringLiteral("Parameter count mismatch");
        return;
    }
    m_columnCount = sqlite3_column_count(m_statement);
}

ReportLookup::~ReportLookup()
{
    sqlite3_finalize(m_statement);
}

int ReportLookup::column(const QString &name) const
{
    return m_statement ? SqliteDirect::column(m_statement, name) : -1;
}

bool ReportLookup::run(qint64 id, bool all, QVector<QVector<QVariant>> *out)
{
    if (!m_error.isEmpty())
        return false;
    sqlite3_bind_int64(m_statement, m_parameter, id);
    const int columns = m_columnCount;
    int step;
    while ((step = sqlite3_step(m_statement)) == SQLITE_ROW) {
        out->append(QVector<QVariant>(columns));
        QVector<QVariant> &row = out->last();
        for (int c = 0; c < columns; ++c)
            row[c] = SqliteDirect::value(m_statement, c);
        // With all false only the first row is read, so step stays SQLITE_ROW, which the check
        // below accepts as success.
        if (!all)
            break;
    }
    const bool ok = step == SQLITE_ROW || step == SQLITE_DONE;
    if (!ok)
        m_error = failure(sqlite3_db_handle(m_statement), "Unable to fetch row");
    // Leaves no statement running on the connection.
    sqlite3_reset(m_statement);
    return ok;
}

bool ReportLookup::rows(qint64 id, QVector<QVector<QVariant>> *out)
{
    out->clear();
    return run(id, true, out);
}

const QVector<QVariant> *ReportLookup::first(qint64 id)
{
    // A failed run caches nothing. Because m_error is now set, every later id that is not cached
    // also returns null.
    auto known = m_first.find(id);
    if (known == m_first.end()) {
        m_one.clear();
        if (!run(id, false, &m_one))
            return nullptr;
        // An id without a row is kept too, with no values.
        known = m_first.insert(id, m_one.isEmpty() ? QVector<QVariant>() : std::move(m_one.first()));
    }
    return &*known;
}
