// The in-process figures of ./bench.sh: each line is a figure's timings and its floor's,
//   name <TAB> ms,ms,... <TAB> floor name <TAB> ms,ms,...
// Usage: bench_vorelis <data folder> <runs> <size>...
#include "Generator.h"

#include "app/Application.h"
#include "app/TForm1.h"
#include "app/TOptimizedatabase.h"
#include "app/UpdateChecker.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/FieldRules.h"
#include "common/FileDialogs.h"
#include "common/RecordGrid.h"
#include "common/RecordKind.h"
#include "common/RecordKinds.h"
#include "common/ReportWindow.h"
#include "common/SelectionDialog.h"
#include "common/Trecherchesql.h"
#include "documentation/TInventairecomptabledocs.h"
#include "documentation/TInventairemedias.h"
#include "documentation/TVisualisationdocspartype.h"
#include "documentation/TVisualisationdocspretes.h"
#include "documentation/TVisualisationglobaledocs.h"
#include "equipment/TInventairecomptable.h"
#include "equipment/TInventairemateriel.h"
#include "equipment/TVisualisationAcommander.h"
#include "equipment/TVisualisationMateriel.h"
#include "equipment/TVisualisationconsommables.h"
#include "equipment/TVisualisationmaterielhs.h"
#include "equipment/TVisualisationmaterielmaintenance.h"
#include "equipment/TVisualisationmaterielsansroutine.h"
#include "equipment/TVisualisationmaterielspretes.h"
#include "exchange/CsvImport.h"
#include "exchange/MassImport.h"
#include "exchange/XmlExport.h"
#include "exchange/XmlImport.h"
#include "routines/Routines.h"
#include "routines/TGestionroutines.h"
#include "routines/TVisualisationroutinespartype.h"
#include "routines/Teditiontour.h"
#include "search/SearchFold.h"
#include "search/SearchIndex.h"
#include "search/SearchStatements.h"
#include "search/TRechercheavancee.h"
#include "search/TRechercheinstantanee.h"
#include "search/TRecherchemotscles.h"
#include "search/TRechercheparbalise.h"
#include "sheets/ChecklistPdf.h"
#include "sheets/SheetPdf.h"
#include "statistics/CollectionFigures.h"
#include "store/Collection.h"
#include "store/CollectionStore.h"
#include "store/Schema.h"
#include "store/SqliteDirect.h"
#include <QSaveFile>

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTextStream>
#include <QTimer>

#include <fcntl.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <unistd.h>
#include <vector>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Every figure line is written through this stream; line() flushes after each, so lines already
// written survive a later qFatal.
QTextStream out(stdout);
// Set by main from its second argument; each figure takes this many timings of its work and of its
// floor.
int runs = 5;

using Timings = QVector<double>;

// Wall time of one call of f, in milliseconds with a fractional part taken from nanoseconds.
double once(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Three decimals, comma-separated: {1.5, 20} gives "1.500,20.000".
QString join(const Timings &t)
{
    QStringList s;
    for (double v : t)
        s << QString::number(v, 'f', 3);
    return s.join(QLatin1Char(','));
}

// With an empty floor, the last two fields are empty but the tabs stay, so each line keeps four
// fields.
void line(const QString &name, const Timings &a, const QString &floorName, const Timings &b)
{
    out << name << '\t' << join(a) << '\t' << floorName << '\t' << join(b) << '\n';
    out.flush();
}

// Runs the figure and its floor alternately, `before` (untimed) ahead of each run.
void figure(const QString &name, const std::function<void()> &before, const std::function<void()> &work,
            const QString &floorName, const std::function<void()> &floorBefore, const std::function<void()> &floor)
{
    // Work and floor alternate within each run, so slow phases of the machine tend to hit both.
    // `before` runs ahead of every timed work call, and `floorBefore` only when there is a floor.
    Timings a, b;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        a << once(work);
        if (floor) {
            if (floorBefore)
                floorBefore();
            b << once(floor);
        }
    }
    line(name, a, floorName, b);
}

// The sqlite3 tool's VACUUM of `file`, in milliseconds.
double toolVacuum(const QString &file)
{
    // The timing includes starting the sqlite3 process, as a user running the tool would see. A
    // non-zero exit stops the program.
    QElapsedTimer t;
    t.start();
    if (QProcess::execute(QStringLiteral("sqlite3"), {file, QStringLiteral("VACUUM;")}) != 0)
        qFatal("sqlite3 VACUUM failed on %s", qPrintable(file));
    return t.nsecsElapsed() / 1e6;
}

