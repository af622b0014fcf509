/*
 * Wraps SQLite's default VFS in one that counts and can fail file operations. install() registers
 * g_vfs as the new default, and each connection opened after that gets File handles whose wrapped
 * handle sits right behind them in the same allocation. Operations on files that are not spared go
 * through failing() or the inline write check. Each one bumps a counter, and once an armed fault's
 * count reaches g_at it returns an error. note() keeps a trace, guarded by a mutex because
 * connections may run on several threads. install() must run before the connections are opened:
 * handles opened earlier keep the old VFS.
 */
#include "FaultVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace FaultVfs {
namespace {

// The fault kind is stored as an int so it can be atomic. With None armed, operations are still
// counted but never failed.
std::atomic<int> g_fault{int(Fault::None)};
std::atomic<int> g_at{0};
// These counters run whether or not a fault is armed, so counts() also measures a clean run to
// choose later thresholds from.
std::atomic<int> g_writes{0}, g_syncs{0}, g_reads{0}, g_locks{0};
std::atomic<bool> g_fired{false};

// Null until install(), which uses it as its only-once guard. Every forwarding function below
// reads it.
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_vfs;

// base must stay the first member, because SQLite hands back the sqlite3_file pointer and every
// function casts it to File.
struct File {
    sqlite3_file base;
    sqlite3_file *real; // follows this struct in the same allocation
    bool spared;        // under the spared folder: neither counted nor failed
    char name[48];      // the end of the file's name, for the trace
};

std::atomic<bool> g_tracing{false};
std::mutex g_traceLock;
std::vector<std::string> g_trace;

// Does nothing when tracing is off or the file is spared. The thread id is hashed and masked to 16
// bits, enough to tell threads apart in one trace.
void note(sqlite3_file *f, const char *op, sqlite3_int64 offset, int amount, int rc)
{
    const File *file = reinterpret_cast<const File *>(f);
    if (!g_tracing.load() || file->spared)
        return;
    char line[160];
    std::snprintf(line, sizeof line, "%zx %s %s %lld %d -> %d",
                  std::hash<std::thread::id>()(std::this_thread::get_id()) & 0xffff, op, file->name,
                  static_cast<long long>(offset), amount, rc);
    const std::lock_guard<std::mutex> hold(g_traceLock);
    g_trace.emplace_back(line);
}

// A folder prefix ending in '/'. An empty string spares nothing.
std::string g_spared;

bool spared(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f)->spared;
}

sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f)->real;
}

// Counts one operation; true when it must fail.
bool failing(std::atomic<int> &counter, Fault kind)
{
    // The counter goes up before the check, so counting happens even when no fault of this kind is
    // armed. With g_at 3, operations 1 and 2 pass and 3, 4, … all fail. A g_at of 0 or 1 fails
    // from the first one.
    const int n = ++counter;
    if (g_fault.load() != int(kind) || n < g_at.load())
        return false;
    g_fired = true;
    return true;
}

int xClose(sqlite3_file *f)
{
    const int rc = real(f)->pMethods->xClose(real(f));
    note(f, "close", 0, 0, rc);
    return rc;
}

int xRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    if (!spared(f) && failing(g_reads, Fault::Read)) {
        note(f, "read", offset, amount, SQLITE_IOERR_READ);
        return SQLITE_IOERR_READ;
    }
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}

int xWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    if (spared(f))
        return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
    // Write and Full share this one counter, so the check is done inline rather than through
    // failing(), which tests a single kind.
    const int n = ++g_writes;
    if (n >= g_at.load()) {
        if (g_fault.load() == int(Fault::Write)) {
            g_fired = true;
            note(f, "write", offset, amount, SQLITE_IOERR_WRITE);
            return SQLITE_IOERR_WRITE;
        }
        if (g_fault.load() == int(Fault::Full)) {
            g_fired = true;
            note(f, "write", offset, amount, SQLITE_FULL);
            return SQLITE_FULL;
        }
    }
    // Successful writes are traced too, so a trace shows the writes that landed before the
    // failure.
    const int rc = real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
    note(f, "write", offset, amount, rc);
    return rc;
}

int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    const int rc = real(f)->pMethods->xTruncate(real(f), size);
    note(f, "truncate", size, 0, rc);
    return rc;
}

