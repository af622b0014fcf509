/*
 * Tests CollectionStore against the reference schema in Schema. It covers creating a collection
 * file, reading its identity row with inspect, upgrading files of versions 1 to 7 (written by
 * SchemaHistory) to version 8, compacting, and naming and writing the backup taken before an
 * upgrade. Files are opened through Collection, whose database() and query() give the test a
 * connection. All test functions share one m_dir, so each one uses its own file names, and
 * data-driven tests build names from the version or data tag. The checks compare stored SQL text,
 * column lists and row counts; some also compare raw bytes to prove that a refused operation left
 * a file unchanged.
 */
#include "SchemaHistory.h"

#include "store/Collection.h"
#include "store/CollectionStore.h"
#include "store/Schema.h"
#include "store/WriteUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened. A missing file and an empty file
// therefore compare equal here.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList columnsOf(QSqlDatabase db, const QString &table)
{
    QStringList c;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next())
        c << q.value(1).toString();
    return c;
}

// Gives an invalid QVariant when the query fails or returns no row. Callers' toInt() then reads 0
// and toString() an empty string.
QVariant scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

} // namespace

class TestStore : public QObject
{
    Q_OBJECT
private slots:
    void newFileHasTheExactSchema();
    void newFileIdentityAndEngines();
    void creationReplacesAnExistingFile();
    void creationFailureLeavesNothing();
    void upgradesEveryOlderVersion_data();
    void upgradesEveryOlderVersion();
    void refusedUpgradeLeavesFileUntouched();
    void inspectRefusesBadIdentity_data();
    void inspectRefusesBadIdentity();
    void compactionKeepsContent();
    void backupNeverReplacesAnEarlierCopy_data();
    void backupNeverReplacesAnEarlierCopy();
    void backupIsReadableAsTheOldVersion();

private:
    // A single folder for the whole class: QtTest runs every slot on one object, so files from
    // earlier tests stay until the run ends.
    QTemporaryDir m_dir;
};

