/*
 * Checks that each write path of the application leaves its collection whole when SQLite's file
 * operations fail: a path runs once through the FaultVfs wrapper to count its operations of one
 * kind, then again once for each chosen N with the Nth such operation made to fail. After each run
 * the file is reopened and classified. Runner drives that cycle for one run: an optional before
 * hook, the attempt, an integrity check, the Look's State compared with what the user was told,
 * and a retry without the fault that must then succeed. sweep pairs every path from paths() with
 * five fault kinds and takes its N values from runsFor. outsideFiles checks exports and backups
 * written outside the collection against a full disk, a removed folder and a read-only one. The
 * windows are created once and reused, and every run gets a new collection from startCollection.
 */
#include "DatabaseLook.h"
#include "FaultVfs.h"

#include "store/SchemaHistory.h"
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/FieldActions.h"
#include "common/FileDialogs.h"
#include "common/LinkGrid.h"
#include "common/LinkKinds.h"
#include "common/ListWindow.h"
#include "common/RecordEditor.h"
#include "common/RecordGrid.h"
#include "documentation/TEditionmedia.h"
#include "documentation/TInventairemedias.h"
#include "equipment/TEditionmateriel.h"
#include "equipment/TInventairemateriel.h"
#include "exchange/CsvImport.h"
#include "exchange/MassImport.h"
#include "exchange/XmlExport.h"
#include "exchange/XmlImport.h"
#include "reference/AddWizard.h"
#include "reference/TAssistantauteur.h"
#include "reference/TAssistantcategories.h"
#include "reference/TEditionlien.h"
#include "reference/TEditionmoteurderecherche.h"
#include "reference/TExportationcontacts.h"
#include "reference/TForm3.h"
#include "reference/TForm4.h"
#include "reference/TGestionauteurs.h"
#include "reference/TGestioncategories.h"
#include "reference/TGestioncontacts.h"
#include "reference/TGestionfournisseurs.h"
#include "reference/TGestionliens.h"
#include "reference/TGestionmoteursderecherche.h"
#include "reference/Teditfournisseur.h"
#include "reference/Teditioncontact.h"
#include "reference/WebRecordEditor.h"
#include "routines/TAffecterpublic.h"
#include "routines/TEditionenchainement.h"
#include "routines/TGestionenchainements.h"
#include "routines/TGestionroutines.h"
#include "routines/Teditiontour.h"
#include "search/SearchIndex.h"
#include "search/TEditiontechnique.h"
#include "search/TGestiontechniques.h"
#include "sheets/ChecklistPdf.h"
#include "sheets/SheetPdf.h"
#include "sheets/TEditionfichetechnique.h"
#include "sheets/TGestionFichesTechniques.h"
#include "statistics/FigureCharts.h"
#include "store/CollectionStore.h"
#include "store/Session.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <sqlite3.h>

#include <functional>
#include <memory>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using FaultVfs::Fault;
using TestSupport::exec;
using TestSupport::insertNamed;

namespace {

// The files that share the collection's name (journals, super-journals, copies) with their sizes: what
// a broken file had beside it tells which of them SQLite found or missed.
QString besideFiles(const QString &collection)
{
    // Lists the folder that holds the collection and joins its entries as "name size" pairs, for
    // instance "c3.vrl 8192, c3.vrl-journal 4616".
    const QFileInfo info(collection);
    QStringList found;
    // Two name filters: the collection's own name followed by anything, and every dot-file of the
    // folder; QDir::Hidden is needed for the second to list anything.
    const auto entries = info.dir().entryInfoList({info.fileName() + QLatin1Char('*'), QStringLiteral(".*")},
                                                  QDir::Files | QDir::Hidden);
    // The order is whatever QDir returns, so the list serves only as a message for a human, never
    // as a comparison.
    for (const QFileInfo &e : entries)
        found << QStringLiteral("%1 %2").arg(e.fileName()).arg(e.size());
    return found.join(QStringLiteral(", "));
}

// The collection file as another program sees it once the fault is gone.
class FileLook : public DatabaseLook
{
public:
    // `traced`: through the wrapper, disarmed, so that the trace shows what the look does too.
    explicit FileLook(const QString &path, bool traced = false)
        : DatabaseLook(path, traced ? nullptr : FaultVfs::realName())
    {
    }
};

// With VORELIS_FAULT_KEEP set to a folder, a run that leaves a broken file keeps, under that
// folder, the files as the fault left them and the trace of what SQLite did.
QString keepFolder()
{
    // An unset variable gives an empty string, and keepFiles then returns an empty folder name, so
    // nothing is copied or traced to disk.
    return qEnvironmentVariable("VORELIS_FAULT_KEEP");
}

// For its lifetime the calling thread obeys file permissions even as root (the tests run as root
// in CI): the overriding capabilities leave its effective set, and come back afterwards.
class PermissionsObeyed
{
public:
    // Reads the thread's current capability sets; when capget fails, nothing is lowered, m_lowered
    // stays false and the destructor leaves the thread as it is.
    PermissionsObeyed()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // Version 3 of the interface carries 64 capability bits in two structs, and the three
        // capabilities masked here are numbered below 32, so only the first struct needs changing.
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        // Only the effective set loses them; the permitted set keeps them, which is what lets the
        // destructor's capset raise them again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        // Records whether the change took effect, so that only a change that was actually made is
        // undone.
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~PermissionsObeyed()
    {
        // Writes back the sets exactly as capget read them, effective bits included.
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    // Copying is removed because each copy would run its own restore on destruction.
    PermissionsObeyed(const PermissionsObeyed &) = delete;
    PermissionsObeyed &operator=(const PermissionsObeyed &) = delete;

private:
    // A pid of 0 in the header addresses the calling thread, so other threads keep their
    // capabilities.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_lowered = false;
};

// What a path left in the file.
enum class State {
    None,    // nothing of the change
    All,     // the whole change
    Partial, // whole records of an import, not all of them
    Broken,  // half a record, or data lost
};

// Turns a State into the words used in Runner's failure lines, such as "told an error, left half a
// change".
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
    // Reached only for a value outside the four enumerators.
    return "?";
}

// What the user was told of one attempt.
struct Told {
    // The defaults make Told() mean that nothing was said: neither flag set and no detail, which
    // toldText prints as "nothing".
    Told(bool succeeded = false, bool failed = false, const QString &said = QString())
        : success(succeeded), error(failed), detail(said)
    {
    }
    // Set by the attempts when the action visibly completed, for instance the editor closed with
    // no error dialog.
    bool success;
    // Set when an error was reported; Runner reads it independently of success, and a success with
    // no error is the only clean outcome of a counting run.
    bool error;
    QString detail; // what the path said, for the failure's message
};

using Attempt = std::function<Told()>;
using Look = std::function<State(FileLook &)>;

// Runs a path's write with the fault armed, then looks at the file and retries without it.
class Runner
{
public:
    // The kind of operation that fails in an armed run, and the kind whose count sweep reads from
    // the counting run.
    Fault fault = Fault::None;
    // When n > 0, the nth operation of kind fault, counted from FaultVfs::arm, fails.
    int at = 0; // 0: the counting run
    // Lets an import that stops after committing whole batches count as a correct outcome,
    // provided the user is told of the error.
    bool partialAllowed = false;
    bool quietAfter = false;      // a step after the change may fail unseen
    FaultVfs::Counts counts;      // of the counting run
    QStringList failures;         // what went wrong, one line a run
    QString file;                 // the collection the path writes
    // Restores the window before each attempt, such as relisting a list that a failed delete may
    // have left changed.
    std::function<void()> before; // run before each attempt, without the fault