// Counted and failed, never passed on: the tests need no durability against a power cut, and
// a real sync on a busy disk costs more than the rest of a run.
int xSync(sqlite3_file *f, int)
{
    if (spared(f))
        return SQLITE_OK;
    const int rc = failing(g_syncs, Fault::Sync) ? SQLITE_IOERR_FSYNC : SQLITE_OK;
    note(f, "sync", 0, 0, rc);
    return rc;
}

int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}

int xLock(sqlite3_file *f, int level)
{
    // Only reserved or stronger locks (write intent) are counted and failed; shared read locks
    // always pass. SQLITE_BUSY lets SQLite's busy handler retry, which ends up in xSleep below.
    if (level >= SQLITE_LOCK_RESERVED && !spared(f) && failing(g_locks, Fault::Lock)) {
        note(f, "lock", level, 0, SQLITE_BUSY);
        return SQLITE_BUSY;
    }
    const int rc = real(f)->pMethods->xLock(real(f), level);
    note(f, "lock", level, 0, rc);
    return rc;
}

int xUnlock(sqlite3_file *f, int level)
{
    const int rc = real(f)->pMethods->xUnlock(real(f), level);
    note(f, "unlock", level, 0, rc);
    return rc;
}

int xCheckReservedLock(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}

int xFileControl(sqlite3_file *f, int op, void *arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}

int xSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}

int xDeviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

int xShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}

int xShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}

void xShmBarrier(sqlite3_file *f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}

int xShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

// Memory mapping is left out (version 2): every read goes through xRead.
const sqlite3_io_methods g_methods = {2,
                                      xClose,
                                      xRead,
                                      xWrite,
                                      xTruncate,
                                      xSync,
                                      xFileSize,
                                      xLock,
                                      xUnlock,
                                      xCheckReservedLock,
                                      xFileControl,
                                      xSectorSize,
                                      xDeviceCharacteristics,
                                      xShmMap,
                                      xShmLock,
                                      xShmBarrier,
                                      xShmUnmap,
                                      nullptr,
                                      nullptr};

// The File header and the wrapped handle share the buffer SQLite sized with szOsFile, so the
// wrapped handle starts just past the header.
int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    File *file = reinterpret_cast<File *>(f);
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    // A null name means a temporary file, which is never spared.
    file->spared = name && !g_spared.empty() && std::strncmp(name, g_spared.c_str(), g_spared.size()) == 0;
    const size_t length = name ? std::strlen(name) : 0;
    // Keeps at most the last 47 characters, leaving room for the terminator. A 60-character path
    // is copied from offset 13.
    std::strncpy(file->name, name ? name + (length > 47 ? length - 47 : 0) : "(temporary)", sizeof file->name - 1);
    file->name[sizeof file->name - 1] = '\0';
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // When the wrapped open leaves no methods, the wrapper installs none either, so SQLite makes
    // no calls, not even xClose, on a file that never opened.
    file->base.pMethods = file->real->pMethods ? &g_methods : nullptr;
    note(f, "open", flags, 0, rc);
    return rc;
}

int xDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    const int rc = g_real->xDelete(g_real, name, syncDir);
    // A deleted file has no File handle, so its spared status is decided here from the name prefix
    // alone.
    if (g_tracing.load() && (g_spared.empty() || std::strncmp(name, g_spared.c_str(), g_spared.size()) != 0)) {
        const std::lock_guard<std::mutex> hold(g_traceLock);
        g_trace.push_back(std::string("delete ") + name + " -> " + std::to_string(rc));
    }
    return rc;
}

int xAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return g_real->xAccess(g_real, name, flags, out);
}

int xFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return g_real->xFullPathname(g_real, name, size, out);
}

void *xDlOpen(sqlite3_vfs *, const char *name)
{
    return g_real->xDlOpen(g_real, name);
}

void xDlError(sqlite3_vfs *, int size, char *out)
{
    g_real->xDlError(g_real, size, out);
}

void (*xDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    return g_real->xDlSym(g_real, handle, symbol);
}

void xDlClose(sqlite3_vfs *, void *handle)
{
    g_real->xDlClose(g_real, handle);
}

