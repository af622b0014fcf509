/*
 * Writes an output file through a QSaveFile, so the target is replaced only after a complete,
 * flushed write, and turns every failure into a Reason plus the platform's message. A Writer is
 * used as open, then write() or writes through device(), then commit(); cancel() drops the
 * temporary file. The first failure recorded in m_failure makes later writes and commit() return
 * false. Before opening, the target is compared with the open collection and its SQLite journals,
 * using resolved paths and, on Unix, device and inode. writeBytes runs the whole sequence once and
 * hands the Failure back.
 */
#include "common/OutputFile.h"

#include "store/Session.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace OutputFile {

// Reason::None yields an empty string; Failure::text() checks failed() first, so it never shows
// it.
QString reasonText(Reason reason)
{
    switch (reason) {
    case Reason::None:
        break;
    case Reason::CollectionFile:
        return QStringLiteral("c'est la collection ouverte (ou l'un de ses fichiers de journal), qu'un export ne "
                              "remplace jamais");
    case Reason::NoName:
        return QStringLiteral("aucun nom de fichier n'a été donné");
    case Reason::IsFolder:
        return QStringLiteral("ce nom est celui d'un dossier");
    case Reason::NoFolder:
        return QStringLiteral("son dossier n'existe pas");
    case Reason::FolderRefused:
        return QStringLiteral("le dossier refuse l'écriture");
    case Reason::FileRefused:
        return QStringLiteral("le fichier existant est protégé contre l'écriture");
    case Reason::DiskFull:
        return QStringLiteral("le disque est plein");
    case Reason::TooLarge:
        return QStringLiteral("le fichier dépasse la taille permise");
    case Reason::WriteFailed:
        return QStringLiteral("l'écriture a échoué");
    }
    return QString();
}

QString Failure::text() const
{
    if (!failed())
        return QString();
    // For a disk-full failure this reads "Le fichier « <path> » n'a pas été écrit : le disque est
    // plein.", with the path in the platform's separators.
    QString text = QStringLiteral("Le fichier « %1 » n'a pas été écrit : %2.")
                       .arg(QDir::toNativeSeparators(path), reasonText(reason));
    if (!systemText.isEmpty())
        text += QStringLiteral(" (") + systemText + QLatin1Char(')');
    return text;
}

namespace {

// Where a path really leads: links followed, "." and ".." gone, also for a file not yet there.
QString resolved(const QString &path, int depth = 0)
{
    // An existing path gets its canonical form. A dangling link is followed up to 16 levels so
    // that a link loop ends. Otherwise the canonical folder is joined to the file name, or the
    // cleaned absolute path is used when the folder does not exist either.
    const QFileInfo fi(path);
    if (fi.exists())
        return fi.canonicalFilePath();
    if (fi.isSymLink() && depth < 16) // a link to a file not yet there
        return resolved(fi.symLinkTarget(), depth + 1);
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(fi.absoluteFilePath());
    return folder + QLatin1Char('/') + fi.fileName();
}

// Device and inode are compared only when both paths exist; otherwise, as for a target not yet
// created, the resolved paths are compared.
bool sameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_UNIX
    // A second hard link to the collection is the collection too.
    struct stat sa, sb;
    const QByteArray pa = QFile::encodeName(a), pb = QFile::encodeName(b);
    if (::stat(pa.constData(), &sa) == 0 && ::stat(pb.constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
    return resolved(a) == resolved(b);
}

// ENOSPC and, where it exists, EDQUOT both mean no room left, so both map to DiskFull; EFBIG maps
// to TooLarge; any other code maps to WriteFailed.
Reason reasonForErrno(int code)
{
    switch (code) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return Reason::DiskFull;
    case EFBIG:
        return Reason::TooLarge;
    default:
        return Reason::WriteFailed;
    }
}

} // namespace

bool isCollectionFile(const QString &path, const QString &collectionFile)
{
    if (path.isEmpty() || collectionFile.isEmpty())
        return false;
    // With collection "/data/coll.db", the path "/data/coll.db-wal" resolves to itself and matches
    // the "-wal" suffix of the first base.
    const QString target = resolved(path);
    // SQLite names its journals after the path it opened; a link to the collection counts as well.
    for (const QString &base :
         {QDir::cleanPath(QFileInfo(collectionFile).absoluteFilePath()), resolved(collectionFile)}) {
        if (sameFile(path, base))
            return true;
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            if (target == resolved(base + QLatin1String(suffix)))
                return true;
    }
    return false;
}

