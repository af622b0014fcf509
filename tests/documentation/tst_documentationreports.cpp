/*
 * Checks the four documentation report windows against a new collection for each test. Each test
 * fills medias and its related tables with SQL through TestSupport, shows one report with
 * whileShown, works its widgets, and then compares what the report listed, exported or handed to
 * the record opener. Exports are parsed by Python's csv module, so a ';' inside a value is judged
 * as a real reader would judge it. The French default locale is set once, before any window
 * exists. cleanup drops the record opener and the windows, so no test sees another's state.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/RecordGrid.h"
#include "common/ReportWindow.h"
#include "documentation/TInventairecomptabledocs.h"
#include "documentation/TVisualisationdocspartype.h"
#include "documentation/TVisualisationdocspretes.h"
#include "documentation/TVisualisationglobaledocs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Indexes both window() and tag(), so the two must keep this order. Count is the number of reports
// and bounds the loop in doubleClickOpensTheResource_data.
enum Which { Lent, Global, ByKind, Accounting, Count };

// Maps a Which value to its global report window. Every value past ByKind, Count included, lands
// on the accounting window.
ReportWindow *window(int which)
{
    switch (which) {
    case Lent:
        return Visualisationdocspretes;
    case Global:
        return Visualisationglobaledocs;
    case ByKind:
        return Visualisationdocspartype;
    default:
        return Inventairecomptabledocs;
    }
}

const char *tag(int which)
{
    // Four names in Which order; which must be 0 to 3 here, because Count has no entry.
    static const char *tags[] = {"lent", "global", "by kind", "accounting"};
    return tags[which];
}

using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::scalar;
using TestSupport::whileShown;

// A resource with all nine kind flags stored, those named in `kinds` set.
qint64 resource(const QString &title, const QStringList &kinds = {}, qint64 place = 0, qint64 author = 0,
                qint64 borrower = 0, const QString &value = QString())
{
    // The nine flag columns. Their order matches the combo entries that kinds_data checks: isLivre
    // is entry 0, isNotes entry 1, isDVD entry 4 and isFichier entry 8.
    static const QStringList flags{"isLivre", "isNotes", "isNotice",    "isEbook",  "isDVD",
                                   "isK7",    "isVideo", "isStreaming", "isFichier"};
    // Five fixed values come first, then one per flag: fourteen in all, matching the fourteen
    // placeholders. Place, author and borrower default to 0.
    QVariantList values{title, place, author, borrower, value};
    for (const QString &f : flags)
        values << (kinds.contains(f) ? QStringLiteral("1") : QStringLiteral("0"));
    // The id that exec returns is the new row's; doubleClickOpensTheResource compares it with what
    // the opener received.
    return exec(QStringLiteral("INSERT INTO medias (nom, id_rangement, id_auteur, id_pret, valeur_achat, ") +
                    flags.join(QLatin1Char(',')) + QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                values);
}

QStringList titles(const ReportWindow *w)
{
    QStringList c;
    // Column 0 of each shown row is taken as the title, in the window's own row order.
    for (const QStringList &row : w->shownRows())
        c << row.value(0);
    return c;
}

// The file as Python's csv module reads it with ";" as the separator.
QVector<QStringList> readBack(const QString &path)
{
    // Looked up on PATH at each call. Without it, qFatal stops the whole run rather than failing
    // one test.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        qFatal("python3 is needed (tools/setup.sh installs it)");
    QProcess p;
    // The script prints every parsed row as a JSON array of strings. newline='' lets csv handle
    // line breaks inside quoted fields itself, and utf-8 keeps titles such as 'Pièces' intact.
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import csv, json, sys\n"
                                    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                    "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n"),
                     path});
    // Thirty seconds at most. A timeout or a non-zero exit, such as a decoding error, aborts the
    // run.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("python3 could not read %s", qPrintable(path));
    QVector<QStringList> rows;
    // Rebuilds the rows cell by cell from the JSON on stdout, so the comparison sees exactly the
    // fields the reader split.
    for (const QJsonValue &row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

} // namespace

class TestDocumentationReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportsReadBack_data();
    void exportsReadBack();
    void kinds_data();
    void kinds();
    void kindKeptBetweenOpenings();
    void doubleClickOpensTheResource_data();
    void doubleClickOpensTheResource();

private:
    QTemporaryDir m_dir;
};

void TestDocumentationReports::initTestCase()
{
    TestSupport::initGui();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestDocumentationReports::init()
{
    TestSupport::startWithNewCollection(m_dir);
}

void TestDocumentationReports::cleanup()
{
    // The opener set in doubleClickOpensTheResource captures that test's locals by reference, so
    // it is reset here before they go out of scope.
    ReportWindow::setRecordOpener(ReportWindowSpec::Documentation, {});
    TestSupport::destroyWindows();
}

void TestDocumentationReports::exportsReadBack_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QVector<QStringList>>("rows");
    QTest::addColumn<QString>("total");
    // Header shared by the global and by-kind exports. The trailing empty name stands for the ';'
    // that ends every line, which csv reads as one more empty field.
    const QStringList storageHeader{"Titre", "Auteur", "Rangement", "Description rangement", ""};
    // Sorted by storage place: "Armoire" before "Valise,1"; the empty description ends in ";".
    const QVector<QStringList> storage{storageHeader,
                                       {"Tarbell", "", "Armoire", "", ""},
                                       {"Bobo, Pièces", "Bobo", "Valise,1", "en haut, à gauche", ""}};
    // Semicolons inside stored values come back as commas ('Dupont;Jean' becomes 'Dupont,Jean'),
    // so no line gains a field. The lent, global and by-kind windows show no total.
    QTest::newRow(tag(Lent)) << int(Lent)
                             << QVector<QStringList>{{"Titre", "Auteur", "Prete a", ""},
                                                     {"Tarbell", "", "", ""}, // lent to a deleted contact
                                                     {"Bobo, Pièces", "Bobo", "Dupont,Jean", ""}}
                             << QString();
    QTest::newRow(tag(Global)) << int(Global) << storage << QString();
    // Both resources have isLivre and the by-kind window opens on its first entry, so it lists the
    // same two rows as the global one.
    QTest::newRow(tag(ByKind)) << int(ByKind) << storage << QString();
    // The stored '7.5' is exported as '7,5' and '12,50' as it is. The shown total is 12.5 + 7.5 =
    // 20, written '20 €' followed by two spaces.
    QTest::newRow(tag(Accounting)) << int(Accounting)
                                   << QVector<QStringList>{{"Titre", "Auteur", "Rangement", "Valeur d achat", ""},
                                                           {"Bobo, Pièces", "Bobo", "Valise,1", "12,50", ""},
                                                           {"Tarbell", "", "Armoire", "7,5", ""}}
                                   << QStringLiteral("Valeur totale des documentations : 20 €  ");
}

// Each export has its exact header and as many fields on every line, as a real CSV reader sees
// them; the accounting total is shown, not exported.
void TestDocumentationReports::exportsReadBack()
{
    QFETCH(int, which);
    QFETCH(QVector<QStringList>, rows);
    QFETCH(QString, total);
    // Every name that reaches the export holds a ';', the CSV separator, so any split field would
    // show up.
    const qint64 valise = insertNamed(QStringLiteral("rangement"), QStringLiteral("Valise;1"));
    exec(QStringLiteral("UPDATE rangement SET description='en haut; à gauche' WHERE id=?"), {valise});
    const qint64 armoire = insertNamed(QStringLiteral("rangement"), QStringLiteral("Armoire"));
    const qint64 bobo = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Bobo"));
    const qint64 dupont = insertNamed(QStringLiteral("contacts"), QStringLiteral("Dupont;Jean"));
    const qint64 gone = insertNamed(QStringLiteral("contacts"), QStringLiteral("Parti"));
    // One value uses a comma and the other a point; the total of 20 needs both read as decimals.
    resource(QStringLiteral("Bobo; Pièces"), {"isLivre"}, valise, bobo, dupont, QStringLiteral("12,50"));
    resource(QStringLiteral("Tarbell"), {"isLivre", "isDVD"}, armoire, 0, gone, QStringLiteral("7.5"));
    // The contact is deleted after the loan was recorded, so Tarbell's id_pret points at no row.
    // The lent export still lists Tarbell, with an empty borrower.
    exec(QStringLiteral("DELETE FROM contacts WHERE id=?"), {gone});
    ReportWindow *w = window(which);
    QString totalShown;
    // One file per window in the temporary directory. The upper-case extension is kept as given,
    // since readBack opens this exact path.
    const QString path = m_dir.filePath(QStringLiteral("export%1.CSV").arg(which));
    whileShown(w, [&] {
        // Read before the export. A window without a total label gives an empty string, which
        // matches the empty total in its data row.
        totalShown = w->totalLabel() ? w->totalLabel()->text() : QString();
        // Queues the path that the save dialog opened by the export button returns.
        FileDialogs::Testing::push(path);
        w->exportButton()->click();
    });
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Export CSV effectué"));
    QCOMPARE(totalShown, total);
    QCOMPARE(readBack(path), rows);
    // Checked on the raw bytes, not the parsed rows, so the total cannot hide in any field.
    QVERIFY(!TestSupport::readBytes(path).contains("Valeur totale"));
}

void TestDocumentationReports::kinds_data()
{
    // The combo index chosen in the by-kind window, and the sorted titles it must list.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("Livres") << 0 << QStringList{"Tarbell"};
    QTest::newRow("Notes") << 1 << QStringList{"Notes"};
    QTest::newRow("DVD") << 4 << QStringList{"Tarbell", "Vidéo DVD"};
    QTest::newRow("Fichier") << 8 << QStringList{};
    // Entry 9 comes after the nine kinds. 'Fichier' (entry 8) lists nothing, because no resource
    // has that flag.
    QTest::newRow("Aucun type affecté") << 9 << QStringList{"Rien"};
}

// A resource is listed under each kind it has; the last entry needs all nine flags stored "0".
void TestDocumentationReports::kinds()
{
    QFETCH(int, entry);
    QFETCH(QStringList, listed);
    resource(QStringLiteral("Tarbell"), {"isLivre", "isDVD"});
    resource(QStringLiteral("Vidéo DVD"), {"isDVD"});
    resource(QStringLiteral("Notes"), {"isNotes"});
    resource(QStringLiteral("Rien"));
    // Only two flags are stored and the rest keep the table defaults. The expected lists show this
    // row under no entry, not even the last one.
    exec(QStringLiteral("INSERT INTO medias (nom, isLivre, isDVD) VALUES ('Jamais typé', '0', '0')"));
    ReportWindow *w = Visualisationdocspartype;
    QStringList shown;
    whileShown(w, [&] {
        w->choiceBox()->setCurrentIndex(entry); // a change lists again
        shown = titles(w);
    });
    // Sorted, so only which titles are listed is checked, not their order.
    shown.sort();
    QCOMPARE(shown, listed);
}

void TestDocumentationReports::kindKeptBetweenOpenings()
{
    resource(QStringLiteral("Livre"), {"isLivre"});
    resource(QStringLiteral("Film"), {"isDVD"});
    ReportWindow *w = Visualisationdocspartype;
    QStringList first, again;
    whileShown(w, [&] {
        first = titles(w);
        // Entry 4 is DVD. The box keeps this choice after the window closes.
        w->choiceBox()->setCurrentIndex(4);
    });
    // The second opening starts on DVD and lists the film with no change to the box.
    whileShown(w, [&] { again = titles(w); });
    QCOMPARE(first, QStringList{"Livre"});
    QCOMPARE(w->choiceBox()->currentText(), QStringLiteral("DVD"));
    QCOMPARE(again, QStringList{"Film"});
}

void TestDocumentationReports::doubleClickOpensTheResource_data()
{
    QTest::addColumn<int>("which");
    // One row per report, from Lent to Accounting.
    for (int which = 0; which < Count; ++which)
        QTest::newRow(tag(which)) << which;
}

// The row's resource goes to the documentation opener; the list is reloaded with the row
// number kept (the last one when the list became shorter).
void TestDocumentationReports::doubleClickOpensTheResource()
{
    QFETCH(int, which);
    // All three resources are lent to this contact, so the lent report lists them, and all are
    // books, so the by-kind report does too.
    const qint64 contact = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    QVector<qint64> ids;
    for (const char *n : {"Anneaux", "Balles", "Cartes"})
        ids << resource(QString::fromUtf8(n), {"isLivre"}, 0, 0, contact);
    QVector<qint64> opened;
    // The opener records the id and deletes that resource, so the reload that follows shows one
    // row fewer.
    ReportWindow::setRecordOpener(ReportWindowSpec::Documentation, [&](qint64 id) {
        opened << id;
        exec(QStringLiteral("DELETE FROM medias WHERE id=?"), {id});
    });
    ReportWindow *w = window(which);
    QStringList after;
    // -2 differs from the -1 of no selection, so a body that never ran is noticed.
    int selected = -2;
    whileShown(w, [&] {
        // Row 2 is the last of three, as ids[2] in the check shows. After the delete only rows 0
        // and 1 remain, so the kept row number drops to 1.
        w->grid()->selectRowAt(2);
        TestSupport::doubleClick(w->grid(), 2);
        after = titles(w);
        selected = w->grid()->selectedRow();
    });
    QCOMPARE(opened, QVector<qint64>{ids[2]});
    QCOMPARE(after, (QStringList{"Anneaux", "Balles"}));
    QCOMPARE(selected, 1);
}

QTEST_MAIN(TestDocumentationReports)
#include "tst_documentationreports.moc"
