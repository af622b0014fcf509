/*
 * Drives the routine editor Editiontour through whole edit sessions on a fresh collection. It
 * checks what the widgets show and what reaches the routines table and its lnk_* link tables. Each
 * test seeds rows with the TestSupport helpers and opens the editor in a mode through showEditor.
 * It then runs a step inside the open dialog and reads the database back with stored, links or
 * scalar. Dialogs are answered ahead of time: pickNext and cancelNext queue a zero-delay timer
 * before the click that opens Recherchesql, and the Testing push queues feed the file and message
 * prompts.
 */
#include "support/TestSupport.h"

#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/LinkGrid.h"
#include "common/LookupField.h"
#include "common/PathField.h"
#include "common/Trecherchesql.h"
#include "documentation/TEditionmedia.h"
#include "equipment/TEditionmateriel.h"
#include "reference/Teditioncontact.h"
#include "routines/TGestionroutines.h"
#include "routines/Teditiontour.h"
#include "search/TEditiontechnique.h"
#include "store/Session.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

namespace {

using TestSupport::column;
using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::scalar;

// Stored paths inside the collection folder begin with this marker in place of the folder;
// fileSlotStoredRelative expects it in front of the relative part.
const QString Prefix = QStringLiteral("%%DATABASE_PATH%%\\");

// A positive id forces the row to that id; otherwise the table picks it. Callers use the value
// exec returns as the routine id.
qint64 insertRoutine(const QString &name, qint64 id = 0)
{
    if (id > 0)
        return exec(QStringLiteral("INSERT INTO routines (id,nom) VALUES (?,?)"), {id, name});
    return exec(QStringLiteral("INSERT INTO routines (nom) VALUES (?)"), {name});
}

// Opens the shared editor through openRecord inside TestSupport::inDialog, with step as the code
// run while the dialog is up.
void showEditor(EditorMode mode, qint64 id, const std::function<void()> &step)
{
    TestSupport::inDialog(
        Editiontour, [mode, id] { Editiontour->openRecord(mode, id); }, step);
}

QString stored(const QString &column, qint64 id)
{
    // column is pasted into the query unquoted, so it may be an SQL expression. For example,
    // nom||duree returns the two values joined into one string.
    return scalar(QStringLiteral("SELECT %1 FROM routines WHERE id=?").arg(column), {id}).toString();
}

int links(const QString &table, qint64 id, const QString &dest = QString())
{
    // dest is appended after the id test. For example, " AND dest=3" gives SELECT COUNT(*) FROM
    // lnk_techniques WHERE id_dest=? AND dest=3; with no dest, every link to the id is counted.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id_dest=?%2").arg(table, dest), {id}).toInt();
}

// The next selection dialog picks the candidate named `name`.
void pickNext(const QString &name)
{
    // The zero-delay timer must be queued before the click that opens the modal dialog, so that it
    // fires inside that dialog's event loop. It types name as the filter, takes row 0 and
    // confirms. Recherchesql is the context object, so the callback is dropped if it is destroyed
    // first.
    QTimer::singleShot(0, Recherchesql, [name] {
        Recherchesql->searchField()->setText(name);
        Recherchesql->grid()->selectRowAt(0);
        Recherchesql->selectButton()->click();
    });
}

void cancelNext()
{
    // Same timing as pickNext, but the dialog is rejected, as a user cancelling would.
    QTimer::singleShot(0, Recherchesql, [] { Recherchesql->reject(); });
}

void click(QWidget *w)
{
    // Clicks at (5,5) inside the widget instead of at its centre, which QTest uses by default.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

} // namespace

class TestRoutineEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    // Each test starts on a new collection in m_dir and cleanup destroys all windows, so no editor
    // state carries from one test to the next.
    void init() { TestSupport::startWithNewCollection(m_dir); }
    void cleanup() { TestSupport::destroyWindows(); }