    // A path calls this once, from inside the window it prepared; attempt performs the user's
    // action and says what the user saw, and look classifies the file. The counting run (at 0)
    // must succeed completely. An armed run instead checks integrity, then judges the pair of what
    // was told and what was left, and then retries without the fault.
    void write(const Attempt &attempt, const Look &look)
    {
        if (at == 0) {
            if (before)
                before();
            // Called after before(), so the operations of a reload are not counted; the armed run
            // follows the same order, so N points at the same operation in both.
            FaultVfs::reset();
            const Told told = attempt();
            // Read right after the attempt, before the look opens the file, so only the path's own
            // operations are counted.
            counts = FaultVfs::counts();
            FileLook f(file);
            const State state = look(f);
            // A failure here means the path does not work even without a fault, and every armed
            // run would be judged against a broken baseline.
            if (!told.success || told.error || state != State::All)
                fail(QStringLiteral("without a fault: told %1, left %2").arg(toldText(told), stateName(state)));
            return;
        }
        if (before)
            before();
        // Armed after before(), matching the counting run's reset, so that run N fails the same
        // operation that the counting run numbered N.
        FaultVfs::arm(fault, at);
        const Told told = attempt();
        // Read before disarm, which may clear it.
        const bool fired = FaultVfs::fired();
        FaultVfs::disarm();
        const QString beside = besideFiles(file); // before a look rolls a journal back
        // Also taken before the look, because opening the file may roll back a leftover journal
        // and erase the evidence.
        const QString kept = keepFiles();
        {
            FileLook f(file, true);
            const QString integrity = f.integrity();
            // Anything other than "ok" is a damaged file, whatever the user was told.
            if (integrity != QLatin1String("ok")) {
                // The last file operations before the look, so that a failure seen only in CI can be read.
                const QStringList trace = FaultVfs::trace();
                fail(QStringLiteral("integrity: %1 (files beside it before the look: %2; last operations:\n%3)")
                         .arg(integrity, beside, trace.mid(qMax(0, trace.size() - 80)).join(QLatin1Char('\n'))));
                // A damaged run keeps its copy plus the full trace; a sound run deletes its copy,
                // so only broken runs remain in the folder.
                if (!kept.isEmpty())
                    keepTrace(kept);
            } else if (!kept.isEmpty()) {
                QDir(kept).removeRecursively();
            }
            const State state = look(f);
            if (!fired) {
                // The fault came after the path's last operation of its kind.
                if (!told.success || state != State::All)
                    fail(QStringLiteral("not fired: told %1, left %2").arg(toldText(told), stateName(state)));
                return;
            }
            // This inner kept (a bool) shadows the folder name kept above for the rest of the
            // block; it holds the outcomes allowed after a reported failure: nothing changed, or
            // whole records when partialAllowed.
            const bool kept = state == State::None || (partialAllowed && state == State::Partial);
            // SQLite reads some pages only to check its cache: a failure there may cost nothing,
            // and a change may be whole before a read after it fails.
            const bool readAfter = fault == Fault::Read && state == State::All && told.success != told.error;
            // The compaction after an upgrade may fail: the upgraded file stays as it is.
            const bool quietTail = quietAfter && told.success && state == State::All;
            // Outside the two exceptions, a fired fault must end with an error told, no success,
            // and an allowed state. For example, an error told with State::Partial passes only
            // when partialAllowed, and a success told with State::None always fails.
            if (!readAfter && !quietTail && (told.success || !told.error || !kept))
                fail(QStringLiteral("told %1, left %2").arg(toldText(told), stateName(state)));
            // A retry follows only a reported failure that left the change undone, to prove that
            // the failure left the collection usable.
            if (state == State::All || told.success)
                return; // nothing to retry
        }
        if (before)
            before();
        // The retry runs in the same open window and on the same file that the fault left, which
        // is the real test of recovery.
        const Told again = attempt();
        FileLook f(file);
        const State state = look(f);
        // The retry must be as clean as the counting run, and its file must also pass integrity;
        // for imports this second pass may add rows again, which is why their looks count distinct
        // titles.
        if (!again.success || again.error || state != State::All || f.integrity() != QLatin1String("ok"))
            fail(QStringLiteral("retry: told %1, left %2").arg(toldText(again), stateName(state)));
    }

private:
    static QString toldText(const Told &t)
    {
        // For example Told{false, true, "locked"} gives "an error (locked)", and Told{} gives
        // "nothing".
        const QString text = t.success ? QStringLiteral("success")
                             : t.error ? QStringLiteral("an error")
                                       : QStringLiteral("nothing");
        return t.detail.isEmpty() ? text : text + QStringLiteral(" (") + t.detail + QLatin1Char(')');
    }
    // Prefixes the run number, giving for example "at 12: retry: told an error, left none".
    void fail(const QString &what) { failures << QStringLiteral("at %1: %2").arg(at).arg(what); }

    // Copies the collection and the files beside it, before a look changes them; the copy's folder.
    QString keepFiles() const
    {
        if (keepFolder().isEmpty())
            return QString();
        // Shared by every Runner of the process, so two runs with the same N still get separate
        // folders.
        static int runs = 0;
        // For example, pid 4242 on its third kept run with at 17 gives the folder "4242-3-at17".
        const QString into =
            QDir(keepFolder())
                .filePath(QStringLiteral("%1-%2-at%3").arg(QCoreApplication::applicationPid()).arg(++runs).arg(at));
        QDir().mkpath(into);
        const QFileInfo info(file);
        // Unlike besideFiles, only files starting with the collection's name are copied, not every
        // hidden file.
        const auto entries = info.dir().entryInfoList({info.fileName() + QLatin1Char('*')}, QDir::Files);
        for (const QFileInfo &e : entries)
            QFile::copy(e.filePath(), QDir(into).filePath(e.fileName()));
        return into;
    }
    void keepTrace(const QString &into) const
    {
        QFile out(QDir(into).filePath(QStringLiteral("trace.txt")));
        if (out.open(QIODevice::WriteOnly))
            out.write(FaultVfs::trace().join(QLatin1Char('\n')).toUtf8());
        // Renamed after the trace is written, so a folder ending in "-broken" always holds both
        // the files and the trace.
        QFile::rename(into, into + QStringLiteral("-broken"));
    }
};

// Scans the dialogs logged since the last Dialogs::Testing::clear; callers clear before each
// attempt so that earlier dialogs cannot count toward this one.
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
    // A fixture that cannot be written ends the whole program, since every run that read it would
    // measure nothing.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    // The path is returned so that callers can write and name the file in one statement.
    return path;
}

// The runs of a sweep: every N of a short path, else the first, the last and a spread between.
QVector<int> runsFor(int total)
{
    // Returns no runs when total is 0, which happens for Lock on a path that takes no write lock.
    QVector<int> runs;
    // With the variable set to "full", every operation of the path is failed in turn, however long
    // the path.
    const bool full = qEnvironmentVariable("VORELIS_FAULT_SWEEP") == QLatin1String("full");
    const int spread = 6;
    // Up to 8 operations, every N is run: 1, 2 ... total.
    if (full || total <= spread + 2) {
        for (int n = 1; n <= total; ++n)
            runs << n;
        return runs;
    }
    runs << 1;
    for (int k = 1; k <= spread; ++k) {
        // Spreads six points evenly between the first and the last; for total 50, n = 1 + 49k/7
        // gives 8, 15, 22, 29, 36 and 43, so the runs are 1, 8, 15, 22, 29, 36, 43, 50. The 64-bit
        // product keeps (total - 1) * k from overflowing.
        const int n = 1 + int(qint64(total - 1) * k / (spread + 1));
        // Skips a point equal to the previous one, so no N runs twice.
        if (n != runs.last())
            runs << n;
    }
    runs << total;
    return runs;
}

