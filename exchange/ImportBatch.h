#pragma once

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class WriteUnit;
namespace BulkWrites {
class Scope;
}

// Commits the records of an import in batches: a commit waits for the disk, so one a record
// would make a large import crawl. Each record is written inside its own savepoint (or, when its
// writes say so, as a single statement), so a record either is whole in the collection or not at
// all; a failure undoes that record only, commits the ones before it and stops. The log lines of
// the records are handed on only once the records are committed, so the log never tells of a
// record that a crash could still take away.
class ImportBatch
{
public:
    // Receives the log lines of the records just committed, in order.
    using Publish = std::function<void(const QStringList &lines)>;
    // Told how far an import has gone: `done` of `total`, or a total of 0 when it is not known.
    // Called often, between records; the window shows it and answers its events meanwhile.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // A batch ends after a second, or sooner after five thousand records: a commit waits 10 to
    // 100 ms for the disk once the batch's pages are written (more on a busy one), a few percent at
    // this pace; a crash takes away at most that second of work, which the log never told of.
    static constexpr int DefaultRecords = 5000;
    static constexpr int DefaultMilliseconds = 1000;

    explicit ImportBatch(QSqlDatabase db, Publish publish, int records = DefaultRecords,
                         int milliseconds = DefaultMilliseconds);
    // Writes not yet committed are undone and their lines dropped.
    ~ImportBatch();
    ImportBatch(const ImportBatch &) = delete;
    ImportBatch &operator=(const ImportBatch &) = delete;

    // What one record writes and says.
    class Record
    {
    public:
        void log(const QString &line) { m_lines.append(line); }
        // Opens the record's savepoint unless it is open: called by writes added with
        // Savepoint::WhenAsked before the first write that another one follows. False, with the
        // failure given to the record, when it cannot be opened.
        bool protect();
        // Returns false, so that `return record.fail(query.lastError().text());` ends the writes.
        // The first failure is the one told.
        bool fail(const QString &error)
        {
            if (m_error.isEmpty())
                m_error = error;
            return false;
        }

    private:
        friend class ImportBatch;
        QStringList m_lines;
        QString m_error;
        ImportBatch *m_batch = nullptr;
        bool m_protected = false;
    };

    // Always: every record's writes run in a savepoint of their own. WhenAsked: only once they
    // call Record::protect(); a record that makes a single write needs none, as SQLite undoes a
    // failed statement whole, and the savepoint's copy of each page it changes is most of the
    // cost of a small record.
    enum class Savepoint { Always, WhenAsked };

    // Runs one record's writes, whole or not at all. True keeps them (committed with the batch);
    // false undoes them, commits the records before and stops the import: add() returns false
    // from then on, with error().
    bool add(const std::function<bool(Record &)> &writes, Savepoint savepoint = Savepoint::Always);
    // Commits the last batch. False when it (or an earlier record) failed.
    bool finish();

    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Records committed so far (skipped ones included), and commits made.
    int committedRecords() const { return m_committedRecords; }
    int commits() const { return m_commits; }

private:
    bool commitBatch();
    // Runs one of the savepoint statements; a failure goes to the record.
    static bool runPrepared(QSqlQuery &query, Record &record);

    QSqlDatabase m_db;
    Publish m_publish;
    int m_limitRecords;
    int m_limitMilliseconds;
    std::unique_ptr<WriteUnit> m_batch;
    QElapsedTimer m_started;
    QStringList m_pending;
    int m_pendingRecords = 0;
    int m_committedRecords = 0;
    int m_commits = 0;
    QString m_error;
    QSqlQuery m_savepoint, m_release, m_rollbackTo;
    // The connection's setting before the import, put back after it; -1 when unknown.
    int m_tempStore = -1;
    // What follows the writes (the instant search) catches up once a batch, before its commit.
    std::unique_ptr<BulkWrites::Scope> m_followers;
};
