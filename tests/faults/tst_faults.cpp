#include "FaultVfs.h"

#include "store/SchemaHistory.h"
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/LinkGrid.h"
#include "common/RecordGrid.h"
#include "equipment/TEditionmateriel.h"
#include "equipment/TInventairemateriel.h"
#include "exchange/CsvImport.h"
#include "exchange/XmlImport.h"
#include "search/SearchIndex.h"
#include "store/CollectionStore.h"
#include "store/Session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <sqlite3.h>

#include <functional>

using FaultVfs::Fault;
using TestSupport::exec;
using TestSupport::insertNamed;

namespace {

// The collection file as another program sees it once the fault is gone, through SQLite's own
// file layer (a journal left behind is rolled back first).
class FileLook
{
public:
    explicit FileLook(const QString &path)
    {
        m_ok =
            sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, FaultVfs::realName()) == SQLITE_OK;
        sqlite3_busy_timeout(m_db, 1000);
    }
    ~FileLook() { sqlite3_close(m_db); }
    FileLook(const FileLook &) = delete;
    FileLook &operator=(const FileLook &) = delete;

    // The first value of the statement's first row, or "error: ..." when it cannot run.
    QString text(const char *sql, const QString &value = QString())
    {
        if (!m_ok)
            return QStringLiteral("error: cannot open");
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        const QByteArray bound = value.toUtf8();
        if (!value.isNull())
            sqlite3_bind_text(st, 1, bound.constData(), bound.size(), SQLITE_TRANSIENT);
        QString out;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        else if (rc != SQLITE_DONE)
            out = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        return out;
    }
    int number(const char *sql, const QString &value = QString()) { return text(sql, value).toInt(); }
    QString integrity() { return text("PRAGMA integrity_check"); }

private:
    sqlite3 *m_db = nullptr;
    bool m_ok = false;
};

// What a path left in the file.
enum class State {
    None,    // nothing of the change
    All,     // the whole change
    Partial, // whole records of an import, not all of them
    Broken,  // half a record, or data lost
};

const char *stateName(State s)
{
    switch (s) {
    case State::None:
        return "none";
    case State::All:
        return "all";
    case State::Partial:
        return "some whole records";
    case State::Broken:
        return "half a change";
    }
    return "?";
}

// What the user was told of one attempt.
struct Told {
    bool success = false;
    bool error = false;
};

using Attempt = std::function<Told()>;
using Look = std::function<State(FileLook &)>;

// Runs a path's write with the fault armed, then looks at the file and retries without it.
class Runner
{
public:
    Fault fault = Fault::None;
    int at = 0; // 0: the counting run
    bool partialAllowed = false;
    bool quietAfter = false;      // a step after the change may fail unseen
    FaultVfs::Counts counts;      // of the counting run
    QStringList failures;         // what went wrong, one line a run
    QString file;                 // the collection the path writes
    std::function<void()> before; // run before each attempt, without the fault

    void write(const Attempt &attempt, const Look &look)
    {
        if (at == 0) {
            if (before)
                before();
            FaultVfs::reset();
            const Told told = attempt();
            counts = FaultVfs::counts();
            FileLook f(file);
            const State state = look(f);
            if (!told.success || told.error || state != State::All)
                fail(QStringLiteral("without a fault: told %1, left %2").arg(toldText(told), stateName(state)));
            return;
        }
        if (before)
            before();
        FaultVfs::arm(fault, at);
        const Told told = attempt();
        const bool fired = FaultVfs::fired();
        FaultVfs::disarm();
        {
            FileLook f(file);
            const QString integrity = f.integrity();
            if (integrity != QLatin1String("ok"))
                fail(QStringLiteral("integrity: ") + integrity);
            const State state = look(f);
            if (!fired) {
                // The fault came after the path's last operation of its kind.
                if (!told.success || state != State::All)
                    fail(QStringLiteral("not fired: told %1, left %2").arg(toldText(told), stateName(state)));
                return;
            }
            const bool kept = state == State::None || (partialAllowed && state == State::Partial);
            // SQLite reads some pages only to check its cache: a failure there may cost nothing,
            // and a change may be whole before a read after it fails.
            const bool readAfter = fault == Fault::Read && state == State::All && told.success != told.error;
            // The compaction after an upgrade may fail: the upgraded file stays as it is.
            const bool quietTail = quietAfter && told.success && state == State::All;
            if (!readAfter && !quietTail && (told.success || !told.error || !kept))
                fail(QStringLiteral("told %1, left %2").arg(toldText(told), stateName(state)));
            if (state == State::All || told.success)
                return; // nothing to retry
        }
        if (before)
            before();
        const Told again = attempt();
        FileLook f(file);
        const State state = look(f);
        if (!again.success || again.error || state != State::All || f.integrity() != QLatin1String("ok"))
            fail(QStringLiteral("retry: told %1, left %2").arg(toldText(again), stateName(state)));
    }

private:
    static QString toldText(const Told &t)
    {
        return t.success ? QStringLiteral("success") : t.error ? QStringLiteral("an error") : QStringLiteral("nothing");
    }
    void fail(const QString &what) { failures << QStringLiteral("at %1: %2").arg(at).arg(what); }
};

