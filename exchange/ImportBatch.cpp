#include "exchange/ImportBatch.h"

#include "store/BulkWrites.h"
#include "store/WriteUnit.h"

#include <QSqlError>
#include <QVariant>

namespace {
// One name will do: a record's savepoint is released before the next one opens.
const QString SavepointName = QStringLiteral("import_record");
} // namespace

ImportBatch::ImportBatch(QSqlDatabase db, Publish publish, int records, int milliseconds)
    : m_db(db), m_publish(std::move(publish)), m_limitRecords(qMax(1, records)),
      m_limitMilliseconds(qMax(0, milliseconds)), m_savepoint(db), m_release(db), m_rollbackTo(db)
{
    // Prepared once: a savepoint a record, parsed each time, would cost as much as the record's own writes.
    m_savepoint.prepare(QStringLiteral("SAVEPOINT ") + SavepointName);
    m_release.prepare(QStringLiteral("RELEASE ") + SavepointName);
    m_rollbackTo.prepare(QStringLiteral("ROLLBACK TO ") + SavepointName);
    // Each record's savepoint keeps the pages it changes in a sub-journal; on disk that is two
    // writes a page, and in memory it is a small buffer dropped at every release.
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("PRAGMA temp_store")) && q.next()) {
        m_tempStore = q.value(0).toInt();
        q.finish();
        q.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
    }
    m_followers = std::make_unique<BulkWrites::Scope>(m_db);
}

ImportBatch::~ImportBatch()
{
    // The batch is undone first: the setting cannot change while a transaction holds temporary storage.
    m_batch.reset();
    m_followers.reset();
    if (m_tempStore >= 0) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("PRAGMA temp_store=%1").arg(m_tempStore));
    }
}

bool ImportBatch::Record::protect()
{
    if (m_protected)
        return true;
    m_protected = runPrepared(m_batch->m_savepoint, *this);
    return m_protected;
}

bool ImportBatch::add(const std::function<bool(Record &)> &writes, Savepoint savepoint)
{
    if (failed())
        return false;
    if (!m_batch) {
        m_batch = std::make_unique<WriteUnit>(m_db);
        if (!m_batch->started()) {
            m_error = m_batch->error();
            m_batch.reset();
            return false;
        }
        m_started.start();
    }
    Record record;
    record.m_batch = this;
    bool kept = false;
    if (savepoint == Savepoint::Always && !record.protect()) {
        // Not started: nothing of the record was written.
    } else if (writes(record) && (!record.m_protected || runPrepared(m_release, record))) {
        kept = true;
    } else if (record.m_protected) {
        // The writes failed, or the release did (the savepoint is still open then).
        Record ignored;
        runPrepared(m_rollbackTo, ignored);
        runPrepared(m_release, ignored);
    }
    // Without a savepoint, the one write that failed was undone by SQLite itself.
    if (!kept) {
        // The records before this one stay: they are whole.
        const QString error = record.m_error.isEmpty() ? QStringLiteral("?") : record.m_error;
        commitBatch();
        m_error = error;
        return false;
    }
    m_pending += record.m_lines;
    ++m_pendingRecords;
    if (m_pendingRecords >= m_limitRecords || m_started.elapsed() >= m_limitMilliseconds)
        return commitBatch();
    return true;
}

bool ImportBatch::runPrepared(QSqlQuery &query, Record &record)
{
    const bool ok = query.exec();
    if (!ok)
        record.fail(query.lastError().text());
    query.finish();
    return ok;
}

bool ImportBatch::commitBatch()
{
    if (!m_batch)
        return true;
    // A failure here undoes the whole batch: its records never reached the log.
    QString error;
    bool ok = m_followers->flush(&error);
    if (!ok && error.isEmpty())
        error = QStringLiteral("?");
    ok = ok && m_batch->commit();
    if (!ok)
        m_error = error.isEmpty() ? m_batch->error() : error;
    m_batch.reset();
    if (ok) {
        ++m_commits;
        m_committedRecords += m_pendingRecords;
        if (m_publish && !m_pending.isEmpty())
            m_publish(m_pending);
    }
    m_pending.clear();
    m_pendingRecords = 0;
    return ok;
}

bool ImportBatch::finish()
{
    if (failed())
        return false;
    return commitBatch();
}
