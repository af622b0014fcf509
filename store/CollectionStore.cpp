/*
 * Works on collection files either through connections of their own or, in createSchema, inspect,
 * upgrade and hasSpaceToReclaim, through one the caller opened. New files are built under a
 * temporary name and renamed into place. Copies go through a PartFile, a hidden file locked with
 * flock while it is held, so later writers can remove leftovers that nobody locks, and are fsynced
 * before they get their name. Errors come back as text through optional pointers, and a failed
 * statement's error is prefixed with its SQL.
 */
#include "store/CollectionStore.h"

#include "store/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CollectionStore {

namespace {

// Runs one statement. On failure it writes "statement: driver error" to `error` when given, so
// callers learn which creation or upgrade step failed.
bool exec(QSqlQuery &q, const QString &sql, QString *error)
{
    if (q.exec(sql))
        return true;
    if (error)
        *error = sql + QStringLiteral(": ") + q.lastError().text();
    return false;
}

// A connection of its own that goes away with this object.
class ScopedConnection
{
public:
    // Each instance registers a uniquely named connection, so several can exist at once without
    // sharing a name.
    explicit ScopedConnection(const QString &path)
        : m_name(QStringLiteral("vorelis-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
    }
    ~ScopedConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

} // namespace

bool createSchema(QSqlDatabase db, const QString &name, QString *error)
{
    const QVector<QStringList> groups = Schema::creationGroups();
    QSqlQuery q(db);
    // Each group is its own transaction: groups committed earlier stay in the file when a later
    // one fails.
    for (int g = 0; g < groups.size(); ++g) {
        if (!db.transaction()) {
            if (error)
                *error = db.lastError().text();
            return false;
        }
        for (const QString &sql : groups[g]) {
            if (!exec(q, sql, error)) {
                db.rollback();
                return false;
            }
        }
        // The identity row is written inside the first group's transaction and commits together
        // with it.
        if (g == 0) {
            q.prepare(QString::fromLatin1(Schema::IdentityWrite));
            q.bindValue(QStringLiteral(":nom"), name);
            q.bindValue(QStringLiteral(":databaseversion"), QString::number(Schema::CurrentVersion));
            if (!q.exec()) {
                if (error)
                    *error = q.lastError().text();
                db.rollback();
                return false;
            }
        }
        // Releases the prepared statement so no active query remains when the transaction commits.
        q.finish();
        if (!db.commit()) {
            if (error)
                *error = db.lastError().text();
            return false;
        }
    }
    return true;
}

bool createFile(const QString &path, const QString &name, QString *error)
{
    const QFileInfo target(path);
    const QString dir = target.absolutePath();
    // Only an existing folder is accepted; no folder is created.
    if (!QFileInfo(dir).isDir()) {
        if (error)
            *error = QStringLiteral("no such folder");
        return false;
    }
    // A short name of its own, so that a long target name still leaves room for "-journal".
    const QString temp = dir + QStringLiteral("/.vorelis-") + QUuid::createUuid().toString(QUuid::Id128).left(8) +
                         QStringLiteral(".tmp");
    // ok becomes true only when the whole schema is committed, and the scoped connection is
    // removed at the end of the block, before the file is renamed or deleted.
    bool ok = false;
    {
        ScopedConnection c(temp);
        QSqlDatabase db = c.db();
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
        } else {
            ok = createSchema(db, name, error);
        }
    }
    if (ok) {
        // rename(2) replaces the old file in one step.
        ok = std::rename(QFile::encodeName(temp).constData(),
                         QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
        if (!ok && error)
            *error = QStringLiteral("cannot replace the file");
    }
    // On any failure the temporary file and a rollback journal it may have left are removed; the
    // target is not touched.
    if (!ok) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
    }
    return ok;
}

Identity inspect(QSqlDatabase db)
{
    // status stays NotACollection whenever the read fails or the row count is not exactly one.
    Identity id;
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(Schema::IdentityRead))) {
        id.error = q.lastError().text();
        return id;
    }
    int rows = 0;
    while (q.next()) {
        // Every row is read to count them, but only the first one's fields are kept; two rows, for
        // example, give the error "2 identity rows".
        if (++rows == 1) {
            id.id = q.value(QStringLiteral("id")).toInt();
            id.name = q.value(QStringLiteral("nomdb")).toString();
            id.version = q.value(QStringLiteral("databaseversion")).toInt();
        }
    }
    // An error while stepping leaves lastError set even after next() returns false.
    if (q.lastError().isValid()) {
        id.error = q.lastError().text();
        return id;
    }
    q.finish();
    if (rows != 1) {
        id.error = QStringLiteral("%1 identity rows").arg(rows);
        return id;
    }
    // A version above CurrentVersion is TooRecent; any lower one, including one that still needs
    // upgrading, counts as Valid.
    id.status = id.version > Schema::CurrentVersion ? Identity::TooRecent : Identity::Valid;
    return id;
}