// Drops the file's pages from the system's cache, so that the next read comes from the disk.
void evict(const QString &file)
{
    // fdatasync first writes dirty pages, which POSIX_FADV_DONTNEED would leave in the cache.
    // Offset 0 and length 0 cover the whole file. A file that cannot be opened is left alone.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The waits of the compaction window, counted in the floors of the open and close figures.
constexpr double WaitsMs = 2000.0;

// Returns a cached generated file, creating it only when absent, so later runs of the program
// reuse it. A picture share of 1/3 adds the suffix "-pictures33": 1000 records, version 8 gives
// "collection-1000-v8-pictures33.vrl". Without a share, the file has no suffix and gets 2 %, or
// 0.5 % from 100,000 records up.
QString dataFile(const QString &folder, int records, int version, double pictureShare = -1)
{
    const QString suffix =
        pictureShare >= 0 ? QStringLiteral("-pictures%1").arg(qRound(pictureShare * 100)) : QString();
    const QString path =
        QDir(folder).filePath(QStringLiteral("collection-%1-v%2%3.vrl").arg(records).arg(version).arg(suffix));
    if (!QFile::exists(path)) {
        Generator::Options o;
        o.records = records;
        o.pictureShare = pictureShare >= 0 ? pictureShare : records >= 100000 ? 0.005 : 0.02;
        o.version = version;
        QString error;
        if (!Generator::write(path, o, nullptr, &error))
            qFatal("generator: %s", qPrintable(error));
    }
    return path;
}

void replaceWith(const QString &source, const QString &target)
{
    // QFile::copy does not overwrite an existing file, so the target is removed first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        qFatal("cannot copy %s", qPrintable(source));
}

// Opening an old collection: validation and upgrade, then the compaction, each against a floor.
void openFigures(const QString &folder, int records)
{
    const QString v1 = dataFile(folder, records, 1);
    const QString work = QDir(folder).filePath(QStringLiteral("work.vrl"));
    // Each run starts from a fresh copy of the version 1 file, because the upgrade changes the
    // file in place.
    figure(
        QStringLiteral("open %1: validate + upgrade version 1").arg(records), [&] { replaceWith(v1, work); },
        [&] {
            // Timed: open, inspection of the file's identity and the full upgrade through
            // CollectionStore, which stops on failure.
            Collection c(QStringLiteral("bench-open"));
            c.open(work);
            const CollectionStore::Identity id = CollectionStore::inspect(c.database());
            if (!CollectionStore::upgrade(c.database(), id))
                qFatal("upgrade failed");
            c.close();
        },
        QStringLiteral("upgrade statements alone"), [&] { replaceWith(v1, work); },
        [&] {
            // The floor runs the same upgrade statements on a raw connection in one transaction,
            // with no validation and no check of their results.
            const QString name = QStringLiteral("bench-raw");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(work);
                db.open();
                db.transaction();
                QSqlQuery q(db);
                for (const QString &s : Schema::upgradeStatements(1))
                    q.exec(s);
                db.commit();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    // The compaction runs on the same work file each run, with no `before`. The floor first copies
    // that file, untimed, then times the tool's VACUUM on the copy.
    const QString current = dataFile(folder, records, 8);
    replaceWith(current, work);
    const QString copy = QDir(folder).filePath(QStringLiteral("copy.vrl"));
    figure(
        QStringLiteral("open %1: compaction (VACUUM)").arg(records), nullptr,
        [&] {
            if (!CollectionStore::compact(work))
                qFatal("compact failed");
        },
        QStringLiteral("sqlite3 tool's VACUUM of a copy"), [&] { replaceWith(work, copy); }, [&] { toolVacuum(copy); });
    QFile::remove(copy);
    QFile::remove(work);
}

// Opening through the menu until the menus are usable, and closing after edits, with the
// compaction window's real waits. Floor: the sqlite3 tool's VACUUM of a copy of the same file,
// plus the 2.0 s of waits.
void lifecycleFigures(const QString &folder, int records)
{
    // Two opening figures, for a compacted file and for one with free pages, then a closing figure
    // after edits. Each is timed with the compaction window's waits switched on for the timed call
    // only.
    const QDir dir(folder);
    const QString work = dir.filePath(QStringLiteral("lifecycle.vrl"));
    const QString copy = dir.filePath(QStringLiteral("lifecycle-copy.vrl"));
    // A compact file: as left by "Fermer" after edits.
    const QString compact = dir.filePath(QStringLiteral("lifecycle-compact-%1.vrl").arg(records));
    // The compact source is the generated file, compacted once, not timed.
    replaceWith(dataFile(folder, records, 8), compact);
    if (!CollectionStore::compact(compact))
        qFatal("compact failed");
    // An uncompacted one: another program deleted a tenth of the equipment.
    const QString loose = dir.filePath(QStringLiteral("lifecycle-loose-%1.vrl").arg(records));
    replaceWith(compact, loose);
    {
        Collection c(QStringLiteral("bench-loose"));
        c.open(loose);
        // Deletes ids that are multiples of 10: a tenth of the equipment, 100 rows out of 1000,
        // leaving free pages.
        c.query().exec(QStringLiteral("DELETE FROM materiels WHERE id % 10 = 0"));
        c.close();
    }
    // Deletes about 2 % of equipment (ids 1, 51, 101, ...) and renames about 2 % of documentation
    // (ids 2, 52, ...), so closing has edits to compact.
    const auto edit = [] {
        QSqlQuery q(Form1->database());
        q.exec(QStringLiteral("DELETE FROM materiels WHERE id % 50 = 1"));
        q.exec(QStringLiteral("UPDATE medias SET nom = nom || ' (relu)' WHERE id % 50 = 2"));
        q.finish();
    };
    const auto open = [&] {
        // The queued path is what the menu action's file dialog returns in testing mode.
        FileDialogs::Testing::push(work);
        Form1->action(QStringLiteral("actOuvrirCollection"))->trigger();
        if (!Form1->isCollectionOpen())
            qFatal("cannot open %s", qPrintable(work));
    };
    for (const auto &kind :
         {std::make_pair(QStringLiteral("compact"), compact), std::make_pair(QStringLiteral("uncompacted"), loose)}) {
        Timings a, b;
        for (int i = 0; i < runs; ++i) {
            replaceWith(kind.second, work);
            // Waits of 1500 and 500 ms, summing to WaitsMs, are on only for the timed open. They
            // are reset before closing, so CloseCollection is not delayed.
            TOptimizedatabase::Testing::setDelays(1500, 500);
            a << once(open);
            TOptimizedatabase::Testing::setDelays(0, 0);
            Form1->CloseCollection();
            replaceWith(kind.second, copy);
            // Floor of each run: the tool's VACUUM of a fresh copy of the same source file, plus
            // the same two seconds of waits.
            b << toolVacuum(copy) + WaitsMs;
        }
        line(QStringLiteral("open %1 %2 to menus usable (waits included)").arg(records).arg(kind.first), a,
             QStringLiteral("sqlite3 VACUUM of a copy + 2.0 s"), b);
    }
    Timings a, b;
    for (int i = 0; i < runs; ++i) {
        replaceWith(compact, work);
        open();
        edit();
        replaceWith(work, copy); // the edits are committed: the copy is the file being closed
        TOptimizedatabase::Testing::setDelays(1500, 500);
        // Timed from the menu's close action, with the waits on, through whatever compaction it
        // runs.
        a << once([] { Form1->action(QStringLiteral("actFermer"))->trigger(); });
        TOptimizedatabase::Testing::setDelays(0, 0);
        b << toolVacuum(copy) + WaitsMs;
    }
    line(QStringLiteral("close %1 after edits (waits included)").arg(records), a,
         QStringLiteral("sqlite3 VACUUM of a copy + 2.0 s"), b);
    for (const QString &f : {work, copy, compact, loose})
        QFile::remove(f);
}

// The selection dialog narrowing on a large table, one keystroke at a time.
void selectionFigures(const QString &folder, int records)
{
    // The dialog narrowing is measured per prefix of "Gobelets de": 11 keystrokes per run, with
    // each keystroke timed against its own statement.
    const QString current = dataFile(folder, records, 8);
    const QString work = QDir(folder).filePath(QStringLiteral("select.vrl"));
    replaceWith(current, work);
    FileDialogs::Testing::push(work);
    Form1->OpenCollection();
    if (!Form1->isCollectionOpen())
        qFatal("cannot open %s", qPrintable(work));
    // The dialog is modal: type into it from inside its own event loop.
    const QString typed = QStringLiteral("Gobelets de");
    Timings a, b;
    // Queued before SelectRecord starts its modal loop, so this lambda runs inside that loop, with
    // the dialog shown.
    QTimer::singleShot(0, [&] {
        QLineEdit *field = Recherchesql->searchField();
        for (int r = 0; r < runs; ++r) {
            field->clear();
            for (int i = 1; i <= typed.size(); ++i) {
                a << once([&] {
                    // setText runs the dialog's narrowing for the prefix, and repaint forces the
                    // grid's paint within the timing instead of later.
                    field->setText(typed.left(i));
                    Recherchesql->grid()->repaint();
                });
                b << once([&] {
                    // The floor builds the same statement the dialog would use for the prefix,
                    // binds the search value only when the statement expects it, and reads every
                    // row's two columns.
                    const auto st = SelectionListing::statementFor(
                        QStringLiteral("select id,nom from materiels"),
                        QStringLiteral("select id,nom from materiels WHERE nom LIKE :recherche"), QStringLiteral("nom"),
                        typed.left(i));
                    QSqlQuery q(Form1->database());
                    q.prepare(st.sql);
                    if (st.bindsSearch)
                        q.bindValue(QStringLiteral(":recherche"), SelectionListing::searchValue(typed.left(i)));
                    q.exec();
                    while (q.next())
                        q.value(0), q.value(1);
                });
            }
        }
        // Closing the dialog ends its loop, so SelectRecord returns and the figure line can be
        // written.
        Recherchesql->reject();
    });
    // Blocks until the queued lambda rejects the dialog.
    Recherchesql->SelectRecord(QStringLiteral("select id,nom from materiels"),
                               QStringLiteral("select id,nom from materiels WHERE nom LIKE :recherche"),
                               QStringLiteral("nom"), SelectionDialog::NoCreation, false);
    line(QStringLiteral("selection dialog on %1 names, per keystroke").arg(records), a,
         QStringLiteral("its statement alone"), b);
    Form1->CloseCollection();
    QFile::remove(work);
}

// The floor of the list figures: the fastest plain grid, an own model over the rows read at once.
class BareModel : public QAbstractTableModel
{
public:
    // A flat table: valid parents have no rows or columns.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only display text is served; the indices are assumed to lie within the rows that fill()
        // stored.
        return role == Qt::DisplayRole ? QVariant(m_rows[index.row()][index.column()]) : QVariant();
    }
    // Replaces the rows with the statement's rows, read forward once as strings. Look-up columns,
    // if a report is given, are appended after the statement's own fields. The reset signals tell
    // the view to re-read everything.
    void fill(QSqlQuery &q, const Report::Definition *lookups = nullptr, const QSqlDatabase &db = {})
    {
        beginResetModel();
        m_rows.clear();
        const int fields = q.record().count();
        // Built before the loop so that each look-up statement is prepared once for the whole
        // fill.
        LookupColumns columns(q, lookups, db);
        // Row width: the statement's fields plus one per look-up column.
        m_columns = fields + columns.size();
        while (q.next()) {
            QVector<QString> r(m_columns);
            for (int c = 0; c < fields; ++c)
                r[c] = q.value(c).toString();
            columns.append(q, r.data() + fields);
            m_rows.append(r);
        }
        endResetModel();
    }

private:
    // A report's look-up columns read plainly: each look-up prepared once through SQLite's C API
    // and each id read once, the names then placed after the statement's own columns.
    class LookupColumns
    {
    public:
        // For each Lookup column of the report, prepares its look-up SQL once per distinct text:
        // two columns sharing a text share one statement and its cache. It records where the id
        // lies in the query's record and which result column holds the value. A failing prepare
        // stops the program.
        LookupColumns(QSqlQuery &q, const Report::Definition *report, const QSqlDatabase &database)
        {
            if (!report)
                return;
            // The raw sqlite3 handle of the Qt connection, so the look-ups run on the same
            // connection as the listing.
            sqlite3 *db = SqliteDirect::handle(database);
            for (const Report::Column &c : report->columns) {
                if (c.source != Report::Column::Lookup)
                    continue;
                // operator[] creates an empty entry with a null handle on first sight of a text.
                // std::map never moves its nodes, so the pointer kept in m_columns stays valid.
                Statement &st = m_statements[c.lookup];
                if (!st.handle && sqlite3_prepare_v2(db, c.lookup.toUtf8().constData(), -1, &st.handle, nullptr))
                    qFatal("prepare: %s", sqlite3_errmsg(db));
                m_columns.push_back({&st, q.record().indexOf(c.field), SqliteDirect::column(st.handle, c.lookupField)});
            }
        }
        // Finalizes every prepared look-up; SQLite treats finalizing a null handle as a no-op.
        ~LookupColumns()
        {
            for (auto &st : m_statements)
                sqlite3_finalize(st.second.handle);
        }
        int size() const { return int(m_columns.size()); }
        // Writes one string per look-up column into `out`, reading the id from the current row of
        // q. Ids below 1 make no look-up.
        void append(QSqlQuery &q, QString *out)
        {
            for (const Column &c : m_columns) {
                const qint64 id = q.value(c.id).toLongLong();
                if (id < 1)
                    continue;
                // Each id is stepped at most once per statement, and later rows reuse the cached
                // result row. For example, 10,000 rows naming 50 distinct creators run 50
                // look-ups.
                auto known = c.statement->rows.find(id);
                if (known == c.statement->rows.end()) {
                    QVector<QString> row;
                    sqlite3_bind_int64(c.statement->handle, 1, id);
                    // Only the first result row is kept; an id with no row caches an empty row.
                    if (sqlite3_step(c.statement->handle) == SQLITE_ROW)
                        for (int i = 0; i < sqlite3_column_count(c.statement->handle); ++i)
                            row << QString::fromUtf8(
                                reinterpret_cast<const char *>(sqlite3_column_text(c.statement->handle, i)));
                    // The reset lets the same prepared statement be bound and stepped again for
                    // the next id.
                    sqlite3_reset(c.statement->handle);
                    known = c.statement->rows.insert(id, row);
                }
                *out++ = known->value(c.value);
            }
        }

    private:
        // One prepared look-up and its results by id, shared by every column using the same SQL.
        struct Statement {
            sqlite3_stmt *handle = nullptr;
            QHash<qint64, QVector<QString>> rows;
        };
        // One look-up column: its statement, the index of its id field in the listing's record,
        // and the index of its value in the look-up's result row.
        struct Column {
            Statement *statement;
            int id;
            int value;
        };
        // A map keyed by SQL text, chosen for stable addresses, since Column keeps pointers into
        // it.
        std::map<QString, Statement> m_statements;
        std::vector<Column> m_columns;
    };

public:
private:
    // Every cell held as a string, read once by fill().
    QVector<QVector<QString>> m_rows;
    int m_columns = 0;
};

// The plainest reading of rows: `statements` stepped through SQLite's C API on a read-only
// connection of its own, each column's text (or a blob's bytes) fetched. The floors of the exports.
void readThroughSqlite(const QString &file, const QStringList &statements)
{
    // Opened read-only and separate from the program's connection, so the program's cache does not
    // help it.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    // The byte count makes each value actually fetched; the extra 1 per non-null pointer counts
    // empty but present values. A total of zero means nothing was read, which stops the program.
    size_t bytes = 0;
    for (const QString &sql : statements) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            qFatal("prepare: %s", sqlite3_errmsg(db));
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                // Blobs are fetched as blobs and other columns as text, and sqlite3_column_bytes
                // is asked afterwards, so the size is that of the form just fetched.
                if (sqlite3_column_type(st, i) == SQLITE_BLOB)
                    bytes += sqlite3_column_blob(st, i) != nullptr;
                else
                    bytes += sqlite3_column_text(st, i) != nullptr;
                bytes += sqlite3_column_bytes(st, i);
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    if (bytes == 0)
        qFatal("nothing read from %s", qPrintable(file));
}

// Writes `bytes` as the exports write a file: under a temporary name, then moved over the target.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and renames it over `path` on commit.
    QSaveFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.commit();
}

// The whole file in memory; empty when the file cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A statement on a connection of its own, as the floors start: with SQLite's cache empty.
void onFreshConnection(const QString &file, const std::function<void(QSqlDatabase)> &body)
{
    // The connection, named "bench-floor", lives only within the braces. It must be closed and out
    // of scope before removeDatabase, and the same name must not be in use by an outer caller.
    const QString name = QStringLiteral("bench-floor");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
        body(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// From `trigger` (which shows `window`) to the first paint of `painted`; the window then closes.
double toFirstPaint(const std::function<void()> &trigger, QDialog *window, QWidget *painted)
{
    // Measures from the clock start to the end of the first paint of `painted`, then rejects the
    // window. The reject ends the window's modal loop, which lets trigger() return.
    struct FirstPaint : QObject {
        QElapsedTimer clock;
        double ms = -1;
        QDialog *window = nullptr;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // The time is taken in a zero timer, queued during the paint, so it covers the paint's
            // completion. The ms < 0 tests ignore any later paints.
            if (e->type() == QEvent::Paint && ms < 0)
                QTimer::singleShot(0, this, [this] { // once the paint is done
                    if (ms < 0) {
                        ms = clock.nsecsElapsed() / 1e6;
                        window->reject();
                    }
                });
            return false;
        }
    } probe;
    probe.window = window;
    painted->installEventFilter(&probe);
    probe.clock.start();
    trigger();
    painted->removeEventFilter(&probe);
    // The window's object name identifies which figure never painted.
    if (probe.ms < 0)
        qFatal("%s was never painted", qPrintable(window->objectName()));
    return probe.ms;
}

// From `fill` to the first paint of `view` shown as a window of its own.
double bareToFirstPaint(QAbstractItemView *view, const std::function<void()> &fill)
{
    // The bare grid has no modal loop of its own: a local event loop runs until the first viewport
    // paint has completed.
    struct FirstPaint : QObject {
        QEventLoop loop;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                QTimer::singleShot(0, &loop, &QEventLoop::quit); // once the paint is done
            return false;
        }
    } probe;
    view->viewport()->installEventFilter(&probe);
    QElapsedTimer clock;
    // The timing covers the statement and the model fill as well as the show and the paint.
    clock.start();
    fill();
    view->show();
    probe.loop.exec();
    const double ms = clock.nsecsElapsed() / 1e6;
    view->viewport()->removeEventFilter(&probe);
    return ms;
}

// From the menu action to the first paint of the window's grid.
double menuToFirstPaint(const QString &action, QDialog *window, QWidget *painted)
{
    return toFirstPaint([&] { Form1->action(action)->trigger(); }, window, painted);
}

// Opens the collection at `file` for the list and report figures.
void openForViewing(const QString &file)
{
    // The queued path answers OpenCollection's file dialog; the program stops if the collection
    // did not open.
    FileDialogs::Testing::push(file);
    Form1->OpenCollection();
    if (!Form1->isCollectionOpen())
        qFatal("cannot open %s", qPrintable(file));
}

// A window's figure warm (cache filled by the run before) and cold (the file evicted from the
// system's cache and the connection reopened, so that SQLite's cache is empty too). The floor's
// connection is opened outside the timing, as the window's is: warm, one kept open across the runs;
// cold, a new one each run, opened before the file is evicted.
void menuFigures(const QString &name, const QString &file, const QString &action, QDialog *window, QWidget *painted,
                 const QString &floorName, const std::function<double(QSqlDatabase)> &floor)
{
    // For warm then cold caches, times the window from the menu to its first paint against the
    // floor. The floor's connection, named "bench-floor", is opened once per pass, outside the
    // timings.
    const QString connection = QStringLiteral("bench-floor");
    for (const bool cold : {false, true}) {
        Timings a, b;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(file);
            db.open();
            // One untimed run of each fills the caches before the timed runs.
            menuToFirstPaint(action, window, painted); // the warm-up runs
            floor(db);
            for (int i = 0; i < runs; ++i) {
                // Cold: the program's collection is reopened and the file evicted before the timed
                // call. The reopening itself is thus outside the timing, and SQLite's and the
                // system's caches start empty.
                if (cold) {
                    Form1->collection().close();
                    Form1->collection().open(file);
                    evict(file);
                }
                a << menuToFirstPaint(action, window, painted);
                if (cold) {
                    // The same treatment for the floor: reconnect, then evict, so it also starts
                    // from disk.
                    db.close();
                    db.open();
                    evict(file);
                }
                b << floor(db);
            }
            // Closed inside the scope so that removeDatabase finds no live handle.
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        line(QStringLiteral("%1, menu to first paint, %2 cache")
                 .arg(name, cold ? QStringLiteral("cold") : QStringLiteral("warm")),
             a, floorName, b);
    }
}

// The equipment and documentation inventories and their reports, from the menu to the first paint, on a
// collection where a third of the records have a picture of their own.
void windowFigures(const QString &folder, int records)
{
    // A third of the records carry a picture, so the listings read rows of realistic size.
    const QString work = QDir(folder).filePath(QStringLiteral("windows.vrl"));
    replaceWith(dataFile(folder, records, 8, 1.0 / 3), work);
    openForViewing(work);

    // The floor shows a window too: a bare view, hidden between runs, timed from the statement to its
    // first paint through the same event loop as the windows.
    QTableView bare;
    BareModel model;
    bare.setModel(&model);
    bare.resize(906, 530);
    // Returns a floor for menuFigures that runs `sql`, forward-only, into the bare grid and times
    // it to the first paint. The view is hidden and events processed first, so the next show
    // paints afresh. sql and lookups are captured by value, the grid and model by reference, since
    // they outlive every figure.
    const auto bareGrid = [&](const QString &sql, const Report::Definition *lookups = nullptr) {
        return [&bare, &model, sql, lookups](QSqlDatabase db) {
            bare.hide();
            QCoreApplication::processEvents();
            return bareToFirstPaint(&bare, [&] {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                q.exec(sql);
                model.fill(q, lookups, db);
            });
        };
    };
    // Each window is sized to match the bare view's 906 by 530 or close to it, so both paint about
    // the same number of rows.
    Inventairemateriel->resize(906, 530);
    menuFigures(QStringLiteral("inventory list of %1 items (10,000 listed)").arg(records), work,
                QStringLiteral("actInventaireMateriel"), Inventairemateriel, Inventairemateriel->grid()->viewport(),
                QStringLiteral("bare grid, same rows"),
                bareGrid(QStringLiteral("SELECT id,nom,designation,isImport from materiels ORDER By nom LIMIT 10000")));
    Inventairemedias->resize(904, 528);
    menuFigures(QStringLiteral("documentation list of %1 resources (7,000 listed)").arg(records), work,
                QStringLiteral("actRessources"), Inventairemedias, Inventairemedias->grid()->viewport(),
                QStringLiteral("bare grid, same rows"),
                bareGrid(QStringLiteral("SELECT medias.id as id ,medias.nom as nom, auteurs.nom as nom_auteur,"
                                        "medias.isImport as isImport from medias LEFT OUTER JOIN auteurs ON "
                                        "medias.id_auteur=auteurs.id ORDER By nom LIMIT 7000")));
    // The creators are looked up for every listed routine; the floor lists the routines alone.
    Gestionroutines->resize(899, 529);
    // The routines are measured twice against two floors: without creators, and with the window's
    // own statement joining them.
    menuFigures(
        QStringLiteral("routine list of %1 routines with their creators (10,000 listed)").arg(records), work,
        QStringLiteral("actRoutines"), Gestionroutines, Gestionroutines->grid()->viewport(),
        QStringLiteral("bare grid, routines without creators"),
        bareGrid(QStringLiteral("SELECT id,nom,id_createur,isImport,demo from routines ORDER By nom LIMIT 10000")));
    // The same work done plainly: the window's own statement, creators joined, into the bare grid.
    menuFigures(QStringLiteral("routine list of %1 routines with their creators (10,000 listed)").arg(records), work,
                QStringLiteral("actRoutines"), Gestionroutines, Gestionroutines->grid()->viewport(),
                QStringLiteral("bare grid, same statement with creators"),
                bareGrid(Routines::listing().all + QStringLiteral("nom LIMIT 10000")));

    // Each report window with the menu action that opens it; all use the same comparison loop.
    const QList<QPair<QString, ReportWindow *>> reports{
        {QStringLiteral("actVisuRangement"), VisualisationMateriel},
        {QStringLiteral("actConsommables"), Visualisationconsommables},
        {QStringLiteral("actACommander"), VisualisationAcommander},
        {QStringLiteral("actMaterielsPretes"), Visualisationmaterielspretes},
        {QStringLiteral("actSansRoutine"), Visualisationmaterielsansroutine},
        {QStringLiteral("actHorsService"), Visualisationmaterielhs},
        {QStringLiteral("actMaintenance"), Visualisationmaterielmaintenance},
        {QStringLiteral("actInventaireComptable"), Inventairecomptable},
        {QStringLiteral("actDocsPretees"), Visualisationdocspretes},
        {QStringLiteral("actDocsGlobale"), Visualisationglobaledocs},
        {QStringLiteral("actDocsParType"), Visualisationdocspartype},
        {QStringLiteral("actInventaireComptableDocs"), Inventairecomptabledocs},
        {QStringLiteral("actRoutinesParType"), Visualisationroutinespartype}};
    for (const auto &r : reports) {
        ReportWindow *w = r.second;
        const QString name = QStringLiteral("report \"%1\"").arg(w->windowTitle());
        menuFigures(name, work, r.first, w, w->grid()->viewport(), QStringLiteral("its SELECT in a bare grid"),
                    bareGrid(w->report().statement));
        // The same work done plainly: its SELECT, and the names its look-up columns read.
        const bool looksUp = std::any_of(w->report().columns.cbegin(), w->report().columns.cend(),
                                         [](const Report::Column &c) { return c.source == Report::Column::Lookup; });
        if (looksUp)
            menuFigures(name, work, r.first, w, w->grid()->viewport(),
                        QStringLiteral("its SELECT and look-ups, plainly, in a bare grid"),
                        bareGrid(w->report().statement, &w->report()));
        // After the figures, the report's listed row count is printed as a comment line starting
        // with '#'.
        out << "#rows\t" << w->windowTitle() << '\t' << w->grid()->rowCount() << '\n';
    }

    Form1->CloseCollection();
    QFile::remove(work);
}

// The routine editor opened on a routine with 50 rows in each of its five lists, to its first paint,
// against the same editor on a routine without links.
void editorFigures(const QString &folder, int records)
{
    // Two routines are added, one linked to the first 50 rows of five tables and one with no
    // links, so the editor's cost of filled lists can be compared.
    const QString work = QDir(folder).filePath(QStringLiteral("editor.vrl"));
    replaceWith(dataFile(folder, records, 8), work);
    openForViewing(work);
    qint64 full = 0, empty = 0;
    {
        QSqlQuery q(Form1->database());
        q.exec(QStringLiteral("INSERT INTO routines (nom) VALUES ('Routine aux listes pleines')"));
        // Each new id comes from the insert that created it; they are used only through `full` and
        // `empty`.
        full = q.lastInsertId().toLongLong();
        q.exec(QStringLiteral("INSERT INTO routines (nom) VALUES ('Routine sans liens')"));
        empty = q.lastInsertId().toLongLong();
        // The generated collection has fewer tags than that.
        q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 50) "
                              "INSERT INTO categorie (nom) SELECT 'Balise du banc ' || i FROM n"));
        // Each statement links the first 50 ids of a table to the full routine. Tags and
        // techniques use dest 3, as fill() does for routines.
        const QList<QPair<QString, QString>> lists{
            {QStringLiteral("INSERT INTO lnk_materiels (id_materiel,id_dest) SELECT id,? FROM materiels"),
             QStringLiteral("materiels")},
            {QStringLiteral("INSERT INTO lnk_medias (id_media,id_dest) SELECT id,? FROM medias"),
             QStringLiteral("medias")},
            {QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) SELECT id,3,? FROM categorie"),
             QStringLiteral("categorie")},
            {QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) SELECT id,3,? FROM techniques"),
             QStringLiteral("techniques")},
            {QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) SELECT id,? FROM contacts"),
             QStringLiteral("contacts")}};
        for (const auto &l : lists) {
            // Exactly 50 rows per list are required; a table with fewer stops the program.
            q.prepare(l.first + QStringLiteral(" ORDER BY id LIMIT 50"));
            q.addBindValue(full);
            if (!q.exec() || q.numRowsAffected() != 50)
                qFatal("fewer than 50 rows in %s", qPrintable(l.second));
        }
    }
    Editiontour->resize(Editiontour->sizeHint());
    // Times from openRecord to the editor's first paint; the editor is both the window that is
    // rejected and the widget that is painted.
    const auto open = [](qint64 id) {
        return toFirstPaint([id] { Editiontour->openRecord(ModeEdit, id); }, Editiontour, Editiontour);
    };
    // One untimed opening of each fills the caches.
    open(full); // warm-up
    open(empty);
    Timings a, b;
    // Alternates the linked and the unlinked routine within each run.
    for (int i = 0; i < runs; ++i) {
        a << open(full);
        b << open(empty);
    }
    line(QStringLiteral("routine editor with 50 rows in each list, to first paint"), a,
         QStringLiteral("the editor on a routine without links"), b);
    Form1->CloseCollection();
    QFile::remove(work);
}