// ---- The editors and lists every kind shares ---------------------------------------------

// One editor's save: its window, its table, and what the save writes beside the record.
struct EditorCase {
    const char *name;
    // Returns the shared window that the path fills and saves.
    std::function<QDialog *()> window;
    QString table;
    // Runs after startCollection and before the window opens, so the pickers can find the rows.
    std::function<void()> seed;          // rows the links pick
    std::function<void(QDialog *)> fill; // what the save needs beyond a name, and its links
    // The SQL that counts the save's link rows; it must read 0 before the save and links after it.
    QString linkCount;                   // the link rows of a whole save (none before it)
    int links = 0;
    // When false, paths() generates only the "new" path for this case.
    bool edits = true; // the add wizards only create
};

// Any dialog that is not a RecordEditor is read as an AddWizard, the only two kinds that
// editorCases holds.
QLineEdit *nameOf(QDialog *w)
{
    if (auto *e = qobject_cast<RecordEditor *>(w))
        return e->nameField();
    return qobject_cast<AddWizard *>(w)->nameEdit();
}

QPushButton *validateOf(QDialog *w)
{
    if (auto *e = qobject_cast<RecordEditor *>(w))
        return e->validateButton();
    return qobject_cast<AddWizard *>(w)->validateButton();
}

// Adds the candidate `search` finds through the editor's list button.
void pick(QDialog *w, const char *button, const char *search)
{
    // The search text is queued before the click, because the picker the button opens reads it
    // from the queue.
    TestSupport::pickNext(QLatin1String(search));
    qobject_cast<RecordEditor *>(w)->button(QLatin1String(button))->click();
}

void typeAddress(QDialog *w, const char *address)
{
    qobject_cast<WebRecordEditor *>(w)->urlEdit()->setText(QLatin1String(address));
}

const QVector<EditorCase> &editorCases()
{
    // Static so that the references captured by the lambdas in paths() stay valid for the whole
    // program.
    static const QVector<EditorCase> cases{
        {"documentation", [] { return Editionmedia; }, QStringLiteral("medias"),
         [] {
             insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
             insertNamed(QStringLiteral("techniques"), QStringLiteral("Double"));
         },
         [](QDialog *w) {
             pick(w, "tagAdd", "Close");
             pick(w, "techniqueAdd", "Double");
         },
         QStringLiteral("SELECT (SELECT COUNT(*) FROM lnk_categories WHERE dest=2) + "
                        "(SELECT COUNT(*) FROM lnk_techniques WHERE dest=2)"),
         2},
        {"routine", [] { return Editiontour; }, QStringLiteral("routines"),
         [] {
             insertNamed(QStringLiteral("materiels"), QStringLiteral("Foulard"));
             insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
         },
         [](QDialog *w) {
             pick(w, "equipmentAdd", "Foulard");
             pick(w, "tagAdd", "Close");
         },
         QStringLiteral("SELECT (SELECT COUNT(*) FROM lnk_materiels) + "
                        "(SELECT COUNT(*) FROM lnk_categories WHERE dest=3)"),
         2},
        {"sequence", [] { return Editionenchainement; }, QStringLiteral("enchainements"),
         [] { insertNamed(QStringLiteral("routines"), QStringLiteral("Anneaux")); },
         [](QDialog *w) { pick(w, "routineAdd", "Anneaux"); }, QStringLiteral("SELECT COUNT(*) FROM lnk_enchainements"),
         1},
        {"technical sheet",
         [] { return Editionfichetechnique; },
         QStringLiteral("fiches_techniques"),
         {},
         [](QDialog *) {
             // Ignores its argument and works on the sheet editor directly: one cue named
             // "Ouverture" and one music row with "Satie" in column 1, which together make the 2
             // link rows that linkCount counts.
             TEditionfichetechnique *e = Editionfichetechnique;
             e->cueName()->setText(QStringLiteral("Ouverture"));
             e->button(QStringLiteral("musicAdd"))->click();
             e->musicGrid()->item(0, 1)->setText(QStringLiteral("Satie"));
         },
         QStringLiteral("SELECT (SELECT COUNT(*) FROM cues WHERE titre='Ouverture') + "
                        "(SELECT COUNT(*) FROM musiques WHERE titre='Satie' OR artiste='Satie')"),
         2},
        {"technique", [] { return Editiontechnique; }, QStringLiteral("techniques"), {}, {}, {}, 0},
        {"contact", [] { return Editioncontact; }, QStringLiteral("contacts"), {}, {}, {}, 0},
        {"supplier", [] { return Editfournisseur; }, QStringLiteral("fournisseurs"), {}, {}, {}, 0},
        {"web link",
         [] { return Editionlien; },
         QStringLiteral("bookmarks"),
         {},
         [](QDialog *w) { typeAddress(w, "http://exemple.fr/tours"); },
         {},
         0},
        {"search engine",
         [] { return Editionmoteurderecherche; },
         QStringLiteral("moteurs"),
         {},
         [](QDialog *w) { typeAddress(w, "http://exemple.fr/?q="); },
         {},
         0},
        {"storage place", [] { return Form3; }, QStringLiteral("rangement"), {}, {}, {}, 0, false},
        {"tag", [] { return Assistantcategories; }, QStringLiteral("categorie"), {}, {}, {}, 0, false},
        {"author", [] { return Assistantauteur; }, QStringLiteral("auteurs"), {}, {}, {}, 0, false},
    };
    // The cases with no fill and no linkCount expect links 0, so a whole save is just the one
    // renamed row.
    return cases;
}

// One kind's delete: its list, its table, and the rows that go with a record ("?" its id).
struct DeleteCase {
    // Used as the path's display name, as in "tag delete".
    const char *name;
    std::function<ListWindow *()> list;
    QString table;
    // Each pair's first query inserts one related row for the id bound to "?", and the second
    // counts such rows; deleteRecord runs the insert for both records.
    QVector<QPair<QString, QString>> related; // how to add one such row, how to count them
};