int xRandomness(sqlite3_vfs *, int size, char *out)
{
    return g_real->xRandomness(g_real, size, out);
}

int xSleep(sqlite3_vfs *, int microseconds)
{
    // A lock that is never granted is waited for without sleeping: the wait is counted, not timed.
    if (g_fault.load() == int(Fault::Lock))
        return microseconds;
    // Outside a lock fault, sleeps are real so that ordinary busy waits behave normally.
    return g_real->xSleep(g_real, microseconds);
}

int xCurrentTime(sqlite3_vfs *, double *out)
{
    return g_real->xCurrentTime(g_real, out);
}

int xGetLastError(sqlite3_vfs *, int size, char *out)
{
    // The wrapped VFS may lack xGetLastError; 0 is returned in its place.
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}

int xCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    return g_real->xCurrentTimeInt64(g_real, out);
}

void clearTrace()
{
    const std::lock_guard<std::mutex> hold(g_traceLock);
    g_trace.clear();
}

void zeroCounts()
{
    g_writes = 0;
    g_syncs = 0;
    g_reads = 0;
    g_locks = 0;
    g_fired = false;
}

} // namespace

void setTracing(bool on)
{
    g_tracing = on;
}

QStringList trace()
{
    const std::lock_guard<std::mutex> hold(g_traceLock);
    QStringList out;
    for (const std::string &line : g_trace)
        out << QString::fromStdString(line);
    return out;
}

void spareFilesUnder(const QString &folder)
{
    // The trailing '/' keeps a folder "a/cache" from sparing files under "a/cache2".
    g_spared = folder.isEmpty() ? std::string() : (folder + QLatin1Char('/')).toStdString();
}

void install()
{
    if (g_real)
        return;
    // A null name asks for the current default VFS, which is the one being wrapped.
    g_real = sqlite3_vfs_find(nullptr);
    std::memset(&g_vfs, 0, sizeof g_vfs);
    // Version 2 covers xCurrentTimeInt64. The memset leaves the version-3 system-call hooks null,
    // matching that version.
    g_vfs.iVersion = 2;
    // Each handle needs room for the wrapper's header plus whatever the wrapped VFS needs.
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "faulty";
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_vfs.xAccess = xAccess;
    g_vfs.xFullPathname = xFullPathname;
    g_vfs.xDlOpen = xDlOpen;
    g_vfs.xDlError = xDlError;
    g_vfs.xDlSym = xDlSym;
    g_vfs.xDlClose = xDlClose;
    g_vfs.xRandomness = xRandomness;
    g_vfs.xSleep = xSleep;
    g_vfs.xCurrentTime = xCurrentTime;
    g_vfs.xGetLastError = xGetLastError;
    g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The second argument makes this VFS the default for later opens that name no VFS.
    sqlite3_vfs_register(&g_vfs, 1);
}

const char *realName()
{
    return g_real ? g_real->zName : nullptr;
}

void arm(Fault fault, int n)
{
    // The fault is cleared first so that no operation fails against a half-reset state while
    // counts and threshold change. The kind is set last, after g_at is in place.
    g_fault = int(Fault::None);
    zeroCounts();
    clearTrace();
    g_at = n;
    g_fault = int(fault);
}

void disarm()
{
    // Unlike arm() and reset(), the trace is kept, so it can still be read after the failing run.
    g_fault = int(Fault::None);
    zeroCounts();
}

Counts counts()
{
    Counts c;
    c.writes = g_writes;
    c.syncs = g_syncs;
    c.reads = g_reads;
    c.locks = g_locks;
    return c;
}

void reset()
{
    zeroCounts();
    clearTrace();
}

bool fired()
{
    return g_fired;
}

// Maps a fault to the counter its threshold is compared with. Write and Full both count writes,
// and None counts nothing.
int of(const Counts &counts, Fault fault)
{
    switch (fault) {
    case Fault::Write:
    case Fault::Full:
        return counts.writes;
    case Fault::Sync:
        return counts.syncs;
    case Fault::Read:
        return counts.reads;
    case Fault::Lock:
        return counts.locks;
    case Fault::None:
        break;
    }
    return 0;
}

} // namespace FaultVfs