// The two PDF documents against bare QPdfWriter pages with the same page count, images and texts.
void documentFigures(const QString &folder)
{
    // Always a 1000-record collection, since the documents below are added to it and do not depend
    // on its size.
    const QString work = QDir(folder).filePath(QStringLiteral("documents.vrl"));
    replaceWith(dataFile(folder, 1000, 8), work);
    Collection c(QStringLiteral("bench-documents"));
    if (!c.open(work))
        qFatal("cannot open %s", qPrintable(work));
    QSqlDatabase db = c.database();
    QSqlQuery q(db);
    // One transaction around all the inserts below.
    db.transaction();
    // A sheet of 100 music rows and 200 cues, each with one of a few photographs.
    q.exec(QStringLiteral("INSERT INTO fiches_techniques (id, nom, remarques, contraintes, type_numero) VALUES "
                          "(90001, 'Grande illusion', 'Remarques', 'Contraintes', 1)"));
    QVector<QByteArray> photos;
    // Five 1024 by 768 JPEG photographs at quality 85, differing by hue (i times 60) and by the
    // ellipse's position.
    for (int i = 0; i < 5; ++i) {
        QImage image(1024, 768, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 60, 160, 200));
        QPainter p(&image);
        p.setBrush(Qt::white);
        p.drawEllipse(100 + i * 40, 100, 600, 500);
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 85);
        photos << bytes;
    }
    q.prepare(QStringLiteral("INSERT INTO musiques (artiste, titre, album, duree, id_fiche_technique) VALUES "
                             "(:a, :t, 'Album', '3:30', 90001)"));
    // 100 music rows for sheet 90001.
    for (int i = 0; i < 100; ++i) {
        q.bindValue(QStringLiteral(":a"), QStringLiteral("Artiste %1").arg(i));
        q.bindValue(QStringLiteral(":t"), QStringLiteral("Titre numéro %1").arg(i));
        q.exec();
    }
    const QString text = QStringLiteral("Quand le rideau s'ouvre, douche sur le centre ; l'assistante entre côté "
                                        "cour. ")
                             .repeated(4);
    q.prepare(QStringLiteral("INSERT INTO cues (titre, visuel, repere, lumiere, son, id_fiche_technique, ordre) "
                             "VALUES (:t, :v, :x, :x, :x, 90001, :o)"));
    // 200 cues, each with photo i % 5 and the same repeated text, which fills three columns
    // through the one :x placeholder.
    for (int i = 1; i <= 200; ++i) {
        q.bindValue(QStringLiteral(":t"), QStringLiteral("Séquence %1").arg(i));
        q.bindValue(QStringLiteral(":v"), photos.at(i % photos.size()));
        q.bindValue(QStringLiteral(":x"), text);
        q.bindValue(QStringLiteral(":o"), i);
        q.exec();
    }
    // A sequence of 250 routines needing 4 pieces of equipment each: 1,000 checklist lines.
    q.exec(QStringLiteral("INSERT INTO enchainements (id, nom) VALUES (90001, 'Spectacle')"));
    QSqlQuery routine(db), needs(db), item(db), link(db);
    routine.prepare(QStringLiteral("INSERT INTO routines (nom) VALUES (:n)"));
    item.prepare(QStringLiteral("INSERT INTO materiels (nom, id_rangement) VALUES (:n, 0)"));
    needs.prepare(QStringLiteral("INSERT INTO lnk_materiels (id_materiel, id_dest) VALUES (:m, :r)"));
    link.prepare(QStringLiteral("INSERT INTO lnk_enchainements (id_routine, id_enchainement, position) VALUES "
                                "(:r, 90001, :p)"));
    // 250 routines needing 4 new items each: 1000 links, hence the 1000 checklist lines checked
    // below.
    for (int r = 0; r < 250; ++r) {
        routine.bindValue(QStringLiteral(":n"), QStringLiteral("Routine de scène %1").arg(r));
        routine.exec();
        const qint64 rid = routine.lastInsertId().toLongLong();
        for (int m = 0; m < 4; ++m) {
            item.bindValue(QStringLiteral(":n"), QStringLiteral("Accessoire %1-%2").arg(r).arg(m));
            item.exec();
            needs.bindValue(QStringLiteral(":m"), item.lastInsertId());
            needs.bindValue(QStringLiteral(":r"), rid);
            needs.exec();
        }
        link.bindValue(QStringLiteral(":r"), rid);
        // Positions run 0..249, in the order of insertion.
        link.bindValue(QStringLiteral(":p"), r);
        link.exec();
    }
    db.commit();

    const QString pdf = QDir(folder).filePath(QStringLiteral("document.pdf"));
    const QString bare = QDir(folder).filePath(QStringLiteral("bare.pdf"));
    // Bare pages at the documents' geometry; `page` draws one page's content.
    const auto barePages = [&](const QSizeF &size, int pages, const std::function<void(QPainter &, int)> &page) {
        // At 72 dpi a unit is a point, so the page sizes and coordinates below are in points. The
        // page size is exact and the margins zero.
        QPdfWriter w(bare);
        w.setResolution(72);
        w.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        for (int i = 0; i < pages; ++i) {
            // A new page before each page except the first, which QPdfWriter already holds.
            if (i > 0)
                w.newPage();
            page(p, i);
        }
    };
    int sheetPages = 0;
    figure(
        QStringLiteral("sheet PDF: 100 music rows, 200 cues with pictures"), nullptr,
        [&] {
            if (!SheetPdf::write(db, 90001, pdf))
                qFatal("sheet PDF failed");
        },
        QStringLiteral("bare QPdfWriter pages, same images"), nullptr,
        [&] {
            // 1 + 12 music pages + 67 cue pages; the cue pictures decoded and drawn in their boxes.
            sheetPages = 1 + 12 + 67;
            // The cue pictures are read and decoded inside the floor's timing, as the sheet must
            // do.
            QSqlQuery cues(db);
            cues.exec(QStringLiteral("SELECT visuel FROM cues WHERE id_fiche_technique=90001 ORDER BY ordre"));
            barePages(QSizeF(1120, 791), sheetPages, [&](QPainter &p, int page) {
                p.drawText(QPointF(48, 60), QStringLiteral("GRANDE ILLUSION"));
                // Pages 0 to 12 get only the title. From page 13, up to three cues per page: 67
                // pages give room for 201 cues, and next() stops at the 200th.
                for (int band = 0; page >= 13 && band < 3 && cues.next(); ++band) {
                    QImage image;
                    image.loadFromData(cues.value(0).toByteArray());
                    p.drawImage(QRectF(58, 168 + band * 204, 150, 112), image);
                    p.drawText(QPointF(214, 190 + band * 204), text);
                }
            });
        });
    // Read once, untimed, to size and fill the bare pages; the count must be 1000.
    const QVector<QStringList> lines = ChecklistPdf::lines(db, 90001);
    if (lines.size() != 1000)
        qFatal("checklist: %d lines", int(lines.size()));
    figure(
        QStringLiteral("checklist PDF of 1,000 lines"), nullptr,
        [&] {
            if (!ChecklistPdf::write(pdf, QStringLiteral("Spectacle"), ChecklistPdf::lines(db, 90001)))
                qFatal("checklist PDF failed");
        },
        QStringLiteral("bare QPdfWriter pages, same texts and boxes"), nullptr,
        [&] {
            // Rounds up: with L lines per page, 1000 lines need (1000 + L - 1) / L pages.
            const int pages = (lines.size() + ChecklistPdf::LinesPerPage - 1) / ChecklistPdf::LinesPerPage;
            barePages(QSizeF(801, 1128), pages, [&](QPainter &p, int page) {
                p.drawText(QPointF(300, 40), QStringLiteral("Checklist : Spectacle - Page %1").arg(page + 1));
                // Fifteen rows of five boxes per page. Row 0 gets no text, and row r shows line
                // page * LinesPerPage + r - 1 while lines remain.
                for (int r = 0; r < 15; ++r) {
                    const qreal top = 60 + r * 70.4;
                    for (qreal x : {40, 191, 342, 497, 656})
                        p.drawRect(QRectF(x, top, 150, 70));
                    const int at = page * ChecklistPdf::LinesPerPage + r - 1;
                    if (r > 0 && at < lines.size())
                        for (int col = 0; col < 4; ++col)
                            p.drawText(QPointF(50 + col * 151, top + 26), lines.at(at).at(col));
                }
            });
        });
    c.close();
    QFile::remove(pdf);
    QFile::remove(bare);
    QFile::remove(work);
}

