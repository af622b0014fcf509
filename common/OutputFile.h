#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Files the program writes beside the collection (CSV, RTF, PDF, XML): written whole into a
// temporary file next to the target and moved over it only once complete and flushed, so a failure
// leaves any previous file as it was and no partial file behind. The open collection and its
// journals are never a target.
namespace OutputFile {

enum class Reason {
    None,
    CollectionFile, // the open collection or one of its journals
    NoName,
    IsFolder,
    NoFolder,
    FolderRefused,
    FileRefused,
    DiskFull,
    TooLarge,
    WriteFailed,
};

struct Failure {
    QString path;
    Reason reason = Reason::None;
    QString systemText; // the platform's own words, when it gave some

    bool failed() const { return reason != Reason::None; }
    // In French, which file was not written and why: "Le fichier « … » n'a pas été écrit : le disque
    // est plein." followed by the platform's text in brackets.
    QString text() const;
};

// Why a target is refused, in French (without the file name).
QString reasonText(Reason reason);

// Whether `path` names `collectionFile` or one of its journals ("-journal", "-wal", "-shm"), links
// and relative parts resolved.
bool isCollectionFile(const QString &path, const QString &collectionFile);
// The same against the collection open in this session; false when none is open.
bool isOpenCollection(const QString &path);

// One file being written. Nothing reaches `path` before commit() succeeds.
class Writer
{
public:
    explicit Writer(const QString &path);
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Refuses the collection, a folder, a missing folder; then opens the temporary file.
    bool open();
    QIODevice *device() { return &m_file; }
    bool write(const QByteArray &bytes);
    // The writes through device() failed (a stream writer reported an error): notes why.
    void noteWriteFailure();
    // Flushes and checks what reached the disk, then replaces the target. A write that failed in
    // the buffer must not be committed: QSaveFile::commit() may report such a file as written.
    bool commit();
    // Drops the temporary file; the target stays as it was.
    void cancel();

    const Failure &failure() const { return m_failure; }

private:
    bool fail(Reason reason, const QString &systemText = QString());
    Reason writeReason(int savedErrno) const;

    QSaveFile m_file;
    Failure m_failure;
};

// The whole file at once; false with `failure` filled when it was not written.
bool writeBytes(const QString &path, const QByteArray &bytes, Failure *failure = nullptr);

} // namespace OutputFile