    void newRoutineRoundTripAndEdit();
    void durationKeptUnlessChanged_data();
    void durationKeptUnlessChanged();
    void nameCaseAndDuplicates();
    void sheetAndCreatorCancelled();
    void fileSlotStoredRelative();
    void viewModeIsReadOnly();
    void demonstrationAddress();
    void onlyTechniquesRewritten();
    void rtfExportedFromTheTexts();
    void listsOpenTheirRecords();
    void openedFromTheTechniqueEditor();

private:
    // Holds the collection created by init; rtfExportedFromTheTexts also writes its output file
    // here.
    QTemporaryDir m_dir;
};

// Creates a routine with every field and list filled, checks each stored value, then edits it to
// drop the equipment link and the creator.
void TestRoutineEditor::newRoutineRoundTripAndEdit()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Tamariz"));
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Cartes"));
    const qint64 technique = insertNamed(QStringLiteral("techniques"), QStringLiteral("Double lift"));
    const qint64 item = insertNamed(QStringLiteral("materiels"), QStringLiteral("Jeu rouge"));
    const qint64 media = insertNamed(QStringLiteral("medias"), QStringLiteral("Card College"));
    const qint64 contact = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    const qint64 sheet = insertNamed(QStringLiteral("fiches_techniques"), QStringLiteral("Fiche A"));
    // Lower ids are free: the new id still follows the highest.
    insertRoutine(QStringLiteral("Ancienne"), 41);
    // With routine 41 the highest, the new record must get id 42, the id the queries below use.
    Teditiontour *e = Editiontour;
    showEditor(ModeNew, 0, [&] {
        QCOMPARE(e->windowTitle(), QStringLiteral("Création d'une nouvelle routine"));
        QCOMPARE(e->RecordId(), qint64(42));
        QCOMPARE(e->pages()->count(), 3);
        QVERIFY(!e->validateButton()->isEnabled());
        QCOMPARE(e->durationField()->time(), QTime(0, 0));
        QCOMPARE((QList<int>{e->ratingSlider()->value(), e->difficultySlider()->value()}), (QList<int>{5, 5}));
        QCOMPARE(e->ratingLabel()->text(), QStringLiteral("5/10"));
        // The leading and trailing spaces must be trimmed on save, as the stored name read back
        // below shows.
        QTest::keyClicks(e->nameField(), QStringLiteral("  La carte ambitieuse "));
        // Only isMaitrise and isIdee are ticked, which gives 10100 in the flag string read back
        // below.
        e->flagBox(QStringLiteral("isMaitrise"))->click();
        e->flagBox(QStringLiteral("isIdee"))->click();
        e->durationField()->setTime(QTime(1, 2, 3));
        e->ratingSlider()->setValue(7);
        QCOMPARE(e->ratingLabel()->text(), QStringLiteral("7/10"));
        e->difficultySlider()->setValue(0);
        e->descriptionText()->setPlainText(QStringLiteral("Une carte {monte}"));
        e->preparationText()->setPlainText(QStringLiteral("Préparer"));
        e->executionText()->setPlainText(QStringLiteral("Exécuter"));
        e->remarksText()->setPlainText(QStringLiteral("Remarque"));
        e->linkField()->setText(QStringLiteral("http://exemple.fr"));
        // Each pickNext is queued just before the click that opens the selection dialog it
        // answers.
        pickNext(QStringLiteral("Tamariz"));
        click(e->creatorField());
        pickNext(QStringLiteral("Fiche"));
        click(e->sheetField());
        // tagAdd comes twice with the same name, so a duplicate must be ignored both in the grid
        // and in lnk_categories.
        for (const auto &add : {qMakePair(QStringLiteral("equipmentAdd"), QStringLiteral("Jeu")),
                                qMakePair(QStringLiteral("documentationAdd"), QStringLiteral("Card")),
                                qMakePair(QStringLiteral("tagAdd"), QStringLiteral("Cartes")),
                                qMakePair(QStringLiteral("tagAdd"), QStringLiteral("Cartes")),
                                qMakePair(QStringLiteral("techniqueAdd"), QStringLiteral("Double")),
                                qMakePair(QStringLiteral("audienceAdd"), QStringLiteral("Alice"))}) {
            pickNext(add.second);
            e->button(add.first)->click();
        }
        // Added twice, listed once.
        QCOMPARE(column(e->tagGrid(), QStringLiteral("nom")), QStringList{QStringLiteral("Cartes")});
        e->validateButton()->click();
    });
    const qint64 id = 42;
    QCOMPARE(stored(QStringLiteral("nom"), id), QStringLiteral("La carte ambitieuse"));
    // The five flags are joined in the order isMaitrise, isAtravailler, isIdee, isAbandon,
    // isCulture; the values 1,0,1,0,0 give 10100.
    QCOMPARE(stored(QStringLiteral("isMaitrise||isAtravailler||isIdee||isAbandon||isCulture"), id),
             QStringLiteral("10100"));
    QCOMPARE(stored(QStringLiteral("duree"), id), QStringLiteral("01:02:03"));
    // Rating 7, difficulty 0 and isImport 0, joined by slashes.
    QCOMPARE(stored(QStringLiteral("evaluation||'/'||difficulte||'/'||isImport"), id), QStringLiteral("7/0/0"));
    QCOMPARE(stored(QStringLiteral("id_createur"), id).toLongLong(), author);
    QCOMPARE(stored(QStringLiteral("fiche_technique_interne"), id).toLongLong(), sheet);
    QCOMPARE(stored(QStringLiteral("description||preparation||modus||remarques||url"), id),
             QStringLiteral("Une carte {monte}PréparerExécuterRemarquehttp://exemple.fr"));
    QCOMPARE(scalar(QStringLiteral("SELECT id_materiel FROM lnk_materiels WHERE id_dest=42")).toLongLong(), item);
    QCOMPARE(scalar(QStringLiteral("SELECT id_media FROM lnk_medias WHERE id_dest=42")).toLongLong(), media);
    // Category and technique links carry dest=3 for a routine; the other link tables are matched
    // by id_dest alone.
    QCOMPARE(scalar(QStringLiteral("SELECT id_categorie FROM lnk_categories WHERE dest=3 AND id_dest=42")).toLongLong(),
             tag);
    QCOMPARE(scalar(QStringLiteral("SELECT id_technique FROM lnk_techniques WHERE dest=3 AND id_dest=42")).toLongLong(),
             technique);
    QCOMPARE(scalar(QStringLiteral("SELECT id_spectateur FROM lnk_spectateurs WHERE id_dest=42")).toLongLong(),
             contact);
    // Two tagAdd clicks still leave one link row.
    QCOMPARE(links(QStringLiteral("lnk_categories"), id), 1);

    // Read back; the equipment list emptied and the creator removed.
    showEditor(ModeEdit, id, [&] {
        QCOMPARE(e->windowTitle(), QStringLiteral("Edition d'une routine"));
        QCOMPARE(e->creatorField()->text(), QStringLiteral("Tamariz"));
        QCOMPARE(e->sheetField()->text(), QStringLiteral("Fiche A"));
        QVERIFY(e->flagBox(QStringLiteral("isIdee"))->isChecked());
        QVERIFY(!e->flagBox(QStringLiteral("isAbandon"))->isChecked());
        QCOMPARE(e->durationField()->time(), QTime(1, 2, 3));
        QCOMPARE(e->ratingLabel()->text(), QStringLiteral("7/10"));
        QCOMPARE(e->difficultyLabel()->text(), QStringLiteral("0/10"));
        QCOMPARE(e->executionText()->toPlainText(), QStringLiteral("Exécuter"));
        QCOMPARE(column(e->audienceGrid(), QStringLiteral("nom")), QStringList{QStringLiteral("Alice")});
        // Selects the only equipment row before removing it, then creatorClear empties the
        // creator.
        e->equipmentGrid()->selectRowAt(0);
        e->button(QStringLiteral("equipmentRemove"))->click();
        e->button(QStringLiteral("creatorClear"))->click();
        e->validateButton()->click();
    });
    QCOMPARE(links(QStringLiteral("lnk_materiels"), id), 0);
    QCOMPARE(links(QStringLiteral("lnk_medias"), id), 1);
    QCOMPARE(links(QStringLiteral("lnk_techniques"), id, QStringLiteral(" AND dest=3")), 1);
    // Reads back as 0 once cleared; an empty or null value would also convert to 0 here.
    QCOMPARE(stored(QStringLiteral("id_createur"), id).toInt(), 0);
    // The routine list now holds Ancienne and the new routine.
    QCOMPARE(Gestionroutines->grid()->rowCount(), 2);
}