// For example linkRow("lnk_techniques", "id_dest", "dest", "7") builds "INSERT INTO lnk_techniques
// (id_dest, dest) VALUES (?, 7)" and "SELECT COUNT(*) FROM lnk_techniques WHERE id_dest=? AND
// dest=7".
QPair<QString, QString> linkRow(const QString &table, const QString &column, const QString &more = QString(),
                                const QString &moreValue = QString())
{
    const QString extra = more.isEmpty() ? QString() : QStringLiteral(", ") + more;
    // moreValue is placed into the SQL as text, which is why text values are passed already
    // quoted, such as "'Noir'".
    const QString extraValue = more.isEmpty() ? QString() : QStringLiteral(", ") + moreValue;
    const QString where = more.isEmpty() ? QString() : QStringLiteral(" AND %1=%2").arg(more, moreValue);
    return {QStringLiteral("INSERT INTO %1 (%2%3) VALUES (?%4)").arg(table, column, extra, extraValue),
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?%3").arg(table, column, where)};
}

// A record pointing at the deleted one: the delete empties its reference.
QPair<QString, QString> referenceRow(const QString &table, const QString &column)
{
    // Creates a named row that refers to the record; after a whole delete its count for the id is
    // 0 even though the row itself remains.
    return {QStringLiteral("INSERT INTO %1 (nom, %2) VALUES ('Lié', ?)").arg(table, column),
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(table, column)};
}

const QVector<DeleteCase> &deleteCases()
{
    // Computed on every call, but read only while the static below is first built.
    const QString routine = QString::number(LinkKinds::Routine);
    const QString documentation = QString::number(LinkKinds::Documentation);
    static const QVector<DeleteCase> cases{
        {"documentation",
         [] { return Inventairemedias; },
         QStringLiteral("medias"),
         {linkRow(QStringLiteral("lnk_medias"), QStringLiteral("id_media"), QStringLiteral("id_dest"), "900"),
          linkRow(QStringLiteral("lnk_categories"), QStringLiteral("id_dest"), QStringLiteral("dest"), documentation),
          linkRow(QStringLiteral("lnk_techniques"), QStringLiteral("id_dest"), QStringLiteral("dest"), documentation)}},
        {"routine",
         [] { return Gestionroutines; },
         QStringLiteral("routines"),
         {linkRow(QStringLiteral("lnk_categories"), QStringLiteral("id_dest"), QStringLiteral("dest"), routine),
          linkRow(QStringLiteral("lnk_techniques"), QStringLiteral("id_dest"), QStringLiteral("dest"), routine),
          linkRow(QStringLiteral("lnk_medias"), QStringLiteral("id_dest"), QStringLiteral("id_media"), "900"),
          linkRow(QStringLiteral("lnk_materiels"), QStringLiteral("id_dest"), QStringLiteral("id_materiel"), "900"),
          linkRow(QStringLiteral("lnk_spectateurs"), QStringLiteral("id_dest"), QStringLiteral("id_spectateur"), "900"),
          linkRow(QStringLiteral("lnk_enchainements"), QStringLiteral("id_routine"), QStringLiteral("id_enchainement"),
                  "900")}},
        {"sequence",
         [] { return Gestionenchainements; },
         QStringLiteral("enchainements"),
         {linkRow(QStringLiteral("lnk_enchainements"), QStringLiteral("id_enchainement"), QStringLiteral("id_routine"),
                  "900")}},
        {"technical sheet",
         [] { return GestionFichesTechniques; },
         QStringLiteral("fiches_techniques"),
         {linkRow(QStringLiteral("cues"), QStringLiteral("id_fiche_technique"), QStringLiteral("titre"), "'Noir'"),
          linkRow(QStringLiteral("musiques"), QStringLiteral("id_fiche_technique"), QStringLiteral("titre"), "'Satie'"),
          referenceRow(QStringLiteral("routines"), QStringLiteral("fiche_technique_interne")),
          referenceRow(QStringLiteral("enchainements"), QStringLiteral("fiche_technique_interne"))}},
        {"technique",
         [] { return Gestiontechniques; },
         QStringLiteral("techniques"),
         {linkRow(QStringLiteral("lnk_techniques"), QStringLiteral("id_technique"), QStringLiteral("dest"), routine)}},
        {"tag",
         [] { return Gestioncategories; },
         QStringLiteral("categorie"),
         {linkRow(QStringLiteral("lnk_categories"), QStringLiteral("id_categorie"), QStringLiteral("dest"), routine)}},
        {"contact",
         [] { return Gestioncontacts; },
         QStringLiteral("contacts"),
         {linkRow(QStringLiteral("lnk_spectateurs"), QStringLiteral("id_spectateur"), QStringLiteral("id_dest"),
                  "900")}},
        {"supplier",
         [] { return Gestionfournisseurs; },
         QStringLiteral("fournisseurs"),
         {referenceRow(QStringLiteral("materiels"), QStringLiteral("id_fournisseur")),
          referenceRow(QStringLiteral("medias"), QStringLiteral("id_fournisseur"))}},
        {"storage place",
         [] { return Form4; },
         QStringLiteral("rangement"),
         {referenceRow(QStringLiteral("materiels"), QStringLiteral("id_rangement")),
          referenceRow(QStringLiteral("medias"), QStringLiteral("id_rangement"))}},
        {"author",
         [] { return Gestionauteurs; },
         QStringLiteral("auteurs"),
         {referenceRow(QStringLiteral("medias"), QStringLiteral("id_auteur")),
          referenceRow(QStringLiteral("routines"), QStringLiteral("id_createur"))}},
        {"web link", [] { return Gestionliens; }, QStringLiteral("bookmarks"), {}},
        {"search engine", [] { return Gestionmoteursderecherche; }, QStringLiteral("moteurs"), {}},
    };
    return cases;
}

// A window's "Valider": told of a success when it closed without an error.
Told validate(QDialog *w, QAbstractButton *button)
{
    // Cleared first so that errorShown sees only the dialogs of this click.
    Dialogs::Testing::clear();
    button->click();
    // Success needs the window gone and no error dialog: a save that fails leaves the editor open,
    // so the click can be repeated for the retry.
    return Told{!w->isVisible() && !errorShown(), errorShown()};
}

// What the file shows as `now`: as before the change, as after it, or neither.
State beforeOrAfter(const QString &now, const char *before, const char *after)
{
    // For example, with before "Anneaux,Balles" and after "Balles,Anneaux", a file showing
    // "Anneaux" alone is Broken.
    return now == QLatin1String(before) ? State::None : now == QLatin1String(after) ? State::All : State::Broken;
}

// The log of an import that stopped names the `docs` records kept ("Doc 01" to "Doc nn"), the last of
// them last.
bool logNamesKept(const QStringList &log, int docs)
{
    // Only log lines containing that text count as kept records.
    const QStringList kept = log.filter(QStringLiteral("Import de AUTEUR"));
    // With docs 7, there must be exactly seven such lines and the last must end with "Doc 07";
    // with docs 0, there must be none.
    return kept.size() == docs &&
           (docs == 0 || kept.constLast().endsWith(QStringLiteral("Doc %1").arg(docs, 2, 10, QLatin1Char('0'))));
}

// A sequence of two routines, "Anneaux" then "Balles".
qint64 sequenceOfTwo()
{
    const qint64 sequence = insertNamed(QStringLiteral("enchainements"), QStringLiteral("Gala"));
    const qint64 a = insertNamed(QStringLiteral("routines"), QStringLiteral("Anneaux"));
    const qint64 b = insertNamed(QStringLiteral("routines"), QStringLiteral("Balles"));
    // The positions 1 and 2 fix the order that sequenceMove swaps and that audience walks.
    exec(QStringLiteral("INSERT INTO lnk_enchainements (id_routine, id_enchainement, position) VALUES (?, ?, 1), "
                        "(?, ?, 2)"),
         {a, sequence, b, sequence});
    return sequence;
}

// The row of a grid showing `text` in one of its cells; -1 when none does.
int rowShowing(const RecordGrid *grid, const QString &text)
{
    // Searches every cell row by row and returns the first match, so a record is selected by its
    // name and not by its place in the list.
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->cell(row, c) == text)
                return row;
    return -1;
}

} // namespace

// The test functions below sweep is driven by its data rows; the private members are the paths,
// each preparing a new collection and handing one attempt and one look to the Runner it receives.
class TestFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void sweep_data();
    void sweep();
    void outsideFiles_data();
    void outsideFiles();

