/*
 * Qt Test suite for the technique list window (Gestiontechniques) and the technique editor
 * (Editiontechnique), run against a new collection database for each test. Each test seeds rows
 * with SQL through the helpers below and opens the windows modally through TestSupport. It queues
 * answers for the coming dialogs with Dialogs::Testing::push. It then checks grid contents, widget
 * state, the logged dialog requests and the stored rows. Because a modal window blocks in its own
 * event loop, work that must happen while it is up is queued with a zero-delay QTimer::singleShot
 * before the call that opens it.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/RecordGrid.h"
#include "common/SelectionDialog.h"
#include "common/StoreMessages.h"
#include "common/TRechercheSQLAuteur.h"
#include "common/Trecherchesql.h"
#include "search/TEditiontechnique.h"
#include "search/TGestiontechniques.h"
#include "search/Techniques.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using Dialogs::Result;

namespace {

using TestSupport::column;
using TestSupport::exec;
using TestSupport::scalar;
using TestSupport::whileShown;

// Inserts a technique with an empty description and returns what exec gives back, which the tests
// use as the new row's id; author 0 is what the tests treat as "no creator".
qint64 technique(const QString &name, qint64 author = 0)
{
    return exec(QStringLiteral("INSERT INTO techniques (nom, id_auteur, description) VALUES (?, ?, '')"),
                {name, author});
}

// dest picks the kind of linked record: in these tests 2 is a media shown as documentation, 3 is a
// routine, and 1 is a link that must not show as documentation.
void link(qint64 techniqueId, int dest, qint64 record)
{
    exec(QStringLiteral("INSERT INTO lnk_techniques (id_technique, dest, id_dest) VALUES (?, ?, ?)"),
         {techniqueId, dest, record});
}

void whileListShown(const std::function<void()> &body)
{
    // Runs body while the list window is shown; closing it afterwards is left to whileShown.
    whileShown(Gestiontechniques, body);
}

// Opens the editor as the list's buttons do and runs `body` while it is up.
void whileEditing(::EditorMode mode, qint64 id, const std::function<void()> &body)
{
    TestSupport::inDialog(
        Editiontechnique, [&] { Editiontechnique->openRecord(mode, id); }, body);
}

void typeName(const QString &name)
{
    // Selecting all first makes the typed keys replace the current name instead of appending to
    // it.
    Editiontechnique->nameEdit()->selectAll();
    QTest::keyClicks(Editiontechnique->nameEdit(), name);
}

} // namespace

// The slots run in declaration order. initTestCase runs once, and init and cleanup wrap every
// other slot, so each test starts on its own collection.
class TestTechniques : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowsAsDesigned();
    void editorModes();
    void searchNarrowsAndClosingClears();
    void deleteRemovesOnlyItsLinks();
    void deleteCancelledOrNothingSelected();
    void failedDeletionKeepsLinks();
    void addSavesTrimmedName();
    void refusedNames_data();
    void refusedNames();
    void renameCases();
    void longStoredNameKept();
    void linkedRecordsWithAuthors();
    void creatorChosenAndCleared();
    void newAfterEditStartsWithoutCreator();
    void restoreKeepsWhatWasTyped();
    void selectionDialogCreatesTechnique();

private:
    // Holds the collections made by init for the whole run; QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir m_dir;
};

void TestTechniques::initTestCase()
{
    TestSupport::initGui();
}

void TestTechniques::init()
{
    // Gives every test an empty collection, so the ids and row orders the tests expect do not
    // depend on earlier tests.
    TestSupport::startWithNewCollection(m_dir);
}

void TestTechniques::cleanup()
{
    // Tearing the windows down keeps a dialog state such as a search filter or editor mode from
    // leaking into the next test.
    TestSupport::destroyWindows();
}

void TestTechniques::windowsAsDesigned()
{
    QWidget *seen = nullptr;
    // Fires only once trigger() has entered the list's modal loop: it records which window is
    // modal, then closes it so trigger() can return.
    QTimer::singleShot(0, [&seen] {
        seen = QApplication::activeModalWidget();
        Gestiontechniques->Close();
    });
    Form1->action(QStringLiteral("actTechniques"))->trigger();
    QCOMPARE(seen, static_cast<QWidget *>(Gestiontechniques));

    QCOMPARE(Gestiontechniques->windowTitle(), QStringLiteral("Gestion des techniques"));
    QCOMPARE(Gestiontechniques->size(), QSize(589, 530));
    RecordGrid *g = Gestiontechniques->grid();
    QVERIFY(g->isColumnHidden(0));
    QCOMPARE(g->caption(1), QStringLiteral("Nom des techniques"));
    QStringList hints;
    for (const char *b : {"search", "edit", "add", "delete"})
        hints << Gestiontechniques->button(QString::fromLatin1(b))->toolTip();
    QCOMPARE(hints, (QStringList{"Rechercher une technique", "Editer une technique", "Ajouter une technique",
                                 "Supprimer une technique"}));

    // The editor is checked without being opened; its designed size and limits hold before any
    // showing.
    QCOMPARE(Editiontechnique->size(), QSize(563, 689));
    QTabWidget *pages = Editiontechnique->pages();
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(0), QStringLiteral("Technique"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Documentations liées"));
    QCOMPARE(pages->tabText(2), QStringLiteral("Routines liées"));
    for (RecordGrid *lg : {Editiontechnique->documentationGrid(), Editiontechnique->routineGrid()}) {
        QVERIFY(lg->isColumnHidden(0));
        QCOMPARE(lg->caption(1), QStringLiteral("Titre"));
        QCOMPARE(lg->caption(2), QStringLiteral("Auteur"));
    }
    QCOMPARE(Editiontechnique->nameEdit()->maxLength(), 255);
    QVERIFY(Editiontechnique->creatorEdit()->isReadOnly());
    // With no name yet, "Valider" starts disabled.
    QVERIFY(!Editiontechnique->validateButton()->isEnabled());
}

void TestTechniques::editorModes()
{
    const qint64 id = technique(QStringLiteral("Double lift"));
    struct Seen {
        QString caption, name;
        bool validate = false, docs = false, routines = false, cancel = false;
        int page = -1;
    } added, edited;
    // Captures every observed property in one assignment so that the edit and new showings can be
    // compared after both dialogs have closed.
    auto look = [](Seen &s) {
        TEditiontechnique *e = Editiontechnique;
        s = {e->windowTitle(),
             e->nameEdit()->text(),
             e->validateButton()->isEnabled(),
             e->pages()->isTabVisible(1),
             e->pages()->isTabVisible(2),
             e->cancelButton()->isVisible(),
             e->pages()->currentIndex()};
    };
    // Edit mode is opened on the third tab to prove that the following new-mode showing resets to
    // tab 0.
    whileEditing(ModeEdit, id, [&] {
        Editiontechnique->pages()->setCurrentIndex(2);
        look(edited);
        Editiontechnique->pages()->setCurrentIndex(2); // the next showing starts on "Technique" again
    });
    // Opened right after the edit showing, so leftover state from edit mode would show up in
    // added.
    whileEditing(ModeNew, 0, [&] { look(added); });
    QCOMPARE(edited.caption, QStringLiteral("Edition d'une technique"));
    QCOMPARE(edited.name, QStringLiteral("Double lift"));
    QVERIFY(edited.validate && edited.docs && edited.routines && edited.cancel);
    QCOMPARE(added.caption, QStringLiteral("Nouvelle technique"));
    QCOMPARE(added.name, QString());
    // A new technique has no linked records yet, so both link tabs are hidden and validation waits
    // for a name.
    QVERIFY(!added.validate && !added.docs && !added.routines && added.cancel);
    QCOMPARE(added.page, 0);
    // Typing decides whether "Valider" can be used.
    whileEditing(ModeNew, 0, [&] {
        QTest::keyClicks(Editiontechnique->nameEdit(), QStringLiteral("x"));
        QVERIFY(Editiontechnique->validateButton()->isEnabled());
        // Deleting the only character disables "Valider" again, so the button follows the current
        // text on every edit.
        QTest::keyClick(Editiontechnique->nameEdit(), Qt::Key_Backspace);
        QVERIFY(!Editiontechnique->validateButton()->isEnabled());
    });
}

void TestTechniques::searchNarrowsAndClosingClears()
{
    // The mixed case, the accent and the leading digit exercise both the case-insensitive search
    // and the binary sort order.
    for (const char *n : {"Empalmage classique", "Double lift", "Faux dépôt", "empalmage Tenkai", "100% carte"})
        technique(QString::fromUtf8(n));
    QStringList all, found, wildcard, cancelled, reopened;
    whileListShown([&] {
        all = column(Gestiontechniques->grid(), 1);
        // Queues the answer for the next prompt: the search dialog returns Ok with this text.
        Dialogs::Testing::push(Result::Ok, QStringLiteral("EMPALMAGE"));
        Gestiontechniques->button(QStringLiteral("search"))->click();
        // "EMPALMAGE" matches both "Empalmage classique" and "empalmage Tenkai", so the search
        // ignores case.
        found = column(Gestiontechniques->grid(), 1);
        // "%" must list every row, the same as no filter at all.
        Dialogs::Testing::push(Result::Ok, QStringLiteral("%"));
        Gestiontechniques->Search();
        wildcard = column(Gestiontechniques->grid(), 1);
        // This filter is left active when the window closes, to check that closing clears it.
        Dialogs::Testing::push(Result::Ok, QStringLiteral("lift"));
        Gestiontechniques->Search();
    });
    // The filter is empty once the window has closed, and the next opening (reopened) lists every
    // row.
    QVERIFY(Gestiontechniques->searchFilter().isEmpty());
    whileListShown([&] { reopened = column(Gestiontechniques->grid(), 1); });
    whileListShown([&] {
        Dialogs::Testing::push(Result::Ok, QStringLiteral("lift"));
        Gestiontechniques->Search();
        // Cancelling after a "lift" search brings back the full list rather than keeping the
        // previous filter.
        Dialogs::Testing::push(Result::Cancel, QStringLiteral("lift"));
        Gestiontechniques->Search();
        cancelled = column(Gestiontechniques->grid(), 1);
    });
    // Binary order puts the digit first and the capitals before the lower-case "empalmage Tenkai".
    QCOMPARE(all, (QStringList{"100% carte", "Double lift", "Empalmage classique", "Faux dépôt", "empalmage Tenkai"}));
    QCOMPARE(found, (QStringList{"Empalmage classique", "empalmage Tenkai"}));
    QCOMPARE(wildcard, all);
    QCOMPARE(reopened, all);
    QCOMPARE(cancelled, all);
    // Returns the most recent request of kind "search"; its widths are part of the designed
    // prompt.
    const Dialogs::Request r = Dialogs::Testing::last(QStringLiteral("search"));
    QCOMPARE(r.message, QStringLiteral("Rechercher la technique :"));
    QCOMPARE(r.fieldWidth, 150);
    QCOMPARE(r.panelWidth, 0);
}

void TestTechniques::deleteRemovesOnlyItsLinks()
{
    const qint64 forcing = technique(QStringLiteral("Forçage"));
    const qint64 other = technique(QStringLiteral("Glissé"));
    QVector<qint64> routines;
    for (const char *n : {"Tour 1", "Tour 2", "Tour 3"}) {
        routines << exec(QStringLiteral("INSERT INTO routines (nom) VALUES (?)"), {QString::fromLatin1(n)});
        // dest 3 links each routine to the technique.
        link(forcing, 3, routines.last());
    }
    // Glissé shares the first routine, to prove that only the deleted technique's links go.
    link(other, 3, routines.first());
    const qint64 book = exec(QStringLiteral("INSERT INTO medias (nom) VALUES ('Livre')"));
    link(forcing, 2, book);
    int selectedAfter = -1;
    whileListShown([&] {
        // Row 0 is Forçage because F sorts before G.
        Gestiontechniques->grid()->selectRowAt(0); // Forçage, Glissé
        Dialogs::Testing::push(Result::Yes);
        Gestiontechniques->button(QStringLiteral("delete"))->click();
        selectedAfter = Gestiontechniques->grid()->selectedRow();
    });
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("question")).message,
             QStringLiteral("Voulez-vous supprimer la techniques Forçage ?"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_techniques WHERE id_technique=?"), {forcing}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_techniques WHERE id_technique=?"), {other}).toInt(), 1);
    // Deleting a technique removes only its link rows; the routines and media it pointed at
    // remain.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM routines")).toInt(), 3);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM medias")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM techniques")).toString(), QStringLiteral("Glissé"));
    // With Glissé moved up to row 0, the selection stays on row 0.
    QCOMPARE(selectedAfter, 0);
}

// A delete that fails half-way leaves the links as they were.
void TestTechniques::failedDeletionKeepsLinks()
{
    const qint64 forcing = technique(QStringLiteral("Forçage"));
    // Record 1 need not exist; the link only has to be there to see whether it survives.
    link(forcing, 3, 1);
    // Every delete on techniques aborts with the message "refus". The check below that the link is
    // still there shows the link removal is undone together with the failed technique delete.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON techniques BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    whileListShown([&] {
        Gestiontechniques->grid()->selectRowAt(0);
        Dialogs::Testing::push(Result::Yes);
        Gestiontechniques->Delete();
    });
    // The failure is reported to the user, and the report includes the database's message.
    QCOMPARE(Dialogs::Testing::last().kind, QStringLiteral("report"));
    QVERIFY(Dialogs::Testing::last().message.startsWith(StoreMessages::NotDeleted));
    QVERIFY(Dialogs::Testing::last().message.contains(QStringLiteral("refus")));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_techniques WHERE id_technique=?"), {forcing}).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM techniques")).toInt(), 1);
}

void TestTechniques::deleteCancelledOrNothingSelected()
{
    for (const char *n : {"A", "B", "C"})
        technique(QString::fromLatin1(n));
    int selectedAfter = -1;
    whileListShown([&] {
        RecordGrid *g = Gestiontechniques->grid();
        g->selectRowAt(1);
        // Both No and Cancel leave the rows untouched.
        Dialogs::Testing::push(Result::No);
        Gestiontechniques->Delete();
        Dialogs::Testing::push(Result::Cancel); // title-bar close
        Gestiontechniques->Delete();
        g->clearSelection();
        // With nothing selected, Delete shows no question, which is why only three requests are
        // logged (No, Cancel, Yes).
        Gestiontechniques->Delete(); // nothing asked
        g->selectRowAt(2);
        Dialogs::Testing::push(Result::Yes);
        // Deletes C, the last of three rows.
        Gestiontechniques->Delete();
        selectedAfter = g->selectedRow();
    });
    QCOMPARE(Dialogs::Testing::log().size(), 3);
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(nom) FROM techniques")).toString(), QStringLiteral("A,B"));
    // After the last row is removed, the selection moves to the new last row, index 1.
    QCOMPARE(selectedAfter, 1);
}

void TestTechniques::addSavesTrimmedName()
{
    technique(QStringLiteral("A"));
    technique(QStringLiteral("C"));
    bool closed = false;
    int selectedAfter = -1;
    whileListShown([&] {
        // Row 1 is C; the new B will land on that same row number.
        Gestiontechniques->grid()->selectRowAt(1);
        // Queued with the editor as context so that it runs inside the editor's modal loop, which
        // the add button click below starts.
        QTimer::singleShot(0, Editiontechnique, [&] {
            // The surrounding spaces and tab must be trimmed: the list shows "B" and the query
            // below finds nom='B'.
            Editiontechnique->nameEdit()->setText(QStringLiteral("  B  \t"));
            Editiontechnique->descriptionEdit()->setPlainText(QStringLiteral("Une ligne\nune autre"));
            Editiontechnique->validateButton()->click();
            closed = !Editiontechnique->isVisible();
        });
        Gestiontechniques->button(QStringLiteral("add"))->click();
        selectedAfter = Gestiontechniques->grid()->selectedRow();
        QCOMPARE(column(Gestiontechniques->grid(), 1), (QStringList{"A", "B", "C"}));
    });
    QVERIFY(closed);
    QCOMPARE(selectedAfter, 1); // the row number is kept
    QCOMPARE(scalar(QStringLiteral("SELECT description FROM techniques WHERE nom='B'")).toString(),
             QStringLiteral("Une ligne\nune autre"));
    // No creator was chosen, so 0 is stored.
    QCOMPARE(scalar(QStringLiteral("SELECT id_auteur FROM techniques WHERE nom='B'")).toInt(), 0);
    // A successful add raises no dialog at all.
    QVERIFY(Dialogs::Testing::log().isEmpty());
}

void TestTechniques::refusedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<bool>("duplicate");
    // Names that are blank after trimming clear the field and disable "Valider" without an error
    // message.
    QTest::newRow("blanks") << "   "
                            << "" << false;
    QTest::newRow("controls") << "\t \x01"
                              << "" << false;
    // A duplicate is detected ignoring case and after trimming; the field keeps the trimmed text,
    // "Valider" stays on, and one error is shown.
    QTest::newRow("other case") << "EMPALMAGE"
                                << "EMPALMAGE" << true;
    QTest::newRow("other case, blanks") << "  empalmage "
                                        << "empalmage" << true;
}

// Refused names write nothing; the editor stays open for a correction.
void TestTechniques::refusedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, shownAfter);
    QFETCH(bool, duplicate);
    // The existing name that the duplicate rows collide with.
    technique(QStringLiteral("Empalmage"));
    bool open = false, enabled = true;
    QString shown;
    whileEditing(ModeNew, 0, [&] {
        Editiontechnique->nameEdit()->setText(typed);
        Editiontechnique->validateButton()->click();
        open = Editiontechnique->isVisible();
        shown = Editiontechnique->nameEdit()->text();
        enabled = Editiontechnique->validateButton()->isEnabled();
    });
    QVERIFY(open);
    QCOMPARE(shown, shownAfter);
    QCOMPARE(enabled, duplicate);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM techniques")).toInt(), 1);
    // Only duplicates log a request (the error); empty names are refused silently.
    QCOMPARE(Dialogs::Testing::log().size(), duplicate ? 1 : 0);
    if (duplicate)
        QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message,
                 QStringLiteral("Cette technique existe déjà !"));
}

// A name longer than the field (written by an import) survives an edit of the description; a new
// technique is limited again.
void TestTechniques::longStoredNameKept()
{
    // 300 characters is more than the editor's 255-character limit.
    const QString name(300, QLatin1Char('t'));
    // Written through SQL, so no field limit applies.
    const qint64 id = technique(name);
    QString shown;
    whileEditing(ModeEdit, id, [&] {
        // QLineEdit truncates text to maxLength, so getting the whole 300 characters back means
        // the edit showing raised the limit for this record.
        shown = Editiontechnique->nameEdit()->text();
        Editiontechnique->descriptionEdit()->setPlainText(QStringLiteral("revue"));
        Editiontechnique->validateButton()->click();
    });
    QCOMPARE(shown, name);
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM techniques WHERE id=?"), {id}).toString(), name);
    QCOMPARE(scalar(QStringLiteral("SELECT description FROM techniques WHERE id=?"), {id}).toString(),
             QStringLiteral("revue"));
    int limit = 0;
    // A later new-mode showing must bring the limit back to 255.
    whileEditing(ModeNew, 0, [&] { limit = Editiontechnique->nameEdit()->maxLength(); });
    QCOMPARE(limit, 255);
}

void TestTechniques::renameCases()
{
    // Lower-case d sorts after E in binary order, so this row comes second.
    const qint64 lift = technique(QStringLiteral("double lift"));
    technique(QStringLiteral("Empalmage"));
    bool openAfterOwn = true, openAfterOther = false;
    QString typedKept;
    whileListShown([&] {
        RecordGrid *g = Gestiontechniques->grid();
        g->selectRowAt(1); // Empalmage, double lift
        // Runs in the editor opened by rowActivated below: a change of case only to its own name
        // is not a duplicate and saves.
        QTimer::singleShot(0, Editiontechnique, [&] {
            typeName(QStringLiteral("Double Lift"));
            Editiontechnique->validateButton()->click();
            openAfterOwn = Editiontechnique->isVisible();
        });
        // Activating a row opens the editor on it, as a double click would.
        emit g->rowActivated(1);
        // Binary name order again: "Double Lift" now comes first.
        g->selectRowAt(column(g, 1).indexOf(QStringLiteral("Double Lift")));
        // Renaming to another technique's name with a different case is refused; the editor stays
        // open with the typed text until Cancel.
        QTimer::singleShot(0, Editiontechnique, [&] {
            typeName(QStringLiteral("EMPALMAGE"));
            Editiontechnique->validateButton()->click();
            openAfterOther = Editiontechnique->isVisible();
            typedKept = Editiontechnique->nameEdit()->text();
            Editiontechnique->cancelButton()->click();
        });
        Gestiontechniques->button(QStringLiteral("edit"))->click();
    });
    QVERIFY(!openAfterOwn);
    QVERIFY(openAfterOther);
    QCOMPARE(typedKept, QStringLiteral("EMPALMAGE"));
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM techniques WHERE id=?"), {lift}).toString(),
             QStringLiteral("Double Lift"));
    // The other technique is left untouched by the refused rename.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM techniques WHERE nom='Empalmage'")).toInt(), 1);
    // Only the duplicate error was shown.
    QCOMPARE(Dialogs::Testing::log().size(), 1);
}

void TestTechniques::linkedRecordsWithAuthors()
{
    const qint64 alice = exec(QStringLiteral("INSERT INTO auteurs (nom) VALUES ('Alice')"));
    // This author is deleted after linking, so the book points at a missing author.
    const qint64 gone = exec(QStringLiteral("INSERT INTO auteurs (nom) VALUES ('Parti')"));
    const qint64 t = technique(QStringLiteral("Forçage"));
    const qint64 other = technique(QStringLiteral("Autre"));
    const qint64 bookB = exec(QStringLiteral("INSERT INTO medias (nom, id_auteur) VALUES ('Livre B', ?)"), {gone});
    const qint64 bookA = exec(QStringLiteral("INSERT INTO medias (nom, id_auteur) VALUES ('Livre A', ?)"), {alice});
    // Author 0 stands for no author.
    const qint64 bookC = exec(QStringLiteral("INSERT INTO medias (nom, id_auteur) VALUES ('Livre C', 0)"));
    const qint64 tour = exec(QStringLiteral("INSERT INTO routines (nom, id_createur) VALUES ('Tour', ?)"), {alice});
    link(t, 2, bookB);
    link(t, 2, bookA);
    link(t, 2, bookC);
    link(t, 3, tour);
    link(t, 1, bookA); // equipment links are not documentation
    // The other technique's link to Livre C must not add a second Livre C row.
    link(other, 2, bookC);
    exec(QStringLiteral("DELETE FROM auteurs WHERE id=?"), {gone});
    QVector<QStringList> docs, routines;
    whileEditing(ModeEdit, t, [&] {
        // Column 0 is the hidden media id; it is read to check which record each row stands for.
        for (int r = 0; r < Editiontechnique->documentationGrid()->rowCount(); ++r)
            docs << QStringList{Editiontechnique->documentationGrid()->cell(r, 0),
                                Editiontechnique->documentationGrid()->cell(r, 1),
                                Editiontechnique->documentationGrid()->cell(r, 2)};
        for (int r = 0; r < Editiontechnique->routineGrid()->rowCount(); ++r)
            routines << QStringList{Editiontechnique->routineGrid()->cell(r, 1),
                                    Editiontechnique->routineGrid()->cell(r, 2)};
    });
    // Rows are sorted by title (inserted B, A, C). A missing author and author 0 both show an
    // empty name.
    QCOMPARE(docs, (QVector<QStringList>{{QString::number(bookA), "Livre A", "Alice"},
                                         {QString::number(bookB), "Livre B", ""},
                                         {QString::number(bookC), "Livre C", ""}}));
    QCOMPARE(routines, (QVector<QStringList>{{"Tour", "Alice"}}));
}

void TestTechniques::creatorChosenAndCleared()
{
    // Inserted first but sorted after Alice, so row 0 in the picker is Alice.
    exec(QStringLiteral("INSERT INTO auteurs (nom) VALUES ('Bruno')"));
    const qint64 alice = exec(QStringLiteral("INSERT INTO auteurs (nom) VALUES ('Alice')"));
    const qint64 t = technique(QStringLiteral("Forçage"));
    int kind = -1;
    bool addShown = false;
    QString chosen, cancelled, cleared;
    whileEditing(ModeEdit, t, [&] {
        // Runs inside the author picker's modal loop, checking that it was opened for authors with
        // its add button shown, then picks row 0.
        QTimer::singleShot(0, RechercheSQLAuteur, [&] {
            kind = RechercheSQLAuteur->creationKind();
            addShown = RechercheSQLAuteur->addButton()->isVisible();
            RechercheSQLAuteur->grid()->selectRowAt(0); // Alice, Bruno
            RechercheSQLAuteur->selectButton()->click();
        });
        // The creator field is read-only; clicking it opens the picker.
        QTest::mouseClick(Editiontechnique->creatorEdit(), Qt::LeftButton);
        chosen = Editiontechnique->creatorEdit()->text();
        // Cancelling the picker keeps the creator chosen before.
        QTimer::singleShot(0, RechercheSQLAuteur, [] { RechercheSQLAuteur->cancelButton()->click(); });
        Editiontechnique->ChooseCreator();
        cancelled = Editiontechnique->creatorEdit()->text();
        Editiontechnique->validateButton()->click();
    });
    QCOMPARE(kind, int(SelectionDialog::Author));
    QVERIFY(addShown);
    QCOMPARE(chosen, QStringLiteral("Alice"));
    QCOMPARE(cancelled, QStringLiteral("Alice"));
    // Validating stores the chosen author's id.
    QCOMPARE(scalar(QStringLiteral("SELECT id_auteur FROM techniques WHERE id=?"), {t}).toLongLong(), alice);
    whileEditing(ModeEdit, t, [&] {
        QCOMPARE(Editiontechnique->creatorEdit()->text(), QStringLiteral("Alice"));
        // The clear button empties the field, and validating then stores 0.
        Editiontechnique->clearCreatorButton()->click();
        cleared = Editiontechnique->creatorEdit()->text();
        Editiontechnique->validateButton()->click();
    });
    QCOMPARE(cleared, QString());
    QCOMPARE(scalar(QStringLiteral("SELECT id_auteur FROM techniques WHERE id=?"), {t}).toInt(), 0);
}

void TestTechniques::newAfterEditStartsWithoutCreator()
{
    const qint64 alice = exec(QStringLiteral("INSERT INTO auteurs (nom) VALUES ('Alice')"));
    const qint64 t = technique(QStringLiteral("Forçage"), alice);
    // A description is set so that the new showing can be checked for leftover text.
    exec(QStringLiteral("UPDATE techniques SET description='Avec le pouce' WHERE id=?"), {t});
    QString creatorWhileEditing, creatorWhenNew, descriptionWhenNew;
    qint64 idWhenNew = -1;
    // Edit mode shows the stored creator.
    whileEditing(ModeEdit, t, [&] { creatorWhileEditing = Editiontechnique->creatorEdit()->text(); });
    whileEditing(ModeNew, 0, [&] {
        creatorWhenNew = Editiontechnique->creatorEdit()->text();
        descriptionWhenNew = Editiontechnique->descriptionEdit()->toPlainText();
        // The new showing must also drop the creator id, not only the text; otherwise the new row
        // would be saved with Alice.
        idWhenNew = Editiontechnique->creatorId();
        typeName(QStringLiteral("Nouvelle"));
        Editiontechnique->validateButton()->click();
    });
    QCOMPARE(creatorWhileEditing, QStringLiteral("Alice"));
    QCOMPARE(creatorWhenNew, QString());
    QCOMPARE(descriptionWhenNew, QString());
    QCOMPARE(idWhenNew, 0);
    QCOMPARE(scalar(QStringLiteral("SELECT id_auteur FROM techniques WHERE nom='Nouvelle'")).toInt(), 0);
}

void TestTechniques::selectionDialogCreatesTechnique()
{
    technique(QStringLiteral("Glissé"));
    // The editor's last opening was in edit mode: the creation kind forces new mode.
    TestSupport::inDialog(
        Editiontechnique, [] { Editiontechnique->openRecord(ModeEdit, 1); }, [] {});
    QStringList listed;
    QString mode;
    // Runs inside the selection dialog's loop: it types the filter and queues the editor's body
    // before clicking add, which opens the editor modally.
    QTimer::singleShot(0, Recherchesql, [&] {
        QTest::keyClicks(Recherchesql->searchField(), QStringLiteral("pass"));
        QTimer::singleShot(0, Editiontechnique, [&] {
            mode = Editiontechnique->windowTitle();
            QTest::keyClicks(Editiontechnique->nameEdit(), QStringLiteral("Passe-passe"));
            Editiontechnique->validateButton()->click();
        });
        Recherchesql->addButton()->click();
        // After the add, the list filtered by "pass" shows only the new technique; Glissé does not
        // match.
        listed = column(Recherchesql->grid(), 1);
        Recherchesql->cancelButton()->click();
    });
    // Opens the selection dialog modally, listing techniques with a LIKE search on nom and
    // SelectionDialog::Technique as its creation kind.
    Recherchesql->SelectRecord(QStringLiteral("select id,nom from techniques"),
                               QStringLiteral("select id,nom from techniques WHERE nom LIKE :recherche"),
                               QStringLiteral("nom"), SelectionDialog::Technique, false);
    // The creation kind made the editor open in new mode despite its last edit-mode opening.
    QCOMPARE(mode, QStringLiteral("Nouvelle technique"));
    QCOMPARE(listed, QStringList{QStringLiteral("Passe-passe")});
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM techniques")).toInt(), 2);
    // Record 1 keeps its name, so the earlier edit mode did not redirect the save onto it.
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM techniques WHERE id=1")).toString(), QStringLiteral("Glissé"));
}

// Bringing the minimised editor back is no new showing: what was typed stays and is saved.
void TestTechniques::restoreKeepsWhatWasTyped()
{
    const qint64 id = technique(QStringLiteral("Forçage"));
    QString shown;
    int page = -1;
    whileEditing(ModeEdit, id, [&] {
        typeName(QStringLiteral("Forcage classique"));
        Editiontechnique->descriptionEdit()->setPlainText(QStringLiteral("Au choix du spectateur"));
        Editiontechnique->pages()->setCurrentIndex(1);
        // The dialog is minimised and restored while still open.
        TestSupport::minimiseAndRestore(Editiontechnique);
        shown = Editiontechnique->nameEdit()->text() + QLatin1Char('/') +
                Editiontechnique->descriptionEdit()->toPlainText();
        page = Editiontechnique->pages()->currentIndex();
        Editiontechnique->validateButton()->click();
    });
    QCOMPARE(shown, QStringLiteral("Forcage classique/Au choix du spectateur"));
    // The tab is kept too, unlike a new showing, which starts on tab 0.
    QCOMPARE(page, 1);
    QCOMPARE(scalar(QStringLiteral("SELECT nom || '/' || description FROM techniques")).toString(),
             QStringLiteral("Forcage classique/Au choix du spectateur"));
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestTechniques)
#include "tst_techniques.moc"
