/*
 * Keeps one process-wide follower. Each Scope copies it when constructed, so a later setFollower
 * never reaches an open Scope. Deferring starts only when all three callbacks are set and begin
 * accepts the connection.
 */
#include "store/BulkWrites.h"

namespace BulkWrites {

namespace {
Follower &current()
{
    static Follower follower;
    return follower;
}
} // namespace

void setFollower(const Follower &follower)
{
    current() = follower;
}

Scope::Scope(const QSqlDatabase &db) : m_follower(current())
{
    m_deferring = m_follower.begin && m_follower.flush && m_follower.end && m_follower.begin(db);
}

Scope::~Scope()
{
    if (m_deferring)
        m_follower.end();
}

bool Scope::flush(QString *error)
{
    return !m_deferring || m_follower.flush(error);
}

} // namespace BulkWrites