private:
    void equipmentNew(Runner &r);
    void equipmentEdit(Runner &r);
    void equipmentDelete(Runner &r);
    void xmlImport(Runner &r);
    void csvImport(Runner &r);
    void compaction(Runner &r);
    void upgrade(Runner &r);
    void editorSave(Runner &r, const EditorCase &c, bool edit);
    void deleteRecord(Runner &r, const DeleteCase &c);
    void sequenceMove(Runner &r);
    void cueDelete(Runner &r);
    void audience(Runner &r);
    void folderImport(Runner &r);

    // Every path of the sweep, by name.
    struct PathCase {
        QString name;
        std::function<void(Runner &)> run;
    };
    // Rebuilt on each call; sweep_data and sweep both call it, and a row's index picks the same
    // path only because the order never changes.
    QVector<PathCase> paths();

    QString startCollection();
    // Holds every collection and fixture of the program and is removed with the test object.
    QTemporaryDir m_dir;
    // Increments for every file made, so that names such as c1.vrl and c2.vrl never repeat across
    // tests.
    int m_files = 0;
};

void TestFaults::initTestCase()
{
    // Installed before the GUI and the windows exist, and traced from then on.
    FaultVfs::install();
    FaultVfs::setTracing(true);
    TestSupport::initGui();
    // The search cache is rebuilt when lost: a fault there is no fault of the collection.
    FaultVfs::spareFilesUnder(QFileInfo(SearchIndex::instance().cacheFile(QStringLiteral("x"))).absolutePath());
    // The windows live for the whole program; each path reopens one of them on its new collection.
    TestSupport::createWindows();
}

void TestFaults::cleanupTestCase()
{
    // Paired with createWindows in initTestCase.
    TestSupport::destroyWindows();
}

void TestFaults::cleanup()
{
    // Runs after every test function, so a QVERIFY that returns early from an armed run cannot
    // leave the fault armed for the next test.
    FaultVfs::disarm();
}

// A new collection for each run; the windows stay, as they do when the user opens another file.
QString TestFaults::startCollection()
{
    // The shared windows then work on this new file, as the comment above says.
    const QString path = TestSupport::newCollection(m_dir, QStringLiteral("c%1.vrl").arg(++m_files));
    // The instant search builds its index on a thread of its own: its reads of the collection are
    // done before the path runs, so every run meets the same operations.
    SearchIndex::instance().waitUntilBuilt();
    Dialogs::Testing::clear();
    // A lock not granted is waited for a little, not the usual seconds.
    exec(QStringLiteral("PRAGMA busy_timeout=100"));
    return path;
}

// ---- Paths -------------------------------------------------------------------------------

void TestFaults::equipmentNew(Runner &r)
{
    // Creates an item named "Gobelets" with one tag through the equipment editor; the work happens
    // in the callback, which runs once openRecord below shows the editor.
    r.file = startCollection();
    insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
    TEditionmateriel *e = Editionmateriel;
    // The Runner's attempts and retry all take place inside this callback, in the same open editor
    // with its fields already filled.
    TestSupport::onNextShowing(e, [&] {
        e->nameField()->setText(QStringLiteral("Gobelets"));
        TestSupport::pickNext(QStringLiteral("Close"));
        e->button(QStringLiteral("tagAdd"))->click();
        r.write([&] { return validate(e, e->validateButton()); },
                [](FileLook &f) {
                    const int items = f.number("SELECT COUNT(*) FROM materiels");
                    const int links = f.number("SELECT COUNT(*) FROM lnk_categories");
                    // The join requires the tag link to point at the new item itself, so a link
                    // whose item is missing does not count.
                    const int whole = f.number("SELECT COUNT(*) FROM materiels m JOIN lnk_categories l ON l.dest=1 "
                                               "AND l.id_dest=m.id WHERE m.nom='Gobelets'");
                    // Nothing written; an item without its link, or a link without its item, falls
                    // through to Broken.
                    if (items == 0 && links == 0)
                        return State::None;
                    return items == 1 && links == 1 && whole == 1 ? State::All : State::Broken;
                });
    });
    e->openRecord(ModeNew);
}

void TestFaults::equipmentEdit(Runner &r)
{
    // Renames an item that already has the tag "Close-up" and adds "Salon"; a whole save shows the
    // new name and both tags.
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
        r.write([&] { return validate(e, e->validateButton()); },
                [](FileLook &f) {
                    const QString name = f.text("SELECT nom FROM materiels");
                    const QString tags =
                        f.text("SELECT group_concat(c.nom, ',') FROM (SELECT c.nom FROM lnk_categories l "
                               "JOIN categorie c ON c.id=l.id_categorie WHERE l.dest=1 ORDER BY c.nom) c");
                    // A second item, or a missing one, is Broken before either name is considered.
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
    // Deletes "Anneaux" from the equipment list; it owns one item row, two routine links and one
    // tag link, four rows in all, while "Zombie" owns three.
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
                // Selects the first row, and the told check then expects "Zombie" alone to remain
                // listed.
                grid->selectRowAt(0);
                // Answers the confirmation that Delete asks for before it is asked.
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
                // Any change to "Zombie"'s three rows is Broken, whatever happened to the deleted
                // record.
                if (others != 3)
                    return State::Broken;
                // All four rows or none; a delete that removes only the item row and leaves its
                // links is Broken.
                return rows == 4 ? State::None : rows == 0 ? State::All : State::Broken;
            });
    });
}

void TestFaults::xmlImport(Runner &r)
{
    // Imports 30 documents, each with its own author, from an XML file, committed in batches of
    // 10.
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
    // An hour, far longer than any run, so that time never closes a batch and the batch points
    // stay the same from run to run.
    options.batchMilliseconds = 60 * 60 * 1000;
    QStringList log;
    r.write(
        [&] {
            log.clear();
            const XmlImport::Result result =
                XmlImport::run(Session::current().database(), xml, options, [&log](const QStringList &l) { log += l; });
            return Told{result.outcome == XmlImport::Outcome::Done, result.outcome == XmlImport::Outcome::Failed,
                        result.error};
        },
        [&log](FileLook &f) {
            const int docs = f.number("SELECT COUNT(*) FROM medias");
            // Pairs each document with its author by number: substr("Auteur 07", 8) and
            // substr("Doc 07", 5) both give "07".
            const int whole = f.number("SELECT COUNT(*) FROM medias m JOIN auteurs a ON a.id=m.id_auteur AND "
                                       "substr(a.nom,8)=substr(m.nom,5)");
            // Every document must have exactly its own author, with no stray authors or documents
            // left over.
            if (f.number("SELECT COUNT(*) FROM auteurs") != docs || whole != docs)
                return State::Broken;
            if (docs == 30)
                return State::All;
            // The log names the records kept, and where it stopped.
            const QString last = QStringLiteral("Import de : Doc %1").arg(docs, 2, 10, QLatin1Char('0'));
            // A stopped import must not log its end line, its line at docs - 1 must name the last
            // document kept, and it must log no more lines than records kept; with docs 20,
            // log[19] must read "Import de : Doc 20".
            if (log.contains(XmlImport::EndLine) || (docs > 0 && log.value(docs - 1) != last) || log.size() > docs)
                return State::Broken;
            return docs == 0 ? State::None : State::Partial;
        });
}