bool errorShown()
{
    for (const Dialogs::Request &r : Dialogs::Testing::log())
        if (r.kind == QLatin1String("error") || r.kind == QLatin1String("report"))
            return true;
    return false;
}

QString writeText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The runs of a sweep: every N of a short path, else the first, the last and a spread between.
QVector<int> runsFor(int total)
{
    QVector<int> runs;
    const bool full = qEnvironmentVariable("VORELIS_FAULT_SWEEP") == QLatin1String("full");
    const int spread = 6;
    if (full || total <= spread + 2) {
        for (int n = 1; n <= total; ++n)
            runs << n;
        return runs;
    }
    runs << 1;
    for (int k = 1; k <= spread; ++k) {
        const int n = 1 + int(qint64(total - 1) * k / (spread + 1));
        if (n != runs.last())
            runs << n;
    }
    runs << total;
    return runs;
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void sweep_data();
    void sweep();

private:
    using Path = void (TestFaults::*)(Runner &);
    void equipmentNew(Runner &r);
    void equipmentEdit(Runner &r);
    void equipmentDelete(Runner &r);
    void xmlImport(Runner &r);
    void csvImport(Runner &r);
    void compaction(Runner &r);
    void upgrade(Runner &r);

    QString startCollection();
    QTemporaryDir m_dir;
    int m_files = 0;
};

void TestFaults::initTestCase()
{
    FaultVfs::install();
    TestSupport::initGui();
    // The search cache is rebuilt when lost: a fault there is no fault of the collection.
    FaultVfs::spareFilesUnder(QFileInfo(SearchIndex::instance().cacheFile(QStringLiteral("x"))).absolutePath());
    TestSupport::createWindows();
}

void TestFaults::cleanupTestCase()
{
    TestSupport::destroyWindows();
}

void TestFaults::cleanup()
{
    FaultVfs::disarm();
}

// A new collection for each run; the windows stay, as they do when the user opens another file.
QString TestFaults::startCollection()
{
    const QString path = TestSupport::newCollection(m_dir, QStringLiteral("c%1.vrl").arg(++m_files));
    Dialogs::Testing::clear();
    // A lock not granted is waited for a little, not the usual seconds.
    exec(QStringLiteral("PRAGMA busy_timeout=100"));
    return path;
}

// ---- Paths -------------------------------------------------------------------------------

void TestFaults::equipmentNew(Runner &r)
{
    r.file = startCollection();
    insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
    TEditionmateriel *e = Editionmateriel;
    TestSupport::onNextShowing(e, [&] {
        e->nameField()->setText(QStringLiteral("Gobelets"));
        TestSupport::pickNext(QStringLiteral("Close"));
        e->button(QStringLiteral("tagAdd"))->click();
        r.write(
            [&] {
                Dialogs::Testing::clear();
                e->validateButton()->click();
                return Told{!e->isVisible() && !errorShown(), errorShown()};
            },
            [](FileLook &f) {
                const int items = f.number("SELECT COUNT(*) FROM materiels");
                const int links = f.number("SELECT COUNT(*) FROM lnk_categories");
                const int whole = f.number("SELECT COUNT(*) FROM materiels m JOIN lnk_categories l ON l.dest=1 "
                                           "AND l.id_dest=m.id WHERE m.nom='Gobelets'");
                if (items == 0 && links == 0)
                    return State::None;
                return items == 1 && links == 1 && whole == 1 ? State::All : State::Broken;
            });
    });
    e->openRecord(ModeNew);
}

