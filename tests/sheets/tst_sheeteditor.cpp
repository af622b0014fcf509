/*
 * Tests the technical-sheet editor TEditionfichetechnique, and the sheet list
 * TGestionFichesTechniques, against the stored rows. Each test starts a new collection and seeds
 * sheets with insertSheet. It then opens the editor in new or edit mode through showEditor, drives
 * its widgets and buttons, and checks the tables afterwards with scalar, ranks or storedRanks.
 * Many of the tests check the cue rank column ordre. Inserting a cue shifts the stored ranks
 * behind it at once, and cancelling, deleting, discarding or reopening must leave the ranks as
 * 1..n with no gap. Answers for question dialogs and save paths are queued through the Testing
 * hooks before the click that opens them.
 */
#include "support/TestSupport.h"

#include "PdfReader.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/PictureArea.h"
#include "common/RecordGrid.h"
#include "sheets/Sheets.h"
#include "sheets/TEditionfichetechnique.h"
#include "sheets/TGestionFichesTechniques.h"

#include "../common/TestPictures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

namespace {

using TestSupport::exec;
using TestSupport::scalar;

qint64 insertSheet(const QString &name, int cues)
{
    // Each seeded sheet has type 2 and duration 00:07:45, and the edit-mode checks later expect
    // both values back.
    const qint64 sheet = exec(QStringLiteral("INSERT INTO fiches_techniques (nom, type_numero, duree_numero) "
                                             "VALUES (?,2,'00:07:45')"),
                              {name});
    // Cues are ranked 1..cues and titled Cue 1, Cue 2 and so on, each with a PNG picture. With
    // cues 0 the sheet has no cue rows.
    for (int i = 1; i <= cues; ++i)
        exec(QStringLiteral("INSERT INTO cues (titre, visuel, id_fiche_technique, ordre) VALUES (?,?,?,?)"),
             {QStringLiteral("Cue %1").arg(i), TestPictures::png(), sheet, i});
    return sheet;
}

// Cue names by rank.
QStringList ranks(qint64 sheet)
{
    QStringList names;
    // Reads through Sheets::cueCount and Sheets::cueAt rather than querying the table. A rank that
    // cueAt cannot read shows as "?", so a gap in ranks turns up in the list.
    const int n = Sheets::cueCount(Session::current().database(), sheet);
    for (int rank = 1; rank <= n; ++rank) {
        Sheets::Cue cue;
        names << (Sheets::cueAt(Session::current().database(), sheet, rank, &cue) ? cue.title : QStringLiteral("?"));
    }
    return names;
}

TEditionfichetechnique *editor()
{
    return Editionfichetechnique;
}

QAbstractButton *button(const QString &name)
{
    // Finds a button by object name, for the buttons the editor has no accessor for, such as
    // cueAdd, cueNext or musicRemove.
    return editor()->findChild<QAbstractButton *>(name);
}

void showEditor(EditorMode mode, qint64 id, const std::function<void()> &body)
{
    // Passes TestSupport::inDialog the editor, a lambda that calls openRecord with this mode and
    // id, and the test body.
    TestSupport::inDialog(
        editor(), [mode, id] { editor()->openRecord(mode, id); }, body);
}

} // namespace

class TestSheetEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    // The path of the new collection is kept in m_path.
    void init() { m_path = TestSupport::startWithNewCollection(m_dir); }
    void cleanup() { TestSupport::destroyWindows(); }

    void newSheetStoresSheetMusicAndFirstCue();
    void insertMakesRoomAfterTheCurrentCue();
    void deleteRenumbers();
    void onlyCueCannotBeDeleted();
    void discardedInsertedCueClosesTheGap();
    void musicRowsLimitedAndEmptyOnesDropped();
    void cancelOfNewSheetRemovesSteppedCues();
    void existingSheetTitleFixedAndDuplicateRefused();
    void exportSavesThenWrites();
    void unreadableCuePictureShowsPlaceholder();
    void listDeleteZeroesReferences();
    void cancelAfterInsertLeavesNoGap_data();
    void cancelAfterInsertLeavesNoGap();
    void gapLeftByAnEndedSessionIsClosed();
    void newSheetIgnoresRowsOfAnUnsavedOne();
    void storedTimesKeptUnlessEdited_data();
    void storedTimesKeptUnlessEdited();
    void editedTimeIsWritten();
    void longCueNameAndTextsKeptWhenSteppedPast();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestSheetEditor::newSheetStoresSheetMusicAndFirstCue()
{
    // A sheet already exists, so the new sheet is expected to get id 2.
    insertSheet(QStringLiteral("Ancienne"), 0);
    qint64 id = 0;
    showEditor(ModeNew, 0, [&] {
        // In new mode the editor already holds a record id while it is open, before anything is
        // validated.
        id = editor()->RecordId();
        QCOMPARE(editor()->windowTitle(), QStringLiteral("Création d'une nouvelle fiche technique"));
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence 1 / 1"));
        QVERIFY(editor()->cuePicture()->isPlaceholder());
        QCOMPARE(editor()->cuePicture()->placeholderName(), QStringLiteral("nophoto-big"));
        // A new sheet starts with type 1 checked.
        QVERIFY(editor()->typeButton(1)->isChecked());
        QVERIFY(!editor()->validateButton()->isEnabled());
        // The spaces around the title are dropped when the sheet is stored, as the check after the
        // dialog shows.
        editor()->titleField()->setText(QStringLiteral("  Lévitation  "));
        // The title alone is not enough: the cue needs a name too.
        QVERIFY(!editor()->validateButton()->isEnabled());
        QVERIFY(!editor()->pdfButton()->isEnabled());
        // A cue cannot be added until the current cue has a name.
        QVERIFY(!button(QStringLiteral("cueAdd"))->isEnabled());
        editor()->cueName()->setText(QStringLiteral("Ouverture"));
        QVERIFY(editor()->validateButton()->isEnabled());
        QVERIFY(editor()->pdfButton()->isEnabled());
        QVERIFY(button(QStringLiteral("cueAdd"))->isEnabled());
        QVERIFY(!button(QStringLiteral("cuePrevious"))->isEnabled());
        QVERIFY(!button(QStringLiteral("cueNext"))->isEnabled());
        editor()->durationField()->setTime(QTime(0, 5, 30));
        editor()->typeButton(3)->setChecked(true);
        editor()->cueEvent()->setPlainText(QStringLiteral("Noir salle"));
        // Adds one music row. Column 1 is stored as the artist.
        button(QStringLiteral("musicAdd"))->click();
        editor()->musicGrid()->item(0, 1)->setText(QStringLiteral("Satie"));
        editor()->validateButton()->click();
    });
    QCOMPARE(id, 2);
    // The row holds the trimmed title, the duration and type that were set, and the set-up time
    // left at 00:00:00.
    QCOMPARE(scalar(QStringLiteral("SELECT nom||'|'||duree_numero||'|'||type_numero||'|'||temps_installation FROM "
                                   "fiches_techniques WHERE id=?"),
                    {id})
                 .toString(),
             QStringLiteral("Lévitation|00:05:30|3|00:00:00"));
    QCOMPARE(ranks(id), QStringList{QStringLiteral("Ouverture")});
    QCOMPARE(scalar(QStringLiteral("SELECT repere FROM cues WHERE id_fiche_technique=?"), {id}).toString(),
             QStringLiteral("Noir salle"));
    QCOMPARE(scalar(QStringLiteral("SELECT artiste FROM musiques WHERE id_fiche_technique=?"), {id}).toString(),
             QStringLiteral("Satie"));
}

