/*
 * Tests Gestionroutines, the routine list window. It checks the creator and demonstration-video
 * columns and their sorting, and deleting a routine with its confirmation and the removal of every
 * link row. It also checks the rollback of a delete that fails, the editor opened for add and
 * edit, and the two menu actions of the main form. init gives each test a new collection in m_dir
 * and cleanup destroys the windows. Rows are inserted with SQL before the list is shown, and
 * whileListed runs each body while the list is on screen.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "common/Dialogs.h"
#include "common/RecordGrid.h"
#include "common/ReportWindow.h"
#include "routines/TGestionroutines.h"
#include "routines/TVisualisationroutinespartype.h"
#include "routines/Teditiontour.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

using Dialogs::Result;

namespace {

using TestSupport::column;
using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::scalar;

// isImport defaults to 0 and demo to NULL; a creator of 0, or an id with no author, leaves the
// creator cell empty.
qint64 insertRoutine(const QString &name, qint64 creator = 0, const QVariant &imported = 0,
                     const QVariant &demo = QVariant())
{
    return exec(QStringLiteral("INSERT INTO routines (nom, id_createur, isImport, demo) VALUES (?, ?, ?, ?)"),
                {name, creator, imported, demo});
}

void whileListed(const std::function<void()> &body)
{
    TestSupport::whileShown(Gestionroutines, body);
}

QStringList names()
{
    // The grid's "nom" column, in the order the grid currently shows it.
    return column(Gestionroutines->grid(), QStringLiteral("nom"));
}

} // namespace

class TestRoutines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listedWithCreatorsAndDemo();
    void deleteAsksAndRemovesEveryLink();
    void deleteIsAllOrNothing();
    void steppingThroughTheOpener();
    void menuOpensTheWindows();

private:
    QTemporaryDir m_dir;
};

void TestRoutines::initTestCase()
{
    TestSupport::initGui();
}

void TestRoutines::init()
{
    TestSupport::startWithNewCollection(m_dir);
}

void TestRoutines::cleanup()
{
    TestSupport::destroyWindows();
}

// The creator: none, 0, a deleted one give an empty cell. The video column says "OUI" for a
// non-empty address and shows only while its box is ticked.
void TestRoutines::listedWithCreatorsAndDemo()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Tamariz"));
    const qint64 gone = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Parti"));
    // With its lower-case "b", this name comes after "D routine" in the expected order below, so
    // the sort is case-sensitive.
    insertRoutine(QStringLiteral("b routine"), author, 0, QStringLiteral("http://video"));
    // An empty demo address counts as no video, the same as the NULL of "C routine".
    insertRoutine(QStringLiteral("A routine"), 0, 0, QString(""));
    insertRoutine(QStringLiteral("C routine"), gone);
    // A creator of -1 matches no author either.
    insertRoutine(QStringLiteral("D routine"), -1, 0, QStringLiteral("démo.mp4"));
    exec(QStringLiteral("DELETE FROM auteurs WHERE id=?"), {gone});
    QCOMPARE(Gestionroutines->demoBox()->text(),
             QStringLiteral("Afficher la disponibilité d'une vidéo de démonstration"));
    QVERIFY(!Gestionroutines->demoBox()->isChecked());
    QStringList listed, creators, demo, byDate;
    QString count;
    bool hiddenBefore = false, shownTicked = false, hiddenAgain = false;
    whileListed([&] {
        RecordGrid *g = Gestionroutines->grid();
        listed = names();
        creators = column(g, QStringLiteral("nom_createur"));
        demo = column(g, QStringLiteral("demo_video"));
        count = Gestionroutines->countLabel()->text();
        // Column 4 is the video column, which is hidden until the box is ticked.
        hiddenBefore = g->isColumnHidden(4);
        Gestionroutines->demoBox()->setChecked(true);
        // Shown means both not hidden and given a width above zero.
        shownTicked = !g->isColumnHidden(4) && g->columnWidth(4) > 0;
        Gestionroutines->sortByDateBox()->setChecked(true);
        // With the date box ticked, the names come in the reverse of their insertion order.
        byDate = names();
        Gestionroutines->sortByDateBox()->setChecked(false);
        Gestionroutines->demoBox()->setChecked(false);
        hiddenAgain = g->isColumnHidden(4);
    });
    QCOMPARE(listed, (QStringList{"A routine", "C routine", "D routine", "b routine"}));
    QCOMPARE(creators, (QStringList{"", "", "", "Tamariz"}));
    QCOMPARE(demo, (QStringList{"", "", "OUI", "OUI"}));
    QCOMPARE(byDate, (QStringList{"D routine", "C routine", "A routine", "b routine"}));
    // The count label ends with two spaces.
    QCOMPARE(count, QStringLiteral("4 routine(s) enregistrée(s)  "));
    QVERIFY(hiddenBefore);
    QVERIFY(shownTicked);
    QVERIFY(hiddenAgain);
}

namespace {
// One link of every kind to `routine`, and the same ids used by other kinds of record.
void linkEverything(qint64 routine, qint64 tag, qint64 technique)
{
    // The equipment, media and spectator link tables have no kind column, so any row with this
    // id_dest points at the routine.
    exec(QStringLiteral("INSERT INTO lnk_materiels (id_materiel, id_dest) VALUES (7, ?)"), {routine});
    exec(QStringLiteral("INSERT INTO lnk_medias (id_media, id_dest) VALUES (8, ?)"), {routine});
    exec(QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur, id_dest) VALUES (9, ?)"), {routine});
    exec(QStringLiteral("INSERT INTO lnk_enchainements (id_routine, id_enchainement, position) VALUES (?, 1, 1)"),
         {routine});
    // dest 3 marks a routine, which is what routineLinks counts. The rows with dest 1 and 2 reuse
    // the same id for two other kinds of record, so a delete that ignored dest would remove them
    // too.
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (?, 3, ?), (?, 1, ?), "
                        "(?, 2, ?)"),
         {tag, routine, tag, routine, tag, routine});
    // Techniques get the same treatment: one link to the routine (dest 3) and one to another kind
    // of record (dest 2).
    exec(QStringLiteral("INSERT INTO lnk_techniques (id_technique, dest, id_dest) VALUES (?, 3, ?), (?, 2, ?)"),
         {technique, routine, technique, routine});
}

// Rows of each link kind pointing at `routine` as a routine.
QVector<int> routineLinks(qint64 routine)
{
    QVector<int> counts;
    // Seven counts: the six link kinds, limited to dest 3 where a table has that column, and then
    // the routine's own row.
    for (const char *sql :
         {"SELECT COUNT(*) FROM lnk_materiels WHERE id_dest=?", "SELECT COUNT(*) FROM lnk_medias WHERE id_dest=?",
          "SELECT COUNT(*) FROM lnk_spectateurs WHERE id_dest=?",
          "SELECT COUNT(*) FROM lnk_enchainements WHERE id_routine=?",
          "SELECT COUNT(*) FROM lnk_categories WHERE dest=3 AND id_dest=?",
          "SELECT COUNT(*) FROM lnk_techniques WHERE dest=3 AND id_dest=?", "SELECT COUNT(*) FROM routines WHERE id=?"})
        counts << scalar(QString::fromLatin1(sql), {routine}).toInt();
    return counts;
}
} // namespace

void TestRoutines::deleteAsksAndRemovesEveryLink()
{
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
    const qint64 technique = insertNamed(QStringLiteral("techniques"), QStringLiteral("Empalmage"));
    const qint64 first = insertRoutine(QStringLiteral("Anneaux"));
    const qint64 second = insertRoutine(QStringLiteral("Balles"));
    const qint64 third = insertRoutine(QStringLiteral("Cartes"));
    for (qint64 r : {first, second, third})
        linkEverything(r, tag, technique);
    QStringList afterNo, afterSecond, afterFirst;
    int selectedAfterSecond = -2, selectedAfterFirst = -2;
    whileListed([&] {
        RecordGrid *g = Gestionroutines->grid();
        // Row 1 is "Balles". The first confirmation, reached through the delete button, is
        // answered No; the next two, through Delete(), are answered Yes.
        g->selectRowAt(1);
        Dialogs::Testing::push(Result::No);
        Gestionroutines->button(QStringLiteral("delete"))->click();
        afterNo = names();
        Dialogs::Testing::push(Result::Yes);
        Gestionroutines->Delete();
        afterSecond = names();
        selectedAfterSecond = g->selectedRow(); // the row above
        g->selectRowAt(0);
        Dialogs::Testing::push(Result::Yes);
        Gestionroutines->Delete();
        afterFirst = names();
        selectedAfterFirst = g->selectedRow(); // still the first
    });
    QCOMPARE(afterNo, (QStringList{"Anneaux", "Balles", "Cartes"}));
    QCOMPARE(afterSecond, (QStringList{"Anneaux", "Cartes"}));
    QCOMPARE(selectedAfterSecond, 0);
    QCOMPARE(afterFirst, QStringList{"Cartes"});
    QCOMPARE(selectedAfterFirst, 0);
    const QVector<Dialogs::Request> &log = Dialogs::Testing::log();
    // One confirmation for each of the three deletes, including the one answered No.
    QCOMPARE(log.size(), 3);
    QCOMPARE(log[0].caption, QStringLiteral("Vorelis"));
    QCOMPARE(log[0].message, QStringLiteral("Voulez-vous supprimer la routine Balles ?"));
    QCOMPARE(log[0].buttons.first().caption, QStringLiteral("Supprimer"));
    // The default answer is No, so accepting the default keeps the routine.
    QCOMPARE(log[0].defaultKind, Result::No);
    const QVector<int> none(7, 0);
    QCOMPARE(routineLinks(first), none);
    QCOMPARE(routineLinks(second), none);
    // "Cartes" was never deleted, so each of its seven counts is still 1.
    QCOMPARE(routineLinks(third), QVector<int>(7, 1));
    // The same ids on equipment and documentation keep their tags and techniques.
    for (qint64 r : {first, second}) {
        // For each deleted id, two category links (dest 1 and 2) and one technique link (dest 2)
        // remain.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_categories WHERE id_dest=?"), {r}).toInt(), 2);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_techniques WHERE id_dest=?"), {r}).toInt(), 1);
    }
}

// A statement that fails half-way through the cascade leaves every link in place.
void TestRoutines::deleteIsAllOrNothing()
{
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Scène"));
    const qint64 technique = insertNamed(QStringLiteral("techniques"), QStringLiteral("Forçage"));
    const qint64 routine = insertRoutine(QStringLiteral("Zombie"));
    linkEverything(routine, tag, technique);
    // The trigger makes deleting the routines row fail with an abort.
    exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON routines BEGIN SELECT RAISE(ABORT, 'refusé'); END"));
    QStringList listed;
    whileListed([&] {
        Gestionroutines->grid()->selectRowAt(0);
        Dialogs::Testing::push(Result::Yes);
        Gestionroutines->Delete();
        listed = names();
    });
    QCOMPARE(listed, QStringList{"Zombie"});
    // Every link count is still 1, so none of the statements that ran before the failure was kept.
    QCOMPARE(routineLinks(routine), QVector<int>(7, 1));
    // Two dialogs: the confirmation and a "report" of the failure.
    QCOMPARE(Dialogs::Testing::log().size(), 2);
    QCOMPARE(Dialogs::Testing::log().last().kind, QStringLiteral("report"));
}

// Add and edit go through the opener the wiring sets; edit steps through the rows as shown, here
// sorted by creator.
void TestRoutines::steppingThroughTheOpener()
{
    // "Anneaux" gets the creator "Zed" and "Balles" the creator "Abe", so sorting by creator
    // reverses the name order.
    const qint64 a = insertRoutine(QStringLiteral("Anneaux"), insertNamed(QStringLiteral("auteurs"), "Zed"));
    const qint64 b = insertRoutine(QStringLiteral("Balles"), insertNamed(QStringLiteral("auteurs"), "Abe"));
    TestSupport::EditorStandIn editor;
    editor.plugInto(Gestionroutines);
    whileListed([&] {
        // Column 2 is the creator column; after this click "Balles" is row 0.
        TestSupport::clickHeader(Gestionroutines->grid(), 2);
        Gestionroutines->grid()->selectRowAt(0);
        editor.steps = {1, 1};
        Gestionroutines->button(QStringLiteral("edit"))->click();
        Gestionroutines->button(QStringLiteral("add"))->click();
    });
    // The edit makes two calls, one per row, and the add makes one more.
    QCOMPARE(editor.seen.size(), 3);
    QCOMPARE((QVector<qint64>{editor.seen[0].id, editor.seen[1].id}), (QVector<qint64>{b, a}));
    // The next flag is true for the first row and false for the last.
    QCOMPARE((QVector<bool>{editor.seen[0].next, editor.seen[1].next}), (QVector<bool>{true, false}));
    QCOMPARE(editor.seen[1].mode, ModeEdit);
    QCOMPARE(editor.seen[2].mode, ModeNew);
}

// "Liste des routines" drops the search left from the last visit; "Liste par type de routines"
// opens the report.
void TestRoutines::menuOpensTheWindows()
{
    insertRoutine(QStringLiteral("Anneaux"));
    insertRoutine(QStringLiteral("Balles"));
    // Leaves a search for "Anneaux" on the list, as a previous visit would.
    TestSupport::searchList(Gestionroutines, QStringLiteral("Anneaux"));
    QStringList listed;
    // The timer is queued before the action fires. Its body reads the list and closes the window,
    // and listed is set by the time trigger returns. Both names being there shows the search was
    // dropped.
    QTimer::singleShot(0, Gestionroutines, [&] {
        listed = names();
        Gestionroutines->Close();
    });
    Form1->action(QStringLiteral("actRoutines"))->trigger();
    QCOMPARE(listed, (QStringList{"Anneaux", "Balles"}));

    bool shown = false;
    // The report window is checked the same way: the timer records whether the window is visible
    // and then closes it.
    QTimer::singleShot(0, Visualisationroutinespartype, [&] {
        shown = Visualisationroutinespartype->isVisible();
        Visualisationroutinespartype->Close();
    });
    Form1->action(QStringLiteral("actRoutinesParType"))->trigger();
    QVERIFY(shown);
}

QTEST_MAIN(TestRoutines)
#include "tst_routines.moc"
