/*
 * Checks that a write done by a child process and killed with SIGKILL partway leaves a usable
 * file. `prepare` builds a starting file and, for imports, an input for each kind. `killed` first
 * runs the child to the end twice to time it. It then kills fresh copies at evenly spaced points
 * of that time. `check` verifies integrity and kind-specific contents, the app reopens the file
 * with its dialog log watched, and `check` runs again. `initTestCase` must create the windows
 * before `killed` can use `Form1`.
 */
#include "DatabaseLook.h"

#include "store/SchemaHistory.h"
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "store/CollectionStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sqlite3.h>

#include <csignal>

// A long write killed at points spread over its run, as a crash or a power cut would stop it:
// the file stays whole, with whole records only, and opens again as usual.
namespace {

// Records in the XML and CSV inputs, and the medias count a full import must reach.
const int Records = 5000;
// Files in the folder import, spread over ten subdirectories by `i % 10`.
const int Files = 1000;

QString childPath()
{
    // The child must sit beside the test binary; `initTestCase` stops the suite if it is not
    // executable there.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vorelis_killchild");
}

void writeText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Any open failure or short write stops the whole run, since a truncated input would make
    // every later count wrong.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Opens an existing file only (no create flag) and runs one or more statements; on failure it
// warns with SQLite's message and returns false.
bool run(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    const bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        qWarning("%s", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

// Whole documentation records: each with its own author, no author without one.
QString wholeResources(DatabaseLook &f)
{
    const int docs = f.number("SELECT COUNT(*) FROM medias");
    // Distinct names equal to the total means no media was inserted twice.
    if (f.number("SELECT COUNT(DISTINCT nom) FROM medias") != docs)
        return QStringLiteral("a record twice");
    // Names pair by suffix: "Auteur 0012" from character 8 and "Doc 0012" from character 5 both
    // give "0012". Every media needs its matching author, and no author may lack a media.
    if (f.number("SELECT COUNT(*) FROM medias m JOIN auteurs a ON a.id=m.id_auteur AND "
                 "substr(a.nom,8)=substr(m.nom,5)") != docs ||
        f.number("SELECT COUNT(*) FROM auteurs a WHERE NOT EXISTS (SELECT 1 FROM medias m WHERE m.id_auteur=a.id)") !=
            0)
        return QStringLiteral("half a record");
    return QString();
}

} // namespace

class TestKills : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { TestSupport::destroyWindows(); }
    void killed_data();
    void killed();

private:
    // The file the write starts from, and its input.
    void prepare(const QString &kind, QString *start, QString *input);
    // What is wrong with the file the write left; empty when nothing.
    QString check(const QString &kind, const QString &file);

    // Holds start files, inputs and every run file; removed with the test object.
    QTemporaryDir m_dir;
    // Grows with each fresh copy so runs get distinct names: run1.vrl, run2.vrl, and so on.
    int m_runs = 0;
};

void TestKills::initTestCase()
{
    QVERIFY(QFileInfo(childPath()).isExecutable());
    TestSupport::initGui();
    TestSupport::createWindows();
}

void TestKills::prepare(const QString &kind, QString *start, QString *input)
{
    *start = m_dir.filePath(kind + QStringLiteral("-start.vrl"));
    if (kind == QLatin1String("upgrade")) {
        // Starts from a schema version 5 file; the recursive query adds 49,999 rows, and `check`
        // then expects 50,000 in materiels.
        QVERIFY(SchemaHistory::writeFile(*start, 5));
        // Large enough for the copy and the upgrade to take a while.
        QVERIFY(run(*start, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<49999) "
                            "INSERT INTO materiels (nom) SELECT printf('Objet %05d', i) FROM n"));
        return;
    }
    QString error;
    QVERIFY2(CollectionStore::createFile(*start, QStringLiteral("Essai"), &error), qPrintable(error));
    // Each name is "Catégorie ", six digits, a space and 80 hex characters: 10+6+1+80 = 97
    // characters, the length `check` demands. Deleting ids not divisible by 3 leaves 50,000 rows
    // and free pages to reclaim.
    if (kind == QLatin1String("compact")) {
        // Long names, so that the compaction has pages enough to take a while.
        QVERIFY(run(*start, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<150000) "
                            "INSERT INTO categorie (nom) SELECT printf('Catégorie %06d %s', i, hex(randomblob(40))) "
                            "FROM n; DELETE FROM categorie WHERE id % 3 <> 0;"));
        return;
    }
    // Pads to four digits, e.g. 7 gives "0007", so the suffix comparison in `wholeResources` lines
    // up.
    const auto number = [](int i) { return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')); };
    if (kind == QLatin1String("xml")) {
        *input = m_dir.filePath(QStringLiteral("import.xml"));
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorelis version=\"1.8.2\"><medias>";
        for (int i = 1; i <= Records; ++i)
            xml += QStringLiteral("<media><nom>Doc %1</nom><nom_auteur>Auteur %1</nom_auteur>"
                                  "<description>Une description du document %1</description></media>")
                       .arg(number(i))
                       .toUtf8();
        writeText(*input, xml + "</medias></vorelis>\n");
    } else if (kind == QLatin1String("csv")) {
        *input = m_dir.filePath(QStringLiteral("import.csv"));
        QByteArray csv;
        for (int i = 1; i <= Records; ++i)
            csv += QStringLiteral("Auteur %1;Doc %1;Description %1\n").arg(number(i)).toUtf8();
        writeText(*input, csv);
    } else {
        *input = m_dir.filePath(QStringLiteral("dossier"));
        for (int i = 1; i <= Files; ++i) {
            // For i = 23 this makes dossier/d3/"Auteur 0023 - Doc 0023.pdf" containing just
            // "%PDF".
            const QString sub = QStringLiteral("%1/d%2").arg(*input).arg(i % 10);
            QDir().mkpath(sub);
            writeText(sub + QStringLiteral("/Auteur %1 - Doc %1.pdf").arg(number(i)), "%PDF");
        }
    }
}