void TestFaults::equipmentEdit(Runner &r)
{
    r.file = startCollection();
    const qint64 item = insertNamed(QStringLiteral("materiels"), QStringLiteral("Boite"));
    const qint64 kept = insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
    insertNamed(QStringLiteral("categorie"), QStringLiteral("Salon"));
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (?, 1, ?)"), {kept, item});
    TEditionmateriel *e = Editionmateriel;
    TestSupport::onNextShowing(e, [&] {
        e->nameField()->setText(QStringLiteral("Boîte à secret"));
        TestSupport::pickNext(QStringLiteral("Salon"));
        e->button(QStringLiteral("tagAdd"))->click();
        r.write(
            [&] {
                Dialogs::Testing::clear();
                e->validateButton()->click();
                return Told{!e->isVisible() && !errorShown(), errorShown()};
            },
            [](FileLook &f) {
                const QString name = f.text("SELECT nom FROM materiels");
                const QString tags = f.text("SELECT group_concat(c.nom, ',') FROM (SELECT c.nom FROM lnk_categories l "
                                            "JOIN categorie c ON c.id=l.id_categorie WHERE l.dest=1 ORDER BY c.nom) c");
                if (f.number("SELECT COUNT(*) FROM materiels") != 1)
                    return State::Broken;
                if (name == QLatin1String("Boite") && tags == QLatin1String("Close-up"))
                    return State::None;
                if (name == QStringLiteral("Boîte à secret") && tags == QLatin1String("Close-up,Salon"))
                    return State::All;
                return State::Broken;
            });
    });
    e->openRecord(ModeEdit, item);
}

void TestFaults::equipmentDelete(Runner &r)
{
    r.file = startCollection();
    const qint64 gone = insertNamed(QStringLiteral("materiels"), QStringLiteral("Anneaux"));
    const qint64 stays = insertNamed(QStringLiteral("materiels"), QStringLiteral("Zombie"));
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
    const qint64 routine = insertNamed(QStringLiteral("routines"), QStringLiteral("Anneaux chinois"));
    exec(QStringLiteral("INSERT INTO lnk_materiels (id_materiel, id_dest) VALUES (?, ?), (?, ?), (?, ?)"),
         {gone, routine, gone, routine + 1, stays, routine});
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (?, 1, ?), (?, 1, ?)"),
         {tag, gone, tag, stays});
    TestSupport::whileShown(Inventairemateriel, [&] {
        // Listed anew, as when the user opens the list again after a failure.
        r.before = [] { Inventairemateriel->Reload(); };
        r.write(
            [&] {
                Dialogs::Testing::clear();
                RecordGrid *grid = Inventairemateriel->grid();
                grid->selectRowAt(0);
                Dialogs::Testing::push(Dialogs::Result::Yes);
                Inventairemateriel->Delete();
                const QStringList listed = TestSupport::column(grid, QStringLiteral("nom"));
                return Told{!errorShown() && listed == QStringList{QStringLiteral("Zombie")}, errorShown()};
            },
            [gone, stays](FileLook &f) {
                const QString id = QString::number(gone);
                const int rows = f.number("SELECT COUNT(*) FROM materiels WHERE id=?", id) +
                                 f.number("SELECT COUNT(*) FROM lnk_materiels WHERE id_materiel=?", id) +
                                 f.number("SELECT COUNT(*) FROM lnk_categories WHERE id_dest=?", id);
                const QString other = QString::number(stays);
                const int others = f.number("SELECT COUNT(*) FROM materiels WHERE id=?", other) +
                                   f.number("SELECT COUNT(*) FROM lnk_materiels WHERE id_materiel=?", other) +
                                   f.number("SELECT COUNT(*) FROM lnk_categories WHERE id_dest=?", other);
                if (others != 3)
                    return State::Broken;
                return rows == 4 ? State::None : rows == 0 ? State::All : State::Broken;
            });
    });
}

