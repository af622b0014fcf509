/*
 * Reads SQLite values straight from a prepared statement under a Qt SQL connection: handle unwraps
 * the driver's native pointer, and value and text convert one column of the current row, each
 * handing the types it does not read itself to the other.
 */
#include "store/SqliteDirect.h"

#include <QByteArray>
#include <QSqlDriver>
#include <QString>

#include <sqlite3.h>

namespace SqliteDirect {

sqlite3 *handle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver hands its native handle inside a QVariant; the type name check makes sure it
    // holds a sqlite3 pointer before data() is read as one.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

QVariant value(sqlite3_stmt *statement, int column)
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
        return QVariant(text(statement, column));
    }
}

QString text(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_TEXT:
        // bytes16 counts bytes, so dividing by sizeof(QChar) gives UTF-16 units: a 10-byte value
        // becomes 5 characters.
        return QString(static_cast<const QChar *>(sqlite3_column_text16(statement, column)),
                       sqlite3_column_bytes16(statement, column) / int(sizeof(QChar)));
    default:
        return value(statement, column).toString();
    }
}

int column(sqlite3_stmt *statement, const QString &name)
{
    // The first match wins; NOM finds a column named nom.
    for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c)
        if (name.compare(QString::fromUtf8(sqlite3_column_name(statement, c)), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace SqliteDirect