bool upgrade(QSqlDatabase db, const Identity &identity, QString *error)
{
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    // The upgrade statements are chosen from the file's own version, and they share one
    // transaction with the version update.
    for (const QString &sql : Schema::upgradeStatements(identity.version)) {
        if (!exec(q, sql, error)) {
            q.finish();
            db.rollback();
            return false;
        }
    }
    q.prepare(QString::fromLatin1(Schema::VersionUpdate));
    q.bindValue(QStringLiteral(":databaseversion"), Schema::CurrentVersion);
    q.bindValue(QStringLiteral(":iddb"), identity.id);
    // Exactly one updated row is required: an id that matched none would leave the old version
    // recorded although the statements ran.
    if (!q.exec() || q.numRowsAffected() != 1) {
        if (error)
            *error = q.lastError().isValid() ? q.lastError().text() : QStringLiteral("identity row not updated");
        q.finish();
        db.rollback();
        return false;
    }
    q.finish();
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        // A failed commit is rolled back too, so no transaction stays open on the caller's
        // connection.
        db.rollback();
        return false;
    }
    // Takes effect at the next VACUUM.
    q.exec(QStringLiteral("PRAGMA page_size=4096"));
    q.finish();
    return true;
}

bool compact(const QString &file)
{
    // False for an empty or missing path, so opening cannot create an empty database file.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    ScopedConnection c(file);
    QSqlDatabase db = c.db();
    if (!db.open())
        return false;
    QSqlQuery q(db);
    // A larger page cache than the default 2 MB halves the rebuild time of large files; it
    // lasts only as long as this connection.
    q.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    // Collections use 4 KB pages; a file with another size gets them here, once.
    q.exec(QStringLiteral("PRAGMA page_size=4096"));
    const bool ok = q.exec(QStringLiteral("VACUUM;"));
    q.finish();
    return ok;
}

bool hasSpaceToReclaim(QSqlDatabase db)
{
    QSqlQuery q(db);
    const auto pragma = [&q](const QString &sql) { return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1; };
    const qint64 freePages = pragma(QStringLiteral("PRAGMA freelist_count"));
    const qint64 pageSize = pragma(QStringLiteral("PRAGMA page_size"));
    q.finish();
    // Example: 0 free pages at 4096 bytes gives false; 0 free pages at 1024 bytes gives true,
    // because VACUUM would change the page size.
    return freePages != 0 || pageSize != 4096;
}

QString backupName(const QString &file, int version)
{
    // Example: "c.db" at version 3 gives "c.db.v3.bak", then "c.db.v3-2.bak", "c.db.v3-3.bak"
    // while those names are taken.
    const QString stem = file + QStringLiteral(".v") + QString::number(version);
    QString name = stem + QStringLiteral(".bak");
    // A dangling link counts as taken too: writing through it could land anywhere.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".bak");
    return name;
}

