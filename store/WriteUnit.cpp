/*
 * Wraps a group of writes in a transaction or, when one is already open, in a uniquely named
 * savepoint, with the state moving from Failed to Open to Done: the constructor opens the unit,
 * commit commits or releases it, and the destructor rolls back any unit still Open.
 */
#include "store/WriteUnit.h"

#include "store/SqliteDirect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {
// Only ever grows, so the names unit1, unit2 and so on never repeat within a run, however units
// nest.
int g_savepoints = 0;
} // namespace

bool WriteUnit::inTransaction(QSqlDatabase db)
{
    sqlite3 *sqlite = SqliteDirect::handle(db);
    // SQLite leaves autocommit mode while a transaction is open; a connection without a SQLite
    // handle counts as outside one.
    return sqlite && sqlite3_get_autocommit(sqlite) == 0;
}

WriteUnit::WriteUnit(QSqlDatabase db) : m_db(db)
{
    // Inside an open transaction BEGIN would fail, so a nested unit becomes a savepoint instead.
    if (inTransaction(m_db)) {
        m_savepoint = QStringLiteral("unit%1").arg(++g_savepoints);
        if (run(QStringLiteral("SAVEPOINT ") + m_savepoint))
            m_state = Open;
    } else if (run(QStringLiteral("BEGIN IMMEDIATE"))) {
        m_state = Open;
    }
}

WriteUnit::~WriteUnit()
{
    if (m_state == Open)
        undo();
}

bool WriteUnit::run(const QString &sql)
{
    QSqlQuery q(m_db);
    if (q.exec(sql))
        return true;
    m_error = q.lastError().text();
    return false;
}

void WriteUnit::undo()
{
    m_state = Failed;
    if (m_savepoint.isEmpty()) {
        // A failed statement may already have ended the transaction.
        if (inTransaction(m_db))
            run(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO leaves the savepoint on the stack, so RELEASE removes it afterwards.
        run(QStringLiteral("ROLLBACK TO ") + m_savepoint);
        run(QStringLiteral("RELEASE ") + m_savepoint);
    }
}

bool WriteUnit::commit()
{
    if (m_state != Open)
        return false;
    const bool ok = run(m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_savepoint);
    if (!ok) {
        undo();
        return false;
    }
    m_state = Done;
    return true;
}
