#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// What follows every write to the collection on its connection (the instant search's index,
// kept by triggers) may, during a bulk write such as an import, note the rows touched and bring
// itself up to date once per transaction: per row it costs far more than the row itself. The
// follower registers itself here; the bulk writer opens a Scope and flushes before each commit.
namespace BulkWrites {

struct Follower {
    // Starts deferring for writes on `db`; false when it does not (not following that connection).
    std::function<bool(const QSqlDatabase &db)> begin;
    // Inside the open transaction, before its commit: the deferred work. False, with the reason,
    // when it failed: the transaction must then be rolled back.
    std::function<bool(QString *error)> flush;
    // Back to following each write; nothing may be left deferred.
    std::function<void()> end;
};

// Replaces the follower (an empty one: none).
void setFollower(const Follower &follower);

// A bulk write on `db`, from construction to destruction. Opened and closed outside a transaction.
class Scope
{
public:
    explicit Scope(const QSqlDatabase &db);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    // Brings the follower up to date inside the current transaction; true when nothing is deferred.
    bool flush(QString *error);

private:
    Follower m_follower;
    bool m_deferring = false;
};

} // namespace BulkWrites
