#include "exchange/ImportBatch.h"

#include "store/WriteUnit.h"

ImportBatch::ImportBatch(QSqlDatabase db, Publish publish, int records, int milliseconds)
    : m_db(db), m_publish(std::move(publish)), m_limitRecords(qMax(1, records)),
      m_limitMilliseconds(qMax(0, milliseconds))
{
}

ImportBatch::~ImportBatch() = default;

bool ImportBatch::add(const std::function<bool(Record &)> &writes)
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
    bool kept = false;
    {
        WriteUnit unit(m_db);
        if (!unit.started())
            record.fail(unit.error());
        else if (writes(record) && unit.commit())
            kept = true;
        else if (record.m_error.isEmpty())
            record.fail(unit.error());
    }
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

bool ImportBatch::commitBatch()
{
    if (!m_batch)
        return true;
    const bool ok = m_batch->commit();
    if (!ok)
        m_error = m_batch->error();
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
