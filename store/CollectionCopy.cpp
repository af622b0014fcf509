/*
 * Copies the collection file to a chosen target in steps. It refuses targets that resolve to the
 * collection or its journal files and checks the folder. It reserves a PartFile beside the target
 * and runs VACUUM INTO through a separate read-only sqlite3 handle. It reopens the copy with Qt's
 * driver to check identity, version and quick_check, then fsyncs it and renames it over the
 * target. Any failing step removes the temporary file and its journals, and failures are sorted
 * into Result outcomes from SQLite codes and errno.
 */
#include "store/CollectionCopy.h"

#include "store/CollectionStore.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace CollectionCopy {

namespace {

// The suffixes SQLite adds for a database's rollback journal, WAL and shared-memory files, used
// both to refuse those names as targets and to clean up after a failed copy.
const char *const JournalSuffixes[] = {"-journal", "-wal", "-shm"};

// The file a path leads to, links followed as far as they go.
QString resolved(const QString &path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A name not there yet: its folder may still be reached through a link.
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    // Example: with /home/u/docs a link to /srv/docs and new.db absent, /home/u/docs/new.db
    // becomes /srv/docs/new.db, so it compares equal to the same name reached through either path.
    return QDir::cleanPath((folder.isEmpty() ? fi.absolutePath() : folder) + QLatin1Char('/') + fi.fileName());
}

bool folderTakesWrites(const QString &folder)
{
    const QFileInfo fi(folder);
    const QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // The permission bits count too, so a folder marked read-only is respected even by root.
    return fi.isDir() && fi.isWritable() && (fi.permissions() & anyWrite);
}

Result outcome(Result::Outcome o, const QString &detail = QString())
{
    Result r;
    r.outcome = o;
    r.detail = detail;
    return r;
}

Result classify(int code, int systemError, const QString &text)
{
    // Only the low byte of an extended code is the primary result code, so extended variants are
    // compared by their family. A full disk is tested before permission errors.
    if ((code & 0xff) == SQLITE_FULL || systemError == ENOSPC || systemError == EFBIG || systemError == EDQUOT)
        return outcome(Result::DiskFull, text);
    if ((code & 0xff) == SQLITE_CANTOPEN || (code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_PERM ||
        systemError == EACCES || systemError == EPERM || systemError == EROFS)
        return outcome(Result::FolderRefused, text);
    // Everything else ends here, for example SQLITE_IOERR with an errno not listed above.
    return outcome(Result::Failed, text);
}

void removeCopy(const QString &temp)
{
    // Removes the copy and any journal files SQLite may have left beside it; files that are not
    // there are ignored.
    QFile::remove(temp);
    for (const char *suffix : JournalSuffixes)
        QFile::remove(temp + QLatin1String(suffix));
}

// VACUUM INTO through a read-only connection of its own: the copy is the last committed state.
Result vacuumInto(const QString &collection, const QString &temp)
{
    sqlite3 *db = nullptr;
    // Read-only, so the copy cannot change the collection. sqlite3_open_v2 may return a handle
    // even when it fails, which is why its message is read from it below and why the close runs in
    // every case.
    int rc = sqlite3_open_v2(QFile::encodeName(collection).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    Result r = outcome(Result::Written);
    if (rc == SQLITE_OK) {
        // Waits up to 5 seconds for another connection's lock instead of failing at once with
        // SQLITE_BUSY.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt *statement = nullptr;
        rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray name = temp.toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy of the name, so the binding does not
            // depend on the QByteArray's lifetime.
            sqlite3_bind_text(statement, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
            rc = sqlite3_step(statement);
            // VACUUM returns no rows, so SQLITE_DONE is its success.
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK)
            r = classify(sqlite3_extended_errcode(db), sqlite3_system_errno(db), QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_finalize(statement);
    } else {
        r = outcome(Result::Failed, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
    }
    sqlite3_close(db);
    return r;
}

// The checks an opened collection goes through: a readable identity row of this version, and an
// intact file.
bool passesOpeningChecks(const QString &file, QString *detail)
{
    // A unique connection name, so the check never reuses the open collection's registered
    // connection or another check's.
    const QString connection = QStringLiteral("vorelis-copy-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            const CollectionStore::Identity identity = CollectionStore::inspect(db);
            // A copy of another version is refused. Its detail is the identity's error text, which
            // is empty when the row was read but the version differs.
            ok = identity.status == CollectionStore::Identity::Valid && identity.version == Schema::CurrentVersion;
            if (!ok)
                *detail = identity.error;
            QSqlQuery q(db);
            // quick_check returns a single row reading "ok" when the file is intact; otherwise its
            // first row names the first problem found.
            if (ok && (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() ||
                       q.value(0).toString() != QLatin1String("ok"))) {
                ok = false;
                *detail = q.value(0).toString();
            }
            // Query and connection are closed inside the block, so every QSqlDatabase handle is
            // gone before removeDatabase runs.
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

bool isCollectionOrJournal(const QString &target, const QString &collection)
{
    if (target.isEmpty() || collection.isEmpty())
        return false;
    const QString t = resolved(target);
    const QString c = resolved(collection);
    if (t == c)
        return true;
    // Example: target /a/c.db-wal with collection /a/c.db matches here.
    for (const char *suffix : JournalSuffixes)
        if (t == c + QLatin1String(suffix))
            return true;
    return false;
}

Result write(const QString &collection, const QString &target)
{
    // Checked first, because the copy is renamed over the target and would replace the live
    // collection or one of its journals.
    if (isCollectionOrJournal(target, collection))
        return outcome(Result::SameFile);
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    // Missing, non-folder or write-protected folders are refused before any file is made there.
    if (!folderTakesWrites(folder))
        return outcome(Result::FolderRefused);
    if (info.isDir())
        return outcome(Result::Failed, QStringLiteral("%1 est un dossier").arg(QDir::toNativeSeparators(target)));

    // The temporary file sits in the target's folder, so the final rename stays on one file system
    // and replaces the target in one step.
    const CollectionStore::PartFile part(target);
    if (!part.created())
        return classify(SQLITE_CANTOPEN, part.systemError(), QString::fromLocal8Bit(std::strerror(part.systemError())));
    const QString temp = part.path();

    Result r = vacuumInto(collection, temp);
    if (r.ok()) {
        QString detail;
        if (!passesOpeningChecks(temp, &detail))
            r = outcome(Result::CheckFailed, detail);
    }
    int systemError = 0;
    // On the disk before its name is given to it: a crash right after the rename keeps a whole copy.
    if (r.ok() && !CollectionStore::syncFile(temp, &systemError))
        r = classify(SQLITE_IOERR, systemError, QString::fromLocal8Bit(std::strerror(systemError)));
    // rename() replaces a file already under the name in one step: it is never missing or partial.
    if (r.ok() && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        // errno is read right after rename fails, before anything else can change it.
        systemError = errno;
        r = classify(SQLITE_IOERR, systemError, QString::fromLocal8Bit(std::strerror(systemError)));
    }
    // PartFile leaves its file behind, so every failure removes it here; on success the rename has
    // already given it the target's name.
    if (!r.ok())
        removeCopy(temp);
    return r;
}

} // namespace CollectionCopy