// The sqlite3 tool running `statements` on `file`, each with its values bound through
// ".parameter set", every row written to nowhere; in milliseconds.
double toolStatements(const QString &file, const QVector<SearchStatements::Statement> &statements)
{
    // Builds one sqlite3 script: for each statement, clear the parameters, set each bound value,
    // then run the SQL. Strings are quoted with inner quotes doubled, so O'Neil becomes 'O''Neil';
    // other values are written as text.
    QString script = QStringLiteral(".parameter init\n");
    for (const SearchStatements::Statement &s : statements) {
        script += QStringLiteral(".parameter clear\n");
        for (const auto &v : s.values) {
            const QString text = v.second.type() == QVariant::String
                                     ? QLatin1Char('\'') +
                                           v.second.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                                           QLatin1Char('\'')
                                     : v.second.toString();
            script += QStringLiteral(".parameter set %1 %2\n").arg(v.first, text);
        }
        script += s.sql + QStringLiteral(";\n");
    }
    QProcess tool;
    // Output goes to the null device, so the rows are produced but not kept.
    tool.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file});
    tool.write(script.toUtf8());
    tool.closeWriteChannel();
    // No time limit; a failure or a non-zero exit stops the program.
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        qFatal("sqlite3 failed on %s", qPrintable(file));
    return t.nsecsElapsed() / 1e6;
}