// A stored duration that is not a time shows 00:00:00 and is written back unchanged unless the
// time is changed; the rest of the routine and its lists load.
void TestRoutineEditor::durationKeptUnlessChanged_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QTime>("typed"); // invalid: left as shown
    QTest::addColumn<QTime>("shown");
    QTest::addColumn<QString>("after");
    // A valid time is shown and kept. A value that is not a time shows as midnight and goes back
    // unchanged, and only a typed change replaces it, written as HH:mm:ss. An empty value comes
    // back as 00:00:00.
    QTest::newRow("time") << "00:10:00" << QTime() << QTime(0, 10) << "00:10:00";
    QTest::newRow("not a time") << "1h30" << QTime() << QTime(0, 0) << "1h30";
    // QTime cannot hold 25 hours, so this value behaves like any other text.
    QTest::newRow("hours past 23") << "25:00:00" << QTime() << QTime(0, 0) << "25:00:00";
    QTest::newRow("not a time, changed") << "1h30" << QTime(1, 30) << QTime(0, 0) << "01:30:00";
    QTest::newRow("empty") << "" << QTime() << QTime(0, 0) << "00:00:00";
}

void TestRoutineEditor::durationKeptUnlessChanged()
{
    QFETCH(QString, before);
    QFETCH(QTime, typed);
    QFETCH(QTime, shown);
    QFETCH(QString, after);
    // A tag link is seeded so that the forced list rewrite below has a row to rewrite.
    const qint64 id = insertRoutine(QStringLiteral("Routine"));
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Cartes"));
    exec(QStringLiteral("UPDATE routines SET duree=?, remarques='Notes' WHERE id=?"), {before, id});
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (?,3,?)"), {tag, id});
    QTime seen;
    QString remarks;
    showEditor(ModeEdit, id, [&] {
        seen = Editiontour->durationField()->time();
        remarks = Editiontour->remarksText()->toPlainText();
        // An invalid typed time means this row leaves the field as loaded.
        if (typed.isValid())
            Editiontour->durationField()->setTime(typed);
        // A list changed: every list is rewritten from what was loaded.
        Editiontour->LinksChanged = true;
        Editiontour->validateButton()->click();
    });
    QCOMPARE(seen, shown);
    QCOMPARE(remarks, QStringLiteral("Notes"));
    QCOMPARE(stored(QStringLiteral("duree"), id), after);
    QCOMPARE(links(QStringLiteral("lnk_categories"), id), 1);
}