QString TestKills::check(const QString &kind, const QString &file)
{
    DatabaseLook f(file, nullptr);
    const QString integrity = f.integrity();
    // Any integrity answer other than "ok" is reported with its own text.
    if (integrity != QLatin1String("ok"))
        return QStringLiteral("integrity: ") + integrity;
    if (kind == QLatin1String("compact")) {
        if (f.number("SELECT COUNT(*) FROM categorie") != 50000 ||
            f.number("SELECT COUNT(*) FROM categorie WHERE id % 3 = 0 AND substr(nom, 1, 16)=printf('Catégorie "
                     "%06d', id) AND length(nom)=97") != 50000)
            return QStringLiteral("rows lost");
        return QString();
    }
    if (kind == QLatin1String("upgrade")) {
        const int version = f.number("SELECT databaseversion FROM vorelis_info");
        // Only the start version 5 or the upgraded 8 is accepted; any other value is a half-done
        // state.
        if (version != 5 && version != 8)
            return QStringLiteral("version %1").arg(version);
        if (f.number("SELECT COUNT(*) FROM materiels") != 50000 || f.number("SELECT COUNT(*) FROM routines") != 1)
            return QStringLiteral("rows lost");
        // A copy under its name is the whole old file; an upgraded file has one.
        const QString taken = file + QStringLiteral(".v5.bak");
        // If the backup exists it must itself be a whole version 5 file with all rows. Without it,
        // only a file still at version 5 passes.
        if (QFileInfo::exists(taken)) {
            DatabaseLook old(taken, nullptr);
            if (old.integrity() != QLatin1String("ok") || old.number("SELECT databaseversion FROM vorelis_info") != 5 ||
                old.number("SELECT COUNT(*) FROM materiels") != 50000)
                return QStringLiteral("the copy before the upgrade is not whole");
        } else if (version == 8) {
            return QStringLiteral("upgraded without a copy");
        }
        return QString();
    }
    // The three import kinds share the record checks.
    return wholeResources(f);
}

void TestKills::killed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("XML import") << "xml";
    QTest::newRow("CSV import") << "csv";
    QTest::newRow("folder import") << "folder";
    QTest::newRow("upgrade") << "upgrade";
    QTest::newRow("compaction") << "compact";
}