void TestFaults::xmlImport(Runner &r)
{
    r.file = startCollection();
    r.partialAllowed = true;
    QByteArray records;
    for (int i = 1; i <= 30; ++i)
        records += QStringLiteral("<media><nom>Doc %1</nom><nom_auteur>Auteur %1</nom_auteur></media>")
                       .arg(i, 2, 10, QLatin1Char('0'))
                       .toUtf8();
    const QString xml = writeText(m_dir.filePath(QStringLiteral("import.xml")),
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorelis version=\"1.8.2\"><medias>" +
                                      records + "</medias></vorelis>\n");
    XmlImport::Options options;
    options.databasePath = Session::current().DatabasePath;
    options.batchRecords = 10;
    options.batchMilliseconds = 60 * 60 * 1000;
    QStringList log;
    r.write(
        [&] {
            log.clear();
            const XmlImport::Result result =
                XmlImport::run(Session::current().database(), xml, options, [&log](const QStringList &l) { log += l; });
            return Told{result.outcome == XmlImport::Outcome::Done, result.outcome == XmlImport::Outcome::Failed};
        },
        [&log](FileLook &f) {
            const int docs = f.number("SELECT COUNT(*) FROM medias");
            const int whole = f.number("SELECT COUNT(*) FROM medias m JOIN auteurs a ON a.id=m.id_auteur AND "
                                       "substr(a.nom,8)=substr(m.nom,5)");
            if (f.number("SELECT COUNT(*) FROM auteurs") != docs || whole != docs)
                return State::Broken;
            if (docs == 30)
                return State::All;
            // The log names the records kept, and where it stopped.
            const QString last = QStringLiteral("Import de : Doc %1").arg(docs, 2, 10, QLatin1Char('0'));
            if (log.contains(XmlImport::EndLine) || (docs > 0 && log.value(docs - 1) != last) || log.size() > docs)
                return State::Broken;
            return docs == 0 ? State::None : State::Partial;
        });
}

void TestFaults::csvImport(Runner &r)
{
    r.file = startCollection();
    r.partialAllowed = true;
    QByteArray lines;
    for (int i = 1; i <= 30; ++i)
        lines += QStringLiteral("Auteur %1;Doc %1;Description %1\n").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
    const QString csv = writeText(m_dir.filePath(QStringLiteral("import.csv")), lines);
    CsvImport::Options options;
    options.kind = CsvImport::Kind::Documentation;
    options.databasePath = Session::current().DatabasePath;
    options.batchRecords = 10;
    r.write(
        [&] {
            const CsvImport::Result result = CsvImport::run(Session::current().database(), csv, options, {});
            return Told{result.outcome == CsvImport::Outcome::Done, result.outcome == CsvImport::Outcome::Failed};
        },
        [](FileLook &f) {
            // A retry imports the file again: the titles count, not the rows.
            const int docs = f.number("SELECT COUNT(DISTINCT nom) FROM medias");
            const int orphans = f.number("SELECT COUNT(*) FROM medias m LEFT JOIN auteurs a ON a.id=m.id_auteur "
                                         "WHERE a.id IS NULL OR substr(a.nom,8)<>substr(m.nom,5)");
            const int unused = f.number("SELECT COUNT(*) FROM auteurs a WHERE NOT EXISTS "
                                        "(SELECT 1 FROM medias m WHERE m.id_auteur=a.id)");
            if (orphans != 0 || unused != 0)
                return State::Broken;
            return docs == 0 ? State::None : docs == 30 ? State::All : State::Partial;
        });
}

