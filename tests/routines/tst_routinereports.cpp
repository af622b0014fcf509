/*
 * Exercises the window that lists routines by type: its designed layout, which routines each entry
 * of the type box lists, the cell contents, the CSV export and the double-click that opens a
 * routine. init gives each test a new collection in m_dir and cleanup destroys the windows, so
 * rows inserted by one test never reach another. Routines are inserted directly with SQL through
 * routine(). They are read back through shownFor(), which picks an entry of the type box while the
 * window is shown and returns the visible rows.
 */
#include "support/TestSupport.h"

#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/RecordGrid.h"
#include "routines/TVisualisationroutinespartype.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::whileShown;

// Flag columns in the order of the type box's first five entries: choice 0 is isMaitrise and
// choice 4 is isCulture, as statuses_data relies on.
const QStringList Flags{"isMaitrise", "isAtravailler", "isIdee", "isAbandon", "isCulture"};

// A routine with its five flags stored, those named in `set` as "1".
qint64 routine(const QString &name, const QStringList &set = {}, qint64 creator = 0,
               const QVariant &rating = QVariant(), const QVariant &difficulty = QVariant())
{
    // Bound in the order of the column list below: name, creator, rating, difficulty, then the
    // five flags, which makes nine values for the nine placeholders. A creator of 0 matches no
    // author, so its cell stays empty.
    QVariantList values{name, creator, rating, difficulty};
    for (const QString &f : Flags)
        values << (set.contains(f) ? QStringLiteral("1") : QStringLiteral("0"));
    // The tests use the value exec returns as the new routine's id, for example to compare it with
    // the id handed to the routine opener.
    return exec(QStringLiteral("INSERT INTO routines (nom, id_createur, evaluation, difficulte, ") +
                    Flags.join(QLatin1Char(',')) + QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?)"),
                values);
}

TVisualisationroutinespartype *window()
{
    return Visualisationroutinespartype;
}

// The rows are taken inside the body, while the window is shown. Each row holds the visible cells
// with the name first, as cells() compares them, and leaves out the hidden ID column.
QVector<QStringList> shownFor(int choice)
{
    QVector<QStringList> rows;
    whileShown(window(), [&] {
        window()->choiceBox()->setCurrentIndex(choice);
        rows = window()->shownRows();
    });
    return rows;
}

} // namespace

class TestRoutineReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAsDesigned();
    void statuses_data();
    void statuses();
    void cells();
    void exportReadBack();
    void doubleClickOpensTheRoutine();

private:
    QTemporaryDir m_dir;
};

void TestRoutineReports::initTestCase()
{
    TestSupport::initGui();
}

void TestRoutineReports::init()
{
    TestSupport::startWithNewCollection(m_dir);
}

void TestRoutineReports::cleanup()
{
    TestSupport::destroyWindows();
}

void TestRoutineReports::windowAsDesigned()
{
    TVisualisationroutinespartype *w = window();
    QCOMPARE(w->windowTitle(), QStringLiteral("Liste par type de routines"));
    QCOMPARE(w->size(), QSize(1168, 569));
    QCOMPARE(w->minimumSize(), QSize(500, 500));
    QStringList choices;
    for (int i = 0; i < w->choiceBox()->count(); ++i)
        choices << w->choiceBox()->itemText(i);
    QCOMPARE(choices, (QStringList{"Maitrisées", "A travailler", "Idées à developper", "Abandonnées",
                                   "Pour culture magique", "Aucun type affecté", "Toutes"}));
    QCOMPARE(w->choiceBox()->currentIndex(), 0);
    QVERIFY(!w->choiceBox()->isEditable());
    QLabel *label = w->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Type de routines :"));
    QStringList headers;
    for (int c = 0; c < w->grid()->columnCount(); ++c)
        headers << w->grid()->caption(c);
    QCOMPARE(headers, (QStringList{"ID", "Nom", "Créateur", "Evaluation", "Difficulté"}));
    // The record id has a column of its own but it is not shown; shownRows and the CSV export
    // leave it out.
    QVERIFY(w->grid()->isColumnHidden(0));
    // The creator column is capped at a width rather than fixed to one.
    QVERIFY(w->grid()->columnWidth(2) <= 400);
    QCOMPARE(w->exportButton()->text(), QStringLiteral("Exporter en CSV"));
    QCOMPARE(w->closeButton()->text(), QStringLiteral("Fermer"));
}

void TestRoutineReports::statuses_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("listed");
    // Each row names the expected routines in name order; "Deux" has two flags, so it appears
    // under both choice 0 and choice 2.
    QTest::newRow("Maitrisées") << 0 << QStringList{"Deux"};
    QTest::newRow("A travailler") << 1 << QStringList{"Travail"};
    QTest::newRow("Idées à developper") << 2 << QStringList{"Deux"};
    QTest::newRow("Abandonnées") << 3 << QStringList{"Abandon"};
    QTest::newRow("Pour culture magique") << 4 << QStringList{};
    // "Rien" has all five flags stored as "0" and so counts as having no type, while "Importée",
    // with NULL flags, is absent here.
    QTest::newRow("Aucun type affecté") << 5 << QStringList{"Rien"};
    // "Toutes" lists every routine in name order whatever its flags, although they were inserted
    // in another order.
    QTest::newRow("Toutes") << 6 << QStringList{"Abandon", "Deux", "Importée", "Rien", "Travail"};
}