// A name that matches an existing one except for case is refused with one message and the editor
// stays open. A blank name disables saving. A record may be renamed to a case variant of its own
// name.
void TestRoutineEditor::nameCaseAndDuplicates()
{
    const qint64 id = insertRoutine(QStringLiteral("Ambitious card"));
    insertRoutine(QStringLiteral("Autre"));
    Teditiontour *e = Editiontour;
    bool stayed = false;
    showEditor(ModeNew, 0, [&] {
        QTest::keyClicks(e->nameField(), QStringLiteral("AMBITIOUS CARD"));
        e->validateButton()->click();
        // Read inside the step, while the dialog is still up, to show that the refused save kept
        // the editor open with the text intact.
        stayed = e->isVisible() && e->nameField()->text() == QStringLiteral("AMBITIOUS CARD");
        // Spaces alone count as empty: the validate button is disabled and the click does nothing.
        e->nameField()->setText(QStringLiteral("   "));
        e->validateButton()->click();
        QVERIFY(!e->validateButton()->isEnabled());
    });
    QVERIFY(stayed);
    // Exactly one message, the duplicate warning; the blank-name click logs nothing.
    QCOMPARE(Dialogs::Testing::log().size(), 1);
    QVERIFY(
        Dialogs::Testing::log().first().message.contains(QStringLiteral("Une routine portant ce nom existe déjà !")));
    // Still only the two seeded routines, so neither attempt inserted a row.
    QCOMPARE(TestSupport::count(QStringLiteral("routines")), 2);
    showEditor(ModeEdit, id, [&] {
        e->nameField()->setText(QStringLiteral("AMBITIOUS card"));
        e->validateButton()->click();
    });
    QCOMPARE(stored(QStringLiteral("nom"), id), QStringLiteral("AMBITIOUS card"));
}

