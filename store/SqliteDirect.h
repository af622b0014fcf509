#pragma once

#include <QSqlDatabase>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// SQLite's own interface under a connection of the SQL module, for the few places that step
// through many rows or run a look-up hundreds of times, where the module's per-value work
// costs more than the reading itself.
namespace SqliteDirect {

// The connection's SQLite handle; null when it is not an open SQLite connection.
sqlite3 *handle(const QSqlDatabase &db);

// A column of the current row, as the SQL module's driver gives it: text as text (read as
// UTF-16), whole numbers as 64-bit integers, reals as doubles, blobs as bytes, NULL as a null
// text.
QVariant value(sqlite3_stmt *statement, int column);

// The same as text, without the intermediate value for text columns, the usual case.
QString text(sqlite3_stmt *statement, int column);

// The position of a column of the statement's select list (names compared without regard to
// case, as the SQL module's records do), or -1.
int column(sqlite3_stmt *statement, const QString &name);

} // namespace SqliteDirect