void TestKills::killed()
{
    QFETCH(QString, kind);
    QString start, input;
    prepare(kind, &start, &input);
    // A failed QVERIFY inside `prepare` returns only from `prepare`, so the failure is checked
    // here before going on.
    if (QTest::currentTestFailed())
        return;

    // Every run starts from an identical copy of the start file, never from a file an earlier kill
    // left.
    const auto fresh = [&] {
        const QString file = m_dir.filePath(QStringLiteral("run%1.vrl").arg(++m_runs));
        if (!QFile::copy(start, file))
            qFatal("cannot copy %s", qPrintable(start));
        return file;
    };
    // Runs the child; kills it `after` ms once its write started (negative: lets it finish).
    const auto write = [&](const QString &file, qint64 after) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child gets the kind, the target file and the input path, which is empty for upgrade
        // and compaction.
        child.start(childPath(), {kind, file, input});
        // The child's first output marks the start of its write. The clock starts only then, so
        // process startup is not counted in the kill time.
        if (!child.waitForStarted() || !child.waitForReadyRead(60000))
            qFatal("the child did not start");
        QElapsedTimer clock;
        clock.start();
        // A negative `after` skips straight to the long wait. Otherwise the child has `after` ms.
        // If it ends within that time it is not killed, and SIGKILL gives it no chance to clean
        // up.
        if (after < 0 || !child.waitForFinished(int(after))) {
            if (after >= 0)
                ::kill(pid_t(child.processId()), SIGKILL);
            child.waitForFinished(300000);
        }
        // True only for a normal exit with code 0; the time runs from the first output.
        return qMakePair(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, clock.elapsed());
    };

    // Twice to the end, to know how long the write takes once its input is in the cache.
    QPair<bool, qint64> done;
    for (int i = 0; i < 2; ++i) {
        const QString whole = fresh();
        const auto once = write(whole, -1);
        QVERIFY(once.first);
        const QString wholeCheck = check(kind, whole);
        QVERIFY2(wholeCheck.isEmpty(), qPrintable(wholeCheck));
        if (!input.isEmpty()) {
            DatabaseLook f(whole, nullptr);
            // The imports must bring in every record: Files for the folder, Records otherwise.
            QCOMPARE(f.number("SELECT COUNT(*) FROM medias"), kind == QLatin1String("folder") ? Files : Records);
        }
        // Keeps the shorter of the two full runs as the reference time.
        done = i == 0 ? once : qMakePair(true, qMin(done.second, once.second));
    }

    const bool full = qEnvironmentVariable("VORELIS_FAULT_SWEEP") == QLatin1String("full");
    const int points = full ? 20 : 5;
    QStringList failures;
    int finished = 0;
    for (int k = 1; k <= points; ++k) {
        const QString file = fresh();
        // E.g. with 1200 ms and 5 points the kills fall at 200, 400, 600, 800 and 1000 ms, never
        // at 0 or at the end.
        const qint64 at = done.second * k / (points + 1);
        // Runs that finished before their kill time are counted, not failed.
        if (write(file, at).first)
            ++finished;
        QString wrong = check(kind, file);
        if (wrong.isEmpty()) {
            // The next opening goes as usual: nothing but the upgrade's own words.
            Dialogs::Testing::clear();
            Form1->OpenCollectionFile(file);
            const bool open = Form1->isCollectionOpen();
            // Any error or report dialog fails the run; the last one's message is kept.
            for (const Dialogs::Request &r : Dialogs::Testing::log())
                if (r.kind == QLatin1String("error") || r.kind == QLatin1String("report"))
                    wrong = QStringLiteral("on opening: ") + r.message;
            Form1->CloseCollection();
            if (!open && wrong.isEmpty())
                wrong = QStringLiteral("not opened");
            // A copy killed half-written is cleared by the next copy made.
            const QStringList parts = QFileInfo(file).dir().entryList(
                {QStringLiteral(".") + QFileInfo(file).fileName() + QStringLiteral("*.part")},
                QDir::Files | QDir::Hidden);
            if (!parts.isEmpty() && wrong.isEmpty())
                wrong = QStringLiteral("left beside it: ") + parts.join(QStringLiteral(", "));
            // Checked again, since opening may have upgraded or rewritten the file.
            if (wrong.isEmpty())
                wrong = check(kind, file);
        }
        if (!wrong.isEmpty())
            failures << QStringLiteral("killed at %1 ms: %2").arg(at).arg(wrong);
    }
    // Shows how many kill points actually cut a write short.
    qInfo("a whole run %lld ms; %d kills, %d runs ended first", done.second, points, finished);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestKills)
#include "tst_kills.moc"