// Cancelling the creator choice keeps the creator, while cancelling the sheet choice clears the
// sheet to 0 and empties its field. The saved row follows the editor.
void TestRoutineEditor::sheetAndCreatorCancelled()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Tamariz"));
    const qint64 sheet = insertNamed(QStringLiteral("fiches_techniques"), QStringLiteral("Fiche A"));
    const qint64 id = insertRoutine(QStringLiteral("Routine"));
    exec(QStringLiteral("UPDATE routines SET id_createur=?, fiche_technique_interne=? WHERE id=?"),
         {author, sheet, id});
    Teditiontour *e = Editiontour;
    showEditor(ModeEdit, id, [&] {
        cancelNext();
        click(e->creatorField());
        cancelNext();
        click(e->sheetField());
        QCOMPARE(e->CreatorId(), author);
        QCOMPARE(e->InternalSheetId(), qint64(0));
        QCOMPARE(e->sheetField()->text(), QString());
        e->validateButton()->click();
    });
    QCOMPARE(stored(QStringLiteral("id_createur"), id).toLongLong(), author);
    QCOMPARE(stored(QStringLiteral("fiche_technique_interne"), id).toInt(), 0);
}

void TestRoutineEditor::fileSlotStoredRelative()
{
    // The sound file is created inside the collection's own folder, so its path can be stored
    // relative to that folder.
    const QString folder = QFileInfo(Session::current().DatabasePath).absolutePath();
    const QString inside = folder + QStringLiteral("/sons/thème.mp3");
    QVERIFY(QDir().mkpath(QFileInfo(inside).path()));
    QFile f(inside);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("son");
    f.close();
    const qint64 id = insertRoutine(QStringLiteral("Routine"));
    Teditiontour *e = Editiontour;
    showEditor(ModeEdit, id, [&] {
        // Queues the answer for the next file dialog before pathChoose opens it.
        FileDialogs::Testing::push(inside);
        e->soundtrackField()->findChild<QToolButton *>(QStringLiteral("pathChoose"))->click();
        QVERIFY(e->soundtrackField()->isRelative());
        QVERIFY(!e->soundtrackField()->isMissing());
        e->validateButton()->click();
    });
    // The file dialog was opened with the soundtrack filter from PathFieldSpec.
    QCOMPARE(FileDialogs::Testing::log().last().filter, PathFieldSpec::soundtrack().filter);
    QCOMPARE(stored(QStringLiteral("bande_son"), id), Prefix + QStringLiteral("sons/thème.mp3"));
    // Moved away: marked missing when shown again.
    QVERIFY(QFile::remove(inside));
    bool missing = false;
    // Reopened read-only after the file is deleted, the field must report it missing.
    showEditor(ModeView, id, [&] { missing = e->soundtrackField()->isMissing(); });
    QVERIFY(missing);
}

