/*
 * Wraps one named SQLite connection held in Qt's connection registry: the constructor registers
 * it, open() points it at an existing file, and the destructor closes it, drops the shared query
 * and unregisters it. Whether compaction is needed comes from comparing SQLite's total_changes()
 * counter with the value saved by markUnchanged(), together with the file's free pages and page
 * size.
 */
#include "store/Collection.h"

#include "store/CollectionStore.h"

#include <QFileInfo>
#include <QSqlError>
#include <QVariant>

namespace {
// Rows changed through this connection since it opened, or -1 when the query fails, so a failed
// read differs from any mark that was read successfully.
qint64 totalChanges(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT total_changes()")) && q.next() ? q.value(0).toLongLong() : -1;
}
} // namespace

Collection::Collection(const QString &connectionName) : m_connection(connectionName)
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
}

Collection::~Collection()
{
    close();
    // The shared query goes before removeDatabase, which expects no query or handle still using
    // the connection.
    m_query.reset();
    QSqlDatabase::removeDatabase(m_connection);
}

bool Collection::open(const QString &path, QString *error, bool readOnly)
{
    close();
    m_readOnly = readOnly;
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("no such file");
        return false;
    }
    QSqlDatabase db = database();
    db.setDatabaseName(path);
    db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString());
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    m_query = std::make_unique<QSqlQuery>(db);
    m_changesAtMark = 0; // counted per connection, from its opening
    return true;
}

void Collection::close()
{
    if (m_query)
        m_query->finish();
    m_query.reset();
    QSqlDatabase db = database();
    if (db.isOpen())
        db.close();
}

bool Collection::isOpen() const
{
    return database().isOpen();
}

QString Collection::fileName() const
{
    return database().databaseName();
}

QSqlDatabase Collection::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

QSqlQuery &Collection::query()
{
    // Recreated lazily after close(), on the registered connection whether or not it is open.
    if (!m_query)
        m_query = std::make_unique<QSqlQuery>(database());
    return *m_query;
}

QSqlQuery Collection::newQuery() const
{
    return QSqlQuery(database());
}

void Collection::markUnchanged()
{
    // The writes made while opening are absorbed here, so only later changes make
    // needsCompaction() true.
    m_changesAtMark = totalChanges(database());
}

bool Collection::needsCompaction() const
{
    if (m_readOnly)
        return false;
    const QSqlDatabase db = database();
    return totalChanges(db) != m_changesAtMark || CollectionStore::hasSpaceToReclaim(db);
}