// A routine is listed under each flag it has; one with NULL flags, as imports write them, only
// under "Toutes".
void TestRoutineReports::statuses()
{
    QFETCH(int, choice);
    QFETCH(QStringList, listed);
    routine(QStringLiteral("Travail"), {"isAtravailler"});
    routine(QStringLiteral("Deux"), {"isMaitrise", "isIdee"});
    routine(QStringLiteral("Rien"));
    routine(QStringLiteral("Abandon"), {"isAbandon"});
    // Only isMaitrise is given, so the four other flags stay NULL, the way an import leaves them.
    exec(QStringLiteral("INSERT INTO routines (nom, isMaitrise) VALUES ('Importée', '0')"));
    QStringList shown;
    for (const QStringList &row : shownFor(choice))
        shown << row.first();
    QCOMPARE(shown, listed);
}

// The creator looked up by id (none, and a deleted one, give an empty cell); rating and
// difficulty as text, empty when never stored.
void TestRoutineReports::cells()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Ascanio"));
    const qint64 gone = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Parti"));
    routine(QStringLiteral("Avec"), {}, author, 7, 3);
    // A rating of 0 must show as "0", unlike the unset rating of "Sans", which gives an empty
    // cell.
    routine(QStringLiteral("Disparu"), {}, gone, 0, 10);
    routine(QStringLiteral("Sans"));
    // The author is deleted after the routine points at it, so the report meets a creator id that
    // no longer resolves.
    exec(QStringLiteral("DELETE FROM auteurs WHERE id=?"), {gone});
    QCOMPARE(shownFor(6),
             (QVector<QStringList>{{"Avec", "Ascanio", "7", "3"}, {"Disparu", "", "0", "10"}, {"Sans", "", "", ""}}));
}

// The rows as shown (a title sort included), ";" turned into "," so that each line keeps four
// fields; an empty choice writes the header alone.
void TestRoutineReports::exportReadBack()
{
    // The author's name holds a ";" as well, so both the name cell and the creator cell need the
    // replacement.
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Dai; Vernon"));
    routine(QStringLiteral("Ambitieuse; carte"), {"isMaitrise"}, author, 9, 4);
    // No difficulty is given, so that field is empty in the export: "Zombie;;5;;".
    routine(QStringLiteral("Zombie"), {"isMaitrise"}, 0, 5);
    const QString path = m_dir.filePath(QStringLiteral("routines.csv"));
    const QString empty = m_dir.filePath(QStringLiteral("vide.CSV"));
    whileShown(window(), [&] {
        // The first click sorts by name ascending and the second reverses it, so "Zombie" is
        // written before "Ambitieuse, carte".
        TestSupport::clickHeader(window()->grid(), 1);
        TestSupport::clickHeader(window()->grid(), 1); // name, descending
        // Each push queues the path that the next save dialog returns, one for each export click.
        FileDialogs::Testing::push(path);
        window()->exportButton()->click();
        // Choice 4 lists no routine here, so this export writes the header only.
        window()->choiceBox()->setCurrentIndex(4);
        FileDialogs::Testing::push(empty);
        window()->exportButton()->click();
    });
    // Every line, the header included, ends with a ";" after its fourth field.
    QCOMPARE(TestSupport::readBytes(path), QByteArray("Nom;Auteur;Evaluation;Difficulte;\n"
                                                      "Zombie;;5;;\n"
                                                      "Ambitieuse, carte;Dai, Vernon;9;4;\n"));
    QCOMPARE(TestSupport::readBytes(empty), QByteArray("Nom;Auteur;Evaluation;Difficulte;\n"));
    // Only the first dialog's filter is checked, although the second export chose the upper-case
    // "vide.CSV".
    QCOMPARE(FileDialogs::Testing::log().first().filter, QStringLiteral("Fichier CSV|*.CSV"));
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Export CSV effectué"));
}

// The routine of the row goes to the routine opener; on return the list is read again, the row
// number kept (the last one when the routine left the list).
void TestRoutineReports::doubleClickOpensTheRoutine()
{
    QVector<qint64> ids;
    for (const char *n : {"Anneaux", "Balles", "Cartes"})
        ids << routine(QString::fromLatin1(n), {"isMaitrise"});
    QVector<qint64> opened;
    // The opener records the id and clears the routine's isMaitrise flag, so the routine leaves
    // the "Maitrisées" list that the window shows by default.
    ReportWindow::setRecordOpener(ReportWindowSpec::Routine, [&](qint64 id) {
        opened << id;
        exec(QStringLiteral("UPDATE routines SET isMaitrise='0' WHERE id=?"), {id});
    });
    QStringList after;
    // Starts at -2 so that a body that never ran cannot pass the comparison with 1.
    int selected = -2;
    whileShown(window(), [&] {
        // Row 2 is "Cartes", the last of the three in name order.
        window()->grid()->selectRowAt(2);
        TestSupport::doubleClick(window()->grid(), 2);
        for (const QStringList &row : window()->shownRows())
            after << row.first();
        selected = window()->grid()->selectedRow();
    });
    // The opener captures locals of this test by reference, so it is replaced with an empty one
    // before they go out of scope.
    ReportWindow::setRecordOpener(ReportWindowSpec::Routine, {});
    QCOMPARE(opened, QVector<qint64>{ids[2]});
    QCOMPARE(after, (QStringList{"Anneaux", "Balles"}));
    // The selection was on row 2, but only two rows remain, so it falls back to the last one, row
    // 1.
    QCOMPARE(selected, 1);
}

QTEST_MAIN(TestRoutineReports)
#include "tst_routinereports.moc"
