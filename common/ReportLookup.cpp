#include "common/ReportLookup.h"

#include <QByteArray>
#include <QSqlDriver>

#include <sqlite3.h>

namespace {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

// A column's value as the SQL module gives it: text as text, whole numbers as 64-bit integers,
// reals as doubles, blobs as bytes, NULL as a null string.
QVariant valueAt(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                   sqlite3_column_bytes(statement, column)));
    case SQLITE_NULL:
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        return QVariant(QMetaType::fromType<QString>());
#else
        return QVariant(QVariant::String);
#endif
    default:
        return QVariant(QString(static_cast<const QChar *>(sqlite3_column_text16(statement, column)),
                                sqlite3_column_bytes16(statement, column) / int(sizeof(QChar))));
    }
}

QString failure(sqlite3 *db, const char *what)
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : "") + QLatin1Char(' ') + QLatin1String(what);
}

} // namespace

ReportLookup::ReportLookup(const QSqlDatabase &db, const QString &statement, const QString &parameter)
{
    sqlite3 *handle = handleOf(db);
    if (!handle) {
        m_error = QStringLiteral("Driver not loaded");
        return;
    }
    const QByteArray sql = statement.toUtf8();
    if (sqlite3_prepare_v2(handle, sql.constData(), sql.size(), &m_statement, nullptr) != SQLITE_OK || !m_statement) {
        m_error = failure(handle, "Unable to execute statement");
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return;
    }
    m_parameter = sqlite3_bind_parameter_index(m_statement, parameter.toUtf8().constData());
    if (m_parameter <= 0) {
        m_error = QStringLiteral("Parameter count mismatch");
        return;
    }
    for (int c = 0, n = sqlite3_column_count(m_statement); c < n; ++c)
        m_columns << QString::fromUtf8(sqlite3_column_name(m_statement, c));
}

ReportLookup::~ReportLookup()
{
    sqlite3_finalize(m_statement);
}

int ReportLookup::column(const QString &name) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool ReportLookup::run(qint64 id, bool all, QVector<QVector<QVariant>> *out)
{
    if (!m_error.isEmpty())
        return false;
    sqlite3_bind_int64(m_statement, m_parameter, id);
    const int columns = m_columns.size();
    int step;
    while ((step = sqlite3_step(m_statement)) == SQLITE_ROW) {
        out->append(QVector<QVariant>(columns));
        QVector<QVariant> &row = out->last();
        for (int c = 0; c < columns; ++c)
            row[c] = valueAt(m_statement, c);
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