void TestFaults::csvImport(Runner &r)
{
    // Imports 30 lines such as "Auteur 01;Doc 01;Description 01" as documents, in batches of 10.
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
    QStringList log;
    r.write(
        [&] {
            log.clear();
            const CsvImport::Result result =
                CsvImport::run(Session::current().database(), csv, options, [&log](const QStringList &l) { log += l; });
            return Told{result.outcome == CsvImport::Outcome::Done, result.outcome == CsvImport::Outcome::Failed,
                        result.error};
        },
        [&log](FileLook &f) {
            // A retry imports the file again: the titles count, not the rows.
            const int docs = f.number("SELECT COUNT(DISTINCT nom) FROM medias");
            // Counts documents with no author, or with an author whose number is not their own.
            const int orphans = f.number("SELECT COUNT(*) FROM medias m LEFT JOIN auteurs a ON a.id=m.id_auteur "
                                         "WHERE a.id IS NULL OR substr(a.nom,8)<>substr(m.nom,5)");
            // An author left with no document means that a batch was cut between the author and
            // its document.
            const int unused = f.number("SELECT COUNT(*) FROM auteurs a WHERE NOT EXISTS "
                                        "(SELECT 1 FROM medias m WHERE m.id_auteur=a.id)");
            if (orphans != 0 || unused != 0)
                return State::Broken;
            if (docs == 30)
                return State::All;
            // A partial result must also be confirmed by the log naming exactly the documents
            // kept.
            return !logNamesKept(log, docs) ? State::Broken : docs == 0 ? State::None : State::Partial;
        });
}

void TestFaults::compaction(Runner &r)
{
    // Builds its file directly, outside the session, so startCollection is not used and compact is
    // the only code touching it.
    r.file = m_dir.filePath(QStringLiteral("compact%1.vrl").arg(++m_files));
    QString error;
    QVERIFY2(CollectionStore::createFile(r.file, QStringLiteral("Essai"), &error), qPrintable(error));
    {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(r.file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // Inserts 600 tags, then deletes those whose id is not a multiple of 3, leaving 200 (ids
        // 3, 6 ... 600) and free pages for compaction to reclaim.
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
            // The only signal is compact's result: true is success, false an error.
            return Told{done, !done};
        },
        [](FileLook &f) {
            if (f.number("SELECT COUNT(*) FROM categorie") != 200 ||
                f.number("SELECT COUNT(*) FROM categorie WHERE id % 3 = 0 AND nom=printf('Catégorie %04d', id)") != 200)
                return State::Broken;
            // The data is intact either way; only a free list emptied by compaction shows that it
            // finished.
            return f.number("PRAGMA freelist_count") == 0 ? State::All : State::None;
        });
}

void TestFaults::upgrade(Runner &r)
{
    // Writes a version 5 file and opens it, which upgrades it to version 8 and keeps a copy with
    // the ".v5.bak" suffix.
    r.file = m_dir.filePath(QStringLiteral("old%1.vrl").arg(++m_files));
    r.quietAfter = true;
    QVERIFY(SchemaHistory::writeFile(r.file, 5));
    const QString copy = r.file + QStringLiteral(".v5.bak");
    r.write(
        [&] {
            Dialogs::Testing::clear();
            Form1->OpenCollectionFile(r.file);
            // Told success only when the collection ends up open with no error dialog.
            return Told{Form1->isCollectionOpen() && !errorShown(), errorShown()};
        },
        [&](FileLook &f) {
            // The one routine and the one item written in the old file must survive in every
            // outcome.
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
            // Version 5 means untouched; version 8 counts as whole only when the copy exists; any
            // other combination is Broken.
            return version == 5 ? State::None : version == 8 && copied ? State::All : State::Broken;
        });
    // Closes the collection so that the shared main window is free for the next path.
    Form1->CloseCollection();
}

// Saves one record through an editor or add wizard, either a new one or a renamed existing one,
// and expects its row under the new name plus exactly c.links link rows.
void TestFaults::editorSave(Runner &r, const EditorCase &c, bool edit)
{
    r.file = startCollection();
    if (c.seed)
        c.seed();
    const QString oldName = QStringLiteral("Ancien nom"), newName = QStringLiteral("Nouveau nom");
    // A new record has no id; the 0 is passed to openRecord but not read for ModeNew.
    const qint64 id = edit ? insertNamed(c.table, oldName) : 0;
    QDialog *w = c.window();
    const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE nom=?").arg(c.table);
    TestSupport::onNextShowing(w, [&] {
        nameOf(w)->setText(newName);
        if (c.fill)
            c.fill(w);
        r.write([&] { return validate(w, validateOf(w)); },
                [&](FileLook &f) {
                    const int now = f.number(count, newName);
                    const int before = f.number(count, oldName);
                    const int links = c.linkCount.isEmpty() ? 0 : f.number(c.linkCount);
                    // None means no new row, no links, and the old row still in place when editing
                    // (absent when creating).
                    if (now == 0 && links == 0 && before == (edit ? 1 : 0))
                        return State::None;
                    // Whole means the new name once, the old name gone and every link row present;
                    // a name saved without its links is Broken.
                    return now == 1 && before == 0 && links == c.links ? State::All : State::Broken;
                });
    });
    // RecordEditors are opened with openRecord; the add wizards are shown modally with exec, and
    // the callback runs once they appear.
    if (auto *e = qobject_cast<RecordEditor *>(w))
        e->openRecord(edit ? ModeEdit : ModeNew, id);
    else
        w->exec();
}

void TestFaults::deleteRecord(Runner &r, const DeleteCase &c)
{
    // Deletes "Anneaux" from a kind's list; each related query gives both records one row, so a
    // record starts with 1 + c.related.size() rows, 7 for the routine case.
    r.file = startCollection();
    const QString goneName = QStringLiteral("Anneaux");
    const qint64 gone = insertNamed(c.table, goneName);
    const qint64 stays = insertNamed(c.table, QStringLiteral("Zombie"));
    for (const auto &row : c.related) {
        exec(row.first, {gone});
        exec(row.first, {stays});
    }
    // The record's own row plus its count in each related query, for the id given.
    const auto rows = [&c](FileLook &f, qint64 id) {
        const QString value = QString::number(id);
        int n = f.number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id=?").arg(c.table), value);
        for (const auto &row : c.related)
            n += f.number(row.second, value);
        return n;
    };
    const int whole = 1 + c.related.size();
    ListWindow *list = c.list();
    TestSupport::whileShown(list, [&] {
        // Listed anew, as when the user opens the list again after a failure.
        r.before = [list] { list->reloadSelecting(0); };
        r.write(
            [&] {
                Dialogs::Testing::clear();
                RecordGrid *grid = list->grid();
                grid->selectRowAt(rowShowing(grid, goneName));
                // The question, and the one about what goes with it where there is one.
                Dialogs::Testing::push(Dialogs::Result::Yes);
                Dialogs::Testing::push(Dialogs::Result::Yes);
                list->button(QStringLiteral("delete"))->click();
                // The name must be gone from the grid, which was refreshed after the delete.
                const bool listed = rowShowing(grid, goneName) >= 0;
                return Told{!errorShown() && !listed, errorShown()};
            },
            [&](FileLook &f) {
                // The kept record must keep all its rows, whatever happened to the deleted one.
                if (rows(f, stays) != whole)
                    return State::Broken;
                const int left = rows(f, gone);
                // Broken covers a delete that removed only some of the rows, for instance the
                // record but not its links.
                return left == whole ? State::None : left == 0 ? State::All : State::Broken;
            });
    });
}

// Two routines of a sequence change places.
void TestFaults::sequenceMove(Runner &r)
{
    // Moves "Balles" above "Anneaux" in a sequence of two; the move is made once before the
    // attempts, so the attempt and the retry only validate.
    r.file = startCollection();
    const qint64 sequence = sequenceOfTwo();
    TEditionenchainement *e = Editionenchainement;
    TestSupport::onNextShowing(e, [&] {
        // Row 1 is "Balles", the second routine by position.
        e->routineGrid()->selectRowAt(1);
        e->button(QStringLiteral("routineUp"))->click();
        r.write([&] { return validate(e, e->validateButton()); },
                [](FileLook &f) {
                    return beforeOrAfter(f.text("SELECT group_concat(nom, ',') FROM (SELECT r.nom FROM "
                                                "lnk_enchainements l JOIN routines r ON r.id=l.id_routine ORDER BY "
                                                "l.position)"),
                                         "Anneaux,Balles", "Balles,Anneaux");
                });
    });
    e->openRecord(ModeEdit, sequence);
}

