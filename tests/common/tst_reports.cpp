/*
 * Checks each equipment and documentation report window against one table of expected captions,
 * sizes, shown columns, total labels and choice boxes, then exports each one with nothing listed
 * and compares the CSV bytes and the empty total. A data row carries only an index into that
 * table, and report() fetches the entry back inside the test. Every test starts from a new
 * collection in init, and cleanup destroys the windows, so each row builds its window through the
 * stored factory. Three more tests drive ReportLookup and Report::load directly. They check that
 * look-up values read the same as through QSqlQuery, and that a failing look-up or a statement
 * failing part way yields no rows, the driver's error text and a shared query that still works.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/RecordGrid.h"
#include "common/Report.h"
#include "common/ReportLookup.h"
#include "common/ReportWindow.h"
#include "documentation/TInventairecomptabledocs.h"
#include "documentation/TVisualisationdocspartype.h"
#include "documentation/TVisualisationdocspretes.h"
#include "documentation/TVisualisationglobaledocs.h"
#include "equipment/TInventairecomptable.h"
#include "equipment/TVisualisationAcommander.h"
#include "equipment/TVisualisationMateriel.h"
#include "equipment/TVisualisationconsommables.h"
#include "equipment/TVisualisationmaterielhs.h"
#include "equipment/TVisualisationmaterielmaintenance.h"
#include "equipment/TVisualisationmaterielsansroutine.h"
#include "equipment/TVisualisationmaterielspretes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

namespace {

using TestSupport::exec;
using TestSupport::whileShown;

// The table of differences of one report window.
struct ReportCase {
    // Names the data row and is also part of the exported file's name, so each row writes its own
    // file.
    const char *tag;
    // Reads the window pointer only when called, so a test gets the window that exists for its own
    // collection rather than one destroyed by an earlier cleanup.
    std::function<ReportWindow *()> window; // made anew for every test
    // Object name passed to Form1->action() to find the menu entry that opens this window.
    QString action;                         // of the main menu
    QString caption;
    QStringList headers; // the shown columns
    // Exact size the window must have once it has been opened and closed.
    QSize size;
    // For example, QSize(0, 0) counts as empty, so the accounting reports only need a minimum
    // height below 500, while QSize(500, 500) is compared exactly.
    QSize minimum; // empty: no minimum beyond what the controls need
    // Whether the window must expose a total label; compared against totalLabel() being non-null.
    bool total;
    QStringList choices; // of its choice box, when it has one
    // Exact bytes of the CSV written with no rows: the header names joined by ';', with a trailing
    // ';' and a newline, and the accents of the shown captions left out.
    QByteArray emptyHeader;
    // Text of the total label with nothing listed; a null string for windows without a total
    // label, matching what the export test records when totalLabel() is null.
    QString emptyTotal;
    // Records this report does not list, for its empty export.
    std::function<void()> unlisted;
};

// Equipment that lists in no report but the two lists of everything.
void unlistedEquipment()
{
    // Stores the flag values as given, so the reports that use this function must still list
    // nothing with this row present.
    exec(QStringLiteral("INSERT INTO materiels (nom, isAcommander, isHS, isMaintenance, isConsommable, id_pret) "
                        "VALUES ('Cordes', '0', '0', 'O', '1 ', 0)"));
    // Links equipment id 1, which is the row just inserted when the collection starts with an
    // empty table.
    exec(QStringLiteral("INSERT INTO lnk_materiels (id_materiel, id_dest) VALUES (1, 1)"));
}

// The table is a function-local static built on the first call, so the indexes stored in the data
// rows stay valid for the whole run; the locals above it are read only during that first
// construction.
const QVector<ReportCase> &reports()
{
    // Most equipment windows share one size, and most windows share the 500 by 500 minimum.
    const QSize equipment(1160, 530), usual(500, 500);
    const QStringList storage{"Materiel", "Désignation", "Rangement"};
    const QByteArray storageHeader("Materiel;Designation;Rangement;\n");
    const QStringList docStorage{"Titre", "Auteur", "Rangement", "Description du rangement"};
    const QByteArray docStorageHeader("Titre;Auteur;Rangement;Description rangement;\n");
    // For reports that are already empty in a new collection and need no extra records.
    const std::function<void()> none = [] {};
    static const QVector<ReportCase> all{
        {"by storage",
         [] { return VisualisationMateriel; },
         "actVisuRangement",
         "Visualisation par rangement",
         storage,
         equipment,
         usual,
         false,
         {},
         storageHeader,
         QString(),
         none},
        {"consumables",
         [] { return Visualisationconsommables; },
         "actConsommables",
         "Visualisation des consommables",
         QStringList{"Materiel", "Désignation", "Quantité restante", "Prix d'achat"},
         equipment,
         usual,
         true,
         {},
         "Materiel;Designation;Quantite restante;\n",
         "Valeur totale des consommables : 0 €  ",
         unlistedEquipment},
        {"to order",
         [] { return VisualisationAcommander; },
         "actACommander",
         "Visualisation des matériels à commander",
         QStringList{"Materiel", "Désignation", "Est un consommable", "Quantité restante"},
         equipment,
         usual,
         false,
         {},
         "Materiel;Designation;Est un consommable;Quantite restante;\n",
         QString(),
         unlistedEquipment},
        {"out of service",
         [] { return Visualisationmaterielhs; },
         "actHorsService",
         "Liste des matériels hors-service",
         storage,
         equipment,
         usual,
         false,
         {},
         storageHeader,
         QString(),
         unlistedEquipment},
        {"maintenance",
         [] { return Visualisationmaterielmaintenance; },
         "actMaintenance",
         "Visualisation des matériels en maintenance",
         storage,
         equipment,
         usual,
         false,
         {},
         storageHeader,
         QString(),
         unlistedEquipment},
        {"lent equipment",
         [] { return Visualisationmaterielspretes; },
         "actMaterielsPretes",
         "Liste des matériels prêtés",
         QStringList{"Materiel", "Désignation", "Preté à :"},
         equipment,
         usual,
         false,
         {},
         "Materiel;Designation;Prete a;\n",
         QString(),
         unlistedEquipment},
        {"no routine",
         [] { return Visualisationmaterielsansroutine; },
         "actSansRoutine",
         "Visualisation des matériels non affectés à une routine",
         storage,
         equipment,
         usual,
         false,
         {},
         storageHeader,
         QString(),
         unlistedEquipment},
        {"equipment accounting",
         [] { return Inventairecomptable; },
         "actInventaireComptable",
         "Inventaire comptable",
         QStringList{"Materiel", "Désignation", "Valeur d'achat"},
         equipment,
         QSize(0, 0),
         true,
         {},
         "Materiel;Designation;Valeur d achat;\n",
         "Valeur totale du matériel : 0 €  ",
         none},
        {"lent documentation",
         [] { return Visualisationdocspretes; },
         "actDocsPretees",
         "Liste des documentations prêtées",
         QStringList{"Titre", "Auteur", "Prêté à :"},
         QSize(1170, 530),
         usual,
         false,
         {},
         "Titre;Auteur;Prete a;\n",
         QString(),
         none},
        {"global documentation",
         [] { return Visualisationglobaledocs; },
         "actDocsGlobale",
         "Liste globale des documents",
         docStorage,
         QSize(1170, 530),
         usual,
         false,
         {},
         docStorageHeader,
         QString(),
         none},
        {"documentation by kind", [] { return Visualisationdocspartype; }, "actDocsParType",
         "Liste par type de documents", docStorage, QSize(1170, 570), usual, false,
         QStringList{"Livres", "Notes de conférence", "Notices", "Ebook", "DVD", "K7", "Vidéo", "Streaming", "Fichier",
                     "Aucun type affecté"},
         docStorageHeader, QString(), none},
        {"documentation accounting",
         [] { return Inventairecomptabledocs; },
         "actInventaireComptableDocs",
         "Inventaire comptable des documents",
         QStringList{"Titre", "Auteur", "Rangement", "Valeur d'achat"},
         QSize(1170, 530),
         QSize(0, 0),
         true,
         {},
         "Titre;Auteur;Rangement;Valeur d achat;\n",
         "Valeur totale des documentations : 0 €  ",
         none},
    };
    // Returns the static table itself; callers keep references into it across the test.
    return all;
}

// Adds one data row per report, tagged by its name, holding only its index in reports().
void reportRows()
{
    QTest::addColumn<int>("report");
    for (int i = 0; i < reports().size(); ++i)
        QTest::newRow(reports()[i].tag) << i;
}

// Only valid inside a data-driven test function, since QFETCH reads the "report" column of the
// current row.
const ReportCase &report()
{
    QFETCH(int, report);
    return reports()[report];
}

} // namespace

// The report windows of equipment and documentation are one pattern: what they show and export
// when nothing is listed is checked here, row by row; each one's listing in its folder's tests.
class TestReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::initGui();
        // Set before any window is built, so locale-dependent text matches the French expectations
        // in the table.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    // Each test gets a new collection in m_dir; cleanup destroys the windows so nothing carries
    // over to the next row.
    void init() { TestSupport::startWithNewCollection(m_dir); }
    void cleanup() { TestSupport::destroyWindows(); }

    void windowsAsDesigned_data() { reportRows(); }
    void windowsAsDesigned();
    void emptySelectionExportsHeader_data() { reportRows(); }
    void emptySelectionExportsHeader();
    void lookUpValuesAsTheDriverReadsThem();
    void lookUpFailure();
    void readFailingPartWay();

private:
    // Holds the collections and the exported files; QTemporaryDir removes it when the test object
    // goes away.
    QTemporaryDir m_dir;
};

void TestReports::windowsAsDesigned()
{
    const ReportCase &k = report();
    // Taken before the action fires, so the comparison with the modal widget proves the action
    // opens this very window.
    ReportWindow *w = k.window();
    QWidget *seen = nullptr;
    // The zero-delay timer fires inside the modal loop that the action starts; it records which
    // widget is modal and sends Escape only to a ReportWindow.
    QTimer::singleShot(0, [&seen] {
        seen = QApplication::activeModalWidget();
        if (auto *r = qobject_cast<ReportWindow *>(seen))
            QTest::keyClick(r, Qt::Key_Escape);
    });
    // Returns only after the modal window has closed.
    Form1->action(k.action)->trigger();
    QCOMPARE(seen, w);
    // Escape must have closed the window, not just left it behind another one.
    QVERIFY(!w->isVisible());

    QCOMPARE(w->windowTitle(), k.caption);
    QCOMPARE(w->size(), k.size);
    if (k.minimum.isEmpty())
        QVERIFY(w->minimumSize().height() < 500);
    else
        QCOMPARE(w->minimumSize(), k.minimum);
    QStringList shown;
    // Hidden columns are skipped, so only the visible captions are compared, in column order.
    for (int c = 0; c < w->grid()->columnCount(); ++c)
        if (!w->grid()->isColumnHidden(c))
            shown << w->grid()->caption(c);
    QCOMPARE(shown, k.headers);
    // Column 0 holds the record id in every report and must stay hidden.
    QCOMPARE(w->grid()->caption(0), QStringLiteral("ID"));
    QVERIFY(w->grid()->isColumnHidden(0));
    // The first visible column can be resized by the user.
    QCOMPARE(w->grid()->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
    QCOMPARE(w->exportButton()->text(), QStringLiteral("Exporter en CSV"));
    QCOMPARE(w->closeButton()->text(), QStringLiteral("Fermer"));
    QCOMPARE(w->totalLabel() != nullptr, k.total);
    QCOMPARE(w->choiceBox() != nullptr, !k.choices.isEmpty());
    // When there is a choice box, its entries must match the table in order and the first entry
    // must be selected.
    if (QComboBox *box = w->choiceBox()) {
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        QCOMPARE(entries, k.choices);
        QCOMPARE(box->currentIndex(), 0);
    }
}

// Nothing listed: the export still writes the header line, and says it is done.
void TestReports::emptySelectionExportsHeader()
{
    const ReportCase &k = report();
    // Inserts the records this report excludes before the window loads, so the empty listing is
    // tested with them present.
    k.unlisted();
    ReportWindow *w = k.window();
    // The upper-case .CSV extension matches the "*.CSV" filter checked below.
    const QString path = m_dir.filePath(QStringLiteral("empty %1.CSV").arg(QLatin1String(k.tag)));
    // Starts at -1 so the row count check fails if the body never ran.
    int rows = -1;
    QString totalShown;
    whileShown(w, [&] {
        rows = w->grid()->rowCount();
        totalShown = w->totalLabel() ? w->totalLabel()->text() : QString();
        // Queues the answer to the next save dialog; it must be pushed before the click opens that
        // dialog.
        FileDialogs::Testing::push(path);
        w->exportButton()->click();
    });
    QCOMPARE(rows, 0);
    QCOMPARE(totalShown, k.emptyTotal);
    QCOMPARE(TestSupport::readBytes(path), k.emptyHeader);
    // The completion message is raised through the warning kind of dialog.
    QCOMPARE(Dialogs::Testing::last().kind, QStringLiteral("warning"));
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Export CSV effectué"));
    // Options of the last file dialog requested, which is the export's save dialog.
    const FileDialogs::Options o = FileDialogs::Testing::log().last();
    QCOMPARE(o.filter, QStringLiteral("Fichier CSV|*.CSV"));
    QVERIFY(o.save && o.confirmOverwrite && o.directoryMustExist);
    // No default suffix, so the pushed name is written as given.
    QVERIFY(o.defaultSuffix.isEmpty());
}

// The look-ups run outside the SQL module: each stored type must read as that module reads it.
void TestReports::lookUpValuesAsTheDriverReadsThem()
{
    // Columns v and w have no declared type, so SQLite keeps each inserted value in its own
    // storage class.
    exec(QStringLiteral("CREATE TABLE essai (id INTEGER PRIMARY KEY, v, w)"));
    // Covers text with non-ASCII characters, empty text, NULL, integers, reals, blobs, and text
    // that starts with digits or a blank.
    const QStringList values{QStringLiteral("'Étagère «haute» œuvre'"),
                             QStringLiteral("''"),
                             QStringLiteral("NULL"),
                             QStringLiteral("42"),
                             QStringLiteral("-9007199254740993"),
                             QStringLiteral("0.1"),
                             QStringLiteral("1.0"),
                             QStringLiteral("1e300"),
                             QStringLiteral("-2.5e-7"),
                             QStringLiteral("X'C3A9746521'"),
                             QStringLiteral("X'FF00'"),
                             QStringLiteral("'12 rue'"),
                             QStringLiteral("' 7'")};
    for (int i = 0; i < values.size(); ++i)
        exec(QStringLiteral("INSERT INTO essai (id, v, w) VALUES (%1, %2, %3)").arg(i + 1).arg(values[i], values[i]));
    const QString statement = QStringLiteral("SELECT v, w AS Autre FROM essai WHERE id=:id");
    ReportLookup lookup(Form1->database(), statement, QStringLiteral(":id"));
    // An empty error means the statement was prepared; the driver's text is shown otherwise.
    QVERIFY2(lookup.error().isEmpty(), qPrintable(lookup.error()));
    // Columns are found by result name without regard to case and by alias: "V" gives 0, "autre"
    // gives 1, and "w" gives -1 because it is only known as Autre.
    QCOMPARE(lookup.column(QStringLiteral("V")), 0);
    QCOMPARE(lookup.column(QStringLiteral("autre")), 1);
    QCOMPARE(lookup.column(QStringLiteral("w")), -1);
    // Reference reading through QSqlQuery with the same statement and id.
    QSqlQuery q(Form1->database());
    QVERIFY(q.prepare(statement));
    // Goes one past the last id, so the final pass looks up an id that has no row.
    for (int id = 1; id <= values.size() + 1; ++id) {
        q.bindValue(QStringLiteral(":id"), id);
        QVERIFY(q.exec());
        // Even for a missing id the result is a non-null pointer, to an empty vector.
        const QVector<QVariant> *row = lookup.first(id);
        QVERIFY(row);
        if (!q.next()) {
            QVERIFY2(row->isEmpty(), "an id without a row gives no values");
            continue;
        }
        QCOMPARE(row->size(), 2);
        for (int c = 0; c < 2; ++c) {
            // Text, 64-bit integer and null state must all match the driver's reading for both
            // columns.
            QCOMPARE(row->at(c).toString(), q.value(c).toString());
            QCOMPARE(row->at(c).toLongLong(), q.value(c).toLongLong());
            QCOMPARE(row->at(c).isNull(), q.value(c).isNull());
        }
        QVector<QVector<QVariant>> all;
        // rows() gathers every row for the id; with id as primary key there is one, equal to
        // first()'s.
        QVERIFY(lookup.rows(id, &all));
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first(), *row);
    }
}

// A look-up that cannot run fails the report with the driver's text, but only once a row needs it.
void TestReports::lookUpFailure()
{
    // One plain field column and one look-up column whose statement names a table the collection
    // lacks.
    Report::Definition d;
    d.statement = QStringLiteral("SELECT id, nom, id_rangement FROM materiels ORDER BY nom");
    d.columns = {{QStringLiteral("Nom"), Report::Column::Field, QStringLiteral("nom"), {}, {}, {}, 0},
                 {QStringLiteral("Rangement"),
                  Report::Column::Lookup,
                  QStringLiteral("id_rangement"),
                  QStringLiteral("SELECT nom FROM rangement_absent WHERE id=:id"),
                  QStringLiteral("nom"),
                  {},
                  0}};
    // With id_rangement 0 the first load succeeds with an empty cell, so a zero id does not run
    // the look-up.
    exec(QStringLiteral("INSERT INTO materiels (nom, id_rangement) VALUES ('Sans rangement', 0)"));
    Report::Rows rows = Report::load(Form1->Query(), Form1->database(), d);
    QVERIFY(rows.ok);
    QCOMPARE(rows.cells, (QVector<Report::Cells>{{QStringLiteral("Sans rangement"), QString()}}));

    // A row with id_rangement 3 needs the look-up, so the next load fails.
    exec(QStringLiteral("INSERT INTO materiels (nom, id_rangement) VALUES ('Rangé', 3)"));
    rows = Report::load(Form1->Query(), Form1->database(), d);
    QVERIFY(!rows.ok);
    QVERIFY2(rows.error.contains(QStringLiteral("rangement_absent")), qPrintable(rows.error));
    // No partial listing is returned alongside the error.
    QVERIFY(rows.cells.isEmpty());
    // The shared query is left usable.
    QVERIFY(Form1->Query().exec(QStringLiteral("SELECT count(*) FROM materiels")));
    QVERIFY(Form1->Query().next());
    // Two rows: both inserted by this test.
    QCOMPARE(Form1->Query().value(0).toInt(), 2);
}

// A statement that fails after its first rows gives no report, not the rows read before.
void TestReports::readFailingPartWay()
{
    // Three rows, read in insertion order since the statement has no ORDER BY.
    for (const char *name : {"Alpha", "Beta", "Gamma"})
        exec(QStringLiteral("INSERT INTO materiels (nom) VALUES ('%1')").arg(QLatin1String(name)));
    Report::Definition d;
    // abs() of the smallest integer fails with an overflow when the third row is stepped.
    d.statement = QStringLiteral("SELECT id, CASE WHEN nom='Gamma' THEN abs(-9223372036854775807 - 1) ELSE nom "
                                 "END AS nom FROM materiels");
    d.columns = {{QStringLiteral("Nom"), Report::Column::Field, QStringLiteral("nom"), {}, {}, {}, 0}};
    // Alpha and Beta are read before the failure, yet the result must hold none of them.
    const Report::Rows rows = Report::load(Form1->Query(), Form1->database(), d);
    QVERIFY(!rows.ok);
    QVERIFY2(rows.error.contains(QStringLiteral("overflow")), qPrintable(rows.error));
    QVERIFY(rows.cells.isEmpty());
}

// Creates the application object and runs every slot of TestReports.
QTEST_MAIN(TestReports)
#include "tst_reports.moc"
