/*
 * Builds a large collection with Generator, opens it in the main window, then runs a long
 * interleaved mix of editor saves, cascading deletes and repeated XML imports while a Reader
 * thread queries the same file through its own read-only SQLite connection. Every operation goes
 * through the count lambda, which takes a memory baseline at the hundredth operation and tracks
 * the peak after it. Failures are collected instead of stopping the test, and the loop ends early
 * once more than ten have piled up. The final checks need no failures, no reader errors, at least
 * one read, a peak within a tenth of the baseline, and an intact file that holds the imported
 * records.
 */
#include "DatabaseLook.h"
#include "Generator.h"

#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/Inventory.h"
#include "documentation/Documentation.h"
#include "documentation/TEditionmedia.h"
#include "equipment/Equipment.h"
#include "equipment/TEditionmateriel.h"
#include "exchange/XmlImport.h"
#include "routines/Routines.h"
#include "routines/Teditiontour.h"
#include "store/Session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <thread>

#include <unistd.h>

// A large collection under a long run of writes while another connection reads. Slow: run it with
// VORELIS_LOAD_TEST=1 (VORELIS_LOAD_RECORDS sets the records per kind, 100000 by default).
namespace {

// Resident memory of the process, in kilobytes.
qint64 residentKb()
{
    // Reads the Linux per-process memory file; where it cannot be opened the result is 0, which
    // also turns the growth percentage printed later into 0.
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    // The second field is the resident size in pages; with 4096-byte pages, 25000 pages × 4 gives
    // 100000 kB.
    return fields.value(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// Looks only at what Dialogs::Testing has logged since the last clear(), so callers clear the log
// before the step they want to judge.
bool errorShown()
{
    // Both "error" and "report" dialogs count as a failure shown to the user.
    for (const Dialogs::Request &r : Dialogs::Testing::log())
        if (r.kind == QLatin1String("error") || r.kind == QLatin1String("report"))
            return true;
    return false;
}

// Another program reading the collection the whole time, through a connection of its own.
class Reader
{
public:
    // The thread starts at construction and runs until stop(); it shares only the atomics and
    // m_lastError with the test.
    explicit Reader(const QString &path)
    {
        m_thread = std::thread([this, path] {
            sqlite3 *db = nullptr;
            // If the file cannot be opened read-only, one error is counted and the thread ends
            // without reading.
            if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
                ++m_errors;
                return;
            }
            // Waits up to ten seconds for a writer's lock before a statement fails with a busy
            // error, so ordinary lock contention is not counted as a failure.
            sqlite3_busy_timeout(db, 10000);
            const char *statements[] = {"SELECT COUNT(*) FROM materiels",
                                        "SELECT nom FROM medias ORDER BY id DESC LIMIT 50",
                                        "SELECT COUNT(*) FROM lnk_categories WHERE dest=3"};
            // Cycles through the three queries by i % 3 and checks m_stop once per query, so
            // stop() waits at most for one query plus its pause.
            for (int i = 0; !m_stop; ++i) {
                sqlite3_stmt *st = nullptr;
                // Stepping until the result is no longer SQLITE_ROW reads every row, so the whole
                // query must succeed for it to count.
                int rc = sqlite3_prepare_v2(db, statements[i % 3], -1, &st, nullptr);
                if (rc == SQLITE_OK) {
                    do
                        rc = sqlite3_step(st);
                    while (rc == SQLITE_ROW);
                }
                // Also reached when prepare failed; sqlite3_finalize accepts a null statement.
                sqlite3_finalize(st);
                // Only a query that ran to SQLITE_DONE counts as a read; a failed prepare or step
                // adds an error and keeps SQLite's message.
                if (rc == SQLITE_DONE)
                    ++m_reads;
                else
                    ++m_errors, m_lastError = sqlite3_errmsg(db);
                // The 5 ms pause between queries keeps the reader from hogging the lock between
                // the test's writes.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            sqlite3_close(db);
        });
    }
    // Joining in the destructor ends the thread even when a QVERIFY returns early from the test.
    ~Reader() { stop(); }
    void stop()
    {
        // Set before the join so the loop sees it at its next check; the join then waits for the
        // query in progress.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int reads() const { return m_reads; }
    int errors() const { return m_errors; }
    QString lastError() const { return QString::fromStdString(m_lastError); }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_reads{0}, m_errors{0};
    // Written only by the thread; the test reads it through lastError() after stop() has joined.
    std::string m_lastError;
};

} // namespace

class TestLoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { TestSupport::destroyWindows(); }
    void writesUnderLoad();

private:
    QTemporaryDir m_dir;
};

void TestLoad::initTestCase()
{
    // QSKIP in initTestCase skips the whole test, so without the variable set to exactly "1" no
    // windows are created.
    if (qEnvironmentVariable("VORELIS_LOAD_TEST") != QLatin1String("1"))
        QSKIP("slow: run with VORELIS_LOAD_TEST=1");
    TestSupport::initGui();
    TestSupport::createWindows();
}

void TestLoad::writesUnderLoad()
{
    // A missing, non-numeric or non-positive value gives 100000 records per kind.
    const int records = qEnvironmentVariableIntValue("VORELIS_LOAD_RECORDS") > 0
                            ? qEnvironmentVariableIntValue("VORELIS_LOAD_RECORDS")
                            : 100000;
    const QString path = m_dir.filePath(QStringLiteral("grande.vrl"));
    QElapsedTimer clock;
    clock.start();
    Generator::Options options;
    options.records = records;
    options.pictureShare = 0.01;
    QString error;
    QVERIFY2(Generator::write(path, options, nullptr, &error), qPrintable(error));
    // restart() returns the generation time and resets the clock, so later timings cover only the
    // open and the write loop.
    qInfo("%d records per kind written in %lld ms, %lld MB", records, clock.restart(),
          QFileInfo(path).size() / (1024 * 1024));

    // Cleared so errorShown() judges only the dialogs raised while opening.
    Dialogs::Testing::clear();
    Form1->OpenCollectionFile(path);
    QVERIFY(Form1->isCollectionOpen());
    QVERIFY(!errorShown());
    QSqlDatabase db = Session::current().database();

    // A small import, again and again.
    const QString xml = m_dir.filePath(QStringLiteral("lot.xml"));
    {
        // Fifty media records named "Lot 1" to "Lot 50"; each of the 20 imports adds them again,
        // so the final check asks for at least one "Lot 1".
        QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorelis version=\"1.8.2\"><medias>";
        for (int i = 1; i <= 50; ++i)
            body += QStringLiteral("<media><nom>Lot %1</nom><nom_auteur>Auteur du lot %1</nom_auteur></media>")
                        .arg(i)
                        .toUtf8();
        QFile f(xml);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(body + "</medias></vorelis>\n");
    }

    // Started after the open and the XML file are ready, so its reads overlap only the write loop.
    Reader reader(path);
    QStringList failures;
    // Registers the check before openRecord because the editor body runs while the editor is
    // showing; a card still visible after Valider, or any error dialog, counts as a failed save.
    const auto editorSave = [&](RecordEditor *e, qint64 id, const QString &name) {
        TestSupport::onNextShowing(e, [&] {
            e->nameField()->setText(name);
            e->validateButton()->click();
            if (e->isVisible() || errorShown())
                failures << QStringLiteral("save of %1 %2").arg(e->objectName()).arg(id);
        });
        e->openRecord(ModeEdit, id);
    };
    // 1,000 editor saves, 200 deletes and 20 imports, interleaved: 62 rounds of 16 saves, 3
    // deletes (4 every fourth round) and an import every third round.
    qint64 baseline = 0, peak = 0;
    int saves = 0, deletes = 0, imports = 0, operations = 0;
    // The baseline is taken at the 100th operation, after start-up allocations have settled; the
    // peak is sampled at every operation after that.
    const auto count = [&] {
        ++operations;
        if (operations == 100)
            baseline = residentKb();
        if (operations > 100)
            peak = qMax(peak, residentKb());
    };
    // Deletes count down from the highest ids while saves stay within 1 to records/2, so a save
    // does not hit a record already deleted.
    qint64 nextDelete = records;
    for (int round = 0; saves < 1000 || deletes < 200 || imports < 20; ++round) {
        for (int i = 0; i < 16 && saves < 1000; ++i, ++saves, count()) {
            Dialogs::Testing::clear();
            // With 100000 records, saves = 0 gives id 1 and saves = 1 gives 1 + 7919 % 50000 =
            // 7920; the 7919 step scatters edits across the first half.
            const qint64 id = 1 + (qint64(saves) * 7919) % (records / 2);
            const QString name = QStringLiteral("Renommé %1").arg(saves);
            // saves % 3 cycles through the equipment, documentation and routine editors.
            switch (saves % 3) {
            case 0:
                editorSave(Editionmateriel, id, name);
                break;
            case 1:
                editorSave(Editionmedia, id, name);
                break;
            default:
                editorSave(Editiontour, id, name);
                break;
            }
        }
        // Four deletes on rounds divisible by four, three otherwise, and deletes % 3 chooses which
        // kind's cascade removes the record.
        for (int i = 0; i < (round % 4 == 0 ? 4 : 3) && deletes < 200; ++i, ++deletes, count()) {
            const Inventory::DeleteCascade &cascade = deletes % 3 == 0   ? Equipment::deleteCascade()
                                                      : deletes % 3 == 1 ? Documentation::deleteCascade()
                                                                         : Routines::deleteCascade();
            if (!Inventory::remove(db, cascade, nextDelete--, &error))
                failures << QStringLiteral("delete: ") + error;
        }
        // Imports come on rounds 0, 3, 6 and so on, each adding the same fifty media records.
        if (round % 3 == 0 && imports < 20) {
            XmlImport::Options o;
            // The import is given the open session's file path as well as its connection.
            o.databasePath = Session::current().DatabasePath;
            if (XmlImport::run(db, xml, o, {}).outcome != XmlImport::Outcome::Done)
                failures << QStringLiteral("import %1").arg(imports);
            ++imports;
            count();
        }
        if (round % 10 == 0)
            qInfo("round %d: %d saves, %d deletes, %d imports, %lld ms", round, saves, deletes, imports,
                  clock.elapsed());
        // More than ten failures end the loop, so a broken build fails quickly instead of running
        // all rounds.
        if (failures.size() > 10)
            break;
    }
    // Measured before the reader stops, while both connections are still alive.
    const qint64 end = residentKb();
    reader.stop();
    qInfo("%d saves, %d deletes, %d imports in %lld ms; %d reads beside them, %d failed%s", saves, deletes, imports,
          clock.elapsed(), reader.reads(), reader.errors(),
          reader.errors() ? qPrintable(QStringLiteral(" (") + reader.lastError() + QLatin1Char(')')) : "");
    qInfo("resident memory after 100 operations %lld kB, at most %lld kB after, %lld kB at the end (%+.1f %%)",
          baseline, peak, end, baseline ? 100.0 * (peak - baseline) / baseline : 0.0);
    // The collection is closed before DatabaseLook opens the same file on its own.
    Form1->CloseCollection();

    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    QCOMPARE(reader.errors(), 0);
    QVERIFY(reader.reads() > 0);
    // Integer arithmetic: a baseline of 200000 kB allows a peak of up to 220000 kB.
    QVERIFY2(peak <= baseline + baseline / 10, "memory grew by more than 10 %");
    DatabaseLook f(path, nullptr);
    QCOMPARE(f.integrity(), QStringLiteral("ok"));
    // At least one import must have reached the file.
    QVERIFY(f.number("SELECT COUNT(*) FROM medias WHERE nom='Lot 1'") >= 1);
}

QTEST_MAIN(TestLoad)
#include "tst_load.moc"