// The middle cue of three is deleted: those after it move down.
void TestFaults::cueDelete(Runner &r)
{
    // A sheet with cues A, B and C; cueNext moves to B before the attempts, so each attempt
    // deletes the cue shown.
    r.file = startCollection();
    const qint64 sheet = insertNamed(QStringLiteral("fiches_techniques"), QStringLiteral("Gala"));
    exec(QStringLiteral("INSERT INTO cues (titre, id_fiche_technique, ordre) VALUES ('A', ?, 1), ('B', ?, 2), "
                        "('C', ?, 3)"),
         {sheet, sheet, sheet});
    TEditionfichetechnique *e = Editionfichetechnique;
    TestSupport::onNextShowing(e, [&] {
        e->button(QStringLiteral("cueNext"))->click();
        r.write(
            [&] {
                Dialogs::Testing::clear();
                Dialogs::Testing::push(Dialogs::Result::Yes);
                e->button(QStringLiteral("cueDelete"))->click();
                // Success when the editor shows "C" after the delete, the cue that follows B.
                return Told{e->cueName()->text() == QLatin1String("C") && !errorShown(), errorShown()};
            },
            [](FileLook &f) {
                return beforeOrAfter(
                    f.text(
                        "SELECT group_concat(ordre || titre, ',') FROM (SELECT ordre, titre FROM cues ORDER BY ordre)"),
                    "1A,2B,3C", "1A,2C");
            });
    });
    e->openRecord(ModeEdit, sheet);
}

// A contact has seen every routine of a sequence.
void TestFaults::audience(Runner &r)
{
    // Marks the contact as having seen the sequence, which must write one row for each of its two
    // routines.
    r.file = startCollection();
    const qint64 sequence = sequenceOfTwo();
    const qint64 contact = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    TAffecterpublic *w = Affecterpublic;
    TestSupport::whileShown(w, [&] {
        w->setChoice(sequence, contact);
        r.write([&] { return validate(w, w->validateButton()); },
                [](FileLook &f) {
                    const int seen = f.number("SELECT COUNT(*) FROM lnk_spectateurs");
                    // One row of the two is Broken: the contact would have seen only part of the
                    // sequence.
                    return seen == 0 ? State::None : seen == 2 ? State::All : State::Broken;
                });
    });
}

void TestFaults::folderImport(Runner &r)
{
    // Imports a folder of 30 files such as "Auteur 01 - Doc 01.pdf", each creating one document
    // with its author.
    r.file = startCollection();
    r.partialAllowed = true;
    // Named from m_files, so each run has its own folder and a retry reads the same one.
    const QString folder = m_dir.filePath(QStringLiteral("dossier%1").arg(m_files));
    QDir().mkpath(folder);
    for (int i = 1; i <= 30; ++i)
        writeText(QDir(folder).filePath(QStringLiteral("Auteur %1 - Doc %1.pdf").arg(i, 2, 10, QLatin1Char('0'))),
                  "%PDF");
    QStringList log;
    r.write(
        [&] {
            log.clear();
            const MassImport::Result result = MassImport::run(
                Session::current().database(), folder, Session::current().DatabasePath,
                [&log](const QStringList &l) { log += l; }, 10, {}, 60 * 60 * 1000);
            return Told{result.ok, !result.ok, result.error};
        },
        [&log](FileLook &f) {
            // A retry finds the records already there: the titles count, not the rows.
            const int docs = f.number("SELECT COUNT(DISTINCT nom) FROM medias");
            const int whole = f.number("SELECT COUNT(*) FROM medias m JOIN auteurs a ON a.id=m.id_auteur AND "
                                       "substr(a.nom,8)=substr(m.nom,5)");
            // Rows must equal distinct titles, and authors must equal documents, so a retry that
            // duplicated a record is Broken.
            if (f.number("SELECT COUNT(*) FROM medias") != docs || whole != docs ||
                f.number("SELECT COUNT(*) FROM auteurs") != docs)
                return State::Broken;
            if (docs == 30)
                return State::All;
            if (!logNamesKept(log, docs))
                return State::Broken;
            return docs == 0 ? State::None : State::Partial;
        });
}

// Editor and delete cases are captured by reference into the static vectors, which outlive every
// PathCase.
QVector<TestFaults::PathCase> TestFaults::paths()
{
    QVector<PathCase> out{
        {QStringLiteral("equipment new"), [this](Runner &r) { equipmentNew(r); }},
        {QStringLiteral("equipment edit"), [this](Runner &r) { equipmentEdit(r); }},
        {QStringLiteral("equipment delete"), [this](Runner &r) { equipmentDelete(r); }},
    };
    for (const EditorCase &c : editorCases()) {
        out.append(
            {QStringLiteral("%1 new").arg(QLatin1String(c.name)), [this, &c](Runner &r) { editorSave(r, c, false); }});
        // The add wizards only create, so they get no "edit" path.
        if (c.edits)
            out.append({QStringLiteral("%1 edit").arg(QLatin1String(c.name)),
                        [this, &c](Runner &r) { editorSave(r, c, true); }});
    }
    for (const DeleteCase &c : deleteCases())
        out.append(
            {QStringLiteral("%1 delete").arg(QLatin1String(c.name)), [this, &c](Runner &r) { deleteRecord(r, c); }});
    out += {
        {QStringLiteral("sequence row move"), [this](Runner &r) { sequenceMove(r); }},
        {QStringLiteral("sheet cue delete"), [this](Runner &r) { cueDelete(r); }},
        {QStringLiteral("audience"), [this](Runner &r) { audience(r); }},
        {QStringLiteral("XML import"), [this](Runner &r) { xmlImport(r); }},
        {QStringLiteral("CSV import"), [this](Runner &r) { csvImport(r); }},
        {QStringLiteral("folder import"), [this](Runner &r) { folderImport(r); }},
        {QStringLiteral("compaction"), [this](Runner &r) { compaction(r); }},
        {QStringLiteral("upgrade"), [this](Runner &r) { upgrade(r); }},
    };
    return out;
}

// ---- The sweep ---------------------------------------------------------------------------

void TestFaults::sweep_data()
{
    // Each row holds a path's index into paths() and the fault as an int, named like "equipment
    // new, sync".
    QTest::addColumn<int>("path");
    QTest::addColumn<int>("fault");
    const struct {
        const char *name;
        Fault fault;
    } faults[] = {{"write", Fault::Write},
                  {"sync", Fault::Sync},
                  {"full", Fault::Full},
                  {"read", Fault::Read},
                  {"lock", Fault::Lock}};
    // Five rows per path, one for each fault kind listed above.
    const QVector<PathCase> all = paths();
    for (int p = 0; p < all.size(); ++p)
        for (const auto &f : faults)
            QTest::addRow("%s, %s", qPrintable(all[p].name), f.name) << p << int(f.fault);
}

