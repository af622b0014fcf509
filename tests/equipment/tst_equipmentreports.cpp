/*
 * Tests the eight equipment report windows against a new collection for each test. Each test fills
 * the materiels, rangement and contacts tables through the TestSupport helpers, then shows a
 * report with whileShown. It then compares the report's rows, its total label or its exported CSV
 * file with expected values. The helpers in the anonymous namespace map a Which value to its
 * global window and its row tag, insert an item that every report lists, and read back one column
 * or a file's lines. init starts the collection and clears the ids recorded by a record opener;
 * cleanup removes that opener and calls destroyWindows after every test.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/CsvExport.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/RecordGrid.h"
#include "common/ReportWindow.h"
#include "equipment/EquipmentReports.h"
#include "equipment/TEditionmateriel.h"
#include "equipment/TInventairecomptable.h"
#include "equipment/TVisualisationAcommander.h"
#include "equipment/TVisualisationMateriel.h"
#include "equipment/TVisualisationconsommables.h"
#include "equipment/TVisualisationmaterielhs.h"
#include "equipment/TVisualisationmaterielmaintenance.h"
#include "equipment/TVisualisationmaterielsansroutine.h"
#include "equipment/TVisualisationmaterielspretes.h"
#include "store/WriteUnit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

using Dialogs::Result;

namespace {

// Indexes of the eight reports; Count is no report but the loop bound of the data functions.
enum Which { ByStorage, Consumables, ToOrder, OutOfService, Maintenance, Lent, WithoutRoutine, Accounting, Count };

// Returns the global report window for a Which value; Accounting, Count and any other value
// outside the first seven all fall to the default and give Inventairecomptable.
ReportWindow *window(int which)
{
    switch (which) {
    case ByStorage:
        return VisualisationMateriel;
    case Consumables:
        return Visualisationconsommables;
    case ToOrder:
        return VisualisationAcommander;
    case OutOfService:
        return Visualisationmaterielhs;
    case Maintenance:
        return Visualisationmaterielmaintenance;
    case Lent:
        return Visualisationmaterielspretes;
    case WithoutRoutine:
        return Visualisationmaterielsansroutine;
    default:
        return Inventairecomptable;
    }
}

// Data row names in Which order; only 0 to 7 are valid, since Count or a negative value reads
// outside the array.
const char *tag(int which)
{
    static const char *tags[] = {"by storage",  "consumables", "to order",   "out of service",
                                 "maintenance", "lent",        "no routine", "accounting"};
    return tags[which];
}

using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::scalar;
using TestSupport::whileShown;

// An item listed by every report: all flags set, stored, lent, needed by no routine.
qint64 everywhere(const QString &name, const QString &designation, qint64 place, qint64 borrower,
                  const QString &quantity = QStringLiteral("1"), const QString &value = QStringLiteral("0"))
{
    // The flags are stored as the text '1', and quantity and value are bound as text, so cells
    // holding ";" or non-numbers can be tested; returns the new row's id as given by exec.
    return exec(QStringLiteral("INSERT INTO materiels (nom, designation, isAcommander, isHS, isMaintenance, "
                               "isConsommable, quantite, valeur_achat, id_rangement, id_pret) VALUES (?, ?, '1', '1', "
                               "'1', '1', ?, ?, ?, ?)"),
                {name, designation, quantity, value, place, borrower});
}

// Collects one visible column of the shown rows, in shown order; value() gives an empty string for
// a row shorter than that column.
QStringList column(const ReportWindow *w, int visibleColumn)
{
    QStringList c;
    for (const QStringList &row : w->shownRows())
        c << row.value(visibleColumn);
    return c;
}

QStringList fileLines(const QString &path)
{
    QString text = QString::fromUtf8(TestSupport::readBytes(path));
    // Dropping one final newline keeps split from adding an empty last element, so "a;\nb;\n"
    // gives {"a;", "b;"}, the same as a file without the final newline.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

} // namespace

// Data-driven tests of the equipment reports: loading, sorting, totals, CSV export and its
// failures, and what a double click does.
class TestEquipmentReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void builtWhenFirstNeeded();
    void semicolonsAndFixedFields_data();
    void semicolonsAndFixedFields();
    void consumablesSortedByQuantityText();
    void toOrderListsNonFirst();
    void missingReferencesGiveEmptyCells();
    void totals_data();
    void totals();
    void exportFollowsShownOrder();
    void restoreKeepsOrderAndRow();
    void exportWriteFailure_data();
    void exportWriteFailure();
    void doubleClick_data();
    void doubleClick();
    void doubleClickEditsTheItem();
    void withoutRoutineStopsAtTenThousand();

private:
    // Holds the collection started by init and the CSV files the export tests write.
    QTemporaryDir m_dir;
    // Ids handed to the record opener installed by doubleClick, in call order.
    QVector<qint64> m_opened;
};

void TestEquipmentReports::initTestCase()
{
    TestSupport::initGui();
    // The French locale makes prices and totals use a decimal comma, as in the expected "19,75".
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestEquipmentReports::init()
{
    TestSupport::startWithNewCollection(m_dir);
    m_opened.clear();
}

void TestEquipmentReports::cleanup()
{
    // The opener set by doubleClick captures that test's locals by reference, so it is emptied
    // before they go out of scope.
    ReportWindow::setRecordOpener(ReportWindowSpec::Equipment, {});
    TestSupport::destroyWindows();
}

// Created at start-up with their caption only; the grid and buttons come with the first showing
// or the first call that reaches them.
void TestEquipmentReports::builtWhenFirstNeeded()
{
    ReportWindow *w = VisualisationMateriel;
    QVERIFY(!w->isBuilt());
    QCOMPARE(w->windowTitle(), QStringLiteral("Visualisation par rangement"));
    QVERIFY(!w->findChild<RecordGrid *>());
    bool gridShown = false;
    whileShown(w, [&] {
        const auto *grid = w->findChild<RecordGrid *>(QStringLiteral("grid"));
        gridShown = grid && grid->isVisible();
    });
    QVERIFY(gridShown);

    // Calling grid() on an unbuilt window builds it, which is checked both before and after; the
    // consumables grid has five columns.
    ReportWindow *reached = Visualisationconsommables;
    QVERIFY(!reached->isBuilt());
    QCOMPARE(reached->grid()->columnCount(), 5);
    QVERIFY(reached->isBuilt());
}

void TestEquipmentReports::semicolonsAndFixedFields_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("line");
    // The storage, out-of-service, maintenance and no-routine reports share this line: name,
    // designation, then the place "Valise;1" written with a comma.
    const QString storage = QStringLiteral("As,pique;rouge,noir;Valise,1;");
    QTest::newRow(tag(ByStorage)) << int(ByStorage) << storage;
    // Consumables put the quantity "3;4" third, written "3,4".
    QTest::newRow(tag(Consumables)) << int(Consumables) << QStringLiteral("As,pique;rouge,noir;3,4;");
    // The to-order line adds "oui" for a consumable before its quantity.
    QTest::newRow(tag(ToOrder)) << int(ToOrder) << QStringLiteral("As,pique;rouge,noir;oui;3,4;");
    QTest::newRow(tag(OutOfService)) << int(OutOfService) << storage;
    QTest::newRow(tag(Maintenance)) << int(Maintenance) << storage;
    // The lent report shows the borrower "Dupont;Jean" as its third field.
    QTest::newRow(tag(Lent)) << int(Lent) << QStringLiteral("As,pique;rouge,noir;Dupont,Jean;");
    QTest::newRow(tag(WithoutRoutine)) << int(WithoutRoutine) << storage;
    // The accounting report shows the value "12;5" as 125, with no comma in it.
    QTest::newRow(tag(Accounting)) << int(Accounting) << QStringLiteral("As,pique;rouge,noir;125;");
}

// Cells holding ";" are written with "," so that a CSV reader sees the same number of fields on
// every line.
void TestEquipmentReports::semicolonsAndFixedFields()
{
    QFETCH(int, which);
    QFETCH(QString, line);
    // The place and contact names also hold ";", so every report has at least one such cell
    // besides name and designation.
    const qint64 place = insertNamed(QStringLiteral("rangement"), QStringLiteral("Valise;1"));
    const qint64 contact = insertNamed(QStringLiteral("contacts"), QStringLiteral("Dupont;Jean"));
    everywhere(QStringLiteral("As;pique"), QStringLiteral("rouge;noir"), place, contact, QStringLiteral("3;4"),
               QStringLiteral("12;5"));
    // A second item with quotes and no designation gives the file a second data line for the field
    // count; only the first data line is compared by text.
    everywhere(QStringLiteral("Zèbre \"rayé\""), QString(), place, contact, QStringLiteral("4"));
    ReportWindow *w = window(which);
    const QString path = m_dir.filePath(QStringLiteral("semi%1.csv").arg(which));
    whileShown(w, [&] {
        FileDialogs::Testing::push(path);
        w->Export();
    });
    const QStringList lines = fileLines(path);
    // One header line plus one line for each of the two items.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(1), line);

    // The Python csv module reads the file with ";" as delimiter, so a quote in a cell also shows
    // up as a wrong field count.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QVERIFY2(!python.isEmpty(), "python3 is needed (tools/setup.sh installs it)");
    QProcess p;
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import csv, sys\n"
                                    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                    "    print(' '.join(str(len(r)) for r in csv.reader(f, delimiter=';')))\n"),
                     path});
    // Fails the test if the process does not end within 30 seconds.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList counts = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    // Each line ends with ";", so the header with n semicolons gives n + 1 fields, the last one
    // empty; every line must give that count.
    const QString expected = QString::number(lines.first().count(QLatin1Char(';')) + 1);
    QCOMPARE(counts, QStringList(QVector<QString>(3, expected).toList()));
}

void TestEquipmentReports::consumablesSortedByQuantityText()
{
    // These quantities sort differently as numbers and as text: numerically 2 would come before 9
    // and 10.
    for (const char *q : {"9", "10", "2", "Beaucoup", "abc"}) {
        exec(QStringLiteral("INSERT INTO materiels (nom, isConsommable, quantite) VALUES (?, '1', ?)"),
             {QStringLiteral("Article %1").arg(QString::fromLatin1(q)), QString::fromLatin1(q)});
    }
    // An item with isConsommable '0' must not be listed, so exactly the five above are expected.
    exec(
        QStringLiteral("INSERT INTO materiels (nom, isConsommable, quantite) VALUES ('Pas un consommable', '0', '1')"));
    QStringList quantities;
    whileShown(Visualisationconsommables, [&] { quantities = column(Visualisationconsommables, 2); });
    // Text order without regard to case.
    QCOMPARE(quantities, (QStringList{"10", "2", "9", "abc", "Beaucoup"}));
}

void TestEquipmentReports::toOrderListsNonFirst()
{
    // Baguette ('0') and Cartes (NULL) are not consumables; Dés is not to order and must be left
    // out.
    exec(QStringLiteral("INSERT INTO materiels (nom, isAcommander, isConsommable, quantite) VALUES "
                        "('Ampoules', '1', '1', '5'), ('Baguette', '1', '0', '7'), ('Cartes', '1', NULL, '3'), "
                        "('Dés', '0', '1', '2')"));
    QVector<QStringList> rows;
    whileShown(VisualisationAcommander, [&] { rows = VisualisationAcommander->shownRows(); });
    // Rows showing "non" with an empty quantity come before the consumable; only columns from 2 on
    // are checked for them, since their order between each other is not compared.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).mid(2), (QStringList{"non", ""}));
    QCOMPARE(rows.at(1).mid(2), (QStringList{"non", ""}));
    QCOMPARE(rows.at(2), (QStringList{"Ampoules", "", "oui", "5"}));
}

void TestEquipmentReports::missingReferencesGiveEmptyCells()
{
    const qint64 place = insertNamed(QStringLiteral("rangement"), QStringLiteral("Armoire"));
    // Boîte is stored in this place and lent to Bruno; both rows are deleted after insertion, so
    // its references point at nothing.
    const qint64 gone = insertNamed(QStringLiteral("rangement"), QStringLiteral("Vieux coffre"));
    const qint64 alice = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    const qint64 bruno = insertNamed(QStringLiteral("contacts"), QStringLiteral("Bruno"));
    everywhere(QStringLiteral("Anneaux"), QString(), place, alice);
    everywhere(QStringLiteral("Boîte"), QString(), gone, bruno);
    // A place id of 0 gives an item stored nowhere.
    everywhere(QStringLiteral("Corde"), QString(), 0, alice);
    exec(QStringLiteral("DELETE FROM rangement WHERE id=?"), {gone});
    exec(QStringLiteral("DELETE FROM contacts WHERE id=?"), {bruno});
    QVector<QStringList> lent, stored;
    whileShown(Visualisationmaterielspretes, [&] { lent = Visualisationmaterielspretes->shownRows(); });
    whileShown(VisualisationMateriel, [&] { stored = VisualisationMateriel->shownRows(); });
    // Empty names sort first.
    QCOMPARE(lent, (QVector<QStringList>{{"Boîte", "", ""}, {"Anneaux", "", "Alice"}, {"Corde", "", "Alice"}}));
    // Boîte and Corde both have an empty place and come first in either order; Anneaux in Armoire
    // is last.
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored.at(2), (QStringList{"Anneaux", "", "Armoire"}));
    QCOMPARE(stored.at(0).at(2), QString());
    QCOMPARE(stored.at(1).at(2), QString());
}

void TestEquipmentReports::totals_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("total");
    // A point is shown as a comma but the text otherwise kept ("12,50" stays, "7.5" becomes
    // "7,5"); 12.50 + 7.5 = 20 shows no decimals.
    QTest::newRow("whole") << QStringList{"12,50", "7.5"} << QStringList{"12,50", "7,5"} << "20";
    // 12.25 + 7.5 = 19.75, shown as "19,75".
    QTest::newRow("decimals") << QStringList{"12,25", "7.5"} << QStringList{"12,25", "7,5"} << "19,75";
    // "1.234,50", "abc" and "" are shown as 0 and add nothing; "10 €" is read as 10, so the total
    // is 10.
    QTest::newRow("not numbers") << QStringList{"1.234,50", "abc", "", "10 €"} << QStringList{"0", "0", "0", "10"}
                                 << "10";
}

void TestEquipmentReports::totals()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, shown);
    QFETCH(QString, total);
    // Every item is a consumable so it appears in both reports; the quantity is its index as text.
    for (int i = 0; i < values.size(); ++i)
        exec(QStringLiteral("INSERT INTO materiels (nom, isConsommable, quantite, valeur_achat) VALUES (?, '1', ?, ?)"),
             {QStringLiteral("Article %1").arg(i), QString::number(i), values.at(i)});
    QStringList consumablePrices, accountingValues;
    QString consumableTotal, accountingTotal;
    whileShown(Visualisationconsommables, [&] {
        consumablePrices = column(Visualisationconsommables, 3);
        // Sorting by a click changes the order, not the total.
        Visualisationconsommables->grid()->sortByClick(3);
        consumableTotal = Visualisationconsommables->totalLabel()->text();
    });
    whileShown(Inventairecomptable, [&] {
        accountingValues = column(Inventairecomptable, 2);
        accountingTotal = Inventairecomptable->totalLabel()->text();
    });
    QCOMPARE(consumablePrices, shown);
    QCOMPARE(accountingValues, shown);
    // Both labels end with " €" followed by two spaces.
    QCOMPARE(consumableTotal, QStringLiteral("Valeur totale des consommables : ") + total + QStringLiteral(" €  "));
    QCOMPARE(accountingTotal, QStringLiteral("Valeur totale du matériel : ") + total + QStringLiteral(" €  "));
}

void TestEquipmentReports::exportFollowsShownOrder()
{
    // The statement loads these as A, C, b, upper case before lower.
    exec(QStringLiteral("INSERT INTO materiels (nom, designation, valeur_achat) VALUES ('b', 'x', '1'), "
                        "('A', 'y', '2'), ('C', 'z', '3')"));
    const QString path = m_dir.filePath(QStringLiteral("order.csv"));
    QStringList loaded;
    whileShown(Inventairecomptable, [&] {
        loaded = column(Inventairecomptable, 0);
        RecordGrid *g = Inventairecomptable->grid();
        // The header click and the further sortByClick on the same column reverse the first sort;
        // the exported lines C, b, A follow that shown order, not the loaded one.
        TestSupport::clickHeader(g, 1);
        g->sortByClick(1); // the second click reverses
        FileDialogs::Testing::push(path);
        Inventairecomptable->Export();
    });
    QCOMPARE(loaded, (QStringList{"A", "C", "b"})); // the statement's order
    // The header also ends with ";", and the column names are fixed text.
    QCOMPARE(fileLines(path), (QStringList{"Materiel;Designation;Valeur d achat;", "C;z;3;", "b;x;1;", "A;y;2;"}));
}

// Bringing a minimised report back is no new opening: the title sort and the row stay.
void TestEquipmentReports::restoreKeepsOrderAndRow()
{
    // Designations x, z and y give the order b, C, A once sorted on them.
    exec(QStringLiteral("INSERT INTO materiels (nom, designation) VALUES ('b', 'x'), ('A', 'z'), ('C', 'y')"));
    QStringList order;
    int selected = -1;
    whileShown(Inventairecomptable, [&] {
        RecordGrid *g = Inventairecomptable->grid();
        TestSupport::clickHeader(g, 2);
        // Row 2 is A, the last row after the sort.
        g->selectRowAt(2);
        TestSupport::minimiseAndRestore(Inventairecomptable);
        order = column(Inventairecomptable, 0);
        selected = g->selectedRow();
    });
    // Order and selected row survive minimising and restoring.
    QCOMPARE(order, (QStringList{"b", "C", "A"}));
    QCOMPARE(selected, 2);
}

void TestEquipmentReports::exportWriteFailure_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("target");
    // Three failing targets per report, 24 rows in all: a path below a regular file, a folder that
    // does not exist, and a folder the owner cannot write to.
    for (int which = 0; which < Count; ++which) {
        QTest::newRow(qPrintable(QStringLiteral("%1, under a file").arg(QString::fromLatin1(tag(which)))))
            << which << "plain.txt/export.csv";
        QTest::newRow(qPrintable(QStringLiteral("%1, missing folder").arg(QString::fromLatin1(tag(which)))))
            << which << "missing/export.csv";
        QTest::newRow(qPrintable(QStringLiteral("%1, unwritable folder").arg(QString::fromLatin1(tag(which)))))
            << which << "locked/export.csv";
    }
}

void TestEquipmentReports::exportWriteFailure()
{
    QFETCH(int, which);
    QFETCH(QString, target);
    const qint64 place = insertNamed(QStringLiteral("rangement"), QStringLiteral("Valise"));
    const qint64 contact = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    everywhere(QStringLiteral("Anneaux"), QStringLiteral("chinois"), place, contact, QStringLiteral("2"),
               QStringLiteral("15"));
    // A separate temporary folder for each row, removed when the test ends.
    QTemporaryDir dir;
    {
        QFile plain(dir.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        // The content "garder" is checked afterwards to prove the export left this file untouched.
        plain.write("garder");
    }
    QString path = dir.filePath(target);
    if (target.startsWith(QLatin1String("locked/"))) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        // Read and execute for the owner only, with no write right.
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Folder permissions do not hold back the superuser; /sys refuses new files to everyone.
        QFile probe(dir.filePath(QStringLiteral("locked/probe")));
        // If the probe opens, the folder does not block this user; the probe is removed and the
        // target moved under /sys.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            path = QStringLiteral("/sys/vorelis-export.csv");
        }
    }
    ReportWindow *w = window(which);
    QVector<QStringList> before, after;
    bool visible = false;
    whileShown(w, [&] {
        before = w->shownRows();
        FileDialogs::Testing::push(path);
        // Clicking the button goes through its connection instead of calling Export directly.
        w->exportButton()->click();
        after = w->shownRows();
        visible = w->isVisible();
    });
    // Exactly one dialog, an error with this message; no missing folder or target file is created,
    // and the one-row list and the window's visibility are unchanged.
    QCOMPARE(Dialogs::Testing::log().size(), 1);
    QCOMPARE(Dialogs::Testing::last().kind, QStringLiteral("error"));
    QCOMPARE(Dialogs::Testing::last().message,
             QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert."));
    QCOMPARE(TestSupport::readBytes(dir.filePath(QStringLiteral("plain.txt"))), QByteArray("garder"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing"))));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(after, before);
    QCOMPARE(before.size(), 1);
    QVERIFY(visible);
}

void TestEquipmentReports::doubleClick_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("afterEdit");
    // The expected behaviour after an edit: consumables reload without reselecting, items to order
    // keep the list, every other report reloads and reselects the row number.
    for (int which = 0; which < Count; ++which)
        QTest::newRow(tag(which)) << which
                                  << int(which == Consumables ? ReportWindowSpec::Reload
                                         : which == ToOrder   ? ReportWindowSpec::KeepList
                                                              : ReportWindowSpec::ReloadReselecting);
}

// The editor gets the row's id; on return the list is reloaded and the row number reselected,
// but for the consumables (reloaded, not reselected) and the items to order (not reloaded).
void TestEquipmentReports::doubleClick()
{
    QFETCH(int, which);
    QFETCH(int, afterEdit);
    const qint64 place = insertNamed(QStringLiteral("rangement"), QStringLiteral("Valise"));
    const qint64 contact = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    QVector<qint64> ids;
    // Four items that every report lists, in name order; ids keeps them by position.
    for (const char *n : {"Anneaux", "Balles", "Cartes", "Dés"})
        ids << everywhere(QString::fromUtf8(n), QString(), place, contact);
    // The stand-in editor renames the second item and deletes the last one.
    ReportWindow::setRecordOpener(ReportWindowSpec::Equipment, [&](qint64 id) {
        m_opened << id;
        if (id == ids[1])
            exec(QStringLiteral("UPDATE materiels SET nom='Balles mousse' WHERE id=?"), {id});
        else
            exec(QStringLiteral("DELETE FROM materiels WHERE id=?"), {id});
    });
    ReportWindow *w = window(which);
    QStringList afterRename, afterDelete;
    int selectedAfterRename = -2, selectedAfterDelete = -2;
    whileShown(w, [&] {
        RecordGrid *g = w->grid();
        // Nothing selected: nothing opened.
        g->clearSelection();
        // With no row selected, OpenSelected must call no opener, which the two recorded ids
        // confirm.
        w->OpenSelected();
        g->selectRowAt(1);
        // The double click on row 1 opens Balles.
        TestSupport::doubleClick(g, 1);
        afterRename = column(w, 0);
        selectedAfterRename = g->selectedRow();
        g->selectRowAt(3);
        // Emitting rowActivated for row 3 opens Dés, which the opener deletes.
        emit g->rowActivated(3);
        afterDelete = column(w, 0);
        selectedAfterDelete = g->selectedRow();
    });
    QCOMPARE(m_opened.toList(), (QList<qint64>{ids[1], ids[3]}));
    switch (afterEdit) {
    case ReportWindowSpec::ReloadReselecting:
        QCOMPARE(afterRename, (QStringList{"Anneaux", "Balles mousse", "Cartes", "Dés"}));
        QCOMPARE(selectedAfterRename, 1);
        QCOMPARE(afterDelete, (QStringList{"Anneaux", "Balles mousse", "Cartes"}));
        QCOMPARE(selectedAfterDelete, 2); // the last row of the shorter list
        break;
    case ReportWindowSpec::Reload:
        QCOMPARE(afterRename, (QStringList{"Anneaux", "Balles mousse", "Cartes", "Dés"}));
        // Reload puts the selection back at row 0 each time.
        QCOMPARE(selectedAfterRename, 0);
        QCOMPARE(afterDelete, (QStringList{"Anneaux", "Balles mousse", "Cartes"}));
        QCOMPARE(selectedAfterDelete, 0);
        break;
    default:
        // KeepList does not reload, so the rename and the deletion do not show and the selection
        // stays where it was set.
        QCOMPARE(afterRename, (QStringList{"Anneaux", "Balles", "Cartes", "Dés"}));
        QCOMPARE(selectedAfterRename, 1);
        QCOMPARE(afterDelete, afterRename);
        QCOMPARE(selectedAfterDelete, 3);
        break;
    }
}

// The real editor: edit mode on the row's item, no stepping; a save shows on return.
void TestEquipmentReports::doubleClickEditsTheItem()
{
    const qint64 place = insertNamed(QStringLiteral("rangement"), QStringLiteral("Valise"));
    const qint64 contact = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    everywhere(QStringLiteral("Anneaux"), QStringLiteral("chinois"), place, contact);
    const qint64 balls = everywhere(QStringLiteral("Balles"), QStringLiteral("mousse"), place, contact);
    // The editor was last used to step through a list, read-only.
    TestSupport::inDialog(
        Editionmateriel,
        [balls] {
            Editionmateriel->openRecord(ModeView, balls, {true, true});
        },
        [] {});
    QWidget *modal = nullptr;
    ::EditorMode mode = ModeNew;
    qint64 id = 0;
    bool previous = true, next = true;
    QStringList shown;
    int selected = -1;
    whileShown(VisualisationMateriel, [&] {
        RecordGrid *g = VisualisationMateriel->grid();
        g->selectRowAt(1);
        // The editor runs modally inside the rowActivated emission, so this zero-delay timer fires
        // inside its event loop to read its state, edit and validate.
        QTimer::singleShot(0, Editionmateriel, [&] {
            modal = QApplication::activeModalWidget();
            mode = Editionmateriel->EditorMode();
            id = Editionmateriel->RecordId();
            previous = Editionmateriel->HasPrevious();
            next = Editionmateriel->HasNext();
            Editionmateriel->designationField()->setText(QStringLiteral("en mousse rouge"));
            Editionmateriel->validateButton()->click();
            // Rejects the editor if validation left it open, so the modal loop ends and the test
            // goes on.
            if (Editionmateriel->isVisible())
                Editionmateriel->reject();
        });
        emit g->rowActivated(1);
        // Row 1 after return shows the saved designation, and the selection stays on row 1.
        shown = VisualisationMateriel->shownRows().value(1);
        selected = g->selectedRow();
    });
    QCOMPARE(modal, static_cast<QWidget *>(Editionmateriel));
    QCOMPARE(mode, ModeEdit);
    QCOMPARE(id, balls);
    QVERIFY(!previous && !next);
    QCOMPARE(shown, (QStringList{"Balles", "en mousse rouge", "Valise"}));
    QCOMPARE(selected, 1);
}

void TestEquipmentReports::withoutRoutineStopsAtTenThousand()
{
    // All inserts run inside one WriteUnit, committed below.
    WriteUnit unit(Form1->database());
    QSqlQuery &q = Form1->Query();
    q.prepare(QStringLiteral("INSERT INTO materiels (nom) VALUES (?)"));
    for (int i = 0; i < 10002; ++i) {
        // Names padded to five digits, so text order matches insertion order.
        q.addBindValue(QStringLiteral("Article %1").arg(i, 5, 10, QLatin1Char('0')));
        q.exec();
    }
    // Ends the prepared insert before further statements are run.
    q.finish();
    // Item id 1, the first inserted (Article 00000), gets a routine link, leaving 10001 items
    // without one.
    exec(QStringLiteral("INSERT INTO lnk_materiels (id_materiel, id_dest) VALUES (1, 1)"));
    // A failed commit aborts the whole run.
    if (!unit.commit())
        qFatal("%s", qPrintable(unit.error()));
    const Report::Rows unused = Report::load(Form1->Query(), Form1->database(), EquipmentReports::withoutRoutine());
    const Report::Rows all = Report::load(Form1->Query(), Form1->database(), EquipmentReports::byStorage());
    QVERIFY(unused.ok && all.ok);
    // The no-routine report stops at 10000 rows and starts at Article 00001, while the storage
    // report lists all 10002.
    QCOMPARE(unused.cells.size(), 10000);
    QCOMPARE(unused.cells.first().first(), QStringLiteral("Article 00001"));
    QCOMPARE(all.cells.size(), 10002);
}

QTEST_MAIN(TestEquipmentReports)
#include "tst_equipmentreports.moc"
