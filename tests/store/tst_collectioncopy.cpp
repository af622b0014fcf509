/*
 * Tests CollectionCopy::write, which copies a collection file to another path and reports the
 * outcome in a Result, along with CollectionCopy::isCollectionOrJournal. Before each test, init
 * makes a fresh temporary folder holding magie.vrl with three categories and keeps it open through
 * m_collection. cleanup closes the collection, makes subfolders writable again and deletes the
 * folder. Each test reads the copy through a separate "reader" connection. It also checks that the
 * source bytes and the sorted folder listing are as expected, so a refused or failed copy is shown
 * to leave no stray file behind.
 */
#include "support/TestSupport.h"

#include "store/Collection.h"
#include "store/CollectionCopy.h"
#include "store/CollectionStore.h"
#include "store/Schema.h"
#include "store/WriteUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using CollectionCopy::Result;

namespace {

// If the open fails, QVERIFY records the failure and returns from this helper only; the calling
// test goes on and fails at its own later checks.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The table name is pasted into the SQL text, so it must be a plain identifier. If the table is
// missing, exec fails, next() is false and the list comes back empty.
QStringList namesIn(const QSqlDatabase &db, const QString &table)
{
    QStringList names;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT nom FROM %1 ORDER BY id").arg(table));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// What another program reading `file` finds in `table`.
QStringList namesInFile(const QString &file, const QString &table)
{
    QStringList names;
    // With one fixed connection name, only one such read can be open at a time; the connection is
    // removed before returning.
    const QString connection = QStringLiteral("reader");
    {
        // The handle lives only in this block, because removeDatabase must run after every
        // QSqlDatabase copy of the connection is gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (db.open())
            names = namesIn(db, table);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return names;
}

// Hidden and system entries are included, so dot-prefixed part files and SQLite side files such as
// -journal or -wal show up in the comparisons. The sort by name makes the expected lists
// order-independent.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestCollectionCopy : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void copyIsTheCommittedCollection();
    void replacesAFileOfThatName();
    void refusesTheCollectionAndItsJournals_data();
    void refusesTheCollectionAndItsJournals();
    void refusedFolderLeavesNothing_data();
    void refusedFolderLeavesNothing();
    void fullDiskLeavesNothing();
    void copyFailingTheChecksIsNotKept();
    void copiesAReadOnlyCollection();
    void leftoversOfAKilledCopyAreRemoved_data();
    void leftoversOfAKilledCopyAreRemoved();

private:
    // Owned here and recreated by init for every test function and data row, so each test starts
    // in an empty folder.
    QTemporaryDir *m_dir = nullptr;
    // Shared connection to m_file, opened by init and deleted by cleanup before the folder goes.
    Collection *m_collection = nullptr;
    QString m_file;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestCollectionCopy::init()
{
    m_dir = new QTemporaryDir;
    m_file = path(QStringLiteral("magie.vrl"));
    // "Magie" is the name that inspect later reads back from a copy.
    QVERIFY(CollectionStore::createFile(m_file, QStringLiteral("Magie")));
    m_collection = new Collection(QStringLiteral("copy-test"));
    QVERIFY(m_collection->open(m_file));
    QSqlQuery &q = m_collection->query();
    // Exactly three rows, so every later count of 3 means "the committed rows of init".
    for (const char *name : {"Anneaux", "Bonneteau", "Cordes"}) {
        q.prepare(QStringLiteral("INSERT INTO categorie (nom) VALUES (:nom)"));
        q.bindValue(QStringLiteral(":nom"), QString::fromUtf8(name));
        QVERIFY(q.exec());
    }
    // Releases the statement so the shared query holds no open read when a test starts.
    q.finish();
}

void TestCollectionCopy::cleanup()
{
    // Deleted before the folder so that its connection lets go of magie.vrl.
    delete m_collection;
    m_collection = nullptr;
    // Back to writable, so that the folder can go.
    for (const QString &d : QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QFile::setPermissions(path(d), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Deleting the QTemporaryDir removes the folder and whatever the test left in it.
    delete m_dir;
    m_dir = nullptr;
}

// The committed rows, with the connection still using the file and a write of it under way.
void TestCollectionCopy::copyIsTheCommittedCollection()
{
    // Byte snapshot, compared at the end to show that copying never wrote to the source.
    const QByteArray before = TestSupport::readBytes(m_file);
    // Opens a transaction on the shared connection, so the insert below is uncommitted while the
    // copy runs.
    auto unit = std::make_unique<WriteUnit>(m_collection->database());
    QVERIFY(unit->started());
    QSqlQuery &q = m_collection->query();
    QVERIFY(q.exec(QStringLiteral("INSERT INTO categorie (nom) VALUES ('Pas encore')")));
    const QString target = path(QStringLiteral("copie.vrl"));
    // The copy is taken mid-transaction. Only committed rows may reach it, so "Pas encore" must be
    // missing.
    const Result r = CollectionCopy::write(m_file, target);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    // Resetting the unique_ptr destroys the WriteUnit without commit; the assertion after it
    // confirms no transaction remains.
    unit.reset(); // dropped: the insert is undone
    QVERIFY(!WriteUnit::inTransaction(m_collection->database()));

    const QStringList expected = {QStringLiteral("Anneaux"), QStringLiteral("Bonneteau"), QStringLiteral("Cordes")};
    QCOMPARE(namesInFile(target, QStringLiteral("categorie")), expected);
    // The seeded moteurs rows must match the source row for row, not only the categories.
    QCOMPARE(namesInFile(target, QStringLiteral("moteurs")),
             namesIn(m_collection->database(), QStringLiteral("moteurs")));
    Collection copy(QStringLiteral("copy-check"));
    QVERIFY(copy.open(target));
    // The copy must pass the same identity check as a real collection: Valid status, name "Magie",
    // current schema version.
    const CollectionStore::Identity identity = CollectionStore::inspect(copy.database());
    QCOMPARE(int(identity.status), int(CollectionStore::Identity::Valid));
    QCOMPARE(identity.name, QStringLiteral("Magie"));
    QCOMPARE(identity.version, Schema::CurrentVersion);
    copy.close();
    // The collection itself is untouched, and nothing but the copy was left beside it.
    QCOMPARE(TestSupport::readBytes(m_file), before);
    // Only two names may remain, so no temporary or part file survives a successful copy.
    QCOMPARE(entries(m_dir->path()), QStringList({QStringLiteral("copie.vrl"), QStringLiteral("magie.vrl")}));
}

void TestCollectionCopy::replacesAFileOfThatName()
{
    const QString target = path(QStringLiteral("ancienne.vrl"));
    // A non-database file already uses the name; the copy replaces it rather than refusing.
    writeFile(target, QByteArray("ancien contenu"));
    const Result r = CollectionCopy::write(m_file, target);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(namesInFile(target, QStringLiteral("categorie")).size(), 3);
    // No side file is left next to the replaced target.
    QCOMPARE(entries(m_dir->path()), QStringList({QStringLiteral("ancienne.vrl"), QStringLiteral("magie.vrl")}));
}

void TestCollectionCopy::refusesTheCollectionAndItsJournals_data()
{
    QTest::addColumn<QString>("target"); // relative to the folder; "link" is a link to the collection
    QTest::newRow("the collection") << QStringLiteral("magie.vrl");
    // "sub" is created by the test, so "./sub/.." resolves back to the folder and the path names
    // magie.vrl itself.
    QTest::newRow("the collection, written another way") << QStringLiteral("./sub/../magie.vrl");
    QTest::newRow("a link to the collection") << QStringLiteral("link");
    // "linkedfolder" is a symlink to the test folder, so this path reaches the collection through
    // a different directory.
    QTest::newRow("through a linked folder") << QStringLiteral("linkedfolder/magie.vrl");
    // The three SQLite side-file names built from the collection name are refused like the file
    // itself.
    QTest::newRow("its journal") << QStringLiteral("magie.vrl-journal");
    QTest::newRow("its write-ahead log") << QStringLiteral("magie.vrl-wal");
    QTest::newRow("its shared memory") << QStringLiteral("magie.vrl-shm");
}

void TestCollectionCopy::refusesTheCollectionAndItsJournals()
{
    QFETCH(QString, target);
    // Every row gets the same set of helpers (sub, link, linkedfolder) so that each target form
    // can resolve.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(m_file, path(QStringLiteral("link"))));
    QVERIFY(QFile::link(m_dir->path(), path(QStringLiteral("linkedfolder"))));
    const QByteArray before = TestSupport::readBytes(m_file);
    const QStringList files = entries(m_dir->path());

    // The predicate is checked directly, then write must give SameFile without touching the
    // source, the listing or the open connection's rows.
    QVERIFY(CollectionCopy::isCollectionOrJournal(path(target), m_file));
    const Result r = CollectionCopy::write(m_file, path(target));
    QCOMPARE(int(r.outcome), int(Result::SameFile));
    QCOMPARE(TestSupport::readBytes(m_file), before);
    QCOMPARE(entries(m_dir->path()), files);
    QCOMPARE(namesIn(m_collection->database(), QStringLiteral("categorie")).size(), 3);
    // A neighbour of the same stem is another file.
    QVERIFY(!CollectionCopy::isCollectionOrJournal(path(QStringLiteral("magie.vrl.bak")), m_file));
}

void TestCollectionCopy::refusedFolderLeavesNothing_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("fileThere");
    QTest::newRow("missing folder") << false << false;
    QTest::newRow("read-only folder") << true << false;
    QTest::newRow("read-only folder, a file there") << true << true;
}

void TestCollectionCopy::refusedFolderLeavesNothing()
{
    QFETCH(bool, folderExists);
    QFETCH(bool, fileThere);
    const QString folder = path(QStringLiteral("dossier"));
    const QString target = folder + QStringLiteral("/copie.vrl");
    // The file, if any, is written before the folder loses its write bit; afterwards neither
    // creating nor renaming inside it is possible.
    if (folderExists) {
        QVERIFY(QDir().mkdir(folder));
        if (fileThere)
            writeFile(target, QByteArray("déjà là"));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther));
    }
    // All three rows must give FolderRefused. A missing folder is not created, and an existing
    // file keeps its bytes.
    const Result r = CollectionCopy::write(m_file, target);
    QCOMPARE(int(r.outcome), int(Result::FolderRefused));
    QCOMPARE(QDir(folder).exists(), folderExists);
    if (folderExists)
        QCOMPARE(entries(folder), fileThere ? QStringList{QStringLiteral("copie.vrl")} : QStringList());
    if (fileThere)
        QCOMPARE(TestSupport::readBytes(target), QByteArray("déjà là"));
}

void TestCollectionCopy::fullDiskLeavesNothing()
{
    // Enough rows that the copy cannot fit under the limit.
    QSqlQuery &q = m_collection->query();
    // A recursive CTE counts i from 1 to 200 and inserts one row per step, each holding about 2000
    // hex characters from 1000 random bytes. That is roughly 400 KB, far over the 100 KiB limit
    // below.
    QVERIFY(q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                  "INSERT INTO categorie (nom) SELECT i || hex(randomblob(1000)) FROM n")));
    q.finish();
    const QString target = path(QStringLiteral("copie.vrl"));
    // An earlier copy at the target, which the failed write must leave byte for byte.
    writeFile(target, QByteArray("copie d'hier"));
    Result r;
    {
        // The RAII guard lowers the file size limit only inside this block; the second write below
        // runs without it.
        TestSupport::FileSizeLimit limit(100 * 1024);
        r = CollectionCopy::write(m_file, target);
    }
    QCOMPARE(int(r.outcome), int(Result::DiskFull));
    QCOMPARE(TestSupport::readBytes(target), QByteArray("copie d'hier"));
    QCOMPARE(entries(m_dir->path()), QStringList({QStringLiteral("copie.vrl"), QStringLiteral("magie.vrl")}));
    // Once there is room, the same copy is written.
    r = CollectionCopy::write(m_file, target);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    // 3 rows from init plus 200 inserted here makes 203.
    QCOMPARE(namesInFile(target, QStringLiteral("categorie")).size(), 203);
}