bool backup(const QString &file, const QString &target, QString *error)
{
    // Checked before any temporary copy is made; the link step below checks again at the moment
    // the name is given.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        if (error)
            *error = QStringLiteral("the copy's name is taken");
        return false;
    }
    const PartFile part(target);
    if (!part.created()) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(part.systemError()));
        return false;
    }
    const QString temp = part.path();
    bool ok = false;
    {
        // A connection separate from the caller's shared one, so the copy holds only committed
        // data.
        ScopedConnection c(file);
        QSqlDatabase db = c.db();
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
            return false;
        }
        QSqlQuery q(db);
        q.prepare(QStringLiteral("VACUUM INTO ?"));
        q.addBindValue(temp);
        ok = q.exec();
        if (!ok && error)
            *error = q.lastError().text();
        q.finish();
    }
    // VACUUM INTO does not sync what it writes.
    int systemError = 0;
    if (ok && !syncFile(temp, &systemError))
        ok = false;
    // link() gives the copy its name only while the name is free; where the file system has no
    // links, rename() after the check above.
    if (ok && ::link(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        systemError = errno;
        // These errno values are how file systems without hard links refuse them; any other error,
        // including EEXIST when the name was taken meanwhile, fails the copy.
        const bool noLinks = systemError == EPERM || systemError == ENOTSUP || systemError == EOPNOTSUPP;
        ok = noLinks && !QFileInfo::exists(target) &&
             std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0;
        if (!ok && noLinks)
            systemError = errno;
    }
    // When the open or the VACUUM failed, systemError is still 0 and the driver's text already in
    // `error` is kept.
    if (!ok && systemError != 0 && error)
        *error = QString::fromLocal8Bit(std::strerror(systemError));
    // The temporary name goes in every case: after link the copy also lives under the target,
    // after rename the name is already gone, and after a failure the copy is dropped.
    QFile::remove(temp);
    return ok;
}

namespace {

QString partPattern(const QString &target)
{
    // Example: target "/x/c.db" gives the pattern ".c.db.*.part".
    return QStringLiteral(".") + QFileInfo(target).fileName() + QStringLiteral(".*.part");
}

// Leftovers of writes to `target` that were killed: nobody holds them any more.
void removeLeftParts(const QString &target)
{
    const QDir folder = QFileInfo(target).absoluteDir();
    // QDir::Hidden is needed because part names start with a dot.
    const auto entries = folder.entryInfoList({partPattern(target)}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries) {
        // Links are skipped, and O_NOFOLLOW refuses a name that became a link after the listing.
        if (e.isSymLink())
            continue;
        const QByteArray name = QFile::encodeName(e.absoluteFilePath());
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // The lock is granted without waiting only when no live PartFile holds the file, because a
        // killed writer's flock ends with its process; a held file is left alone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(name.constData());
        ::close(fd);
    }
}

} // namespace

PartFile::PartFile(const QString &target)
{
    removeLeftParts(target);
    const QFileInfo info(target);
    // Up to 100 random names are tried. Only EEXIST moves on to another name; any other error ends
    // the loop with its errno kept.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_path = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
                 QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".part");
        const QByteArray name = QFile::encodeName(m_path);
        // O_EXCL with O_NOFOLLOW creates the file only when nothing, not even a link, already has
        // the name.
        m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (m_fd < 0) {
            m_error = errno;
            if (m_error != EEXIST)
                break;
            continue;
        }
        // Another write's clean-up may have taken the file between its creation and the lock.
        struct stat held, named;
        // Example: another writer's cleanup opens the new file and unlinks it before this lock is
        // taken; stat then fails or finds a different inode under the name, and another name is
        // tried.
        if (::flock(m_fd, LOCK_EX) != 0 || ::fstat(m_fd, &held) != 0 || ::stat(name.constData(), &named) != 0 ||
            held.st_ino != named.st_ino) {
            ::close(m_fd);
            m_fd = -1;
            m_error = EEXIST;
        }
    }
    // Clears the EEXIST left by earlier attempts once a file is held.
    if (m_fd >= 0)
        m_error = 0;
}

PartFile::~PartFile()
{
    // Closing the descriptor drops the flock, after which the file counts as a leftover if it is
    // still there.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool syncFile(const QString &file, int *systemError)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // errno is saved before close, which could change it.
        if (systemError)
            *systemError = errno;
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

bool isWritable(const QString &file)
{
    const QFileInfo fi(file);
    const QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // The permission bits count too, so a file marked read-only is respected even by root.
    if (!fi.isWritable() || !(fi.permissions() & anyWrite))
        return false;
    const QFileInfo dir(fi.absolutePath());
    // The folder needs both the access check and at least one write bit, just like the file.
    return dir.isWritable() && (dir.permissions() & anyWrite);
}

} // namespace CollectionStore