void TestSheetEditor::insertMakesRoomAfterTheCurrentCue()
{
    const qint64 sheet = insertSheet(QStringLiteral("Fiche"), 3);
    showEditor(ModeEdit, sheet, [&] {
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence 1 / 3"));
        QCOMPARE(editor()->cueName()->text(), QStringLiteral("Cue 1"));
        // Inserting from cue 1 creates the new cue at rank 2 and shifts the stored cues behind it
        // before anything is validated: Cue 2 and Cue 3 go from ranks 2 and 3 to ranks 3 and 4.
        button(QStringLiteral("cueInsert"))->click();
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence 2 / 4"));
        QCOMPARE(scalar(QStringLiteral("SELECT group_concat(titre||'='||ordre) FROM (SELECT * FROM cues WHERE "
                                       "id_fiche_technique=? ORDER BY ordre)"),
                        {sheet})
                     .toString(),
                 QStringLiteral("Cue 1=1,Cue 2=3,Cue 3=4"));
        // The inserted cue has no name, so both validating and stepping forward stay disabled
        // until one is typed.
        QVERIFY(editor()->cueName()->text().isEmpty());
        QVERIFY(!editor()->validateButton()->isEnabled());
        QVERIFY(!button(QStringLiteral("cueNext"))->isEnabled());
        editor()->cueName()->setText(QStringLiteral("Nouvelle"));
        QVERIFY(button(QStringLiteral("cueNext"))->isEnabled());
        // Stepping forward keeps the typed cue and shows the shifted Cue 2, now third of four.
        button(QStringLiteral("cueNext"))->click();
        QCOMPARE(editor()->cueName()->text(), QStringLiteral("Cue 2"));
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence 3 / 4"));
        editor()->validateButton()->click();
    });
    // Validating stores the new cue at rank 2, with the three old cues in their order after it.
    QCOMPARE(ranks(sheet), (QStringList{QStringLiteral("Cue 1"), QStringLiteral("Nouvelle"), QStringLiteral("Cue 2"),
                                        QStringLiteral("Cue 3")}));
}

void TestSheetEditor::deleteRenumbers()
{
    const qint64 sheet = insertSheet(QStringLiteral("Fiche"), 4);
    showEditor(ModeEdit, sheet, [&] {
        button(QStringLiteral("cueNext"))->click();
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence 2 / 4"));
        // "Annuler" keeps the cue.
        Dialogs::Testing::push(Dialogs::Result::No);
        // After the "No" answer, all four cues remain.
        button(QStringLiteral("cueDelete"))->click();
        QCOMPARE(ranks(sheet).size(), 4);
        Dialogs::Testing::push(Dialogs::Result::Yes);
        // After the "Yes" answer, cue 2 is removed and the later ranks close up: the header drops
        // to 3 cues and the cue now at rank 2 is Cue 3.
        button(QStringLiteral("cueDelete"))->click();
        QCOMPARE(Dialogs::Testing::last(QStringLiteral("question")).message,
                 QStringLiteral("Voulez-vous supprimer la séquence courante ?"));
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence 2 / 3"));
        QCOMPARE(editor()->cueName()->text(), QStringLiteral("Cue 3"));
        editor()->reject();
    });
    // The deletion is already stored, so rejecting the editor afterwards does not bring Cue 2
    // back.
    QCOMPARE(ranks(sheet), (QStringList{QStringLiteral("Cue 1"), QStringLiteral("Cue 3"), QStringLiteral("Cue 4")}));
}

void TestSheetEditor::onlyCueCannotBeDeleted()
{
    const qint64 sheet = insertSheet(QStringLiteral("Fiche"), 1);
    showEditor(ModeEdit, sheet, [&] {
        // With a single cue, delete shows an error instead of a question, and the cue stays.
        button(QStringLiteral("cueDelete"))->click();
        QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message, Sheets::LastCueText);
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence 1 / 1"));
        editor()->reject();
    });
    QCOMPARE(ranks(sheet), QStringList{QStringLiteral("Cue 1")});
}

void TestSheetEditor::discardedInsertedCueClosesTheGap()
{
    const qint64 sheet = insertSheet(QStringLiteral("Fiche"), 3);
    showEditor(ModeEdit, sheet, [&] {
        button(QStringLiteral("cueInsert"))->click();
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence 2 / 4"));
        const int questions = Dialogs::Testing::log().size();
        // The inserted cue was never stored. Deleting it shows cue 1 and moves the shifted ranks
        // back, so stepping forward reaches Cue 2 again.
        button(QStringLiteral("cueDelete"))->click();
        // A cue never stored goes without a question.
        QCOMPARE(Dialogs::Testing::log().size(), questions);
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence 1 / 3"));
        QCOMPARE(editor()->cueName()->text(), QStringLiteral("Cue 1"));
        button(QStringLiteral("cueNext"))->click();
        QCOMPARE(editor()->cueName()->text(), QStringLiteral("Cue 2"));
        editor()->reject();
    });
    QCOMPARE(ranks(sheet), (QStringList{QStringLiteral("Cue 1"), QStringLiteral("Cue 2"), QStringLiteral("Cue 3")}));
}

