#pragma once

#include <QSqlDatabase>
#include <QString>

// Creating, validating, upgrading and compacting collection files. Never shows anything:
// callers decide what to tell the user.
namespace CollectionStore {

struct Identity {
    enum Status { Valid, NotACollection, TooRecent };
    Status status = NotACollection;
    int id = 0;
    QString name;
    int version = 0;
    QString error;
};

// Writes a complete new collection at `path`. The schema is built beside the target and
// moved over it only once complete, so a failure leaves any previous file untouched.
bool createFile(const QString &path, const QString &name, QString *error = nullptr);

// Runs the creation groups on an open, empty database, committing after each group.
bool createSchema(QSqlDatabase db, const QString &name, QString *error = nullptr);

// Reads the identity row: valid only when exactly one row comes back.
Identity inspect(QSqlDatabase db);

// Brings a file below the current version up to it, all steps in one transaction:
// on any failure nothing is changed.
bool upgrade(QSqlDatabase db, const Identity &identity, QString *error = nullptr);

// VACUUM through a separate, short-lived connection to the file. Safe on a worker thread:
// the connection is created, used and removed there. The shared connection must hold no open
// statement or transaction meanwhile.
bool compact(const QString &file);

// Whether an opened file has something for VACUUM to do: free pages, or a page size other
// than the one collections use.
bool hasSpaceToReclaim(QSqlDatabase db);

// The name of the copy kept before upgrading `file` from `version`: "<file>.v<version>.bak", or
// "<file>.v<version>-2.bak", "-3"... when an earlier copy is there, which is never replaced.
QString backupName(const QString &file, int version);

// Writes a consistent copy of the database at `file` to `target` (VACUUM INTO through a
// connection of its own), under a temporary name until it is whole and on the disk: even a crash
// leaves no partial copy under `target`, which is never replaced. Safe on a worker thread.
bool backup(const QString &file, const QString &target, QString *error = nullptr);

// A hidden file in the folder of `target`, created empty, that a copy is written into whole
// before it takes the target's name. It is held while this object lives, so that a later write
// to the same target can tell the leftovers of one that was killed (held by nobody) and remove
// them first. The file itself is left for the caller to rename or remove.
class PartFile
{
public:
    explicit PartFile(const QString &target);
    ~PartFile();
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    QString path() const { return m_path; }
    // Whether the file could be created; errno otherwise.
    bool created() const { return m_fd >= 0; }
    int systemError() const { return m_error; }

private:
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
};

// Forces what was written to `file` onto the disk; false, with errno in `systemError`, when it
// cannot.
bool syncFile(const QString &file, int *systemError = nullptr);

// Whether the file and its folder can be written (SQLite needs the folder for its journal).
bool isWritable(const QString &file);

} // namespace CollectionStore