// In view mode every input is read-only or disabled, validate turns into Retour, and cancel and
// navigation are hidden. List removal has no effect, and nothing changed on screen is saved.
void TestRoutineEditor::viewModeIsReadOnly()
{
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Cartes"));
    const qint64 id = insertRoutine(QStringLiteral("Routine"));
    exec(QStringLiteral("UPDATE routines SET isCulture='1', duree='00:05:00', evaluation=3 WHERE id=?"), {id});
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (?,3,?)"), {tag, id});
    Teditiontour *e = Editiontour;
    bool closed = false;
    showEditor(ModeView, id, [&] {
        QCOMPARE(e->windowTitle(), QStringLiteral("Visualisation d'une routine"));
        QCOMPARE(e->validateButton()->text(), QStringLiteral("Retour"));
        QVERIFY(!e->cancelButton()->isVisible());
        QVERIFY(!e->previousButton()->isVisible() && !e->nextButton()->isVisible());
        QVERIFY(e->nameField()->isReadOnly() && e->linkField()->isReadOnly());
        QVERIFY(e->durationField()->isReadOnly());
        QVERIFY(e->preparationText()->isReadOnly() && e->remarksText()->isReadOnly());
        QVERIFY(!e->ratingSlider()->isEnabled() && !e->difficultySlider()->isEnabled());
        QVERIFY(e->flagBox(QStringLiteral("isCulture"))->isChecked());
        QVERIFY(!e->flagBox(QStringLiteral("isCulture"))->isEnabled());
        QVERIFY(e->soundtrackField()->isReadOnly());
        QVERIFY(!e->button(QStringLiteral("tagRemove"))->isEnabled());
        // removeSelected is called directly instead of through the disabled tagRemove button; the
        // grid must keep its id and LinksChanged must stay false.
        e->tagGrid()->selectRowAt(0);
        e->tagGrid()->removeSelected();
        QCOMPARE(e->tagGrid()->ids(), QVector<qint64>{tag});
        QVERIFY(!e->LinksChanged);
        // setText works even on a read-only field, yet Retour must not save the new name.
        e->nameField()->setText(QStringLiteral("Changé"));
        e->validateButton()->click();
        closed = !e->isVisible();
    });
    QVERIFY(closed);
    // Name, duration and rating joined: Routine, 00:05:00 and 3.
    QCOMPARE(stored(QStringLiteral("nom||duree||evaluation"), id), QStringLiteral("Routine00:05:003"));
    QCOMPARE(links(QStringLiteral("lnk_categories"), id), 1);
}

// Validated with nothing typed, the address is "http://"; cancelled, the slot keeps its value.
void TestRoutineEditor::demonstrationAddress()
{
    const qint64 id = insertRoutine(QStringLiteral("Routine"));
    Teditiontour *e = Editiontour;
    QStringList seen;
    showEditor(ModeEdit, id, [&] {
        QToolButton *enter = e->demonstrationField()->findChild<QToolButton *>(QStringLiteral("pathEnterLink"));
        // Each push answers the next prompt that pathEnterLink opens, in queue order: blank text,
        // then an address without a scheme, then a cancel.
        Dialogs::Testing::push(Dialogs::Result::Ok, QStringLiteral("   "));
        enter->click();
        seen << e->demonstrationField()->storedValue();
        Dialogs::Testing::push(Dialogs::Result::Ok, QStringLiteral("vimeo.com/démo"));
        enter->click();
        Dialogs::Testing::push(Dialogs::Result::Cancel);
        enter->click();
        seen << e->demonstrationField()->storedValue();
        // An address is not looked up on disk, so it is not marked missing.
        QVERIFY(!e->demonstrationField()->isMissing());
        e->validateButton()->click();
    });
    QCOMPARE(seen, (QStringList{QStringLiteral("http://"), QStringLiteral("http://vimeo.com/démo")}));
    QCOMPARE(stored(QStringLiteral("demo"), id), QStringLiteral("http://vimeo.com/démo"));
}