void TestStore::newFileHasTheExactSchema()
{
    const QString path = m_dir.filePath(QStringLiteral("schema.vrl"));
    QVERIFY(CollectionStore::createFile(path, QStringLiteral("Ma collection")));
    Collection c(QStringLiteral("schema"));
    QVERIFY(c.open(path));
    QSqlQuery q(c.database());

    // sqlite_master keeps each CREATE statement as it was executed, so the stored text must equal
    // t.create character for character.
    for (const Schema::Table &t : Schema::tables()) {
        QVERIFY(q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name='%1'").arg(t.name)));
        QVERIFY2(q.next(), qPrintable(t.name));
        QCOMPARE(q.value(0).toString(), t.create);
        // Each index is a pair: first is the index name, second is its single column.
        for (const auto &index : t.indexes) {
            QVERIFY(q.exec(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type='index' AND name='%1'")
                               .arg(index.first)));
            QVERIFY2(q.next(), qPrintable(index.first));
            QCOMPARE(q.value(0).toString(), t.name);
            QVERIFY(q.exec(QStringLiteral("PRAGMA index_info(%1)").arg(index.first)));
            QVERIFY(q.next());
            QCOMPARE(q.value(2).toString().toLower(), index.second.toLower()); // iSimport is declared so
            QVERIFY2(!q.next(), "single-column index");
        }
    }
    // Nothing else: 22 tables (plus SQLite's own sequence table) and the listed indexes only.
    QCOMPARE(scalar(c.database(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name "
                                                 "NOT LIKE 'sqlite_%'"))
                 .toInt(),
             22);
    int indexes = 0;
    for (const Schema::Table &t : Schema::tables())
        indexes += t.indexes.size();
    // sql IS NOT NULL leaves out SQLite's automatic indexes for PRIMARY KEY or UNIQUE constraints.
    // Only the declared indexes are counted.
    QCOMPARE(scalar(c.database(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND sql IS "
                                                 "NOT NULL"))
                 .toInt(),
             indexes);
    // The technique link index keeps its historical name on id_technique.
    QVERIFY(q.exec(QStringLiteral("PRAGMA index_info(idx_lnk_techniques_id_categorie)")) && q.next());
    // The check is on the column, not the name, since the index name says id_categorie.
    QCOMPARE(q.value(2).toString(), QStringLiteral("id_technique"));
}

void TestStore::newFileIdentityAndEngines()
{
    const QString path = m_dir.filePath(QStringLiteral("identity.vrl"));
    // A name of two spaces must come back unchanged, with no trimming and no replacement by a
    // default.
    QVERIFY(CollectionStore::createFile(path, QStringLiteral("  ")));
    Collection c(QStringLiteral("identity"));
    QVERIFY(c.open(path));
    const CollectionStore::Identity id = CollectionStore::inspect(c.database());
    QCOMPARE(id.status, CollectionStore::Identity::Valid);
    QCOMPARE(id.name, QStringLiteral("  ")); // stored exactly as typed
    // 8 is the version a new file gets, the same that upgrades reach below.
    QCOMPARE(id.version, 8);
    // The version must be stored as an integer, not as text that only looks like a number.
    QCOMPARE(scalar(c.database(), QStringLiteral("SELECT typeof(databaseversion) FROM vorelis_info")).toString(),
             QStringLiteral("integer"));

    QSqlQuery q(c.database());
    // Ten seeded engines with ids 1 to 10 in order. Each URL starts with the secure web scheme and
    // carries the [_SEARCH_] placeholder, and only ids 1 to 4 start active.
    QVERIFY(q.exec(QStringLiteral("SELECT id, nom, url, actif FROM moteurs ORDER BY id")));
    int row = 0;
    while (q.next()) {
        ++row;
        QCOMPARE(q.value(0).toInt(), row);
        QVERIFY(q.value(2).toString().startsWith(QLatin1String("https://")));
        QVERIFY(q.value(2).toString().contains(QLatin1String("[_SEARCH_]")));
        QCOMPARE(q.value(3).toInt(), row <= 4 ? 1 : 0);
    }
    QCOMPARE(row, 10);
    QCOMPARE(scalar(c.database(), QStringLiteral("SELECT nom FROM moteurs WHERE id=5")).toString(),
             QStringLiteral("Magic Cafe"));
}

void TestStore::creationReplacesAnExistingFile()
{
    const QString path = m_dir.filePath(QStringLiteral("replace.vrl"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 100000 bytes of 'x', which is no database, must be overwritten rather than opened.
    f.write(QByteArray(100000, 'x'));
    f.close();
    QVERIFY(CollectionStore::createFile(path, QStringLiteral("Nouvelle")));
    // The file now starts with the SQLite header.
    QVERIFY(bytesOf(path).startsWith("SQLite format 3"));
    Collection c(QStringLiteral("replace"));
    QVERIFY(c.open(path));
    QCOMPARE(CollectionStore::inspect(c.database()).name, QStringLiteral("Nouvelle"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.tmp*")}, QDir::Files | QDir::Hidden).size(), 0);
}

void TestStore::creationFailureLeavesNothing()
{
    // A long name the file system takes must still work, journal included.
    const QString longName = m_dir.filePath(QString(240, QLatin1Char('n')) + QStringLiteral(".vrl"));
    QVERIFY(CollectionStore::createFile(longName, QStringLiteral("Long")));
    QVERIFY(QFile::remove(longName));

    // Two missing parent folders: createFile must fail and create neither them nor the file.
    const QString path = m_dir.filePath(QStringLiteral("missing/folder/x.vrl"));
    QVERIFY(!CollectionStore::createFile(path, QStringLiteral("X")));
    QVERIFY(!QFile::exists(path));
}

void TestStore::upgradesEveryOlderVersion_data()
{
    QTest::addColumn<int>("version");
    // One row for each version before the current 8.
    for (int v = 1; v <= 7; ++v)
        QTest::addRow("version %d", v) << v;
}

void TestStore::upgradesEveryOlderVersion()
{
    QFETCH(int, version);
    const QString path = m_dir.filePath(QStringLiteral("old%1.vrl").arg(version));
    QVERIFY(SchemaHistory::writeFile(path, version));
    // The columns before the upgrade are read through a short-lived connection, closed when the
    // lambda returns and before the upgrade connection opens.
    const QStringList routinesBefore = [&] {
        Collection c(QStringLiteral("before"));
        c.open(path);
        return columnsOf(c.database(), QStringLiteral("routines"));
    }();

    Collection c(QStringLiteral("upgrade"));
    QVERIFY(c.open(path));
    const CollectionStore::Identity id = CollectionStore::inspect(c.database());
    QCOMPARE(id.status, CollectionStore::Identity::Valid);
    // inspect reports the stored version unchanged until upgrade runs.
    QCOMPARE(id.version, version);
    QString error;
    QVERIFY2(CollectionStore::upgrade(c.database(), id, &error), qPrintable(error));
    QCOMPARE(CollectionStore::inspect(c.database()).version, 8);

    // Columns: the older order kept, the added ones at the end; every column of today exists.
    const QStringList routines = columnsOf(c.database(), QStringLiteral("routines"));
    // The old columns must stay a prefix in the same order. New columns only ever go at the end,
    // with demo last.
    QCOMPARE(routines.mid(0, routinesBefore.size()), routinesBefore);
    QCOMPARE(routines.last(), QStringLiteral("demo"));
    for (const char *t :
         {"routines", "materiels", "enchainements", "fiches_techniques", "cues", "musiques", "moteurs"}) {
        const QString table = QString::fromLatin1(t);
        // Compare without regard to case, as SQLite does (iSimport / isImport).
        QStringList have = columnsOf(c.database(), table);
        for (QString &h : have)
            h = h.toLower();
        // An in-memory database built from today's CREATE text gives the full current column list
        // for comparison.
        QSqlDatabase mem = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mem"));
        mem.setDatabaseName(QStringLiteral(":memory:"));
        mem.open();
        QSqlQuery(mem).exec(Schema::table(table).create);
        for (QString col : columnsOf(mem, table))
            QVERIFY2(have.contains(col.toLower()), qPrintable(table + QLatin1Char('.') + col));
        mem.close();
        // The handle is cleared before removeDatabase, so no QSqlDatabase still refers to "mem"
        // when it is removed.
        mem = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("mem"));
    }
    // Each listed index must exist exactly once after the upgrade, whatever version it started
    // from.
    for (const char *index :
         {"idx_routines_evaluation", "idx_routines_difficulte", "idx_materiels_isImport", "idx_routines_isImport",
          "idx_routines_id", "idx_fiches_techniques_nom", "idx_cues_ordre", "idx_musiques_ordre", "idx_moteurs_actif"})
        QVERIFY2(scalar(c.database(),
                        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='%1'").arg(QLatin1String(index)))
                         .toInt() == 1,
                 index);

    // Existing rows: version 1 routines read 5/5; the engines are seeded once, below version 7 only.
    if (version == 1) {
        QCOMPARE(scalar(c.database(), QStringLiteral("SELECT evaluation FROM routines")).toInt(), 5);
        QCOMPARE(scalar(c.database(), QStringLiteral("SELECT difficulte FROM routines")).toInt(), 5);
    }
    // The engines are added only for versions below 7. For example, version 6 ends with 10 rows
    // and version 7 keeps its 0.
    QCOMPARE(scalar(c.database(), QStringLiteral("SELECT COUNT(*) FROM moteurs")).toInt(), version < 7 ? 10 : 0);
    // The single routine row written by SchemaHistory survives every upgrade path.
    QCOMPARE(scalar(c.database(), QStringLiteral("SELECT nom FROM routines")).toString(),
             QStringLiteral("La corde coupée"));
}

void TestStore::refusedUpgradeLeavesFileUntouched()
{
    const QString path = m_dir.filePath(QStringLiteral("broken.vrl"));
    // With the extra true argument, the version 1 file is one the upgrade must refuse. The
    // expected error mentions evaluation.
    QVERIFY(SchemaHistory::writeFile(path, 1, true));
    const QByteArray before = bytesOf(path);
    {
        Collection c(QStringLiteral("broken"));
        QVERIFY(c.open(path));
        const CollectionStore::Identity id = CollectionStore::inspect(c.database());
        QCOMPARE(id.version, 1);
        QString error;
        QVERIFY(!CollectionStore::upgrade(c.database(), id, &error));
        QVERIFY(error.contains(QLatin1String("evaluation")));
        QCOMPARE(CollectionStore::inspect(c.database()).version, 1);
        // A refused upgrade must not leave a transaction open on the connection.
        QVERIFY(!WriteUnit::inTransaction(c.database()));
    }
    // Compared after the connection closes, so every byte, the header included, is the same as
    // before.
    QCOMPARE(bytesOf(path), before);
}

void TestStore::inspectRefusesBadIdentity_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("status");
    QTest::newRow("no identity table") << "CREATE TABLE x (a)" << int(CollectionStore::Identity::NotACollection);
    QTest::newRow("no row") << "CREATE TABLE vorelis_info ( id INTEGER PRIMARY KEY , nomdb TEXT , databaseversion "
                               "INTEGER )"
                            << int(CollectionStore::Identity::NotACollection);
    // The identity table must hold exactly one row. Both zero and two rows mean NotACollection.
    QTest::newRow("two rows") << "CREATE TABLE vorelis_info ( id INTEGER PRIMARY KEY , nomdb TEXT , databaseversion "
                                 "INTEGER );INSERT INTO vorelis_info VALUES (1,'a',8);INSERT INTO vorelis_info "
                                 "VALUES (2,'b',8)"
                              << int(CollectionStore::Identity::NotACollection);
    // Any version above 8 is reported as TooRecent rather than upgraded.
    QTest::newRow("version 9") << "CREATE TABLE vorelis_info ( id INTEGER PRIMARY KEY , nomdb TEXT , "
                                  "databaseversion INTEGER );INSERT INTO vorelis_info VALUES (1,'a',9)"
                               << int(CollectionStore::Identity::TooRecent);
    // A text version still counts as Valid. The check below then expects version 0.
    QTest::newRow("version text") << "CREATE TABLE vorelis_info ( id INTEGER PRIMARY KEY , nomdb TEXT , "
                                     "databaseversion INTEGER );INSERT INTO vorelis_info VALUES (1,'a','abc')"
                                  << int(CollectionStore::Identity::Valid);
}

void TestStore::inspectRefusesBadIdentity()
{
    QFETCH(QString, setup);
    QFETCH(int, status);
    // The data tag gives each row its own file inside the shared m_dir.
    const QString path = m_dir.filePath(QStringLiteral("bad-%1.vrl").arg(QTest::currentDataTag()));
    {
        Collection c(QStringLiteral("setup"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(c.open(path));
        // The setup is split at ';' and run one statement at a time, since the SQLite driver runs
        // only the first statement of a query.
        for (const QString &sql : setup.split(QLatin1Char(';')))
            QVERIFY2(c.query().exec(sql), qPrintable(c.query().lastError().text()));
    }
    // The setup connection has closed by here, so inspect works on a freshly opened file.
    Collection c(QStringLiteral("inspect"));
    QVERIFY(c.open(path));
    const CollectionStore::Identity id = CollectionStore::inspect(c.database());
    QCOMPARE(int(id.status), status);
    if (id.status == CollectionStore::Identity::Valid)
        QCOMPARE(id.version, 0); // no number: every upgrade step would run
}

void TestStore::compactionKeepsContent()
{
    const QString path = m_dir.filePath(QStringLiteral("compact.vrl"));
    QVERIFY(CollectionStore::createFile(path, QStringLiteral("C")));
    Collection c(QStringLiteral("compact"));
    QVERIFY(c.open(path));
    QVERIFY(c.query().exec(QStringLiteral("INSERT INTO categorie (nom) VALUES ('Close-up')")));
    c.query().finish();
    // Runs beside the open shared connection, as when a collection is opened or closed.
    QVERIFY(CollectionStore::compact(path));
    // The row inserted before compaction must still be readable through the connection that stayed
    // open.
    QCOMPARE(scalar(c.database(), QStringLiteral("SELECT nom FROM categorie")).toString(), QStringLiteral("Close-up"));
    // Compacting a missing file fails and must not create it.
    QVERIFY(!CollectionStore::compact(m_dir.filePath(QStringLiteral("none.vrl"))));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("none.vrl"))));
}

void TestStore::backupNeverReplacesAnEarlierCopy_data()
{
    QTest::addColumn<QStringList>("present"); // names beside the file before the upgrade
    QTest::addColumn<QString>("expected");
    // The name is the file name, ".v", the version and ".bak". Each taken name moves to the next
    // number before ".bak": with show.vrl.v5.bak present, the result is show.vrl.v5-2.bak.
    QTest::newRow("none") << QStringList() << QStringLiteral("show.vrl.v5.bak");
    QTest::newRow("earlier copy") << QStringList{QStringLiteral("show.vrl.v5.bak")}
                                  << QStringLiteral("show.vrl.v5-2.bak");
    QTest::newRow("two earlier copies") << QStringList{QStringLiteral("show.vrl.v5.bak"),
                                                       QStringLiteral("show.vrl.v5-2.bak")}
                                        << QStringLiteral("show.vrl.v5-3.bak");
    QTest::newRow("other version") << QStringList{QStringLiteral("show.vrl.v4.bak")}
                                   << QStringLiteral("show.vrl.v5.bak");
    // A folder, or a symlink whose target does not exist, takes the name just as a file does.
    QTest::newRow("folder") << QStringList{QStringLiteral("dir:show.vrl.v5.bak")}
                            << QStringLiteral("show.vrl.v5-2.bak");
    QTest::newRow("dangling link") << QStringList{QStringLiteral("link:show.vrl.v5.bak")}
                                   << QStringLiteral("show.vrl.v5-2.bak");
}

void TestStore::backupNeverReplacesAnEarlierCopy()
{
    QFETCH(QStringList, present);
    QFETCH(QString, expected);
    // A folder of its own for each row, so names made by one row cannot collide with the next.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("show.vrl"));
    for (const QString &p : present) {
        if (p.startsWith(QLatin1String("dir:"))) {
            QVERIFY(QDir(dir.path()).mkdir(p.mid(4)));
        } else if (p.startsWith(QLatin1String("link:"))) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone/nowhere")), dir.filePath(p.mid(5))));
        } else {
            QFile f(dir.filePath(p));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier copy");
        }
    }
    const QString name = CollectionStore::backupName(file, 5);
    QCOMPARE(name, dir.filePath(expected));
    // The copy refuses a taken name, whatever the caller passes.
    if (!present.isEmpty()) {
        // section(':', -1) drops the "dir:" or "link:" prefix, turning "dir:show.vrl.v5.bak" into
        // show.vrl.v5.bak.
        const QString taken = dir.filePath(present.first().section(QLatin1Char(':'), -1));
        QVERIFY(CollectionStore::createFile(file, QStringLiteral("C")));
        QString error;
        // backup itself refuses a taken target, even one passed directly instead of from
        // backupName.
        QVERIFY(!CollectionStore::backup(file, taken, &error));
        // The taken entry is unchanged: still a link, still a folder, or still the original bytes.
        QVERIFY(QFileInfo(taken).isSymLink() || QFileInfo(taken).isDir() || bytesOf(taken) == "earlier copy");
    }
}

void TestStore::backupIsReadableAsTheOldVersion()
{
    const QString path = m_dir.filePath(QStringLiteral("old.vrl"));
    QVERIFY(SchemaHistory::writeFile(path, 5));
    const QByteArray before = bytesOf(path);
    const QString copy = CollectionStore::backupName(path, 5);
    {
        Collection c(QStringLiteral("main"));
        QVERIFY(c.open(path)); // the copy is made beside the open shared connection
        QString error;
        QVERIFY2(CollectionStore::backup(path, copy, &error), qPrintable(error));
    }
    // Taking the backup must not alter the original.
    QCOMPARE(bytesOf(path), before);
    Collection b(QStringLiteral("copy"));
    QVERIFY(b.open(copy));
    QCOMPARE(CollectionStore::inspect(b.database()).version, 5);
    QCOMPARE(scalar(b.database(), QStringLiteral("SELECT nom FROM routines")).toString(),
             QStringLiteral("La corde coupée"));
    QCOMPARE(scalar(b.database(), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

    // No copy when the folder is gone; nothing is left behind.
    QString error;
    // When the target folder is missing, backup fails and fills in the error text.
    QVERIFY(!CollectionStore::backup(path, m_dir.filePath(QStringLiteral("gone/old.vrl.v5.bak")), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