// A file that is an SQLite database but not a collection copies, and is refused by the checks.
void TestCollectionCopy::copyFailingTheChecksIsNotKept()
{
    const QString other = path(QStringLiteral("autre.db"));
    {
        Collection c(QStringLiteral("other"));
        // An empty file opens as a new SQLite database, so the result is a valid database with no
        // collection identity.
        writeFile(other, QByteArray());
        QVERIFY(c.open(other));
        QVERIFY(c.query().exec(QStringLiteral("CREATE TABLE t (x)")));
        c.query().finish();
    }
    const QString target = path(QStringLiteral("copie.vrl"));
    // The copy is made and then refused by the checks. Neither the target nor any part file
    // remains.
    const Result r = CollectionCopy::write(other, target);
    QCOMPARE(int(r.outcome), int(Result::CheckFailed));
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(entries(m_dir->path()), QStringList({QStringLiteral("autre.db"), QStringLiteral("magie.vrl")}));
}

// A collection that cannot be written to is still copied: the copy reads it only.
void TestCollectionCopy::copiesAReadOnlyCollection()
{
    const QString folder = path(QStringLiteral("lecture"));
    QVERIFY(QDir().mkdir(folder));
    const QString file = folder + QStringLiteral("/seule.vrl");
    QVERIFY(QFile::copy(m_file, file));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(file, readOnly));
    // Without a write bit on the folder, no journal or other file can be created next to the
    // source. This shows the copy only reads it.
    QVERIFY(QFile::setPermissions(folder, readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    const QString target = path(QStringLiteral("copie.vrl"));
    const Result r = CollectionCopy::write(file, target);
    QVERIFY2(r.ok(), qPrintable(r.detail));
    QCOMPARE(namesInFile(target, QStringLiteral("categorie")).size(), 3);
    // The read-only folder still holds only the source after the copy.
    QCOMPARE(entries(folder), QStringList{QStringLiteral("seule.vrl")});
}

void TestCollectionCopy::leftoversOfAKilledCopyAreRemoved_data()
{
    QTest::addColumn<bool>("upgrade"); // the copy before an upgrade, else "Enregistrer une copie"
    QTest::newRow("copy of the open collection") << false;
    QTest::newRow("copy before upgrade") << true;
}

// A copy killed while being written leaves its hidden part file; the next copy to that name
// removes it, and leaves alone the part another copy is writing and those of other names.
void TestCollectionCopy::leftoversOfAKilledCopyAreRemoved()
{
    QFETCH(bool, upgrade);
    const QString target = path(QStringLiteral("copie.vrl"));
    // Each name is hidden with a leading dot, then the target name, a tag, and ".part". The third
    // belongs to a different target name.
    const QString killed = path(QStringLiteral(".copie.vrl.dead0001.part"));
    const QString writing = path(QStringLiteral(".copie.vrl.busy0002.part"));
    const QString other = path(QStringLiteral(".autre.vrl.dead0003.part"));
    for (const QString &f : {killed, writing, other})
        writeFile(f, "SQLite format 3");
    // An exclusive non-blocking flock on the "busy" part stands in for a copy still writing it. It
    // is held until after the copy returns.
    const int held = ::open(QFile::encodeName(writing).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
    // Both the pre-upgrade backup and the ordinary copy must clean the same leftovers.
    if (upgrade) {
        QString error;
        QVERIFY2(CollectionStore::backup(m_file, target, &error), qPrintable(error));
    } else {
        const Result r = CollectionCopy::write(m_file, target);
        QVERIFY2(r.ok(), qPrintable(r.detail));
    }
    ::close(held);
    QCOMPARE(namesInFile(target, QStringLiteral("categorie")).size(), 3);
    QVERIFY(!QFile::exists(killed));
    QVERIFY(QFile::exists(writing));
    QVERIFY(QFile::exists(other));
    // Of the parts named after copie.vrl, only the locked one may remain.
    const QStringList parts =
        QDir(m_dir->path()).entryList({QStringLiteral(".copie.vrl.*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(parts, QStringList{QFileInfo(writing).fileName()});
}

// Runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestCollectionCopy)
#include "tst_collectioncopy.moc"