// With no list changed, the technique links are written again and the other four left alone.
void TestRoutineEditor::onlyTechniquesRewritten()
{
    const qint64 id = insertRoutine(QStringLiteral("Routine"));
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Cartes"));
    const qint64 technique = insertNamed(QStringLiteral("techniques"), QStringLiteral("Double lift"));
    const qint64 contact = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    const qint64 tagRow =
        exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie,dest,id_dest) VALUES (?,3,?)"), {tag, id});
    const qint64 techniqueRow =
        exec(QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (?,3,?)"), {technique, id});
    const qint64 audienceRow =
        exec(QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (?,?)"), {contact, id});
    // Saved without touching any list, so LinksChanged stays as it was when loaded.
    showEditor(ModeEdit, id, [&] { Editiontour->validateButton()->click(); });
    // An unchanged rowid shows the category and audience rows were never deleted and inserted
    // again.
    QCOMPARE(scalar(QStringLiteral("SELECT rowid FROM lnk_categories WHERE id_dest=?"), {id}).toLongLong(), tagRow);
    QCOMPARE(scalar(QStringLiteral("SELECT rowid FROM lnk_spectateurs WHERE id_dest=?"), {id}).toLongLong(),
             audienceRow);
    const QVariant rewritten = scalar(QStringLiteral("SELECT rowid FROM lnk_techniques WHERE id_dest=?"), {id});
    // A new rowid, with still one row, shows that the technique link was deleted and inserted
    // again.
    QVERIFY(rewritten.isValid() && rewritten.toLongLong() != techniqueRow);
    QCOMPARE(links(QStringLiteral("lnk_techniques"), id), 1);
}

// The document is made from the texts as shown, not as stored.
void TestRoutineEditor::rtfExportedFromTheTexts()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Tamariz"));
    const qint64 id = insertRoutine(QStringLiteral("Routine"));
    exec(QStringLiteral("UPDATE routines SET id_createur=? WHERE id=?"), {author, id});
    const QString target = m_dir.filePath(QStringLiteral("routine.rtf"));
    showEditor(ModeView, id, [&] {
        // Changed on screen in view mode and never saved, yet the export must contain it.
        Editiontour->executionText()->setPlainText(QStringLiteral("Exécution {secrète}"));
        FileDialogs::Testing::push(target);
        Editiontour->rtfButton()->click();
    });
    // The save dialog asked for .rtf files, and a success message followed.
    QCOMPARE(FileDialogs::Testing::log().last().filter, QStringLiteral("Document Texte|*.rtf"));
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Export du fichier effectué"));
    const QByteArray rtf = TestSupport::readBytes(target);
    QVERIFY(rtf.startsWith("{\\rtf"));
    QVERIFY(rtf.contains("Routine"));
    QVERIFY(rtf.contains("Tamariz"));
    // The typed brace must reach the file escaped with a backslash, as RTF needs for a literal
    // brace.
    QVERIFY(rtf.contains("\\{secr"));
}