void TestFaults::sweep()
{
    QFETCH(int, path);
    QFETCH(int, fault);
    // The row's index, resolved against a new paths() list that has the same order as in
    // sweep_data.
    const auto run = paths().value(path).run;

    QElapsedTimer clock;
    clock.start();
    Runner r;
    r.fault = Fault(fault);
    run(r);
    // Stops at once when the path fails without a fault, since armed runs would have nothing to be
    // measured against.
    QVERIFY2(r.failures.isEmpty(), qPrintable(r.failures.join(QLatin1Char('\n'))));
    // The number of operations of this kind in the counting run, which bounds the N values tried.
    const int total = FaultVfs::of(r.counts, r.fault);
    // Every path reads, writes and syncs; only a write lock may be absent.
    QVERIFY(total > 0 || r.fault == Fault::Lock);
    const QVector<int> runs = runsFor(total);
    // Each N gets a new Runner and a new run of the path, with its own collection, so one run's
    // leftovers cannot reach the next.
    for (int n : runs) {
        Runner one;
        one.fault = r.fault;
        one.at = n;
        run(one);
        r.failures += one.failures;
    }
    // The run count includes the counting run.
    qInfo("%d writes, %d syncs, %d reads, %d write locks; %d runs in %lld ms", r.counts.writes, r.counts.syncs,
          r.counts.reads, r.counts.locks, int(runs.size()) + 1, clock.elapsed());
    QVERIFY2(r.failures.isEmpty(), qPrintable(r.failures.join(QLatin1Char('\n'))));
}

void TestFaults::outsideFiles_data()
{
    // Nine kinds times three faults make 27 rows.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fault"); // "full", "removed" or "read-only"
    for (const char *kind : {"csv", "contacts csv", "rtf", "sheet pdf", "checklist pdf", "xml", "chart png",
                             "chart pdf", "copy before upgrade"}) {
        QTest::addRow("%s, disk full", kind) << QString::fromLatin1(kind) << QStringLiteral("full");
        QTest::addRow("%s, folder removed", kind) << QString::fromLatin1(kind) << QStringLiteral("removed");
        QTest::addRow("%s, read-only folder", kind) << QString::fromLatin1(kind) << QStringLiteral("read-only");
    }
}

// A file written beside the collection fails part-way (the disk fills up), finds its folder gone
// or refusing new files: any file already under the name stays as it was, nothing partial is
// left, the user is told.
void TestFaults::outsideFiles()
{
    // Writes one export or backup into a folder that is full, gone or read-only, and checks that
    // the writer reports failure and leaves nothing behind.
    QFETCH(QString, kind);
    QFETCH(QString, fault);
    const bool full = fault == QLatin1String("full");
    const bool readOnly = fault == QLatin1String("read-only");
    startCollection();
    // A sheet with one cue, 20 contacts and 20 documents give every export some content to write.
    const qint64 sheet = insertNamed(QStringLiteral("fiches_techniques"), QStringLiteral("Gala"));
    exec(QStringLiteral("INSERT INTO cues (titre, id_fiche_technique, ordre) VALUES ('Ouverture', ?, 1)"), {sheet});
    for (int i = 1; i <= 20; ++i)
        insertNamed(QStringLiteral("contacts"), QStringLiteral("Contact %1").arg(i));
    TestSupport::insertNumbered(QStringLiteral("medias"), QStringLiteral("Document "), 20, 2);
    const QString old = m_dir.filePath(QStringLiteral("ancienne%1.vrl").arg(++m_files));
    // The old file that "copy before upgrade" backs up, written as version 5.
    QVERIFY(SchemaHistory::writeFile(old, 5));

    const QString folder = m_dir.filePath(QStringLiteral("sorties%1").arg(m_files));
    QVERIFY(QDir().mkpath(folder));
    // "copy before upgrade" matches none of the other suffixes and is written as a .bak file.
    const QString suffix = kind.endsWith(QLatin1String("pdf"))   ? QStringLiteral("pdf")
                           : kind.endsWith(QLatin1String("png")) ? QStringLiteral("png")
                           : kind == QLatin1String("rtf")        ? QStringLiteral("rtf")
                           : kind == QLatin1String("xml")        ? QStringLiteral("xml")
                           : kind.endsWith(QLatin1String("csv")) ? QStringLiteral("csv")
                                                                 : QStringLiteral("bak");
    const QString target = folder + QStringLiteral("/fichier.") + suffix;
    const QByteArray before("ancien");
    // For a full disk or a read-only folder, an existing file holds "ancien" so the test can check
    // it is kept; for a removed folder, the folder is deleted so the target has no parent.
    if (full || readOnly)
        writeText(target, before);
    else
        QVERIFY(QDir(folder).removeRecursively());
    if (readOnly)
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // Gives write access back even when a QVERIFY returns early, so the temporary folder can be
    // removed.
    const auto writable = qScopeGuard([&] {
        if (readOnly)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });

    Dialogs::Testing::clear();
    QString error;
    bool written = true;
    {
        std::unique_ptr<TestSupport::FileSizeLimit> limit;
        if (full)
            limit = std::make_unique<TestSupport::FileSizeLimit>(64);
        std::unique_ptr<PermissionsObeyed> obeyed;
        if (readOnly)
            obeyed = std::make_unique<PermissionsObeyed>();
        FileDialogs::Testing::enable();
        // Answers the next file dialog with the target path, for exports that ask where to save.
        FileDialogs::Testing::push(target);
        if (kind == QLatin1String("csv")) {
            // Fifty rows, enough content to exceed the limit.
            written = FieldActions::exportCsv(
                QStringLiteral("Nom;Description;"),
                QVector<QStringList>(50, {QStringLiteral("Gobelets"), QStringLiteral("Trois gobelets en cuivre")}));
        } else if (kind == QLatin1String("contacts csv")) {
            TestSupport::whileShown(Exportationcontacts, [&] { Exportationcontacts->exportButton()->click(); });
            written = !errorShown();
        } else if (kind == QLatin1String("rtf")) {
            // The RTF body of 2000 characters exceeds the limit in the same way.
            written = FieldActions::exportFile(QStringLiteral("Document Texte|*.rtf"),
                                               "{\\rtf1 " + QByteArray(2000, 'x') + "}", QStringLiteral("ok"));
        } else if (kind == QLatin1String("sheet pdf")) {
            written = SheetPdf::exportToFile(sheet, target);
        } else if (kind == QLatin1String("checklist pdf")) {
            written = ChecklistPdf::write(target, QStringLiteral("Gala"), {{QStringLiteral("Gobelets")}}, &error);
        } else if (kind == QLatin1String("xml")) {
            written = XmlExport::write(Session::current().database(), target, XmlExport::Options(), &error);
        } else if (kind.startsWith(QLatin1String("chart"))) {
            QLabel picture(QStringLiteral("Répartition des routines par statut"));
            picture.resize(400, 300);
            written = FigureCharts::exportPicture(&picture, target, &error);
        } else {
            written = CollectionStore::backup(old, target, &error);
        }
        FileDialogs::Testing::disable();
    }
    // Every kind must report failure, whether as a return value, an error text or an error dialog.
    QVERIFY(!written);
    QVERIFY2(!error.isEmpty() || errorShown(), "nothing said");
    if (full || readOnly) {
        // The previous file keeps its bytes, and the folder holds that file and nothing else,
        // hidden files included: no temporary or partial file remains.
        QCOMPARE(TestSupport::readBytes(target), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
    } else {
        // A removed folder must not have been created again by the writer.
        QVERIFY(!QFileInfo::exists(folder));
    }
    // The collection the file came from is untouched.
    FileLook f(Session::current().DatabaseFile);
    QCOMPARE(f.integrity(), QStringLiteral("ok"));
}

// Creates the application object, runs the slots in declaration order and returns the result.
QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