// The searches on a large collection: from "Rechercher" to the results painted, against the
// sqlite3 tool running the same statements.
void searchFigures(const QString &folder, int records)
{
    using namespace SearchStatements;
    const QString work = QDir(folder).filePath(QStringLiteral("search.vrl"));
    replaceWith(dataFile(folder, records, 8), work);
    openForViewing(work);
    // Sets up the keyword window as a user would, then times its search and repaint against the
    // sqlite3 tool running the same four statements, one per result kind. Each keyword goes
    // through Add, whose input dialog is answered by a queued Ok with the word.
    const auto keywordFigure = [&](const QStringList &words, Mode mode) {
        QVector<Statement> statements;
        for (int kind :
             {ResultKinds::Equipment, ResultKinds::Documentation, ResultKinds::Routine, ResultKinds::WebLink})
            statements << keywordSearch(kind, words, mode);
        Recherchemotscles->show();
        Recherchemotscles->Clear();
        for (const QString &w : words) {
            Dialogs::Testing::push(Dialogs::Result::Ok, w);
            Recherchemotscles->Add();
        }
        (mode == All ? Recherchemotscles->allButton() : Recherchemotscles->anyButton())->setChecked(true);
        // The row count in the name comes from one extra run of the same search, outside the
        // timings.
        figure(
            QStringLiteral("keyword search, %1 keyword(s), %2 mode (%3 rows)")
                .arg(words.size())
                .arg(mode == All ? QStringLiteral("all") : QStringLiteral("any"))
                .arg(runKeywordSearch(Form1->database(), words, mode).rows.size()),
            nullptr,
            [] {
                // Clears any queued dialog answers left over, so none is taken by a dialog the
                // search might show.
                Dialogs::Testing::clear();
                Recherchemotscles->Search();
                // repaint paints the results synchronously, inside the timing.
                Recherchemotscles->results()->repaint();
            },
            QStringLiteral("sqlite3 tool, same four statements"), nullptr, [&] { toolStatements(work, statements); });
        Recherchemotscles->hide();
    };
    keywordFigure({QStringLiteral("gobelet")}, Any);
    const QStringList five{QStringLiteral("gobelet"), QStringLiteral("laiton"), QStringLiteral("carte"),
                           QStringLiteral("foulard"), QStringLiteral("poche")};
    keywordFigure(five, Any);
    keywordFigure(five, All);

    const QVector<Criterion> three{{QStringLiteral("Titre"), QStringLiteral("Contient"), QStringLiteral("gobelet")},
                                   {QStringLiteral("Auteur"), QStringLiteral("Contient"), QStringLiteral("Moreau")},
                                   {QStringLiteral("Balise"), QStringLiteral("Contient"), QStringLiteral("laiton")}};
    // The same three criteria in any and then all mode, with the statements of every pass handed
    // to the tool.
    for (const Mode mode : {Any, All}) {
        QVector<Statement> statements;
        for (const auto &pass : advancedSearch(three, mode))
            statements << pass.second;
        Rechercheavancee->show();
        Rechercheavancee->Clear();
        for (int i = 0; i < three.size(); ++i)
            Rechercheavancee->setCriterion(i, three.at(i));
        (mode == All ? Rechercheavancee->allButton() : Rechercheavancee->anyButton())->setChecked(true);
        figure(
            QStringLiteral("advanced search, 3 criteria, %1 mode (%2 rows), to results painted")
                .arg(mode == All ? QStringLiteral("all") : QStringLiteral("any"))
                .arg(runAdvancedSearch(Form1->database(), three, mode).rows.size()),
            nullptr,
            [] {
                Rechercheavancee->Search();
                Rechercheavancee->results()->repaint();
            },
            QStringLiteral("sqlite3 tool, same statements"), nullptr, [&] { toolStatements(work, statements); });
        Rechercheavancee->hide();
    }

    // The tag and technique searches: the first `count` of them, any mode, names and authors looked up.
    const auto linkFigure = [&](const char *what, const LinkSearch &search, int count) {
        // Ids 1..count: the first 20 tags or 10 techniques.
        QVector<qint64> ids;
        for (qint64 id = 1; id <= count; ++id)
            ids << id;
        // The single compound statement that the tool runs as the floor.
        const Statement statement = linkSearch(search, ids, Any);
        figure(
            QStringLiteral("%1 search, %2 %1s, any mode (%3 rows), with look-ups")
                .arg(QLatin1String(what))
                .arg(count)
                .arg(runLinkSearch(Form1->database(), search, ids, Any).rows.size()),
            nullptr, [&] { runLinkSearch(Form1->database(), search, ids, Any); },
            QStringLiteral("sqlite3 tool, the compound statement alone"), nullptr,
            [&] { toolStatements(work, {statement}); });
    };
    linkFigure("tag", tags(), 20);
    linkFigure("technique", techniques(), 10);

    Form1->CloseCollection();
    QFile::remove(work);
}