void TestSheetEditor::musicRowsLimitedAndEmptyOnesDropped()
{
    const qint64 sheet = insertSheet(QStringLiteral("Fiche"), 1);
    showEditor(ModeEdit, sheet, [&] {
        QVERIFY(!editor()->musicChanged());
        // Fifty clicks exceed the limit, and the grid stops at Sheets::MaxMusicRows rows.
        for (int i = 0; i < 50; ++i)
            button(QStringLiteral("musicAdd"))->click();
        QCOMPARE(editor()->musicGrid()->rowCount(), Sheets::MaxMusicRows);
        QVERIFY(editor()->musicChanged());
        // Column 2 is stored as the title.
        editor()->musicGrid()->item(0, 2)->setText(QStringLiteral("Gymnopédie"));
        editor()->musicGrid()->item(5, 4)->setText(QStringLiteral("3:00"));
        // Row 5, filled only in column 4, is made current and removed.
        editor()->musicGrid()->setCurrentCell(5, 1);
        button(QStringLiteral("musicRemove"))->click();
        // After the removal, row 3 gets an artist in column 1.
        editor()->musicGrid()->item(3, 1)->setText(QStringLiteral("Debussy"));
        editor()->validateButton()->click();
    });
    // Only rows with an artist or a title are kept, and the empty rows are dropped on save. Each
    // row reads as artist/title in id order: the title-only row 0 gives /Gymnopédie, and the
    // artist-only row gives Debussy/.
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(artiste||'/'||titre) FROM (SELECT * FROM musiques WHERE "
                                   "id_fiche_technique=? ORDER BY id)"),
                    {sheet})
                 .toString(),
             QStringLiteral("/Gymnopédie,Debussy/"));
}

void TestSheetEditor::cancelOfNewSheetRemovesSteppedCues()
{
    const qint64 other = insertSheet(QStringLiteral("Autre"), 2);
    showEditor(ModeNew, 0, [&] {
        editor()->titleField()->setText(QStringLiteral("Brouillon"));
        editor()->cueName()->setText(QStringLiteral("Un"));
        // Adding a cue stores the current one under the new sheet's id even though the sheet
        // itself is not saved yet, as the ranks check shows.
        button(QStringLiteral("cueAdd"))->click();
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence 2 / 2"));
        QCOMPARE(ranks(editor()->RecordId()), QStringList{QStringLiteral("Un")});
        editor()->cancelButton()->click();
    });
    // Cancel removes the stored cue, and no row is left for the new sheet. The 2 cues and the 1
    // sheet counted here are those of Autre.
    QCOMPARE(TestSupport::count(QStringLiteral("cues")), 2);
    QCOMPARE(TestSupport::count(QStringLiteral("fiches_techniques")), 1);
    QCOMPARE(ranks(other).size(), 2);
}

void TestSheetEditor::existingSheetTitleFixedAndDuplicateRefused()
{
    const qint64 sheet = insertSheet(QStringLiteral("Fiche"), 1);
    insertSheet(QStringLiteral("Prise"), 0);
    showEditor(ModeEdit, sheet, [&] {
        QCOMPARE(editor()->windowTitle(), QStringLiteral("Edition d'une fiche technique"));
        // An existing sheet's title cannot be edited.
        QVERIFY(editor()->titleField()->isReadOnly());
        QVERIFY(editor()->validateButton()->isEnabled());
        // The stored duration and type are loaded into the editor.
        QCOMPARE(editor()->durationField()->time(), QTime(0, 7, 45));
        QVERIFY(editor()->typeButton(2)->isChecked());
        editor()->reject();
    });
    showEditor(ModeNew, 0, [&] {
        QVERIFY(!editor()->titleField()->isReadOnly());
        // PRISE differs from the stored Prise only in case, yet it is refused as a duplicate and
        // the editor stays open.
        editor()->titleField()->setText(QStringLiteral("PRISE"));
        editor()->cueName()->setText(QStringLiteral("Un"));
        editor()->validateButton()->click();
        QVERIFY(editor()->isVisible());
        QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message, Sheets::DuplicateText);
        editor()->reject();
    });
    // The refused sheet left no sheet row and no cue behind.
    QCOMPARE(TestSupport::count(QStringLiteral("fiches_techniques")), 2);
    QCOMPARE(TestSupport::count(QStringLiteral("cues")), 1);
}