void TestFaults::compaction(Runner &r)
{
    r.file = m_dir.filePath(QStringLiteral("compact%1.vrl").arg(++m_files));
    QString error;
    QVERIFY2(CollectionStore::createFile(r.file, QStringLiteral("Essai"), &error), qPrintable(error));
    {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(r.file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db,
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<600) "
                              "INSERT INTO categorie (nom) SELECT printf('Catégorie %04d', i) FROM n;"
                              "DELETE FROM categorie WHERE id % 3 <> 0;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }
    r.write(
        [&] {
            const bool done = CollectionStore::compact(r.file);
            return Told{done, !done};
        },
        [](FileLook &f) {
            if (f.number("SELECT COUNT(*) FROM categorie") != 200 ||
                f.number("SELECT COUNT(*) FROM categorie WHERE id % 3 = 0 AND nom=printf('Catégorie %04d', id)") != 200)
                return State::Broken;
            return f.number("PRAGMA freelist_count") == 0 ? State::All : State::None;
        });
}

void TestFaults::upgrade(Runner &r)
{
    r.file = m_dir.filePath(QStringLiteral("old%1.vrl").arg(++m_files));
    r.quietAfter = true;
    QVERIFY(SchemaHistory::writeFile(r.file, 5));
    const QString copy = r.file + QStringLiteral(".v5.bak");
    r.write(
        [&] {
            Dialogs::Testing::clear();
            Form1->OpenCollectionFile(r.file);
            return Told{Form1->isCollectionOpen() && !errorShown(), errorShown()};
        },
        [&](FileLook &f) {
            if (f.number("SELECT COUNT(*) FROM routines") != 1 || f.number("SELECT COUNT(*) FROM materiels") != 1)
                return State::Broken;
            const int version = f.number("SELECT databaseversion FROM vorelis_info");
            const bool copied = QFile::exists(copy);
            if (copied) {
                // The copy, when there is one, is the whole old file.
                FileLook old(copy);
                if (old.integrity() != QLatin1String("ok") ||
                    old.number("SELECT databaseversion FROM vorelis_info") != 5 ||
                    old.number("SELECT COUNT(*) FROM routines") != 1)
                    return State::Broken;
            }
            return version == 5 ? State::None : version == 8 && copied ? State::All : State::Broken;
        });
    Form1->CloseCollection();
}

// ---- The sweep ---------------------------------------------------------------------------

void TestFaults::sweep_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<int>("fault");
    const struct {
        const char *name;
    } paths[] = {{"equipment new"}, {"equipment edit"}, {"equipment delete"}, {"XML import"},
                 {"CSV import"},    {"compaction"},     {"upgrade"}};
    const struct {
        const char *name;
        Fault fault;
    } faults[] = {{"write", Fault::Write},
                  {"sync", Fault::Sync},
                  {"full", Fault::Full},
                  {"read", Fault::Read},
                  {"lock", Fault::Lock}};
    for (int p = 0; p < int(sizeof paths / sizeof *paths); ++p)
        for (const auto &f : faults)
            QTest::addRow("%s, %s", paths[p].name, f.name) << p << int(f.fault);
}

void TestFaults::sweep()
{
    QFETCH(int, path);
    QFETCH(int, fault);
    const Path paths[] = {&TestFaults::equipmentNew, &TestFaults::equipmentEdit, &TestFaults::equipmentDelete,
                          &TestFaults::xmlImport,    &TestFaults::csvImport,     &TestFaults::compaction,
                          &TestFaults::upgrade};
    const Path run = paths[path];

    QElapsedTimer clock;
    clock.start();
    Runner r;
    r.fault = Fault(fault);
    (this->*run)(r);
    QVERIFY2(r.failures.isEmpty(), qPrintable(r.failures.join(QLatin1Char('\n'))));
    const int total = FaultVfs::of(r.counts, r.fault);
    QVERIFY(total > 0 || r.fault == Fault::Lock);
    const QVector<int> runs = runsFor(total);
    for (int n : runs) {
        Runner one;
        one.fault = r.fault;
        one.at = n;
        (this->*run)(one);
        r.failures += one.failures;
    }
    qInfo("%d writes, %d syncs, %d reads, %d write locks; %d runs in %lld ms", r.counts.writes, r.counts.syncs,
          r.counts.reads, r.counts.locks, int(runs.size()) + 1, clock.elapsed());
    QVERIFY2(r.failures.isEmpty(), qPrintable(r.failures.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