// Peak resident memory of this process so far, in MB.
double peakMegabytes()
{
    // Reads VmHWM, the peak resident size in kB: "VmHWM:  204800 kB" gives 200.0. Returns 0 when
    // the file or the field is missing.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : status.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Exports with pictures, resolving file paths against the collection's own folder; a failure is
// warned about and returned as false.
bool exportCollection(const QString &collection, const QString &target)
{
    Collection c(QStringLiteral("bench-export"));
    if (!c.open(collection))
        return false;
    XmlExport::Options options;
    options.pictures = true;
    options.databasePath = QFileInfo(collection).absolutePath() + QLatin1Char('/');
    QString error;
    const bool ok = XmlExport::write(c.database(), target, options, &error);
    if (!ok)
        qWarning("export: %s", qPrintable(error));
    c.close();
    return ok;
}

// The export's memory, measured in a process of its own: the peak it adds to the opened collection.
double exportPeakGrowth(const QString &collection, const QString &target)
{
    // Runs this same program in its child mode and reads the number it prints. Output that is not
    // a number reads as 0.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--export-peak"), collection, target});
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toDouble();
}

// Child mode: the untimed opening and placeholder set the baseline peak, so the printed growth is
// what the export adds. The growth is printed with one decimal.
int exportPeakChild(const QString &collection, const QString &target)
{
    {
        Collection c(QStringLiteral("bench-peak"));
        c.open(collection);
        // The same start for both sizes: the connection open, the placeholder made.
        XmlExport::placeholderChecksum();
        c.close();
    }
    const double before = peakMegabytes();
    if (!exportCollection(collection, target))
        return 1;
    out << QString::number(peakMegabytes() - before, 'f', 1) << '\n';
    return 0;
}

// The rows an import added, table by table, as it stored them: the floors insert exactly these.
struct Rows {
    // One table's new rows and the INSERT that stores them again, columns in the order read.
    struct Table {
        QString insert; // every column but the id, bound by position
        QVector<QVariantList> values;
    };
    QVector<Table> tables;
};

// What `collection` holds beyond `before` (the file the import started from) in the tables the
// imports write, in the order of their ids.
Rows readRows(const QString &collection, const QString &before)
{
    // The four tables the imports write to. The last id of each in `before` marks where the
    // imported rows start.
    const QStringList tables{QStringLiteral("auteurs"), QStringLiteral("materiels"), QStringLiteral("medias"),
                             QStringLiteral("routines")};
    QHash<QString, qint64> last;
    {
        Collection c(QStringLiteral("bench-rows-before"));
        c.open(before);
        QSqlQuery q(c.database());
        for (const QString &table : tables)
            if (q.exec(QStringLiteral("SELECT max(id) FROM %1").arg(table)) && q.next())
                last.insert(table, q.value(0).toLongLong());
        q.finish();
        c.close();
    }
    Rows rows;
    Collection c(QStringLiteral("bench-rows"));
    c.open(collection);
    QSqlQuery q(c.database());
    for (const QString &table : tables) {
        q.prepare(QStringLiteral("SELECT * FROM %1 WHERE id > ? ORDER BY id").arg(table));
        q.addBindValue(last.value(table));
        if (!q.exec())
            qFatal("cannot read %s", qPrintable(table));
        const QSqlRecord record = q.record();
        QStringList columns, marks;
        QVector<int> kept;
        // The id column is left out, so the floor's inserts get ids from the database as the
        // import's did.
        for (int i = 0; i < record.count(); ++i) {
            if (record.fieldName(i) == QLatin1String("id"))
                continue;
            kept << i;
            columns << record.fieldName(i);
            marks << QStringLiteral("?");
        }
        Rows::Table rowsOfTable;
        rowsOfTable.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        while (q.next()) {
            QVariantList values;
            for (const int i : kept)
                values << q.value(i);
            rowsOfTable.values.append(values);
        }
        // Tables the import did not touch are omitted.
        if (!rowsOfTable.values.isEmpty())
            rows.tables.append(rowsOfTable);
    }
    q.finish();
    c.close();
    return rows;
}

// The floor of the imports: the same rows inserted in one transaction with prepared statements.
void insertRows(const QString &collection, const Rows &rows)
{
    Collection c(QStringLiteral("bench-insert"));
    c.open(collection);
    QSqlDatabase db = c.database();
    db.transaction();
    for (const Rows::Table &table : rows.tables) {
        QSqlQuery q(db);
        q.prepare(table.insert);
        for (const QVariantList &row : table.values) {
            // Values are bound by position in the same order as the columns of the INSERT.
            for (int i = 0; i < row.size(); ++i)
                q.bindValue(i, row.at(i));
            if (!q.exec())
                qFatal("insert failed");
        }
    }
    db.commit();
    c.close();
}

// The CSV export of the whole-table report (its rows listed in the window) against the report's
// statement read through SQLite's C API plus writing the same bytes.
void csvExportFigure(const QString &folder, int records)
{
    // The same file as windowFigures, with a third of the records carrying a picture.
    const QString work = QDir(folder).filePath(QStringLiteral("windows.vrl"));
    replaceWith(dataFile(folder, records, 8, 1.0 / 3), work);
    openForViewing(work);
    ReportWindow *all = VisualisationMateriel;
    all->show();
    // An untimed first export, after Load, writes the file whose bytes the floor writes again.
    all->Load();
    const QString csv = QDir(folder).filePath(QStringLiteral("export.csv"));
    const QString plain = QDir(folder).filePath(QStringLiteral("plain.csv"));
    FileDialogs::Testing::push(csv);
    all->Export();
    const QByteArray bytes = fileBytes(csv);
    // Before each run, the file name is queued again for the export's save dialog.
    figure(
        QStringLiteral("CSV export of %1 rows").arg(all->grid()->rowCount()), [&] { FileDialogs::Testing::push(csv); },
        [&] { all->Export(); }, QStringLiteral("its SELECT through SQLite's C API + writing the same bytes"), nullptr,
        [&] {
            readThroughSqlite(work, {all->report().statement});
            writeBytes(plain, bytes);
        });
    all->hide();
    QFile::remove(csv);
    QFile::remove(plain);
    Form1->CloseCollection();
    QFile::remove(work);
}

// The rows an import stores when run once into a copy of `empty` at `work`: its floor inserts them.
Rows importedRows(const QString &empty, const QString &work, const std::function<void()> &import)
{
    // The import runs once, untimed, into a fresh copy of the empty file; the rows it added are
    // then read back.
    replaceWith(empty, work);
    import();
    return readRows(work, empty);
}

// The XML export with pictures against its three statements read through SQLite's C API plus
// writing the same bytes; the export's memory at two sizes; the import of an export (5 % of its
// records with a picture) into an empty collection against inserting the same rows in one
// transaction, on a plain connection and on the program's own with the instant search following.
void exchangeFigures(const QString &folder, const QList<int> &sizes)
{
    // The first size is exported with pictures; its bytes and size name the figure.
    const QString collection = dataFile(folder, sizes.first(), 8);
    const QString target = QDir(folder).filePath(QStringLiteral("export.xml"));
    exportCollection(collection, target);
    const QByteArray bytes = fileBytes(target);
    const QStringList exportStatements{RecordKind::exportStatement(RecordKinds::equipment()),
                                       RecordKind::exportStatement(RecordKinds::documentation()),
                                       RecordKind::exportStatement(RecordKinds::routines())};
    const QString plain = QDir(folder).filePath(QStringLiteral("plain.xml"));
    figure(
        QStringLiteral("XML export %1 with pictures (%2 MB)")
            .arg(sizes.first())
            .arg(bytes.size() / 1048576.0, 0, 'f', 1),
        nullptr, [&] { exportCollection(collection, target); },
        QStringLiteral("its SELECTs through SQLite's C API + writing the same bytes"), nullptr,
        [&] {
            readThroughSqlite(collection, exportStatements);
            writeBytes(plain, bytes);
        });
    QFile::remove(plain);

    // With at least two sizes, the export's peak memory is also measured at the smallest and the
    // largest, each in a child process, alternating.
    if (sizes.size() > 1) {
        const QString large = dataFile(folder, sizes.last(), 8);
        const QString largeTarget = QDir(folder).filePath(QStringLiteral("export-large.xml"));
        Timings small, big;
        for (int i = 0; i < runs; ++i) {
            small << exportPeakGrowth(collection, target);
            big << exportPeakGrowth(large, largeTarget);
        }
        // Here the largest size is the figure and the smallest its floor.
        line(QStringLiteral("XML export peak memory growth at %1 records (MB)").arg(sizes.last()), big,
             QStringLiteral("at %1").arg(sizes.first()), small);
        QFile::remove(largeTarget);
    }

    const QString empty = QDir(folder).filePath(QStringLiteral("empty.vrl"));
    const QString work = QDir(folder).filePath(QStringLiteral("import.vrl"));
    // The empty collection is created once and kept for later runs of the program.
    if (!QFile::exists(empty))
        CollectionStore::createFile(empty, QStringLiteral("Vide"));
    // The source has 5 % of records with a picture, matching the figure's name.
    const QString source = dataFile(folder, sizes.first(), 8, 0.05);
    const QString imported = QDir(folder).filePath(QStringLiteral("import.xml"));
    exportCollection(source, imported);
    // Checked when chosen in the window, as the user does before the import.
    XmlImport::Checked checked;
    // Checked once, untimed, and the result handed to every run.
    XmlImport::check(imported, &checked);
    XmlImport::Result last;
    // Runs the import on a given connection; anything but Done stops the program, and the last
    // result is kept for the closing summary line.
    const auto import = [&](QSqlDatabase db) {
        XmlImport::Options options;
        options.databasePath = folder + QLatin1Char('/');
        options.checked = checked;
        last = XmlImport::run(db, imported, options, nullptr);
        if (last.outcome != XmlImport::Outcome::Done)
            qFatal("XML import failed: %s", qPrintable(last.error));
    };
    // One untimed import supplies the rows the floor inserts.
    const Rows rows = importedRows(empty, work, [&] {
        Collection c(QStringLiteral("bench-import"));
        c.open(work);
        import(c.database());
        c.close();
    });
    const QString name =
        QStringLiteral("XML import %1 (5 % with a picture) into an empty collection").arg(sizes.first());
    const QString floorName = QStringLiteral("same rows in one transaction");
    figure(
        name, [&] { replaceWith(empty, work); },
        [&] {
            Collection c(QStringLiteral("bench-import"));
            c.open(work);
            import(c.database());
            c.close();
        },
        floorName, [&] { replaceWith(empty, work); }, [&] { insertRows(work, rows); });
    // In the program the instant search follows every write; its index is built (empty) beforehand.
    const QString cacheFolder = QDir(folder).filePath(QStringLiteral("import-cache"));
    // An empty cache folder makes the index be built from scratch for each opening.
    QDir(cacheFolder).removeRecursively();
    SearchIndex::instance().setCacheFolder(cacheFolder);
    // Before each run, the empty copy is opened in the program and the index waited for, so the
    // timed import runs with the index following its writes. Before the floor, the collection is
    // closed and the empty copy restored.
    figure(
        name + QStringLiteral(", instant search following"),
        [&] {
            replaceWith(empty, work);
            openForViewing(work);
            if (!SearchIndex::instance().waitUntilBuilt() || SearchIndex::instance().state() != SearchIndex::Ready)
                qFatal("the instant search index was not built");
        },
        [&] { import(Form1->collection().database()); }, floorName,
        [&] {
            Form1->CloseCollection();
            replaceWith(empty, work);
        },
        [&] { insertRows(work, rows); });
    QDir(cacheFolder).removeRecursively();
    QFile::remove(imported);
    // A summary line from the last import: records stored and commits made.
    out << "#import\t" << last.records << " records, " << last.commits << " commits\n";
    QFile::remove(work);
}

// A new empty collection at `path`, replacing any file there.
void emptyCollection(const QString &path)
{
    // Any existing file is removed first; a failed creation stops the program.
    QFile::remove(path);
    QString error;
    if (!CollectionStore::createFile(path, QStringLiteral("bench"), &error))
        qFatal("create: %s", qPrintable(error));
}

// The CSV import of 10,000 documentation lines and the mass import of 10,000 files in nested
// folders, each into an empty collection, against the same rows inserted in one transaction.
void importFigures(const QString &folder)
{
    // 10,000 CSV lines with 100 authors. The description field is quoted and holds a semicolon and
    // doubled quotes, and lines end with CRLF.
    const int lines = 10000;
    const QString work = QDir(folder).filePath(QStringLiteral("import.vrl"));
    const QString empty = QDir(folder).filePath(QStringLiteral("import-empty.vrl"));
    emptyCollection(empty);
    QByteArray csv;
    for (int i = 0; i < lines; ++i)
        csv += QStringLiteral("Auteur %1;Titre numéro %2;\"Une description; avec \"\"guillemets\"\"\";livre;\r\n")
                   .arg(i % 100)
                   .arg(i)
                   .toUtf8();
    const QString csvPath = QDir(folder).filePath(QStringLiteral("import.csv"));
    QFile f(csvPath);
    // A short or failed write stops the program.
    if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
        qFatal("cannot write the CSV file");
    f.close();
    const auto csvImport = [&] {
        Collection c(QStringLiteral("bench-import"));
        c.open(work);
        CsvImport::Options o;
        o.kind = CsvImport::Kind::Documentation;
        if (CsvImport::run(c.database(), csvPath, o, nullptr).outcome != CsvImport::Outcome::Done)
            qFatal("CSV import failed");
        c.close();
    };
    const Rows csvRows = importedRows(empty, work, csvImport);
    figure(
        QStringLiteral("CSV import of %1 documentation lines").arg(lines), [&] { replaceWith(empty, work); }, csvImport,
        QStringLiteral("same rows in one transaction"), [&] { replaceWith(empty, work); },
        [&] { insertRows(work, csvRows); });

    // 100 folders of 100 files, two levels deep.
    const QString tree = QDir(folder).filePath(QStringLiteral("mass-import"));
    // The file tree is created only once. File i goes to d(i/1000)/e(i/100): i = 1234 gives
    // d1/e12/"Auteur 34 - Titre 1234 [scan].pdf". That makes 10 first-level folders and 100
    // second-level folders of 100 empty files each.
    if (!QFile::exists(tree)) {
        for (int i = 0; i < lines; ++i) {
            const QString path = QStringLiteral("%1/d%2/e%3/Auteur %4 - Titre %5 [scan].pdf")
                                     .arg(tree)
                                     .arg(i / 1000)
                                     .arg(i / 100)
                                     .arg(i % 50)
                                     .arg(i);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        }
    }
    const auto massImport = [&] {
        Collection c(QStringLiteral("bench-import"));
        c.open(work);
        if (!MassImport::run(c.database(), tree, QString(), nullptr).ok)
            qFatal("mass import failed");
        c.close();
    };
    const Rows massRows = importedRows(empty, work, massImport);
    figure(
        QStringLiteral("mass import of %1 files in nested folders").arg(lines), [&] { replaceWith(empty, work); },
        massImport, QStringLiteral("bare QDirIterator walk + same inserts"), [&] { replaceWith(empty, work); },
        [&] {
            // The walk's results are not needed: the rows already hold the names and paths.
            QStringList files;
            // The walk is timed with the inserts, and its count must match, or the program stops.
            QDirIterator it(tree, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
            if (files.size() != lines)
                qFatal("the walk found %d files", int(files.size()));
            insertRows(work, massRows);
        });
    QFile::remove(work);
    QFile::remove(empty);
    QFile::remove(csvPath);
}

} // namespace

// The instant search on a large collection: the index built from nothing (with the longest
// stall of the event loop meanwhile) against a bare FTS5 build of the same folded text; then
// from a keystroke to the results painted, against the same index query run alone.
void instantFigures(const QString &folder, int records)
{
    // Builds the index from nothing while measuring the event loop's stalls, compares that against
    // a bare FTS5 build, then times keystrokes, bulk inserts and the fallback without the index.
    const QString work = QDir(folder).filePath(QStringLiteral("instant.vrl"));
    replaceWith(dataFile(folder, records, 8), work);
    const QString cacheFolder = QDir(folder).filePath(QStringLiteral("instant-cache"));
    QDir(cacheFolder).removeRecursively();
    SearchIndex &index = SearchIndex::instance();
    index.setCacheFolder(cacheFolder);

    // The build, with the event loop's longest wait between two 5 ms ticks.
    QElapsedTimer clock;
    // The longest stall seen so far: time between ticks beyond the 5 ms interval.
    double longest = 0;
    QElapsedTimer tick;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // A tick arriving 47 ms after the last one is a 42 ms stall; stalls over 30 ms are printed
        // when BENCH_DETAILS is set.
        const double stall = tick.nsecsElapsed() / 1e6 - 5;
        if (stall > 30 && qEnvironmentVariableIsSet("BENCH_DETAILS"))
            fprintf(stderr, "stall %.1f ms at %d %% of the build, %.0f ms in\n", stall, index.progress(),
                    clock.nsecsElapsed() / 1e6);
        longest = qMax(longest, stall);
        tick.restart();
    });
    // The clock starts before opening; `opened` is the time until the menus are usable, and the
    // build time is counted from there.
    clock.start();
    openForViewing(work);
    const double opened = clock.nsecsElapsed() / 1e6;
    // Ticks start only after the opening, so the opening itself is not counted as a stall.
    tick.start();
    ticker.start();
    {
        QEventLoop loop;
        // Waits until the index leaves the Building state; if it has already left it, no loop is
        // run.
        QObject::connect(&index, &SearchIndex::stateChanged, &loop, [&] {
            if (index.state() != SearchIndex::Building)
                loop.quit();
        });
        if (index.state() == SearchIndex::Building)
            loop.exec();
    }
    // The wait since the last tick holds the index put in place, which ended the loop.
    longest = qMax(longest, tick.nsecsElapsed() / 1e6 - 5);
    ticker.stop();
    const double built = clock.nsecsElapsed() / 1e6;
    // The index must end up Ready, or the program stops.
    if (index.state() != SearchIndex::Ready)
        qFatal("the instant search index was not built");
    // The floor of the stall: the same ticks with nothing running, for as long (up to 20 s); what
    // the machine's other work costs the event loop.
    const double buildStall = longest;
    longest = 0;
    {
        QEventLoop loop;
        // The idle measure lasts as long as the build did, capped at 20 s: an 8 s build gives 8 s
        // idle, a 45 s build 20 s.
        QTimer::singleShot(int(qMin(20000.0, built - opened)), &loop, &QEventLoop::quit);
        tick.start();
        ticker.start();
        loop.exec();
        ticker.stop();
    }
    const double idleStall = longest;
    const QString cache = index.cacheFile(work);
    // The floor: the same folded texts into a bare FTS5 table, on a connection of its own.
    const QString bare = QDir(folder).filePath(QStringLiteral("instant-bare.db"));
    QFile::remove(bare);
    double floorMs = 0;
    // The folded texts are copied from the index's cache file untimed; only the FTS5 table's
    // creation and filling are timed.
    onFreshConnection(bare, [&](QSqlDatabase db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        q.exec(QStringLiteral("ATTACH DATABASE '%1' AS c").arg(cache));
        q.exec(QStringLiteral("CREATE TABLE texts AS SELECT fname, fbody FROM c.vorelis_search_docs"));
        q.exec(QStringLiteral("DETACH DATABASE c"));
        floorMs = once([&] {
            q.exec(
                QStringLiteral("CREATE VIRTUAL TABLE f USING fts5(fname, fbody, tokenize='trigram case_sensitive 1')"));
            q.exec(QStringLiteral("INSERT INTO f SELECT fname, fbody FROM texts"));
        });
    });
    QFile::remove(bare);
    // Single values: the build time and the floor's time.
    line(QStringLiteral("instant search: index build at %1 records per kind (menus usable after %2 ms)")
             .arg(records)
             .arg(opened, 0, 'f', 0),
         {built - opened}, QStringLiteral("bare FTS5 build of the same text"), {floorMs});
    line(QStringLiteral("instant search: longest event-loop stall during the build"), {buildStall},
         QStringLiteral("the same with nothing running (up to 20 s)"), {idleStall});
    line(QStringLiteral("instant search: the built index put in place, on the interface thread"),
         {index.installMilliseconds()}, QString(), {});
    // The index's cache file size as a percentage of the collection file; qMax avoids division by
    // zero for an empty file.
    out << QStringLiteral("instant search: index size, share of the collection file (%)\t%1\t\t\n")
               .arg(100.0 * QFileInfo(cache).size() / qMax<qint64>(1, QFileInfo(work).size()), 0, 'f', 1);
    out.flush();

    // Keystroke to painted results: the field holds all but the last character, which is typed.
    TRechercheinstantanee *window = Rechercheinstantanee;
    window->show();
    QWidget *painted = window->list()->viewport();
    // For each query: the field gets all but the last character and its search is completed. The
    // last character then arrives as a key press, timed until the results are shown and painted,
    // then until the count of all matches is shown. The index query alone, with and without
    // counting, forms the floors.
    const auto keystrokes = [&](const QString &name, const QStringList &queries) {
        Timings typed, alone, counted, countAlone;
        int rowsSeen = 0;
        for (const QString &query : queries) {
            window->field()->setText(query.left(query.size() - 1));
            // The search for the prefix runs at once, and processEvents lets its results settle
            // before the timed key press.
            window->SearchNow();
            QCoreApplication::processEvents();
            struct Probe : QObject {
                bool painted = false;
                bool eventFilter(QObject *, QEvent *e) override
                {
                    if (e->type() == QEvent::Paint)
                        painted = true;
                    return false;
                }
            } probe;
            bool shown = false, total = false;
            double shownAt = 0;
            QElapsedTimer t;
            // Connected anew per query and disconnected after, so the lambdas, which capture
            // locals, are never called later.
            const auto c = QObject::connect(window, &TRechercheinstantanee::resultsShown, [&] {
                shown = true;
                shownAt = t.nsecsElapsed() / 1e6;
            });
            const auto d = QObject::connect(window, &TRechercheinstantanee::countShown, [&] { total = true; });
            painted->installEventFilter(&probe);
            // The thread's processor time, read before the key press for the detailed output.
            timespec cpuStart{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
            t.start();
            const QString last = query.right(1);
            // A key press with no key code but with text: the field inserts the text as if typed.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, last);
            QApplication::sendEvent(window->field(), &press);
            // One pass of the event loop at a time: the time is taken as soon as the pass that
            // painted ends, not after what the loop would run next within a few milliseconds.
            while (!(shown && probe.painted))
                QCoreApplication::processEvents();
            typed << t.nsecsElapsed() / 1e6;
            if (qEnvironmentVariableIsSet("BENCH_DETAILS")) {
                // The interface thread's own processor time: what the keystroke costs without the machine's load.
                timespec cpuEnd{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
                const double cpu = (cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 + (cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e6;
                fprintf(stderr, "%s: results in the list after %.1f ms, painted after %.1f ms, %.1f ms of processor\n",
                        qPrintable(query), shownAt, typed.last(), cpu);
            }
            painted->removeEventFilter(&probe);
            // The count may arrive after the paint; events are processed for at most 5 ms per pass
            // until it does.
            while (!total)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            counted << t.nsecsElapsed() / 1e6;
            QObject::disconnect(c);
            QObject::disconnect(d);
            // Rows shown, summed over the queries, for the average in the figure's name.
            rowsSeen += window->model()->rowCount();
            alone << once([&] { index.search(query); });
            countAlone << once([&] {
                index.search(query);
                SearchIndex::Counting counting;
                counting.words = SearchFold::words(query);
                // The count is asked with a limit of one million matches.
                index.countSome(counting, 1000000);
            });
        }
        line(QStringLiteral("instant search: keystroke to painted results, %1 (%2 queries, %3 rows shown on average)")
                 .arg(name)
                 .arg(queries.size())
                 .arg(rowsSeen / qMax(1, int(queries.size()))),
             typed, QStringLiteral("the index query alone"), alone);
        line(QStringLiteral("instant search: keystroke to the count of all matches shown, %1").arg(name), counted,
             QStringLiteral("the index query and the count alone"), countAlone);
    };
    keystrokes(QStringLiteral("one word"),
               {QStringLiteral("laiton"),        QStringLiteral("eventail"),   QStringLiteral("cuivre"),
                QStringLiteral("gobelets"),      QStringLiteral("colombes"),   QStringLiteral("biseaute"),
                QStringLiteral("erable"),        QStringLiteral("truque"),     QStringLiteral("escamotable"),
                QStringLiteral("haut-de-forme"), QStringLiteral("cartomagie"), QStringLiteral("prestidigitateur"),
                QStringLiteral("mentalisme"),    QStringLiteral("ambitieuse"), QStringLiteral("restaure"),
                QStringLiteral("neant"),         QStringLiteral("lefevre"),    QStringLiteral("besancon"),
                QStringLiteral("tournee"),       QStringLiteral("dechire")});
    keystrokes(QStringLiteral("three words"), {QStringLiteral("eventail laiton ancien"),
                                               QStringLiteral("foulard soie poche"),
                                               QStringLiteral("anneaux chinois scene"),
                                               QStringLiteral("corde coupee bois"),
                                               QStringLiteral("baguette lumineuse salon"),
                                               QStringLiteral("jeu biseaute miniature"),
                                               QStringLiteral("pieces cuivre truque"),
                                               QStringLiteral("boite double fond"),
                                               QStringLiteral("chapeau haut-de-forme pliant"),
                                               QStringLiteral("des geants emaille"),
                                               QStringLiteral("tube foulards ressort"),
                                               QStringLiteral("plateau colombes laiton"),
                                               QStringLiteral("valise evasion ancien"),
                                               QStringLiteral("cartes geantes poche"),
                                               QStringLiteral("bougie escamotable scene"),
                                               QStringLiteral("oeuf soie miniature"),
                                               QStringLiteral("cle tordue salon"),
                                               QStringLiteral("billet dechire lumineux"),
                                               QStringLiteral("eponges rouges bois"),
                                               QStringLiteral("gobelets laiton pliant")});
    window->hide();

    // The triggers' share of a bulk write: 10,000 equipment rows inserted in one transaction with
    // the index attached, against the same rows into a copy of the file without it.
    const auto inserts = [](QSqlDatabase db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO materiels(nom, designation, description) VALUES (?, ?, ?)"));
        for (int i = 0; i < 10000; ++i) {
            q.addBindValue(QStringLiteral("Foulard de soie numéro %1").arg(i));
            q.addBindValue(QStringLiteral("Foulard"));
            q.addBindValue(QStringLiteral("Un foulard de soie rouge pour l'apparition, lot %1").arg(i));
            if (!q.exec())
                qFatal("insert failed");
        }
        if (!q.exec(QStringLiteral("COMMIT")))
            qFatal("commit failed");
    };
    // Deletes the rows above the id the collection held before, returning the file to its state
    // before the inserts.
    const auto removeInserted = [](QSqlDatabase db, qint64 above) {
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM materiels WHERE id > %1").arg(above));
    };
    // The largest equipment id before any insert, read from the program's connection.
    qint64 lastId = 0;
    {
        QSqlQuery q(Form1->database());
        if (q.exec(QStringLiteral("SELECT max(id) FROM materiels")) && q.next())
            lastId = q.value(0).toLongLong();
    }
    const QString plain = QDir(folder).filePath(QStringLiteral("instant-plain.vrl"));
    // The copy is a plain connection to the same rows, without the program's index attached.
    replaceWith(work, plain);
    {
        QSqlDatabase bare = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-plain"));
        bare.setDatabaseName(plain);
        bare.open();
        // A negative cache_size is in KiB: 65536 KiB gives the plain connection a 64 MiB page
        // cache.
        QSqlQuery(bare).exec(QStringLiteral("PRAGMA cache_size=-65536"));
        if (index.state() != SearchIndex::Ready)
            qFatal("the instant search index is not in use");
        // Each run first removes the previous run's rows on its own connection, so both sides
        // insert into the same starting rows.
        figure(
            QStringLiteral("instant search: 10,000 equipment inserts in one transaction, index kept in step"),
            [&] { removeInserted(Form1->database(), lastId); }, [&] { inserts(Form1->database()); },
            QStringLiteral("the same inserts without the index"), [&] { removeInserted(bare, lastId); },
            [&] { inserts(bare); });
        removeInserted(Form1->database(), lastId);
        bare.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-plain"));
    QFile::remove(plain);

    // What searches fall back to while the index is built or unusable.
    Timings direct;
    // One timing per query of the fallback that reads the tables directly, with no floor.
    for (const QString &q : {QStringLiteral("laiton"), QStringLiteral("eventail laiton ancien")})
        direct << once([&] { index.searchTables(q); });
    line(QStringLiteral("instant search without the index, tables read directly (one word, three words)"), direct,
         QString(), {});
    Form1->CloseCollection();
}

// The statistics window, from the menu until every tab is drawn (and until its first paint, which
// comes before the figures), against the same statements run alone on a fresh connection.
void statisticsFigures(const QString &folder, int records)
{
    // Times the statistics window from the menu to its first paint and to its `computed` signal,
    // against the figures' statements on a fresh connection.
    const QString file = QDir(folder).filePath(QStringLiteral("statistics.vrl"));
    replaceWith(dataFile(folder, records, 8), file);
    openForViewing(file);
    // Records the time of the window's first paint; later paints are ignored.
    struct PaintProbe : QObject {
        QElapsedTimer clock;
        double ms = -1;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && ms < 0)
                ms = clock.nsecsElapsed() / 1e6;
            return false;
        }
    };
    Timings computed, painted, alone;
    // One more run than asked: the first only fills the caches and is discarded.
    for (int i = 0; i <= runs; ++i) { // the first run fills the cache
        PaintProbe probe;
        double ms = -1;
        Statistiques->installEventFilter(&probe);
        // When the figures are computed, the time is taken and a zero timer rejects the window,
        // which ends its modal loop so trigger() returns.
        const auto done = QObject::connect(Statistiques, &TStatistiques::computed, Statistiques, [&] {
            ms = probe.clock.nsecsElapsed() / 1e6;
            QTimer::singleShot(0, Statistiques, &QDialog::reject);
        });
        probe.clock.start();
        Form1->action(QStringLiteral("actStatistiques"))->trigger();
        QObject::disconnect(done);
        Statistiques->removeEventFilter(&probe);
        if (ms < 0)
            qFatal("the statistics were never computed");
        // The floor includes opening the connection and installing the SQL functions the
        // statements need, as a fresh start would.
        const double floor = once([&] {
            onFreshConnection(file, [](QSqlDatabase db) {
                CollectionFigures::installFunctions(db);
                if (!CollectionFigures::compute(db).ok)
                    qFatal("the statistics statements failed");
            });
        });
        if (i == 0)
            continue;
        computed << ms;
        painted << probe.ms;
        alone << floor;
    }
    const QString size = QString::number(records);
    line(QStringLiteral("statistics %1: menu to every tab computed").arg(size), computed,
         QStringLiteral("its statements alone"), alone);
    line(QStringLiteral("statistics %1: menu to first paint").arg(size), painted, QString(), {});
    Form1->CloseCollection();
}

int main(int argc, char *argv[])
{
    // The child mode for the export's memory runs without a GUI application and exits with
    // exportPeakChild's result.
    if (argc == 4 && qstrcmp(argv[1], "--export-peak") == 0) {
        QCoreApplication app(argc, argv);
        return exportPeakChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    // Set before QApplication is created, so that windows work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application::setUp(app);
    // Testing modes: dialogs and file dialogs answer from queued values, the update check is off,
    // and the compaction window's waits are zero unless a figure sets them.
    Dialogs::Testing::enable();
    FileDialogs::Testing::enable();
    UpdateChecker::Testing::setDisabled(true);
    TOptimizedatabase::Testing::setDelays(0, 0);
    const QStringList args = app.arguments();
    // Fewer than three arguments prints the usage and exits with 2.
    if (args.size() < 4) {
        out << "usage: bench_vorelis <data folder> <runs> <size>...\n";
        return 2;
    }
    const QString folder = args.at(1);
    QDir().mkpath(folder);
    // A non-numeric count reads as 0, which gives no timed runs.
    runs = args.at(2).toInt();
    // Sizes, and optionally the names of the groups to run (open, lifecycle, windows, editors,
    // selection, documents, search, instant, exchange, imports, statistics).
    QList<int> sizes;
    QStringList groups;
    // Numeric arguments are sizes and the others group names: "5 1000 100000 windows" gives sizes
    // {1000, 100000} and only the windows group.
    for (int i = 3; i < args.size(); ++i) {
        bool number = false;
        const int n = args.at(i).toInt(&number);
        if (number)
            sizes << n;
        else
            groups << args.at(i);
    }
    // Without a size, 10,000 records are used.
    if (sizes.isEmpty())
        sizes << 10000;
    // With no group named, every group runs.
    auto wanted = [&](const char *group) { return groups.isEmpty() || groups.contains(QLatin1String(group)); };
    // The program's windows are created once before all figures and destroyed after them.
    Windows::createAll();
    if (wanted("open"))
        for (int size : sizes)
            openFigures(folder, size);
    if (wanted("lifecycle"))
        for (int size : sizes)
            lifecycleFigures(folder, size);
    // Windows, editors, exchange and CSV export use the first size; selection, search, instant
    // search and statistics use the last; open and lifecycle run for each size.
    if (wanted("windows"))
        windowFigures(folder, sizes.first());
    if (wanted("editors"))
        editorFigures(folder, sizes.first());
    if (wanted("selection"))
        selectionFigures(folder, sizes.last());
    if (wanted("documents"))
        documentFigures(folder);
    if (wanted("search"))
        searchFigures(folder, sizes.last());
    if (wanted("instant"))
        instantFigures(folder, sizes.last());
    if (wanted("exchange")) {
        exchangeFigures(folder, sizes);
        csvExportFigure(folder, sizes.first());
    }
    if (wanted("imports"))
        importFigures(folder);
    if (wanted("statistics"))
        statisticsFigures(folder, sizes.last());
    Windows::destroyAll();
    return 0;
}