void TestSheetEditor::exportSavesThenWrites()
{
    const QString pdf = m_dir.filePath(QStringLiteral("export.pdf"));
    qint64 id = 0;
    showEditor(ModeNew, 0, [&] {
        id = editor()->RecordId();
        editor()->titleField()->setText(QStringLiteral("Exportée"));
        editor()->cueName()->setText(QStringLiteral("Un"));
        FileDialogs::Testing::push(pdf);
        // The PDF button first stores the sheet, which switches the editor to edit mode with a
        // read-only title. It then writes the file to the queued path and reports success.
        editor()->pdfButton()->click();
        QVERIFY(editor()->isVisible());
        QCOMPARE(editor()->EditorMode(), ModeEdit);
        QVERIFY(editor()->titleField()->isReadOnly());
        QCOMPARE(Dialogs::Testing::last(QStringLiteral("warning")).message,
                 QStringLiteral("Fiche technique générée !"));
        // The sheet is stored now: cancelling keeps it with its cue.
        editor()->reject();
    });
    QCOMPARE(ranks(id), QStringList{QStringLiteral("Un")});
    // The file has two pages, and the cue's title appears upper-cased on the second.
    QCOMPARE(PdfReader::pages(pdf), 2);
    QVERIFY(PdfReader::text(pdf, 2).contains(QStringLiteral("TITRE : UN")));
}

void TestSheetEditor::unreadableCuePictureShowsPlaceholder()
{
    const qint64 sheet = insertSheet(QStringLiteral("Fiche"), 2);
    // Cue 2's picture is replaced by bytes that are not an image.
    exec(QStringLiteral("UPDATE cues SET visuel=? WHERE ordre=2"), {QByteArray("broken")});
    showEditor(ModeEdit, sheet, [&] {
        QVERIFY(!editor()->cuePicture()->isPlaceholder());
        button(QStringLiteral("cueNext"))->click();
        // Stepping to cue 2 reports the read error and shows the placeholder picture.
        QVERIFY(Dialogs::Testing::last().message.startsWith(QStringLiteral("Erreur de lecture de l'image :")));
        QVERIFY(editor()->cuePicture()->isPlaceholder());
        editor()->reject();
    });
}

void TestSheetEditor::listDeleteZeroesReferences()
{
    // selectRowAt(1) below relies on "B à supprimer" being listed second, after "A garder".
    const qint64 keep = insertSheet(QStringLiteral("A garder"), 1);
    const qint64 sheet = insertSheet(QStringLiteral("B à supprimer"), 2);
    exec(QStringLiteral("INSERT INTO musiques (titre, id_fiche_technique) VALUES ('x', ?)"), {sheet});
    // Two routines and a sequence refer to sheets, and only the references to the deleted sheet
    // must change.
    const qint64 routine =
        exec(QStringLiteral("INSERT INTO routines (nom, fiche_technique_interne) VALUES ('R', ?)"), {sheet});
    const qint64 other =
        exec(QStringLiteral("INSERT INTO routines (nom, fiche_technique_interne) VALUES ('S', ?)"), {keep});
    const qint64 sequence =
        exec(QStringLiteral("INSERT INTO enchainements (nom, fiche_technique_interne) VALUES ('E', ?)"), {sheet});
    TGestionFichesTechniques *list = GestionFichesTechniques;
    TestSupport::whileShown(list, [&] {
        QCOMPARE(list->countLabel()->text(), QStringLiteral("2 fiche(s) enregistrée(s)  "));
        list->grid()->selectRowAt(1);
        Dialogs::Testing::push(Dialogs::Result::Yes);
        list->button(QStringLiteral("delete"))->click();
        QCOMPARE(Dialogs::Testing::last(QStringLiteral("question")).message,
                 QStringLiteral("Voulez-vous supprimer la fiche B à supprimer ?"));
        // The grid is refreshed, and the remaining row becomes the selected one.
        QCOMPARE(TestSupport::column(list->grid(), QStringLiteral("nom")), QStringList{QStringLiteral("A garder")});
        QCOMPARE(list->grid()->selectedRow(), 0);
        // The search asks for its text through a dialog. "gar" matches only "A garder".
        Dialogs::Testing::push(Dialogs::Result::Ok, QStringLiteral("gar"));
        list->button(QStringLiteral("search"))->click();
        QCOMPARE(list->countLabel()->text(), QStringLiteral("Résultat de la recherche : 1 fiche(s)  "));
        list->Close();
    });
    // References to the deleted sheet are set to 0, the reference to the kept sheet stays, and the
    // deleted sheet's cues and music rows are gone.
    QCOMPARE(scalar(QStringLiteral("SELECT fiche_technique_interne FROM routines WHERE id=?"), {routine}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT fiche_technique_interne FROM routines WHERE id=?"), {other}).toLongLong(),
             keep);
    QCOMPARE(scalar(QStringLiteral("SELECT fiche_technique_interne FROM enchainements WHERE id=?"), {sequence}).toInt(),
             0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM cues WHERE id_fiche_technique=?"), {sheet}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM musiques WHERE id_fiche_technique=?"), {sheet}).toInt(), 0);
    QCOMPARE(ranks(keep).size(), 1);
}