bool isOpenCollection(const QString &path)
{
    // Session::current() is read only once exists() has confirmed that a session is open.
    return Session::exists() && isCollectionFile(path, Session::current().DatabaseFile);
}

Writer::Writer(const QString &path) : m_file(path)
{
    // The path is stored at once, so that the failure text can name the file whatever step fails.
    m_failure.path = path;
    // No writing in place: a half-written file must never replace a good one.
    m_file.setDirectWriteFallback(false);
}

// Returns false so that callers can write "return fail(...)".
bool Writer::fail(Reason reason, const QString &systemText)
{
    m_failure.reason = reason;
    m_failure.systemText = systemText;
    return false;
}

Reason Writer::writeReason(int savedErrno) const
{
    // A resource error reported by Qt counts as a full disk, whatever errno holds.
    if (m_file.error() == QFileDevice::ResourceError)
        return Reason::DiskFull;
    return reasonForErrno(savedErrno);
}

bool Writer::open()
{
    const QString &path = m_failure.path;
    if (path.isEmpty())
        return fail(Reason::NoName);
    const QFileInfo fi(path);
    if (fi.isDir())
        return fail(Reason::IsFolder);
    if (isOpenCollection(path))
        return fail(Reason::CollectionFile);
    if (!QFileInfo(fi.absolutePath()).isDir())
        return fail(Reason::NoFolder);
    // Cleared so that a value left by an earlier call is not taken for this open's cause.
    errno = 0;
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    const int code = errno;
    if (code == ENOSPC)
        return fail(Reason::DiskFull, m_file.errorString());
    // With ENOSPC ruled out, a read-only existing file is blamed first, and the folder otherwise.
    if (fi.exists() && !fi.isWritable())
        return fail(Reason::FileRefused, m_file.errorString());
    return fail(Reason::FolderRefused, m_file.errorString());
}

bool Writer::write(const QByteArray &bytes)
{
    // Once a failure is noted, every later write is refused, so the reported reason stays the
    // first one.
    if (m_failure.failed())
        return false;
    errno = 0;
    if (m_file.write(bytes) == bytes.size())
        return true;
    noteWriteFailure();
    return false;
}

void Writer::noteWriteFailure()
{
    const int code = errno;
    // An earlier reason is never overwritten.
    if (!m_failure.failed())
        fail(writeReason(code), m_file.errorString());
}

bool Writer::commit()
{
    // A failed or unopened writer is never committed; its temporary file is dropped.
    if (m_failure.failed() || !m_file.isOpen()) {
        cancel();
        return false;
    }
    errno = 0;
    // What waits in the buffer is written now, while a failure can still be seen.
    if (!m_file.flush()) {
        noteWriteFailure();
        cancel();
        return false;
    }
    // Some platforms accept a short write at flush without a word: the size on disk tells.
    if (m_file.size() != m_file.pos()) {
        fail(Reason::WriteFailed, m_file.errorString());
        cancel();
        return false;
    }
    if (!m_file.commit()) {
        const int code = errno;
        // A refused rename into the folder comes back as EACCES or EPERM, and is reported as the
        // folder refusing writes.
        return fail(code == EACCES || code == EPERM ? Reason::FolderRefused : writeReason(code), m_file.errorString());
    }
    return true;
}

void Writer::cancel()
{
    // Does nothing when the file is not open, so calling it again after a commit or cancel has no
    // effect.
    if (m_file.isOpen())
        m_file.cancelWriting();
    // QSaveFile removes its temporary file when it is closed after cancelWriting().
    if (m_file.isOpen())
        m_file.commit();
}

bool writeBytes(const QString &path, const QByteArray &bytes, Failure *failure)
{
    Writer writer(path);
    // The calls short-circuit, so write runs only after a successful open and commit only after a
    // full write.
    const bool ok = writer.open() && writer.write(bytes) && writer.commit();
    if (!ok) {
        writer.cancel();
        if (failure)
            *failure = writer.failure();
    }
    return ok;
}

} // namespace OutputFile
