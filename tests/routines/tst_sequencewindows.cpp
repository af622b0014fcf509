/*
 * Drives the sequence windows through their widgets: the sequence list, the sequence editor, the
 * window assigning a public to a sequence, the window testing a sequence on a contact, and the
 * main menu entries that open them. Each test seeds a new collection with SQL and shows a window
 * through TestSupport. Before the clicks that ask for them, it queues answers for message boxes,
 * file dialogs and lookups, then reads the stored rows back with SQL. The windows are shared
 * global instances that cleanup destroys after each test, so a test that shows one twice sees what
 * the first showing left in it.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/LookupField.h"
#include "common/RecordGrid.h"
#include "common/StoreMessages.h"
#include "common/Trecherchesql.h"
#include "routines/TAffecterpublic.h"
#include "routines/TEditionenchainement.h"
#include "routines/TGestionenchainements.h"
#include "routines/TTesterenchainement.h"
#include "routines/Teditiontour.h"
#include "store/Session.h"
#include "store/WriteUnit.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using Dialogs::Result;

namespace {

using TestSupport::column;
using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::pickNext;
using TestSupport::scalar;

// Column name used to read the list grid by field instead of by index.
const QString NameField = QStringLiteral("nom");

qint64 insertRoutine(const QString &name, const QString &duration = QString(), qint64 creator = 0)
{
    // creator defaults to 0, and routines inserted with it show an empty creator in the editor
    // grid.
    return exec(QStringLiteral("INSERT INTO routines (nom,duree,id_createur) VALUES (?,?,?)"),
                {name, duration, creator});
}

qint64 insertSequence(const QString &name, const QVector<qint64> &routines, const QString &description = QString())
{
    // fiche_technique_interne starts at 0, the value read back for a sequence saved with no sheet
    // chosen.
    const qint64 id =
        exec(QStringLiteral("INSERT INTO enchainements (nom,description,fiche_technique_interne) VALUES (?,?,0)"),
             {name, description});
    // Positions 1, 2, 3… follow the list order.
    for (int i = 0; i < routines.size(); ++i)
        exec(QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES (?,?,?)"),
             {routines[i], id, i + 1});
    return id;
}

// The stored routine list of a sequence, link ids included: "id:routine@position" in position order.
QString storedLinks(qint64 sequence)
{
    // Comparing this before and after a save checks that the link rows, ids and positions alike,
    // are unchanged; the id orders links that share a position.
    return scalar(QStringLiteral("SELECT group_concat(l, ' ') FROM (SELECT id||':'||id_routine||'@'||position AS l "
                                 "FROM lnk_enchainements WHERE id_enchainement=? ORDER BY position, id)"),
                  {sequence})
        .toString();
}

QString storedRoutines(qint64 sequence)
{
    // The inner join drops links whose routine no longer exists, so only named routines appear,
    // each with its stored position.
    return scalar(QStringLiteral("SELECT group_concat(l, ' ') FROM (SELECT routines.nom||'@'||position AS l FROM "
                                 "lnk_enchainements JOIN routines ON routines.id=id_routine WHERE id_enchainement=? "
                                 "ORDER BY position)"),
                  {sequence})
        .toString();
}

TEditionenchainement *editor()
{
    // Editionenchainement is a global window instance; this only gives it a shorter name.
    return Editionenchainement;
}

void showEditor(EditorMode mode, qint64 id, const std::function<void()> &body)
{
    // The record is opened inside TestSupport::inDialog with the given mode and id (0 for a new
    // one), and body runs while the editor is shown.
    TestSupport::inDialog(
        editor(), [mode, id] { editor()->openRecord(mode, id); }, body);
}

QStringList gridNames()
{
    // In the routine grid, column 1 holds the names and column 4 the order numbers, as the
    // assertions read them.
    return column(editor()->routineGrid(), 1);
}

QStringList orders()
{
    return column(editor()->routineGrid(), 4);
}

void press(const QString &button)
{
    // Clicks the editor button registered under that name, such as routineAdd or sheetPdf.
    editor()->button(button)->click();
}

void click(QWidget *w)
{
    // The click lands 5 pixels inside the top-left corner; lookup fields such as the sequence,
    // contact and sheet fields start their choice on it.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

} // namespace

class TestSequenceWindows : public QObject
{
    Q_OBJECT
private slots:
    // Same fixture per test: the GUI once, a new collection in m_dir before each test, and windows
    // destroyed after it.
    void initTestCase() { TestSupport::initGui(); }
    void init() { TestSupport::startWithNewCollection(m_dir); }
    void cleanup() { TestSupport::destroyWindows(); }

    void listCountsAndKeepsItsSearch();
    void deleteRemovesTheRoutineListOnly();
    void newSequenceWithRoutines();
    void duplicateNameRefused();
    void removeRenumbersAndStoresDense();
    void moves();
    void untouchedListLeftAlone();
    void sequenceAndRoutinesSavedTogether();
    void csvExport();
    void csvFailureKeepsTheOldFile();
    void largeSequence();
    void sheetAndPdf();
    void routinesOpenReadOnly();
    void assignment();
    void assignmentFailureWritesNothing();
    void sequenceTest();
    void menuOpensTheWindows();

private:
    // Holds the collection and the CSV files the exports write.
    QTemporaryDir m_dir;
};

void TestSequenceWindows::listCountsAndKeepsItsSearch()
{
    // Only Close-up's description contains "gala", in another case, so the search below must look
    // at descriptions as well as names and must ignore case.
    insertSequence(QStringLiteral("Gala"), {}, QStringLiteral("Soirée d'entreprise"));
    insertSequence(QStringLiteral("Anniversaire"), {});
    insertSequence(QStringLiteral("Close-up"), {}, QStringLiteral("gala privé"));
    TGestionenchainements *w = Gestionenchainements;
    QStringList seen;
    TestSupport::whileShown(w, [&] {
        QCOMPARE(w->windowTitle(), QStringLiteral("Liste des enchainements"));
        QCOMPARE(w->size(), QSize(903, 527));
        QCOMPARE(w->minimumSize(), QSize(500, 500));
        // Column 1 carries the visible caption; column 0 stays hidden.
        QCOMPARE(w->grid()->caption(1), QStringLiteral("Nom de l'enchainement"));
        QVERIFY(w->grid()->isColumnHidden(0));
        QStringList hints;
        // Tooltips are read in the order search, edit, add, delete.
        for (const char *b : {"search", "edit", "add", "delete"})
            hints << w->button(QLatin1String(b))->toolTip();
        QCOMPARE(hints, (QStringList{"Rechercher un enchainement", "Editer un enchainement", "Ajouter un enchainement",
                                     "Supprimer un enchainement"}));
        // Each snapshot is the names joined by commas, then the count label; the labels end with
        // two spaces, as expected below.
        seen << column(w->grid(), NameField).join(QLatin1Char(',')) << w->countLabel()->text();
        // The queued Ok with its text answers the search prompt that the next click opens.
        Dialogs::Testing::push(Result::Ok, QStringLiteral("gala"));
        w->button(QStringLiteral("search"))->click();
        seen << column(w->grid(), NameField).join(QLatin1Char(',')) << w->countLabel()->text();
        // The window is closed through its button, so the second showing checks what survives a
        // close.
        w->closeButton()->click();
    });
    // The prompt's wording is checked after the window has closed.
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("search")).message, QStringLiteral("Rechercher un enchainement :"));
    // Shown again, the search is still in force.
    TestSupport::whileShown(
        w, [&] { seen << column(w->grid(), NameField).join(QLatin1Char(',')) << w->countLabel()->text(); });
    // The list is sorted by name: all three before the search, then Close-up and Gala, and the
    // same again on the second showing.
    QCOMPARE(seen, (QStringList{"Anniversaire,Close-up,Gala", "3 enchainement(s) enregistré(s)  ", "Close-up,Gala",
                                "Résultat de la recherche : 2 enchainement(s)  ", "Close-up,Gala",
                                "Résultat de la recherche : 2 enchainement(s)  "}));
}

void TestSequenceWindows::deleteRemovesTheRoutineListOnly()
{
    const qint64 a = insertRoutine(QStringLiteral("A"));
    const qint64 sheet = insertNamed(QStringLiteral("fiches_techniques"), QStringLiteral("Fiche"));
    insertSequence(QStringLiteral("Anniversaire"), {a});
    const qint64 gala = insertSequence(QStringLiteral("Gala"), {a});
    exec(QStringLiteral("UPDATE enchainements SET fiche_technique_interne=? WHERE id=?"), {sheet, gala});
    insertSequence(QStringLiteral("Tournée"), {a});
    TGestionenchainements *w = Gestionenchainements;
    int selected = -1;
    TestSupport::whileShown(w, [&] {
        // Row 1 is Gala, the list being sorted Anniversaire, Gala, Tournée.
        w->grid()->selectRowAt(1);
        // A No to the confirmation leaves all three rows.
        Dialogs::Testing::push(Result::No);
        w->button(QStringLiteral("delete"))->click();
        QCOMPARE(w->grid()->rowCount(), 3);
        // After Yes, the selection falls back to row 0.
        Dialogs::Testing::push(Result::Yes);
        w->button(QStringLiteral("delete"))->click();
        selected = w->grid()->selectedRow();
    });
    // The last message is the confirmation naming the selected sequence.
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Voulez-vous supprimer l'enchainement Gala ?"));
    QCOMPARE(selected, 0);
    // Only Gala and its one link go; the other two sequences keep their links, and neither the
    // routine nor the sheet Gala used is deleted.
    QCOMPARE(TestSupport::count(QStringLiteral("enchainements")), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_enchainements WHERE id_enchainement=?"), {gala}).toInt(),
             0);
    QCOMPARE(TestSupport::count(QStringLiteral("lnk_enchainements")), 2);
    QCOMPARE(TestSupport::count(QStringLiteral("routines")), 1);
    QCOMPARE(TestSupport::count(QStringLiteral("fiches_techniques")), 1);
}

void TestSequenceWindows::newSequenceWithRoutines()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Tamariz"));
    insertRoutine(QStringLiteral("Anneaux"), QStringLiteral("00:50:00"), author);
    insertRoutine(QStringLiteral("Balles"), QStringLiteral("00:40:00"));
    insertRoutine(QStringLiteral("Corde"), QStringLiteral("23:45:00"));
    insertSequence(QStringLiteral("Autre"), {});
    TGestionenchainements *list = Gestionenchainements;
    // The list starts filtered on Autre, so what is listed after the save shows whether adding
    // clears the search.
    TestSupport::searchList(list, QStringLiteral("Autre"));
    bool authorColumn = false, changedByTheSecondAdd = false;
    QStringList listed;
    TestSupport::whileShown(list, [&] {
        TestSupport::onNextShowing(editor(), [&] {
            TEditionenchainement *e = editor();
            QCOMPARE(e->windowTitle(), QStringLiteral("Création d'un nouvel enchainement"));
            QCOMPARE(e->size(), QSize(1001, 496));
            // In creation mode the editor already shows 2, the id under which the saved row is
            // read back below.
            QCOMPARE(e->RecordId(), qint64(2));
            QCOMPARE(e->totalField()->text(), QStringLiteral("00:00:00"));
            // Total and sheet are read-only, and validation starts disabled.
            QVERIFY(e->totalField()->isReadOnly() && e->sheetField()->isReadOnly());
            QVERIFY(!e->validateButton()->isEnabled());
            QCOMPARE(e->nameField()->maxLength(), 255);
            QCOMPARE(e->descriptionField()->maxLength(), 255);
            // Anneaux is picked by its author's name; the callback runs while the lookup is shown
            // and records whether its author column is visible.
            pickNext(QStringLiteral("Tamariz"), [&] { authorColumn = Recherchesql->authorColumnShown(); });
            press(QStringLiteral("routineAdd"));
            // Balles and Corde are added in turn, giving the orders 1, 2 and 3.
            for (const char *name : {"Balles", "Corde"}) {
                pickNext(QLatin1String(name));
                press(QStringLiteral("routineAdd"));
            }
            // 00:50 + 00:40 + 23:45 adds up to 25:15:00, past 24 hours.
            QCOMPARE(e->totalField()->text(), QStringLiteral("25:15:00"));
            // Added again: not listed twice, but the list counts as changed.
            e->LinksChanged = false;
            // LinksChanged was cleared just before, so its value after this add comes from the
            // duplicate alone.
            pickNext(QStringLiteral("Balles"));
            press(QStringLiteral("routineAdd"));
            changedByTheSecondAdd = e->LinksChanged;
            QCOMPARE(gridNames(), (QStringList{"Anneaux", "Balles", "Corde"}));
            // Column 2 shows the creator: Tamariz for Anneaux, empty for the routines inserted
            // with creator 0.
            QCOMPARE(column(e->routineGrid(), 2), (QStringList{"Tamariz", "", ""}));
            QCOMPARE(orders(), (QStringList{"1", "2", "3"}));
            // Typed with surrounding spaces; the stored name is read back trimmed as Gala.
            QTest::keyClicks(e->nameField(), QStringLiteral("  Gala "));
            e->descriptionField()->setText(QStringLiteral("Soirée"));
            e->validateButton()->click();
            QVERIFY(!e->isVisible());
        });
        // The callback queued above runs while the editor opened by this click is shown, so listed
        // is read after the save.
        list->button(QStringLiteral("add"))->click();
        listed = column(list->grid(), NameField);
    });
    QVERIFY(authorColumn);
    QVERIFY(changedByTheSecondAdd);
    // The new sequence shows: the search was emptied.
    QCOMPARE(listed, (QStringList{"Autre", "Gala"}));
    // The new row stores the description and fiche_technique_interne 0, since no sheet was chosen.
    QCOMPARE(scalar(QStringLiteral("SELECT nom||'|'||description||'|'||fiche_technique_interne FROM enchainements "
                                   "WHERE id=2"))
                 .toString(),
             QStringLiteral("Gala|Soirée|0"));
    // The links are written with dense positions in grid order.
    QCOMPARE(storedRoutines(2), QStringLiteral("Anneaux@1 Balles@2 Corde@3"));

    // Read back in edit, from the list.
    QString total;
    QStringList names;
    TestSupport::whileShown(list, [&] {
        // Row 1 is Gala, listed after Autre.
        list->grid()->selectRowAt(1);
        TestSupport::onNextShowing(editor(), [&] {
            QCOMPARE(editor()->windowTitle(), QStringLiteral("Edition d'un enchainement"));
            total = editor()->totalField()->text();
            names = gridNames() << editor()->nameField()->text() << editor()->descriptionField()->text();
        });
        list->button(QStringLiteral("edit"))->click();
    });
    // Reopened from the store, the total and the three names come back as saved.
    QCOMPARE(total, QStringLiteral("25:15:00"));
    QCOMPARE(names, (QStringList{"Anneaux", "Balles", "Corde", "Gala", "Soirée"}));
}

void TestSequenceWindows::duplicateNameRefused()
{
    const qint64 gala = insertSequence(QStringLiteral("Gala"), {});
    const qint64 other = insertSequence(QStringLiteral("Tournée"), {});
    bool stayed = false;
    showEditor(ModeNew, 0, [&] {
        // Names are compared without case, so GALA clashes with the stored Gala.
        editor()->nameField()->setText(QStringLiteral("GALA"));
        editor()->validateButton()->click();
        // The editor stays open with the typed name still in its field.
        stayed = editor()->isVisible() && editor()->nameField()->text() == QStringLiteral("GALA");
    });
    QVERIFY(stayed);
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Un enchainement portant ce nom existe déjà !"));
    // No row was added.
    QCOMPARE(TestSupport::count(QStringLiteral("enchainements")), 2);
    showEditor(ModeEdit, other, [&] {
        // Renaming another sequence to a clashing name is refused the same way, and its stored
        // name is kept.
        editor()->nameField()->setText(QStringLiteral("gala"));
        editor()->validateButton()->click();
    });
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM enchainements WHERE id=?"), {other}).toString(),
             QStringLiteral("Tournée"));
    // Its own name in another case is accepted.
    showEditor(ModeEdit, gala, [&] {
        editor()->nameField()->setText(QStringLiteral("GALA"));
        editor()->validateButton()->click();
    });
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM enchainements WHERE id=?"), {gala}).toString(),
             QStringLiteral("GALA"));
}

void TestSequenceWindows::removeRenumbersAndStoresDense()
{
    QVector<qint64> ids;
    // Four routines of 10 minutes each, for a total of 00:40:00.
    for (const char *name : {"A", "B", "C", "D"})
        ids << insertRoutine(QLatin1String(name), QStringLiteral("00:10:00"));
    const qint64 sequence = insertSequence(QStringLiteral("Gala"), ids);
    showEditor(ModeEdit, sequence, [&] {
        QCOMPARE(editor()->totalField()->text(), QStringLiteral("00:40:00"));
        // Row 1 is B.
        editor()->routineGrid()->selectRowAt(1);
        press(QStringLiteral("routineRemove"));
        QCOMPARE(gridNames(), (QStringList{"A", "C", "D"}));
        // The rows below it move up and are renumbered 1, 2, 3, and the total loses B's 10
        // minutes.
        QCOMPARE(orders(), (QStringList{"1", "2", "3"}));
        QCOMPARE(editor()->totalField()->text(), QStringLiteral("00:30:00"));
        editor()->validateButton()->click();
    });
    // Stored dense: D's old position 4 becomes 3.
    QCOMPARE(storedRoutines(sequence), QStringLiteral("A@1 C@2 D@3"));
}

void TestSequenceWindows::moves()
{
    QVector<qint64> ids;
    for (const char *name : {"A", "B", "C"})
        ids << insertRoutine(QLatin1String(name), QStringLiteral("00:10:00"));
    const qint64 sequence = insertSequence(QStringLiteral("Gala"), ids);
    const QString before = storedLinks(sequence);
    bool changed = true;
    showEditor(ModeEdit, sequence, [&] {
        // Up on the first row and Down on the last do nothing, leave the selection where it was
        // and do not count as a change.
        editor()->routineGrid()->selectRowAt(0);
        press(QStringLiteral("routineUp"));
        editor()->routineGrid()->selectRowAt(2);
        press(QStringLiteral("routineDown"));
        QCOMPARE(gridNames(), (QStringList{"A", "B", "C"}));
        QCOMPARE(editor()->routineGrid()->selectedRow(), 2);
        changed = editor()->LinksChanged;
        editor()->validateButton()->click();
    });
    QVERIFY(!changed);
    // So the links, ids included, are left as they were.
    QCOMPARE(storedLinks(sequence), before);

    showEditor(ModeEdit, sequence, [&] {
        editor()->routineGrid()->selectRowAt(0);
        press(QStringLiteral("routineDown"));
        // The selection follows the moved routine.
        QCOMPARE(editor()->routineGrid()->selectedRow(), 1);
        press(QStringLiteral("routineDown"));
        // A moved down twice gives B, C, A; moved up once, B, A, C.
        QCOMPARE(gridNames(), (QStringList{"B", "C", "A"}));
        press(QStringLiteral("routineUp"));
        // The routines move, each row keeps its number.
        QCOMPARE(gridNames(), (QStringList{"B", "A", "C"}));
        QCOMPARE(orders(), (QStringList{"1", "2", "3"}));
        QCOMPARE(editor()->totalField()->text(), QStringLiteral("00:30:00"));
        editor()->validateButton()->click();
    });
    // Stored in the grid's order with positions 1 to 3.
    QCOMPARE(storedRoutines(sequence), QStringLiteral("B@1 A@2 C@3"));
}

// Saved without a change to its routines, the stored list stays as it was, gaps and a link to a
// deleted routine included; once changed, it is written dense.
void TestSequenceWindows::untouchedListLeftAlone()
{
    const qint64 a = insertRoutine(QStringLiteral("A"));
    const qint64 b = insertRoutine(QStringLiteral("B"));
    const qint64 sequence = exec(QStringLiteral("INSERT INTO enchainements (nom) VALUES ('Gala')"));
    // Inserted as B@20, 999@15 and A@10: out of position order, with gaps, and one link to no
    // routine.
    for (const auto &link : {qMakePair(b, 20), qMakePair(qint64(999), 15), qMakePair(a, 10)})
        exec(QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES (?,?,?)"),
             {link.first, sequence, link.second});
    const QString before = storedLinks(sequence);
    QStringList shown;
    showEditor(ModeEdit, sequence, [&] {
        // The grid drops the link to 999, places A before B by position and numbers them 1, 2.
        shown = gridNames() + orders();
        editor()->nameField()->setText(QStringLiteral("Gala 2"));
        editor()->validateButton()->click();
    });
    QCOMPARE(shown, (QStringList{"A", "B", "1", "2"}));
    // A rename alone leaves every link row as stored, including the one to 999.
    QCOMPARE(storedLinks(sequence), before);
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM enchainements WHERE id=?"), {sequence}).toString(),
             QStringLiteral("Gala 2"));

    showEditor(ModeEdit, sequence, [&] {
        editor()->routineGrid()->selectRowAt(0);
        // Moving A down changes the list, so it is rewritten as B@1, A@2, and the link to 999 is
        // gone, leaving 2 rows.
        press(QStringLiteral("routineDown"));
        editor()->validateButton()->click();
    });
    QCOMPARE(storedRoutines(sequence), QStringLiteral("B@1 A@2"));
    QCOMPARE(
        scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_enchainements WHERE id_enchainement=?"), {sequence}).toInt(),
        2);
}

// A failure while writing the routines keeps the sequence row as it was too; the editor stays open.
void TestSequenceWindows::sequenceAndRoutinesSavedTogether()
{
    const qint64 a = insertRoutine(QStringLiteral("A"));
    const qint64 b = insertRoutine(QStringLiteral("B"));
    const qint64 sequence = insertSequence(QStringLiteral("Gala"), {a, b});
    const QString before = storedLinks(sequence);
    // The trigger refuses only the insert of B's link; the move below marks the list changed, so
    // saving rewrites it and reaches B.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON lnk_enchainements WHEN NEW.id_routine=%1 "
                        "BEGIN SELECT RAISE(ABORT,'refused'); END")
             .arg(b));
    bool stayed = false;
    showEditor(ModeEdit, sequence, [&] {
        editor()->nameField()->setText(QStringLiteral("Renommé"));
        editor()->routineGrid()->selectRowAt(0);
        press(QStringLiteral("routineDown"));
        // Rename and routine list are saved in one go: B's refusal also keeps the name Gala.
        editor()->validateButton()->click();
        stayed = editor()->isVisible();
    });
    QVERIFY(stayed);
    // The report starts with StoreMessages::NotSaved and carries the database's own error text,
    // refused.
    QCOMPARE(Dialogs::Testing::last().kind, QStringLiteral("report"));
    QVERIFY(Dialogs::Testing::last().message.startsWith(StoreMessages::NotSaved));
    QVERIFY(Dialogs::Testing::last().message.contains(QStringLiteral("refused")));
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM enchainements WHERE id=?"), {sequence}).toString(),
             QStringLiteral("Gala"));
    QCOMPARE(storedLinks(sequence), before);
}

void TestSequenceWindows::csvExport()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Tamariz"));
    // The routine name holds the separator and has an author; the sequence name below holds one
    // too.
    const qint64 a = insertRoutine(QStringLiteral("Anneaux; chinois"), QStringLiteral("00:05:00"), author);
    const qint64 b = insertRoutine(QStringLiteral("Balles"), QStringLiteral("00:10:00"));
    const qint64 sequence = insertSequence(QStringLiteral("Gala;1"), {a, b}, QStringLiteral("Soirée"));
    // No extension: the file is read back at exactly this path.
    const QString path = m_dir.filePath(QStringLiteral("gala"));
    showEditor(ModeEdit, sequence, [&] {
        // What is shown is exported, saved or not.
        editor()->descriptionField()->setText(QStringLiteral("Soirée de gala"));
        FileDialogs::Testing::push(path);
        editor()->csvButton()->click();
    });
    // The dialog offers CSV files and asks before overwriting.
    QCOMPARE(FileDialogs::Testing::log().last().filter, QStringLiteral("Fichier CSV|*.CSV"));
    QVERIFY(FileDialogs::Testing::log().last().confirmOverwrite);
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Export CSV effectué"));
    // Written as UTF-8 with a newline after every line, with the semicolons in names left unquoted
    // and the unsaved description used.
    QCOMPARE(TestSupport::readBytes(path), QStringLiteral("Enchainement;Gala;1;;;\n"
                                                          "Description;Soirée de gala;;;\n"
                                                          ";;;;\n"
                                                          "Nom de la routine;Createur;Duree;Ordre;\n"
                                                          "Anneaux; chinois;Tamariz;00:05:00;1;\n"
                                                          "Balles;;00:10:00;2;\n")
                                               .toUtf8());
}

// The file cannot be written whole: the previous one stays as it was and the user is told.
void TestSequenceWindows::csvFailureKeepsTheOldFile()
{
    QVector<qint64> ids;
    // 200 lines of about 22 bytes each, like "Routine 0;;00:01:00;1;", make the export far larger
    // than the 1024 given to FileSizeLimit below.
    for (int i = 0; i < 200; ++i)
        ids << insertRoutine(QStringLiteral("Routine %1").arg(i), QStringLiteral("00:01:00"));
    const qint64 sequence = insertSequence(QStringLiteral("Gala"), ids);
    const QString path = m_dir.filePath(QStringLiteral("gala.csv"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Previous contents that must survive the failed export.
    old.write("ancien;\n");
    old.close();
    showEditor(ModeEdit, sequence, [&] {
        FileDialogs::Testing::push(path);
        // The limit lives until the end of this body, so it covers the export started by the next
        // click.
        const TestSupport::FileSizeLimit limit(1024);
        editor()->csvButton()->click();
    });
    QCOMPARE(Dialogs::Testing::last().kind, QStringLiteral("error"));
    QCOMPARE(Dialogs::Testing::last().message,
             QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert."));
    // The file still holds exactly its old bytes, so no partial export replaced it.
    QCOMPARE(TestSupport::readBytes(path), QByteArray("ancien;\n"));
}

void TestSequenceWindows::largeSequence()
{
    QVector<qint64> ids;
    // The inserts run inside a WriteUnit on the session database and are committed together below;
    // if the commit fails, the test stops with its error.
    WriteUnit unit(Session::current().database());
    for (int i = 0; i < 500; ++i)
        ids << insertRoutine(QStringLiteral("Routine %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("00:12:00"));
    const qint64 sequence = insertSequence(QStringLiteral("Marathon"), ids);
    if (!unit.commit())
        qFatal("%s", qPrintable(unit.error()));
    const QString path = m_dir.filePath(QStringLiteral("marathon.csv"));
    QString total;
    showEditor(ModeEdit, sequence, [&] {
        total = editor()->totalField()->text();
        FileDialogs::Testing::push(path);
        editor()->csvButton()->click();
    });
    // 500 × 12 minutes is 6000 minutes, shown as 100:00:00.
    QCOMPARE(total, QStringLiteral("100:00:00"));
    const QList<QByteArray> lines = TestSupport::readBytes(path).split('\n');
    QCOMPARE(lines.size(), 505); // 504 lines, each ended
    QCOMPARE(lines.at(4), QByteArray("Routine 000;;00:12:00;1;"));
    QCOMPARE(lines.at(503), QByteArray("Routine 499;;00:12:00;500;"));
}

void TestSequenceWindows::sheetAndPdf()
{
    const qint64 sheet = insertNamed(QStringLiteral("fiches_techniques"), QStringLiteral("Fiche A"));
    const qint64 sequence = insertSequence(QStringLiteral("Gala"), {});
    exec(QStringLiteral("UPDATE enchainements SET fiche_technique_interne=? WHERE id=?"), {sheet, sequence});
    // The PDF is written next to the collection's database file.
    const QString pdf = QDir(QFileInfo(Session::current().DatabaseFile).path()).filePath(QStringLiteral("gala.pdf"));
    QString shown;
    bool written = false;
    int asked = 0;
    showEditor(ModeEdit, sequence, [&] {
        shown = editor()->sheetField()->text();
        FileDialogs::Testing::push(pdf);
        // asked keeps the size of the file dialog log after this first export, one entry for the
        // PDF.
        press(QStringLiteral("sheetPdf"));
        written = QFileInfo(pdf).size() > 0;
        asked = FileDialogs::Testing::log().size();
        // Cancelling the choice removes the association; without a sheet there is nothing to export.
        TestSupport::cancelNext();
        click(editor()->sheetField());
        press(QStringLiteral("sheetPdf"));
        // No new file dialog: without a sheet, the PDF button asks nothing.
        QCOMPARE(FileDialogs::Testing::log().size(), asked);
        editor()->validateButton()->click();
    });
    QCOMPARE(shown, QStringLiteral("Fiche A"));
    QVERIFY(written);
    QCOMPARE(asked, 1);
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Fiche technique générée !"));
    // The cleared sheet is stored as 0 once validated.
    QCOMPARE(scalar(QStringLiteral("SELECT fiche_technique_interne FROM enchainements WHERE id=?"), {sequence}).toInt(),
             0);

    showEditor(ModeEdit, sequence, [&] {
        // Picking the sheet again stores its id.
        pickNext(QStringLiteral("Fiche"));
        click(editor()->sheetField());
        editor()->validateButton()->click();
    });
    QCOMPARE(
        scalar(QStringLiteral("SELECT fiche_technique_interne FROM enchainements WHERE id=?"), {sequence}).toLongLong(),
        sheet);
}

// A double-click shows the routine read-only, without stepping, from the editor and from the test.
void TestSequenceWindows::routinesOpenReadOnly()
{
    const qint64 a = insertRoutine(QStringLiteral("A"));
    const qint64 b = insertRoutine(QStringLiteral("B"));
    const qint64 sequence = insertSequence(QStringLiteral("Gala"), {a, b});
    const qint64 contact = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    struct Opened {
        int mode;
        qint64 id;
        bool stepping;
    };
    QVector<Opened> opened;
    const auto record = [&] {
        // Captures the viewer's mode, its record id and whether either stepping button is visible
        // at the moment it opens.
        opened.append({Editiontour->EditorMode(), Editiontour->RecordId(),
                       Editiontour->previousButton()->isVisible() || Editiontour->nextButton()->isVisible()});
    };
    showEditor(ModeEdit, sequence, [&] {
        TestSupport::onNextShowing(Editiontour, record);
        // Row 1 of the editor grid is B.
        TestSupport::doubleClick(editor()->routineGrid(), 1);
    });
    TestSupport::whileShown(Testerenchainement, [&] {
        // The choices are set directly rather than through lookups.
        Testerenchainement->setChoice(sequence, contact);
        Testerenchainement->testButton()->click();
        TestSupport::onNextShowing(Editiontour, record);
        // Row 0 of the test grid is A, the first routine of Gala.
        TestSupport::doubleClick(Testerenchainement->grid(), 0);
    });
    // B then A were opened, both in view mode with neither stepping button visible.
    QCOMPARE(opened.size(), 2);
    QCOMPARE((QVector<qint64>{opened[0].id, opened[1].id}), (QVector<qint64>{b, a}));
    for (const Opened &o : opened) {
        QCOMPARE(o.mode, int(ModeView));
        QVERIFY(!o.stepping);
    }
}

void TestSequenceWindows::assignment()
{
    const qint64 a = insertRoutine(QStringLiteral("A"));
    const qint64 b = insertRoutine(QStringLiteral("B"));
    insertSequence(QStringLiteral("Gala"), {a, b});
    insertSequence(QStringLiteral("Vide"), {});
    const qint64 contact = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    TAffecterpublic *w = Affecterpublic;
    bool closed = false;
    TestSupport::whileShown(w, [&] {
        QCOMPARE(w->windowTitle(), QStringLiteral("Affecter un public à un enchainement ..."));
        QCOMPARE(w->size(), QSize(761, 188));
        // Validation waits until both a sequence and a contact are chosen.
        QVERIFY(!w->validateButton()->isEnabled());
        pickNext(QStringLiteral("Gala"));
        // Clicking the field opens the lookup, which is answered with the queued Gala.
        click(w->sequenceField());
        QVERIFY(!w->validateButton()->isEnabled());
        pickNext(QStringLiteral("Alice"));
        click(w->contactField());
        QCOMPARE(w->sequenceField()->text() + w->contactField()->text(), QStringLiteral("GalaAlice"));
        // Cancelling a choice keeps the one made.
        TestSupport::cancelNext();
        click(w->contactField());
        // With both choices made, validation is enabled.
        QVERIFY(w->validateButton()->isEnabled());
        w->validateButton()->click();
        // A successful assignment closes the window.
        closed = !w->isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(Dialogs::Testing::last().kind, QStringLiteral("information"));
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Affectation effectuée !"));
    // One row for each routine of Gala, with the ids sorted.
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(id_dest) FROM (SELECT id_dest FROM lnk_spectateurs WHERE "
                                   "id_spectateur=? ORDER BY id_dest)"),
                    {contact})
                 .toString(),
             QStringLiteral("%1,%2").arg(a).arg(b));

    // Shown again: nothing chosen. An empty sequence writes nothing and still says it is done.
    Dialogs::Testing::clear();
    TestSupport::whileShown(w, [&] {
        QVERIFY(w->sequenceField()->text().isEmpty() && w->contactField()->text().isEmpty());
        // The two ids add up to zero on reopening.
        QCOMPARE(w->SequenceId() + w->ContactId(), qint64(0));
        pickNext(QStringLiteral("Vide"));
        click(w->sequenceField());
        pickNext(QStringLiteral("Alice"));
        click(w->contactField());
        w->validateButton()->click();
    });
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Affectation effectuée !"));
    // Still only the 2 rows written for Gala.
    QCOMPARE(TestSupport::count(QStringLiteral("lnk_spectateurs")), 2);
}

// A database failure records nothing, tells the user and leaves the window open.
void TestSequenceWindows::assignmentFailureWritesNothing()
{
    const qint64 a = insertRoutine(QStringLiteral("A"));
    const qint64 b = insertRoutine(QStringLiteral("B"));
    const qint64 sequence = insertSequence(QStringLiteral("Gala"), {a, b});
    const qint64 contact = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    // Refuses only the insert for B.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON lnk_spectateurs WHEN NEW.id_dest=%1 "
                        "BEGIN SELECT RAISE(ABORT,'refused'); END")
             .arg(b));
    bool stayed = false;
    TestSupport::whileShown(Affecterpublic, [&] {
        // setChoice sets both choices directly, without going through the lookups.
        Affecterpublic->setChoice(sequence, contact);
        Affecterpublic->validateButton()->click();
        stayed = Affecterpublic->isVisible();
    });
    QVERIFY(stayed);
    // Exactly one dialog: the error report, with no success message after it.
    QCOMPARE(Dialogs::Testing::log().size(), 1);
    QCOMPARE(Dialogs::Testing::last().kind, QStringLiteral("report"));
    // The report starts with StoreMessages::NotWritten and carries the database error text.
    QVERIFY(Dialogs::Testing::last().message.startsWith(StoreMessages::NotWritten));
    QVERIFY(Dialogs::Testing::last().message.contains(QStringLiteral("refused")));
    // A's row is undone too.
    QCOMPARE(TestSupport::count(QStringLiteral("lnk_spectateurs")), 0);
}

void TestSequenceWindows::sequenceTest()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Tamariz"));
    const qint64 a = insertRoutine(QStringLiteral("A"), QString(), author);
    const qint64 b = insertRoutine(QStringLiteral("B"));
    const qint64 c = insertRoutine(QStringLiteral("C"));
    // Gala lists C, A, B; Avant lists only B, which Alice already saw through the direct link
    // below.
    insertSequence(QStringLiteral("Gala"), {c, a, b});
    insertSequence(QStringLiteral("Avant"), {b});
    const qint64 contact = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    exec(QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (?,?)"), {contact, b});
    TTesterenchainement *w = Testerenchainement;
    QVector<QStringList> rows;
    TestSupport::whileShown(w, [&] {
        QCOMPARE(w->windowTitle(), QStringLiteral("Tester un enchainement sur du public"));
        QCOMPARE(w->size(), QSize(1013, 500));
        QStringList headers;
        // Captions are read from column 1 on, leaving out column 0.
        for (int col = 1; col < w->grid()->columnCount(); ++col)
            headers << w->grid()->caption(col);
        QCOMPARE(headers, (QStringList{"Nom de la routine", "Créateur", "Vérification"}));
        QVERIFY(!w->testButton()->isEnabled());
        pickNext(QStringLiteral("Gala"));
        click(w->sequenceField());
        pickNext(QStringLiteral("Alice"));
        click(w->contactField());
        w->testButton()->click();
        // The rows follow the sequence's own order, each with creator and mark; only B, already
        // seen, is flagged.
        rows = w->grid()->rowTexts(1);
        // Reset clears both choices and disables the test again, but the grid keeps its three
        // rows.
        w->resetButton()->click();
        QVERIFY(w->sequenceField()->text().isEmpty() && w->contactField()->text().isEmpty());
        QVERIFY(!w->testButton()->isEnabled());
        // The last result stays on screen.
        QCOMPARE(w->grid()->rowCount(), 3);
        w->closeButton()->click();
    });
    QCOMPARE(rows,
             (QVector<QStringList>{{"C", "", " [ OK ] "}, {"A", "Tamariz", " [ OK ] "}, {"B", "", "*** DEJA VU ***"}}));
    // Shown again: the choices are forgotten, the rows kept until the next test.
    int kept = 0;
    TestSupport::whileShown(w, [&] {
        QVERIFY(!w->testButton()->isEnabled());
        // Reopened, the window has forgotten the choices with the test disabled, yet the previous
        // result stays.
        kept = w->grid()->rowCount();
    });
    QCOMPARE(kept, 3);
}

void TestSequenceWindows::menuOpensTheWindows()
{
    // Each menu action of the main form must show its window; QVERIFY2 names the action that
    // failed.
    for (const auto &item :
         {qMakePair(QStringLiteral("actEnchainements"), static_cast<QDialog *>(Gestionenchainements)),
          qMakePair(QStringLiteral("actAffecterPublic"), static_cast<QDialog *>(Affecterpublic)),
          qMakePair(QStringLiteral("actTesterEnchainement"), static_cast<QDialog *>(Testerenchainement))}) {
        bool shown = false;
        // The callback checks visibility while the window opened by the trigger below is showing.
        TestSupport::onNextShowing(item.second, [&] { shown = item.second->isVisible(); });
        Form1->action(item.first)->trigger();
        QVERIFY2(shown, qPrintable(item.first));
    }
}

QTEST_MAIN(TestSequenceWindows)
#include "tst_sequencewindows.moc"