// Titles and ranks of the sheet's rows as stored, in rank order.
QString storedRanks(qint64 sheet)
{
    // group_concat over the ordered subquery gives, for example, Cue 1=1,Cue 2=2. A sheet with no
    // cues gives SQL NULL, which reads as an empty string.
    return scalar(QStringLiteral("SELECT group_concat(titre||'='||ordre) FROM (SELECT * FROM cues WHERE "
                                 "id_fiche_technique=? ORDER BY ordre)"),
                  {sheet})
        .toString();
}

void TestSheetEditor::cancelAfterInsertLeavesNoGap_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("onCue");
    // way 0 clicks Cancel, 1 presses Escape, and 2 closes the window. onCue is the cue from which
    // the insert is made.
    QTest::newRow("Annuler after cue 1") << 0 << 1;
    QTest::newRow("Escape after cue 1") << 1 << 1;
    QTest::newRow("Annuler after cue 2") << 0 << 2;
    QTest::newRow("close box after cue 2") << 2 << 2;
}

void TestSheetEditor::cancelAfterInsertLeavesNoGap()
{
    QFETCH(int, way);
    QFETCH(int, onCue);
    const qint64 sheet = insertSheet(QStringLiteral("Fiche"), 3);
    showEditor(ModeEdit, sheet, [&] {
        // Steps forward onCue - 1 times, so the insert is made after cue onCue.
        for (int i = 1; i < onCue; ++i)
            button(QStringLiteral("cueNext"))->click();
        button(QStringLiteral("cueInsert"))->click();
        // The inserted cue sits at rank onCue + 1 of 4, and the stored cues behind it are already
        // shifted.
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence %1 / 4").arg(onCue + 1));
        if (way == 0)
            editor()->cancelButton()->click();
        else if (way == 1)
            QTest::keyClick(editor(), Qt::Key_Escape);
        else
            editor()->close();
        QVERIFY(!editor()->isVisible());
    });
    // Whichever way the editor closes, the shift made by the insert is undone.
    QCOMPARE(storedRanks(sheet), QStringLiteral("Cue 1=1,Cue 2=2,Cue 3=3"));
    // Reopening confirms that the editor steps through three consecutive ranks with no empty cue
    // in between.
    showEditor(ModeEdit, sheet, [&] {
        button(QStringLiteral("cueNext"))->click();
        button(QStringLiteral("cueNext"))->click();
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence 3 / 3"));
        QCOMPARE(editor()->cueName()->text(), QStringLiteral("Cue 3"));
        editor()->reject();
    });
}

