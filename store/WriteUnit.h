#pragma once

#include <QSqlDatabase>
#include <QString>

// Several writes that belong together (a record and its links, a delete cascade) are kept
// together or not at all.
//
// The outermost unit takes the write lock at once (BEGIN IMMEDIATE), so a file locked by
// another program is found before anything is written; a unit opened inside a transaction
// is a savepoint of it and undoes only its own writes. A unit that could not start must not
// be written through: check started().
class WriteUnit
{
public:
    explicit WriteUnit(QSqlDatabase db);
    ~WriteUnit();
    WriteUnit(const WriteUnit &) = delete;
    WriteUnit &operator=(const WriteUnit &) = delete;

    bool started() const { return m_state == Open; }
    // Keeps the writes (for the outermost unit, commits them). False when the unit never
    // started or the commit failed; nothing of the unit is kept then.
    bool commit();
    // The driver's text of the failure to start or commit, for the error report.
    QString error() const { return m_error; }

    // Whether the connection is inside a transaction.
    static bool inTransaction(QSqlDatabase db);

private:
    bool run(const QString &sql);
    void undo();

    enum State { Failed, Open, Done };
    QSqlDatabase m_db;
    QString m_savepoint; // empty for the outermost unit
    State m_state = Failed;
    QString m_error;
};
