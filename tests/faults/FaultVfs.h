#pragma once

#include <QString>
#include <QStringList>

// A SQLite VFS around the default one that counts the file operations of every connection
// opened while it is installed, and makes them fail on command, as a failing disk would.
namespace FaultVfs {

enum class Fault {
    None,
    Write, // the write fails (SQLITE_IOERR_WRITE)
    Sync,  // the sync fails (SQLITE_IOERR_FSYNC)
    Full,  // the write finds the disk full (SQLITE_FULL)
    Read,  // the read fails (SQLITE_IOERR_READ)
    Lock,  // a write lock cannot be taken (SQLITE_BUSY)
};

struct Counts {
    int writes = 0, syncs = 0, reads = 0, locks = 0; // locks: write locks asked for
};

// Registers the wrapper as the default VFS; connections opened afterwards go through it.
void install();
// Files opened under `folder` (a cache the program may lose at no cost) are neither counted nor
// failed; empty: every file counts.
void spareFilesUnder(const QString &folder);
// The name of the wrapped VFS, to open a file around the wrapper.
const char *realName();

// From now on, the `n`th operation of the fault's kind (counted from 1) and every later one
// fails, until disarm(); the counts start again from zero.
void arm(Fault fault, int n);
void disarm();
// Operations since the last arm(), disarm() or reset().
Counts counts();
void reset();
// Whether an operation failed since the last arm().
bool fired();

// While on, every operation on a file that is not spared is noted (thread, operation, file,
// offset, size, outcome) from the last arm(); for a run that broke a file, to see what SQLite did.
void setTracing(bool on);
QStringList trace();

// The operations a fault counts.
int of(const Counts &counts, Fault fault);

} // namespace FaultVfs