void TestSheetEditor::gapLeftByAnEndedSessionIsClosed()
{
    const qint64 sheet = insertSheet(QStringLiteral("Fiche"), 3);
    // Leaves a gap as an ended session would: the stored ranks become 1, 3 and 4.
    exec(QStringLiteral("UPDATE cues SET ordre=ordre+1 WHERE ordre>1 AND id_fiche_technique=?"), {sheet});
    showEditor(ModeEdit, sheet, [&] {
        // The editor counts three cues and steps through them as if the ranks were 1 to 3.
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence 1 / 3"));
        button(QStringLiteral("cueNext"))->click();
        QCOMPARE(editor()->cueName()->text(), QStringLiteral("Cue 2"));
        button(QStringLiteral("cueNext"))->click();
        QCOMPARE(editor()->cueName()->text(), QStringLiteral("Cue 3"));
        editor()->reject();
    });
    // Opening the sheet also closes the gap in storage, even though the editor is rejected.
    QCOMPARE(storedRanks(sheet), QStringLiteral("Cue 1=1,Cue 2=2,Cue 3=3"));
}

void TestSheetEditor::newSheetIgnoresRowsOfAnUnsavedOne()
{
    const qint64 old = insertSheet(QStringLiteral("Ancienne"), 1);
    // Rows of a new sheet whose session ended before it was saved.
    const qint64 lost = old + 1;
    exec(QStringLiteral("INSERT INTO cues (titre, visuel, id_fiche_technique, ordre) VALUES ('Perdue',?,?,1)"),
         {TestPictures::png(), lost});
    exec(QStringLiteral("INSERT INTO musiques (titre, id_fiche_technique) VALUES ('Oubliée', ?)"), {lost});
    qint64 id = 0;
    showEditor(ModeNew, 0, [&] {
        id = editor()->RecordId();
        // The new sheet gets an id beyond lost, so the orphaned rows are neither shown nor
        // adopted: one empty cue and no music.
        QVERIFY(id > lost);
        QCOMPARE(editor()->cueHeader()->text(), QStringLiteral("Séquence 1 / 1"));
        QVERIFY(editor()->cueName()->text().isEmpty());
        QCOMPARE(editor()->musicGrid()->rowCount(), 0);
        editor()->titleField()->setText(QStringLiteral("Nouvelle"));
        editor()->cueName()->setText(QStringLiteral("Un"));
        editor()->validateButton()->click();
    });
    QCOMPARE(storedRanks(id), QStringLiteral("Un=1"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM musiques WHERE id_fiche_technique=?"), {id}).toInt(), 0);
    // The older sheet's cue is untouched.
    QCOMPARE(storedRanks(old), QStringLiteral("Cue 1=1"));
}

void TestSheetEditor::storedTimesKeptUnlessEdited_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QTime>("shown");
    // Stored text that is not in the HH:MM:SS form still loads: 1:05:30 and 00:45 parse, while
    // free text and empty text show as 0:00:00.
    QTest::newRow("hour of one digit") << QVariant(QStringLiteral("1:05:30")) << QTime(1, 5, 30);
    QTest::newRow("two parts") << QVariant(QStringLiteral("00:45")) << QTime(0, 45);
    QTest::newRow("not a time") << QVariant(QStringLiteral("environ 10 min")) << QTime(0, 0);
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << QTime(0, 0);
    QTest::newRow("exact") << QVariant(QStringLiteral("00:07:45")) << QTime(0, 7, 45);
}

void TestSheetEditor::storedTimesKeptUnlessEdited()
{
    QFETCH(QVariant, stored);
    QFETCH(QTime, shown);
    const qint64 sheet = insertSheet(QStringLiteral("Fiche"), 1);
    // The same value goes into the duration and the set-up time, and type 0 is set so any rewrite
    // of the type would show.
    exec(QStringLiteral("UPDATE fiches_techniques SET duree_numero=?, temps_installation=?, "
                        "temps_desinstallation='00:02:00', type_numero=0 WHERE id=?"),
         {stored, stored, sheet});
    // quote() keeps each value's type and exact text, so a change from '' to NULL, or from 1:05:30
    // to 01:05:30, would be visible.
    const QString before = scalar(QStringLiteral("SELECT quote(duree_numero)||quote(temps_installation)||"
                                                 "quote(temps_desinstallation)||quote(type_numero) FROM "
                                                 "fiches_techniques WHERE id=?"),
                                  {sheet})
                               .toString();
    showEditor(ModeEdit, sheet, [&] {
        QCOMPARE(editor()->durationField()->time(), shown);
        QCOMPARE(editor()->setUpField()->time(), shown);
        // Validating without touching the fields leaves every stored value as it was, including
        // text that is not a time.
        editor()->validateButton()->click();
        QVERIFY(!editor()->isVisible());
    });
    QCOMPARE(
        scalar(QStringLiteral("SELECT quote(duree_numero)||quote(temps_installation)||"
                              "quote(temps_desinstallation)||quote(type_numero) FROM fiches_techniques WHERE id=?"),
               {sheet})
            .toString(),
        before);
}

void TestSheetEditor::editedTimeIsWritten()
{
    const qint64 sheet = insertSheet(QStringLiteral("Fiche"), 1);
    exec(QStringLiteral("UPDATE fiches_techniques SET duree_numero='1:05:30', temps_installation='00:45', "
                        "type_numero=0 WHERE id=?"),
         {sheet});
    showEditor(ModeEdit, sheet, [&] {
        editor()->durationField()->setFocus();
        // Key Up on the focused duration field steps the hour from 1 to 2. The duration is then
        // stored as 02:05:30 in two-digit form, while the untouched set-up time keeps its stored
        // 00:45.
        QTest::keyClick(editor()->durationField(), Qt::Key_Up);
        // The type changes from 0 to 2.
        editor()->typeButton(2)->click();
        editor()->validateButton()->click();
    });
    QCOMPARE(scalar(QStringLiteral("SELECT duree_numero||'|'||temps_installation||'|'||type_numero FROM "
                                   "fiches_techniques WHERE id=?"),
                    {sheet})
                 .toString(),
             QStringLiteral("02:05:30|00:45|2"));
}

void TestSheetEditor::longCueNameAndTextsKeptWhenSteppedPast()
{
    const qint64 sheet = insertSheet(QStringLiteral("Fiche"), 2);
    const QString name = QStringLiteral("Une séquence dont le nom dépasse de loin les quatre-vingts caractères "
                                        "que le champ laisse taper");
    // The stored title is longer than the limit the field applies to typing.
    QVERIFY(name.size() > Sheets::CueTitleLimit);
    // The text has CR LF, a line separator (U+2028) and a no-break space. The check after
    // validation requires these to come back unchanged.
    const QString text =
        QStringLiteral("Noir\r\nPoursuite") + QChar(0x2028) + QStringLiteral("fin") + QChar(0xA0) + QStringLiteral("!");
    exec(QStringLiteral("UPDATE cues SET titre=?, repere=?, lumiere=? WHERE ordre=1"),
         {name, text, QStringLiteral("a\r\nb")});
    // Takes a snapshot of the first cue's four text columns, including son, which was never set.
    const QString before = scalar(QStringLiteral("SELECT quote(titre)||quote(repere)||quote(lumiere)||quote(son) "
                                                 "FROM cues WHERE ordre=1"))
                               .toString();
    showEditor(ModeEdit, sheet, [&] {
        QCOMPARE(editor()->cueName()->text(), name);
        // Stepping away and back must neither cut the title to the limit nor rewrite the texts
        // when the sheet is validated.
        button(QStringLiteral("cueNext"))->click();
        button(QStringLiteral("cuePrevious"))->click();
        QCOMPARE(editor()->cueName()->text(), name);
        editor()->validateButton()->click();
    });
    QCOMPARE(scalar(QStringLiteral("SELECT quote(titre)||quote(repere)||quote(lumiere)||quote(son) FROM cues "
                                   "WHERE ordre=1"))
                 .toString(),
             before);
    // A new cue is held to the typed limit again.
    showEditor(ModeEdit, sheet, [&] {
        button(QStringLiteral("cueAdd"))->click();
        // A newly added cue's name field is limited to Sheets::CueTitleLimit characters.
        QCOMPARE(editor()->cueName()->maxLength(), Sheets::CueTitleLimit);
        editor()->reject();
    });
}

QTEST_MAIN(TestSheetEditor)
#include "tst_sheeteditor.moc"