// A double-click shows the equipment, resource or contact read-only; from the contact card, the
// audience list does not open the card again.
void TestRoutineEditor::listsOpenTheirRecords()
{
    const qint64 id = insertRoutine(QStringLiteral("Routine"));
    const qint64 item = insertNamed(QStringLiteral("materiels"), QStringLiteral("Jeu rouge"));
    const qint64 media = insertNamed(QStringLiteral("medias"), QStringLiteral("Card College"));
    const qint64 contact = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    exec(QStringLiteral("INSERT INTO lnk_materiels (id_materiel,id_dest) VALUES (?,?)"), {item, id});
    exec(QStringLiteral("INSERT INTO lnk_medias (id_media,id_dest) VALUES (?,?)"), {media, id});
    exec(QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (?,?)"), {contact, id});
    QVector<QPair<int, qint64>> opened;
    bool contactOpened = false;
    showEditor(ModeEdit, id, [&] {
        // Each onNextShowing is armed before the double-click that opens its window, and it
        // records that window's mode and record id.
        TestSupport::onNextShowing(Editionmateriel, [&] {
            opened << qMakePair(int(Editionmateriel->EditorMode()), Editionmateriel->RecordId());
        });
        TestSupport::doubleClick(Editiontour->equipmentGrid(), 0);
        TestSupport::onNextShowing(
            Editionmedia, [&] { opened << qMakePair(int(Editionmedia->EditorMode()), Editionmedia->RecordId()); });
        TestSupport::doubleClick(Editiontour->documentationGrid(), 0);
        TestSupport::onNextShowing(Editioncontact, [&] { contactOpened = true; });
        TestSupport::doubleClick(Editiontour->audienceGrid(), 0);
    });
    // Equipment and resource both open in ModeView, each on its linked id.
    QCOMPARE(opened, (QVector<QPair<int, qint64>>{{ModeView, item}, {ModeView, media}}));
    QVERIFY(contactOpened);

    // Opened from the contact card: read-only, and the card is not shown over itself.
    bool cardAgain = false, readOnly = false;
    // Second case: the routine editor is reached from the contact card's routine list.
    TestSupport::inDialog(
        Editioncontact, [contact] { Editioncontact->openRecord(ModeEdit, contact); },
        [&] {
            TestSupport::onNextShowing(Editiontour, [&] {
                // Checked when the editor appears: it must be read-only and flagged as opened from
                // a contact.
                readOnly = Editiontour->EditorMode() == ModeView && Editiontour->openedFromContact();
                // Armed before the audience double-click, and it must never fire.
                TestSupport::onNextShowing(Editioncontact, [&] { cardAgain = true; });
                TestSupport::doubleClick(Editiontour->audienceGrid(), 0);
            });
            TestSupport::doubleClick(Editioncontact->routinesGrid(), 0);
        });
    QVERIFY(readOnly);
    QVERIFY(!cardAgain);
    // The flag is cleared once that showing has ended.
    QVERIFY(!Editiontour->openedFromContact());
}

// A double-click on a routine in the technique editor opens the routine editor in ModeEdit on that
// routine. A rename saved there shows at once in the technique's routine list.
void TestRoutineEditor::openedFromTheTechniqueEditor()
{
    const qint64 id = insertRoutine(QStringLiteral("Routine"));
    const qint64 technique = insertNamed(QStringLiteral("techniques"), QStringLiteral("Double lift"));
    exec(QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (?,3,?)"), {technique, id});
    // -1 marks that no showing was seen.
    QPair<int, qint64> opened{-1, 0};
    QStringList after;
    TestSupport::inDialog(
        Editiontechnique, [technique] { Editiontechnique->openRecord(ModeEdit, technique); },
        [&] {
            TestSupport::onNextShowing(Editiontour, [&] {
                opened = qMakePair(int(Editiontour->EditorMode()), Editiontour->RecordId());
                Editiontour->nameField()->setText(QStringLiteral("Renommée"));
                Editiontour->validateButton()->click();
            });
            TestSupport::doubleClick(Editiontechnique->routineGrid(), 0);
            // Read after the nested editor closed, from column 1 of the technique's routine grid.
            after = column(Editiontechnique->routineGrid(), 1);
        });
    QCOMPARE(opened, qMakePair(int(ModeEdit), id));
    QCOMPARE(after, QStringList{QStringLiteral("Renommée")});
}

QTEST_MAIN(TestRoutineEditor)
#include "tst_routineeditor.moc"
