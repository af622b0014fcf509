/*
 * Checks the equipment inventory and the equipment editor against a new collection for each test.
 * Each test seeds materiels and its related tables with SQL and reads results back from both the
 * database and the widgets. The editor is a dialog, so steps are queued before it opens: Showings
 * hooks its Show event, runs one step per showing on the next event-loop turn, then closes it.
 * pickNext and refuseSelection do the same for the selection dialog before the click that opens
 * it. Question answers and file choices are queued in Dialogs::Testing and FileDialogs::Testing,
 * and the messages and opened links are read from their logs afterwards.
 */
#include "support/TestSupport.h"

#include "common/TestPictures.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/AmountField.h"
#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "common/FieldRules.h"
#include "common/FileDialogs.h"
#include "common/LinkGrid.h"
#include "common/LookupField.h"
#include "common/PictureArea.h"
#include "common/TMenuItemExtended.h"
#include "common/Trecherchesql.h"
#include "common/WebSearchMenu.h"
#include "equipment/TEditionmateriel.h"
#include "equipment/TInventairemateriel.h"
#include "reference/Teditfournisseur.h"
#include "reference/Teditioncontact.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

#include <functional>

using Dialogs::Result;

namespace {

using TestSupport::column;
using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::scalar;

// Returns the new row's id, which tests pass to the editor and to later SQL. imported fills
// isImport; 1 marks the item as imported.
qint64 insertItem(const QString &name, const QString &designation = QString(), int imported = 0)
{
    return exec(QStringLiteral("INSERT INTO materiels (nom, designation, isImport) VALUES (?, ?, ?)"),
                {name, designation, imported});
}

// Runs one step each time `dialog` is shown, once it is up; a dialog still open after its step
// (or shown once more than planned) is closed, so that a failing check cannot hang the test.
class Showings : public QObject
{
public:
    // The filter is installed at once. The Showings must therefore exist before the call that
    // shows the dialog and stay alive until the dialog has closed.
    Showings(QDialog *dialog, QList<std::function<void()>> steps) : m_dialog(dialog), m_steps(std::move(steps))
    {
        dialog->installEventFilter(this);
    }
    // Removing the filter ends its steps. A block scope around one Showings keeps a later one on
    // the same dialog from running both sets of steps.
    ~Showings() override { m_dialog->removeEventFilter(this); }
    // The number of showings that ran while the dialog was up, including those after the last
    // step.
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The step is deferred to the next event-loop turn, when the dialog is up and its own loop
        // runs. With this as context, a Showings destroyed first drops the call. Returning false
        // lets the dialog handle its Show event as usual.
        if (watched == m_dialog && event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }

private:
    void run()
    {
        // If the dialog closed before the deferred call came, no step is taken and the showing is
        // not counted.
        if (!m_dialog->isVisible())
            return;
        ++count;
        // Steps run in order, one per showing. A showing after the last step is only closed.
        if (!m_steps.isEmpty())
            m_steps.takeFirst()();
        // A step that left the dialog open, by a failed check or on purpose, is followed by reject
        // so the call that showed the dialog can return.
        if (m_dialog->isVisible())
            m_dialog->reject();
    }
    QDialog *m_dialog;
    QList<std::function<void()>> m_steps;
};

// Shows the editor once in `mode` for `id`, running `step` while it is up.
void showEditor(EditorMode mode, qint64 id, const std::function<void()> &step)
{
    // The Showings is built first, since openRecord shows the editor and the filter must already
    // be in place.
    Showings s(Editionmateriel, {step});
    Editionmateriel->openRecord(mode, id);
}

// Shows the inventory and runs `body` while it is open.
void whileListed(const std::function<void()> &body)
{
    TestSupport::whileShown(Inventairemateriel, body);
}

// The next selection dialog picks the candidate named `name` (or cancels for an empty name) and
// reports its creation kind.
void pickNext(const QString &name, int *kind = nullptr)
{
    // Scheduled on Recherchesql before the click that opens it, so it runs once that dialog's loop
    // is going. The name is typed as a search and the first row is taken, so part of a name is
    // enough: 'Magic' picks 'Magicland'.
    QTimer::singleShot(0, Recherchesql, [name, kind] {
        // The kind is read first, before any button click below closes the dialog.
        if (kind)
            *kind = Recherchesql->creationKind();
        if (name.isEmpty()) {
            Recherchesql->cancelButton()->click();
            return;
        }
        Recherchesql->searchField()->setText(name);
        Recherchesql->grid()->selectRowAt(0);
        Recherchesql->selectButton()->click();
    });
}

// Closes a selection dialog that should not have opened.
void refuseSelection(bool *opened)
{
    // If no selection dialog is up when the call runs, nothing happens and the flag stays false. A
    // dialog that did open is marked and closed.
    QTimer::singleShot(0, Recherchesql, [opened] {
        if (Recherchesql->isVisible()) {
            *opened = true;
            Recherchesql->reject();
        }
    });
}

void click(QWidget *w)
{
    // Clicks 5 pixels right of and below the widget's top-left corner.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

} // namespace

class TestEquipment : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listingSortAndCount();
    void deleteAsksAndCascades();
    void deleteReselects();
    void deleteFailureReportsTheDriversText();
    void steppingFollowsShownOrder();
    void importedGreyUntilSaved();
    void restoreKeepsOrderAndRow();

    void newIds_data();
    void newIds();
    void newItemRoundTrip();
    void longStoredTextsKept();
    void blankNameRefused();
    void duplicateNamesRefused();
    void viewModeIsReadOnly();
    void quantityFollowsConsumable();
    void tagsAddedOnceAndRemoved();
    void badStoredPicture_data();
    void badStoredPicture();
    void purchaseValues_data();
    void purchaseValues();
    void purchaseKeyFilter();
    void searchAfterSaves();
    void borrowerCardButtonHiddenOnce();
    void cardsAndWebSearchInEveryMode_data();
    void cardsAndWebSearchInEveryMode();
    void loanOfContactCardOpensItem();

private:
    QTemporaryDir m_dir;
};

void TestEquipment::initTestCase()
{
    TestSupport::initGui();
}

void TestEquipment::init()
{
    TestSupport::startWithNewCollection(m_dir);
}

void TestEquipment::cleanup()
{
    // Windows are destroyed after each test, so the next test starts with new windows on its new
    // collection.
    TestSupport::destroyWindows();
}

void TestEquipment::listingSortAndCount()
{
    // Inserted in the order b, A, C, so name order and insertion order differ.
    insertItem(QStringLiteral("b"), QStringLiteral("deux"));
    insertItem(QStringLiteral("A"), QStringLiteral("un"));
    insertItem(QStringLiteral("C"), QStringLiteral("trois"));
    QStringList byName, byDate, designations;
    QString count;
    whileListed([&] {
        byName = column(Inventairemateriel->grid(), QStringLiteral("nom"));
        designations = column(Inventairemateriel->grid(), QStringLiteral("designation"));
        count = Inventairemateriel->countLabel()->text();
        Inventairemateriel->sortByDateBox()->setChecked(true);
        byDate = column(Inventairemateriel->grid(), QStringLiteral("nom"));
    });
    // Name order puts capitals first: 'A', 'C', then 'b'.
    QCOMPARE(byName, (QStringList{"A", "C", "b"}));
    QCOMPARE(designations, (QStringList{"un", "trois", "deux"}));
    // Sorting by date, newest first, gives the reverse of insertion: C, A, b.
    QCOMPARE(byDate, (QStringList{"C", "A", "b"})); // newest first
    // The count label ends with two spaces.
    QCOMPARE(count, QStringLiteral("3 matériel(s) enregistré(s)  "));
    // The box keeps its state to the next opening.
    whileListed([&] { byDate = column(Inventairemateriel->grid(), QStringLiteral("nom")); });
    QCOMPARE(byDate, (QStringList{"C", "A", "b"}));
}

void TestEquipment::deleteAsksAndCascades()
{
    const qint64 used = insertItem(QStringLiteral("Anneaux"));
    const qint64 free = insertItem(QStringLiteral("Boite"));
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
    const qint64 routine = insertNamed(QStringLiteral("routines"), QStringLiteral("Anneaux chinois"));
    // Anneaux gets two routine links, one of them to a routine id that need not exist. Boite gets
    // one link.
    exec(QStringLiteral("INSERT INTO lnk_materiels (id_materiel, id_dest) VALUES (?, ?), (?, ?)"),
         {used, routine, used, routine + 1});
    exec(QStringLiteral("INSERT INTO lnk_materiels (id_materiel, id_dest) VALUES (?, ?)"), {free, routine});
    // The same id as documentation must keep its tags.
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (?, 1, ?), (?, 2, ?)"),
         {tag, used, tag, used});
    whileListed([&] {
        // Row 0 is Anneaux in name order. The first answer, No, keeps both rows; the second, Yes,
        // deletes.
        Inventairemateriel->grid()->selectRowAt(0);
        Dialogs::Testing::push(Result::No);
        Inventairemateriel->Delete();
        QCOMPARE(Inventairemateriel->grid()->rowCount(), 2);
        Dialogs::Testing::push(Result::Yes);
        Inventairemateriel->Delete();
    });
    const QVector<Dialogs::Request> &log = Dialogs::Testing::log();
    // Both Delete calls asked first. For Anneaux the routine-use question is shown, with
    // 'Supprimer' as its first button.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0].message, QStringLiteral("Ce matériel est actuellement affecté à une ou plusieurs routines. "
                                            "Voulez-vous quand même le supprimer ?"));
    QCOMPARE(log[0].buttons.first().caption, QStringLiteral("Supprimer"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM materiels WHERE id=?"), {used}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_materiels WHERE id_materiel=?"), {used}).toInt(), 0);
    // Only Boite's link is left, so the delete removed this item's links and no others.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_materiels")).toInt(), 1);
    // Only the dest 1 tag row went with the item.
    QCOMPARE(scalar(QStringLiteral("SELECT dest FROM lnk_categories")).toInt(), 2);

    // An item no routine uses gets the plain question.
    exec(QStringLiteral("DELETE FROM lnk_materiels"));
    whileListed([&] {
        Inventairemateriel->grid()->selectRowAt(0);
        // Cancel counts as a refusal, so Boite stays.
        Dialogs::Testing::push(Result::Cancel);
        Inventairemateriel->Delete();
    });
    // The plain question names the item.
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Voulez-vous supprimer le materiel Boite ?"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM materiels")).toInt(), 1);
}

void TestEquipment::deleteFailureReportsTheDriversText()
{
    insertNamed(QStringLiteral("materiels"), QStringLiteral("Gobelets"));
    // Dropping lnk_materiels makes the delete's SQL fail.
    exec(QStringLiteral("DROP TABLE lnk_materiels"));
    whileListed([] {
        Inventairemateriel->grid()->selectRowAt(0);
        Inventairemateriel->Delete();
    });
    // The failure is shown as a report that carries SQLite's own error text, and the item row
    // stays.
    const Dialogs::Request r = Dialogs::Testing::last();
    QCOMPARE(r.kind, QStringLiteral("report"));
    QVERIFY2(r.message.contains(QStringLiteral("no such table: lnk_materiels")), qPrintable(r.message));
    QCOMPARE(TestSupport::count(QStringLiteral("materiels")), 1);
}

void TestEquipment::deleteReselects()
{
    for (const char *n : {"A", "B", "C", "D"})
        insertItem(QLatin1String(n));
    QList<int> selected;
    QStringList names;
    whileListed([&] {
        RecordGrid *g = Inventairemateriel->grid();
        // Deletes rows 0, 2, 1, 0 from A B C D. BCD keeps row 0. When D goes from row 2, BC falls
        // back to the last row, 1. B keeps row 0. The empty list selects -1.
        for (int row : {0, 2, 1, 0}) {
            g->selectRowAt(row);
            Dialogs::Testing::push(Result::Yes);
            Inventairemateriel->Delete();
            selected << g->selectedRow();
            names << column(g, QStringLiteral("nom")).join(QString());
        }
    });
    QCOMPARE(names, (QStringList{"BCD", "BC", "B", ""}));
    QCOMPARE(selected, (QList<int>{0, 1, 0, -1}));
}

void TestEquipment::steppingFollowsShownOrder()
{
    // Designations z, x, y give the designation order Boite, Cartes, Anneaux, unlike the name
    // order.
    insertItem(QStringLiteral("Anneaux"), QStringLiteral("z"));
    insertItem(QStringLiteral("Boite"), QStringLiteral("x"));
    insertItem(QStringLiteral("Cartes"), QStringLiteral("y"));
    QStringList shown;
    QList<bool> previous, next;
    auto record = [&] {
        shown << Editionmateriel->nameField()->text();
        previous << Editionmateriel->previousButton()->isVisible();
        next << Editionmateriel->nextButton()->isVisible();
    };
    whileListed([&] {
        RecordGrid *g = Inventairemateriel->grid();
        // Header 2 sorts by designation, as the column check below shows.
        TestSupport::clickHeader(g, 2);
        g->selectRowAt(0);
        // Each step to another record shows the editor again, so each counts as one showing: three
        // records, three steps.
        Showings s(Editionmateriel, {
                                        [&] { record(), Editionmateriel->nextButton()->click(); },
                                        [&] { record(), Editionmateriel->nextButton()->click(); },
                                        // The last row: no next button, and a step asked anyway goes nowhere.
                                        [&] { record(), Editionmateriel->Next(); },
                                    });
        // Opens the editor on the selected row 0, Boite.
        Inventairemateriel->button(QStringLiteral("edit"))->click();
        QCOMPARE(s.count, 3);
        QCOMPARE(column(g, QStringLiteral("nom")), (QStringList{"Boite", "Cartes", "Anneaux"}));
        // The grid's selection followed the editor to the last row.
        QCOMPARE(g->selectedRow(), 2);
        QCOMPARE(shown, (QStringList{"Boite", "Cartes", "Anneaux"}));
        QCOMPARE(next, (QList<bool>{true, true, false}));
        // Stepping back the other way, in view of the same order.
        shown.clear(), previous.clear(), next.clear();
        Showings back(Editionmateriel, {
                                           [&] { record(), Editionmateriel->previousButton()->click(); },
                                           [&] { record(), Editionmateriel->cancelButton()->click(); },
                                       });
        // Edit opens on the selected row 2, Anneaux. Previous goes to Cartes, and cancel then
        // closes the editor.
        Inventairemateriel->Edit();
        QCOMPARE(back.count, 2);
    });
    QCOMPARE(shown, (QStringList{"Anneaux", "Cartes"}));
    QCOMPARE(previous, (QList<bool>{true, true}));
    // Next is hidden on Anneaux, the last row, and shown on Cartes.
    QCOMPARE(next, (QList<bool>{false, true}));
}

void TestEquipment::importedGreyUntilSaved()
{
    insertItem(QStringLiteral("Importé"), QString(), 1);
    insertItem(QStringLiteral("Saisi"));
    // Each flag starts opposite to its expected value, so a body that never runs fails.
    bool greyBefore = false, otherGrey = true, greyAfterView = false, greyAfter = true;
    QString importCell;
    whileListed([&] {
        RecordGrid *g = Inventairemateriel->grid();
        // Row 0 is 'Importé' in name order.
        greyBefore = g->isRowGrey(0);
        otherGrey = g->isRowGrey(1);
        importCell = g->cell(0, QStringLiteral("isImport"));
        g->selectRowAt(0);
        // Looking at it is not saving it.
        showEditor(ModeView, Inventairemateriel->idAt(0), [] { Editionmateriel->validateButton()->click(); });
        // Reloads from the database, so the grey state reflects what is stored.
        Inventairemateriel->Reload();
        greyAfterView = g->isRowGrey(0);
        Showings s(Editionmateriel, {[] { Editionmateriel->validateButton()->click(); }});
        // Validating in edit mode saves, which clears isImport and with it the grey.
        Inventairemateriel->Edit();
        greyAfter = g->isRowGrey(0);
    });
    QVERIFY(greyBefore);
    QVERIFY(!otherGrey);
    QCOMPARE(importCell, QStringLiteral("1"));
    QVERIFY(greyAfterView);
    QVERIFY(!greyAfter);
    QCOMPARE(scalar(QStringLiteral("SELECT isImport FROM materiels WHERE nom='Importé'")).toInt(), 0);
}

// Bringing the minimised inventory back is no new opening: the title sort and the row stay.
void TestEquipment::restoreKeepsOrderAndRow()
{
    insertItem(QStringLiteral("Anneaux"), QStringLiteral("z"));
    insertItem(QStringLiteral("Boite"), QStringLiteral("x"));
    insertItem(QStringLiteral("Cartes"), QStringLiteral("y"));
    QStringList order;
    int selected = -1;
    whileListed([&] {
        RecordGrid *g = Inventairemateriel->grid();
        TestSupport::clickHeader(g, 2);
        g->selectRowAt(2);
        TestSupport::minimiseAndRestore(Inventairemateriel);
        order = column(g, QStringLiteral("nom"));
        selected = g->selectedRow();
    });
    QCOMPARE(order, (QStringList{"Boite", "Cartes", "Anneaux"}));
    QCOMPARE(selected, 2);
}

void TestEquipment::newIds_data()
{
    QTest::addColumn<QVariantList>("ids");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("empty table") << QVariantList() << qint64(1);
    // A new id follows the largest one, not the first gap: 1, 2, 7 give 8, and an empty table
    // gives 1.
    QTest::newRow("gaps") << QVariantList{1, 2, 7} << qint64(8);
}

void TestEquipment::newIds()
{
    QFETCH(QVariantList, ids);
    QFETCH(qint64, expected);
    for (const QVariant &id : ids)
        exec(QStringLiteral("INSERT INTO materiels (id, nom) VALUES (?, ?)"),
             {id, QStringLiteral("n%1").arg(id.toInt())});
    qint64 shownId = 0;
    showEditor(ModeNew, 0, [&] {
        // The id is shown at opening, before the save, and the saved row must carry it.
        shownId = Editionmateriel->RecordId();
        QTest::keyClicks(Editionmateriel->nameField(), QStringLiteral("Nouveau"));
        Editionmateriel->validateButton()->click();
    });
    QCOMPARE(shownId, expected);
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM materiels WHERE id=?"), {expected}).toString(),
             QStringLiteral("Nouveau"));
}

void TestEquipment::newItemRoundTrip()
{
    const qint64 supplier = insertNamed(QStringLiteral("fournisseurs"), QStringLiteral("Magicland"));
    const qint64 storage = insertNamed(QStringLiteral("rangement"), QStringLiteral("Armoire"));
    const qint64 lender = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
    TEditionmateriel *e = Editionmateriel;
    QString caption, validate;
    // These start opposite to what is expected, so a read that never happens fails.
    bool validateEnabled = true, cancelVisible = false, quantityEnabled = true;
    // One slot per lookup, in the order supplier, storage, lender, tag.
    QList<int> kinds{-1, -1, -1, -1};
    showEditor(ModeNew, 0, [&] {
        caption = e->windowTitle();
        validate = e->validateButton()->text();
        validateEnabled = e->validateButton()->isEnabled();
        cancelVisible = e->cancelButton()->isVisible();
        // Quantity starts disabled. The consumable box clicked below enables it before '3' is
        // typed.
        quantityEnabled = e->quantityField()->isEnabled();
        QCOMPARE(e->purchaseValueField()->text(), QStringLiteral("0"));
        // A new item starts on the placeholder picture, and that is what gets stored in visuel.
        QVERIFY(e->pictureArea()->isPlaceholder());
        QVERIFY(!e->previousButton()->isVisible() && !e->nextButton()->isVisible());
        // Neither the surrounding spaces nor the tab reach the stored name 'Gobelets'.
        QTest::keyClicks(e->nameField(), QStringLiteral("  Gobelets\t"));
        QTest::keyClicks(e->designationField(), QStringLiteral("Cuivre"));
        // Out of service is left unchecked, so isHS stays '0'.
        e->toOrderBox()->click();
        e->maintenanceBox()->click();
        e->consumableBox()->click();
        QTest::keyClicks(e->quantityField(), QStringLiteral("3"));
        // The date field holds 10 characters, so only '12/05/2020' is kept.
        QTest::keyClicks(e->purchaseDateField(), QStringLiteral("12/05/2020 et plus"));
        e->purchaseValueField()->setText(QStringLiteral("12,5"));
        // The space, '?' and '=' in the link are stored exactly as typed.
        e->linkField()->setText(QStringLiteral("http://exemple.fr/a b?c=d"));
        e->descriptionText()->setPlainText(QStringLiteral("Ligne 1\n\tLigne 2"));
        // Each lookup click follows its pickNext, which records that dialog's creationKind into
        // kinds in this order.
        pickNext(QStringLiteral("Magic"), &kinds[0]);
        click(e->supplierField());
        pickNext(QStringLiteral("Armoire"), &kinds[1]);
        click(e->storageField());
        pickNext(QStringLiteral("Alice"), &kinds[2]);
        click(e->lenderField());
        pickNext(QStringLiteral("Close"), &kinds[3]);
        e->button(QStringLiteral("tagAdd"))->click();
        // The supplier field shows the picked name at once.
        QCOMPARE(e->supplierField()->text(), QStringLiteral("Magicland"));
        e->validateButton()->click();
    });
    QCOMPARE(caption, QStringLiteral("Nouveau matériel"));
    QCOMPARE(validate, QStringLiteral("Valider"));
    // Validate is disabled while the name is empty.
    QVERIFY(!validateEnabled);
    QVERIFY(cancelVisible);
    QVERIFY(!quantityEnabled);
    QCOMPARE(kinds, (QList<int>{5, 1, 4, 2}));

    QSqlQuery q(Form1->database());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM materiels")));
    QVERIFY(q.next());
    auto v = [&q](const char *f) { return q.value(QLatin1String(f)); };
    // The first item in an empty table gets id 1.
    QCOMPARE(v("id").toInt(), 1);
    QCOMPARE(v("nom").toString(), QStringLiteral("Gobelets"));
    QCOMPARE(v("designation").toString(), QStringLiteral("Cuivre"));
    // Check boxes are stored as the text '1' or '0'.
    QCOMPARE(v("isAcommander").toString(), QStringLiteral("1"));
    QCOMPARE(v("isHS").toString(), QStringLiteral("0"));
    QCOMPARE(v("isMaintenance").toString(), QStringLiteral("1"));
    QCOMPARE(v("isConsommable").toString(), QStringLiteral("1"));
    QCOMPARE(v("quantite").toString(), QStringLiteral("3"));
    QCOMPARE(v("date_achat").toString(), QStringLiteral("12/05/2020")); // at most 10 characters
    QCOMPARE(v("valeur_achat").toString(), QStringLiteral("12,5"));
    QCOMPARE(v("url").toString(), QStringLiteral("http://exemple.fr/a b?c=d"));
    QCOMPARE(v("description").toString(), QStringLiteral("Ligne 1\n\tLigne 2"));
    QCOMPARE(v("id_fournisseur").toLongLong(), supplier);
    QCOMPARE(v("id_rangement").toLongLong(), storage);
    QCOMPARE(v("id_pret").toLongLong(), lender);
    // Items made in the editor are not marked as imported.
    QCOMPARE(v("isImport").toInt(), 0);
    QCOMPARE(v("visuel").toByteArray(), FieldRules::placeholderBytes());
    q.finish();
    // Tag links to equipment use dest 1 with the item's id.
    QCOMPARE(scalar(QStringLiteral("SELECT id_categorie FROM lnk_categories WHERE dest=1 AND id_dest=1")).toLongLong(),
             tag);

    // Read back in ModeEdit; the supplier removed and nothing else changed.
    QString name, supplierShown, storageShown, lenderShown;
    QStringList tags;
    showEditor(ModeEdit, 1, [&] {
        caption = e->windowTitle();
        validateEnabled = e->validateButton()->isEnabled();
        name = e->nameField()->text();
        supplierShown = e->supplierField()->text();
        storageShown = e->storageField()->text();
        lenderShown = e->lenderField()->text();
        tags = column(e->tagGrid(), QStringLiteral("nom"));
        quantityEnabled = e->quantityField()->isEnabled();
        // The check box states are read back from the stored '1' and '0'.
        QVERIFY(e->toOrderBox()->isChecked() && !e->outOfServiceBox()->isChecked());
        QCOMPARE(e->descriptionText()->toPlainText(), QStringLiteral("Ligne 1\n\tLigne 2"));
        // Clears only the supplier, so validating stores 0 as its id.
        e->button(QStringLiteral("supplierClear"))->click();
        e->validateButton()->click();
    });
    QCOMPARE(caption, QStringLiteral("Edition d'un matériel"));
    QVERIFY(validateEnabled);
    // Quantity is enabled at opening because the item is consumable.
    QVERIFY(quantityEnabled);
    QCOMPARE(name, QStringLiteral("Gobelets"));
    QCOMPARE(supplierShown, QStringLiteral("Magicland"));
    QCOMPARE(storageShown, QStringLiteral("Armoire"));
    QCOMPARE(lenderShown, QStringLiteral("Alice"));
    QCOMPARE(tags, QStringList{QStringLiteral("Close-up")});
    QCOMPARE(scalar(QStringLiteral("SELECT id_fournisseur FROM materiels")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT id_rangement FROM materiels")).toLongLong(), storage);
    // The tags were not touched, so not rewritten.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_categories")).toInt(), 1);
}

// Texts longer than the field limits (written by an import) survive an edit; a new item is
// limited again.
void TestEquipment::longStoredTextsKept()
{
    // 300 characters is beyond the name field's 255-character limit, and the 11-character date is
    // beyond the 10 of its field.
    const QString name = QString(300, QLatin1Char('n')), designation = QString(300, QLatin1Char('d'));
    const QString date = QStringLiteral("12/05/2020x");
    const qint64 id =
        exec(QStringLiteral("INSERT INTO materiels (id, nom, designation, date_achat) VALUES (1, ?, ?, ?)"),
             {name, designation, date});
    // Opened and validated without touching any field, so the over-long values must come back
    // uncut.
    showEditor(ModeEdit, id, [] { Editionmateriel->validateButton()->click(); });
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM materiels WHERE id=1")).toString(), name);
    QCOMPARE(scalar(QStringLiteral("SELECT designation FROM materiels WHERE id=1")).toString(), designation);
    QCOMPARE(scalar(QStringLiteral("SELECT date_achat FROM materiels WHERE id=1")).toString(), date);
    int nameLimit = 0, dateLimit = 0;
    // A new item gets the limits back: 255 for the name and 10 for the date.
    showEditor(ModeNew, 0, [&] {
        nameLimit = Editionmateriel->nameField()->maxLength();
        dateLimit = Editionmateriel->purchaseDateField()->maxLength();
    });
    QCOMPARE(nameLimit, 255);
    QCOMPARE(dateLimit, 10);
}

void TestEquipment::blankNameRefused()
{
    TEditionmateriel *e = Editionmateriel;
    QList<bool> enabled;
    QString afterRefusal;
    showEditor(ModeNew, 0, [&] {
        enabled << e->validateButton()->isEnabled();
        // Blanks alone enable validate, because the field is no longer empty.
        QTest::keyClicks(e->nameField(), QStringLiteral("   "));
        enabled << e->validateButton()->isEnabled();
        // The save is refused: the name is emptied, validate is disabled again and the editor
        // stays open.
        e->validateButton()->click();
        enabled << e->validateButton()->isEnabled() << e->isVisible();
        afterRefusal = e->nameField()->text();
        QTest::keyClicks(e->nameField(), QStringLiteral("a"));
        enabled << e->validateButton()->isEnabled();
    });
    // In order: at opening, after the blanks, after the refusal, editor still visible, after
    // typing 'a'.
    QCOMPARE(enabled, (QList<bool>{false, true, false, true, true}));
    QCOMPARE(afterRefusal, QString());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM materiels")).toInt(), 0);
}

void TestEquipment::duplicateNamesRefused()
{
    const qint64 vis = insertItem(QStringLiteral("Vis"), QStringLiteral("acier"));
    const qint64 other = insertItem(QStringLiteral("Ecrou"));
    TEditionmateriel *e = Editionmateriel;
    bool open = false;
    QString kept;
    showEditor(ModeNew, 0, [&] {
        // 'vis' differs from 'Vis' only by case and is still refused.
        QTest::keyClicks(e->nameField(), QStringLiteral("vis"));
        QTest::keyClicks(e->designationField(), QStringLiteral("laiton"));
        e->validateButton()->click();
        open = e->isVisible();
        // Both typed values survive the refusal.
        kept = e->nameField()->text() + QLatin1Char('/') + e->designationField()->text();
    });
    QVERIFY(open);
    QCOMPARE(kept, QStringLiteral("vis/laiton"));
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message, QStringLiteral("Ce matériel existe déjà !"));
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).caption, QStringLiteral("Erreur !"));
    // Only the two seeded items exist.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM materiels")).toInt(), 2);

    // Editing an item without renaming it, or only changing its letter case, passes.
    showEditor(ModeEdit, vis, [&] {
        // Saving an item under its own name is not a duplicate.
        e->designationField()->setText(QStringLiteral("inox"));
        e->validateButton()->click();
    });
    showEditor(ModeEdit, vis, [&] {
        // Neither is a change of case in its own name.
        e->nameField()->setText(QStringLiteral("VIS"));
        e->validateButton()->click();
    });
    QCOMPARE(scalar(QStringLiteral("SELECT nom || designation FROM materiels WHERE id=?"), {vis}).toString(),
             QStringLiteral("VISinox"));

    // Renaming another item to it is refused, and the step asked with that save is dropped.
    Dialogs::Testing::clear();
    whileListed([&] {
        Inventairemateriel->grid()->selectRowAt(0); // Ecrou, VIS
        Showings s(Editionmateriel, {[&] {
                       e->nameField()->setText(QStringLiteral("vis"));
                       // The refused save keeps the editor open on Ecrou, and the count of 1 below
                       // shows that no other record was shown.
                       e->nextButton()->click();
                       open = e->isVisible();
                       QVERIFY(!e->GoNext());
                       e->cancelButton()->click();
                   }});
        Inventairemateriel->Edit();
        QCOMPARE(s.count, 1);
    });
    QVERIFY(open);
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message, QStringLiteral("Ce matériel existe déjà !"));
    // Ecrou kept its name.
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM materiels WHERE id=?"), {other}).toString(),
             QStringLiteral("Ecrou"));
}

void TestEquipment::viewModeIsReadOnly()
{
    const qint64 storage = insertNamed(QStringLiteral("rangement"), QStringLiteral("Armoire"));
    // The description becomes the second half of the storage information message.
    exec(QStringLiteral("UPDATE rangement SET description='au grenier'"));
    const qint64 supplier = insertNamed(QStringLiteral("fournisseurs"), QStringLiteral("Magicland"));
    // The extra supplier and tag give a selection dialog something to pick, should one open.
    insertNamed(QStringLiteral("fournisseurs"), QStringLiteral("Autre"));
    const qint64 lender = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
    insertNamed(QStringLiteral("categorie"), QStringLiteral("Scène"));
    // Seeded as imported, so any write in view mode would show up as isImport turning 0.
    const qint64 id = insertItem(QStringLiteral("Gobelets"), QStringLiteral("Cuivre"), 1);
    exec(QStringLiteral("UPDATE materiels SET isConsommable='1', isHS='1', quantite='4', url=?, id_fournisseur=?, "
                        "id_rangement=?, id_pret=? WHERE id=?"),
         {QStringLiteral("http://exemple.fr/a b?c=d"), supplier, storage, lender, id});
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (?, 1, ?)"), {tag, id});

    TEditionmateriel *e = Editionmateriel;
    bool selectionOpened = false;
    QString caption, validate;
    // Each flag starts opposite to its expected value.
    bool cancelVisible = true, allReadOnly = false, boxesDisabled = false, flagsShown = false,
         descriptionReadOnly = false;
    showEditor(ModeView, id, [&] {
        caption = e->windowTitle();
        validate = e->validateButton()->text();
        cancelVisible = e->cancelButton()->isVisible();
        allReadOnly = true;
        // The purchase value field is cast to QLineEdit so that all six fields fit in one list.
        for (QLineEdit *f : {e->nameField(), e->designationField(), e->quantityField(), e->purchaseDateField(),
                             static_cast<QLineEdit *>(e->purchaseValueField()), e->linkField()})
            allReadOnly = allReadOnly && f->isReadOnly();
        boxesDisabled = true;
        for (QCheckBox *b : {e->toOrderBox(), e->outOfServiceBox(), e->maintenanceBox(), e->consumableBox()})
            boxesDisabled = boxesDisabled && !b->isEnabled();
        flagsShown = e->outOfServiceBox()->isChecked() && e->consumableBox()->isChecked();
        descriptionReadOnly = e->descriptionText()->isReadOnly();
        QCOMPARE(e->previousButton()->toolTip(), QStringLiteral("Afficher la fiche précédente"));

        // Look-up, tag and picture clicks do nothing.
        for (LookupField *f : {e->supplierField(), e->storageField(), e->lenderField()}) {
            refuseSelection(&selectionOpened);
            click(f);
        }
        for (const char *b : {"supplierClear", "storageClear", "lenderClear", "tagAdd", "tagRemove"}) {
            refuseSelection(&selectionOpened);
            // A tag row is selected so that tagRemove would have something to remove.
            e->tagGrid()->selectRowAt(0);
            e->button(QLatin1String(b))->click();
        }
        QVERIFY(!e->button(QStringLiteral("tagAdd"))->isEnabled());
        // Even when called directly.
        refuseSelection(&selectionOpened);
        // Calling the grid and field methods directly, not through the buttons, must also change
        // nothing.
        e->tagGrid()->add();
        e->tagGrid()->removeSelected();
        e->supplierField()->clearChoice();
        // The picture click must ask nothing, as the empty 'picture' entry checked below shows.
        click(e->pictureArea());
        QCOMPARE(e->supplierField()->text(), QStringLiteral("Magicland"));
        QCOMPARE(column(e->tagGrid(), QStringLiteral("nom")), QStringList{QStringLiteral("Close-up")});

        // Storage information and the link still work.
        e->button(QStringLiteral("storageInfo"))->click();
        // Opens the stored link. Its space, '?' and '=' come out percent-encoded in the check
        // below.
        e->button(QStringLiteral("visitLink"))->click();
        e->validateButton()->click();
    });
    QVERIFY(!selectionOpened);
    QCOMPARE(caption, QStringLiteral("Edition d'un matériel"));
    // In view mode the validate button reads 'Retour' and cancel is hidden.
    QCOMPARE(validate, QStringLiteral("Retour"));
    QVERIFY(!cancelVisible);
    QVERIFY(allReadOnly);
    QVERIFY(boxesDisabled);
    QVERIFY(flagsShown);
    QVERIFY(descriptionReadOnly);
    const Dialogs::Request info = Dialogs::Testing::last(QStringLiteral("storage"));
    QCOMPARE(info.message, QStringLiteral("Armoire - au grenier"));
    QCOMPARE(info.caption, QStringLiteral("Rangement ..."));
    QVERIFY(Dialogs::Testing::last(QStringLiteral("picture")).kind.isEmpty());
    QCOMPARE(Desktop::Testing::opened().size(), 1);
    QCOMPARE(Desktop::Testing::opened().first().toString(QUrl::FullyEncoded),
             QStringLiteral("http://exemple.fr/a%20b%3Fc%3Dd"));
    // "Retour" wrote nothing: the item is still marked as imported.
    QCOMPARE(scalar(QStringLiteral("SELECT isImport FROM materiels")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_categories")).toInt(), 1);
}

void TestEquipment::quantityFollowsConsumable()
{
    const qint64 id = insertItem(QStringLiteral("Flash paper"));
    exec(QStringLiteral("UPDATE materiels SET isConsommable='1', quantite='12' WHERE id=?"), {id});
    TEditionmateriel *e = Editionmateriel;
    QList<bool> enabled;
    showEditor(ModeEdit, id, [&] {
        enabled << e->quantityField()->isEnabled();
        // Unchecking consumable disables the quantity, yet the stored 12 is kept: '0/12'.
        e->consumableBox()->click();
        enabled << e->quantityField()->isEnabled();
        e->validateButton()->click();
    });
    QCOMPARE(enabled, (QList<bool>{true, false}));
    QCOMPARE(scalar(QStringLiteral("SELECT isConsommable || '/' || quantite FROM materiels")).toString(),
             QStringLiteral("0/12"));
}

void TestEquipment::tagsAddedOnceAndRemoved()
{
    const qint64 closeup = insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
    const qint64 scene = insertNamed(QStringLiteral("categorie"), QStringLiteral("Scène"));
    const qint64 id = insertItem(QStringLiteral("Gobelets"));
    // Close-up is already linked with dest 1, and with dest 3 to the same id; the removals must
    // not touch the dest 3 link.
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (?, 1, ?), (?, 3, ?)"),
         {closeup, id, closeup, id});
    TEditionmateriel *e = Editionmateriel;
    QStringList rows;
    bool changedByDuplicate = false;
    showEditor(ModeEdit, id, [&] {
        pickNext(QStringLiteral("Close"));
        // Adding a tag that is already listed adds no row, though LinksChanged is still set.
        e->button(QStringLiteral("tagAdd"))->click();
        changedByDuplicate = e->LinksChanged;
        pickNext(QStringLiteral("Scène"));
        e->button(QStringLiteral("tagAdd"))->click();
        pickNext(QString()); // cancelled
        e->button(QStringLiteral("tagAdd"))->click();
        rows = column(e->tagGrid(), QStringLiteral("nom"));
        // Row 1, Scène, is selected after the cancelled add.
        QCOMPARE(e->tagGrid()->selectedRow(), 1);
        e->validateButton()->click();
    });
    QVERIFY(changedByDuplicate);
    QCOMPARE(rows, (QStringList{"Close-up", "Scène"}));
    // group_concat lists Close-up, then Scène, so no duplicate row was written.
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(id_categorie) FROM lnk_categories WHERE dest=1")).toString(),
             QStringLiteral("%1,%2").arg(closeup).arg(scene));

    showEditor(ModeEdit, id, [&] {
        // Removes row 0 until the grid is empty.
        while (e->tagGrid()->rowCount() > 0) {
            e->tagGrid()->selectRowAt(0);
            e->button(QStringLiteral("tagRemove"))->click();
        }
        e->button(QStringLiteral("tagRemove"))->click(); // nothing left to remove
        e->validateButton()->click();
    });
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_categories WHERE dest=1")).toInt(), 0);
    // The routine with the same id keeps its tag.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_categories WHERE dest=3")).toInt(), 1);
}

void TestEquipment::badStoredPicture_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("shown"); // the decoder reads it
    const QByteArray jpeg = TestPictures::jpeg();
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not a picture") << QByteArray("GIF89a? plutot du texte") << false;
    // The explicit length keeps the bytes after the embedded zero.
    QTest::newRow("truncated png") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << false;
    // 40 bytes give a header alone, which does not decode.
    QTest::newRow("jpeg header only") << jpeg.left(40) << false;
    // The file without its last two bytes still decodes.
    QTest::newRow("jpeg without end marker") << jpeg.left(jpeg.size() - 2) << true;
    // Two thirds of the file still decode.
    QTest::newRow("cut jpeg") << jpeg.left(jpeg.size() * 2 / 3) << true;
}

// A stored picture the user does not touch is written back byte for byte, whether or not it can
// be shown; one the user removes becomes the placeholder.
void TestEquipment::badStoredPicture()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, shown);
    const qint64 id = insertItem(QStringLiteral("Gobelets"), QStringLiteral("Cuivre"));
    exec(QStringLiteral("UPDATE materiels SET visuel=? WHERE id=?"), {stored, id});
    // The column's SQLite storage class before the save must also survive it.
    const QString typeBefore = scalar(QStringLiteral("SELECT typeof(visuel) FROM materiels")).toString();
    TEditionmateriel *e = Editionmateriel;
    // Starts opposite to the expected isPlaceholder value.
    bool placeholder = shown;
    QString designation;
    showEditor(ModeEdit, id, [&] {
        placeholder = e->pictureArea()->isPlaceholder();
        designation = e->designationField()->text();
        e->designationField()->setText(QStringLiteral("Laiton"));
        e->validateButton()->click();
    });
    QCOMPARE(placeholder, !shown);
    // An unreadable picture is reported by an information message at opening. A readable one
    // causes no dialog at all.
    if (!shown)
        QVERIFY(Dialogs::Testing::last(QStringLiteral("information"))
                    .message.startsWith(QStringLiteral("Erreur de lecture de l'image :")));
    else
        QVERIFY(Dialogs::Testing::log().isEmpty());
    QCOMPARE(designation, QStringLiteral("Cuivre"));
    QCOMPARE(scalar(QStringLiteral("SELECT designation FROM materiels")).toString(), QStringLiteral("Laiton"));
    // The designation was changed and saved, yet the picture bytes are unchanged.
    QCOMPARE(scalar(QStringLiteral("SELECT visuel FROM materiels")).toByteArray(), stored);
    QCOMPARE(scalar(QStringLiteral("SELECT typeof(visuel) FROM materiels")).toString(), typeBefore);

    // Removed by the user: the placeholder is stored.
    showEditor(ModeEdit, id, [&] {
        // An empty file choice and a Yes answer are queued before the picture click, and the
        // resulting save stores the placeholder.
        FileDialogs::Testing::push(QString());
        Dialogs::Testing::push(Result::Yes);
        click(e->pictureArea());
        e->validateButton()->click();
    });
    QCOMPARE(scalar(QStringLiteral("SELECT visuel FROM materiels")).toByteArray(), FieldRules::placeholderBytes());
}

void TestEquipment::purchaseValues_data()
{
    // The stored text, what the field shows at opening, and what the field turns into when left.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("afterLeaving");
    // The euro sign is dropped on display.
    QTest::newRow("euro sign") << "12,50 €"
                               << "12,50"
                               << "12,50";
    // A point is shown as a comma.
    QTest::newRow("point") << "12.5"
                           << "12,5"
                           << "12,5";
    // Each point becomes a comma, giving two commas. That no longer reads as an amount, so leaving
    // the field sets 0.
    QTest::newRow("thousands point") << "1.234,5"
                                     << "1,234,5"
                                     << "0";
    // Letters show as nothing, and an empty field that is left becomes 0.
    QTest::newRow("letters") << "abc"
                             << ""
                             << "0";
    QTest::newRow("empty") << ""
                           << ""
                           << "0";
    // 297 digits plus ',50', 301 characters, kept as they are throughout.
    const QString longValue = QString(297, QLatin1Char('1')) + QStringLiteral(",50");
    QTest::newRow("longer than the field") << longValue << longValue << longValue;
}

void TestEquipment::purchaseValues()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, afterLeaving);
    const qint64 id = insertItem(QStringLiteral("Gobelets"));
    exec(QStringLiteral("UPDATE materiels SET valeur_achat=? WHERE id=?"), {stored, id});
    TEditionmateriel *e = Editionmateriel;
    QString atOpen, left;
    // Saved as shown when the field was not left...
    showEditor(ModeEdit, id, [&] {
        atOpen = e->purchaseValueField()->text();
        e->validateButton()->click();
    });
    QCOMPARE(atOpen, shown);
    // Validating without leaving the field saves the shown form, so '12.5' is now stored as
    // '12,5'.
    QCOMPARE(scalar(QStringLiteral("SELECT valeur_achat FROM materiels")).toString(), shown);
    // ...and checked when it is left (not when another window comes to the front).
    QString other;
    showEditor(ModeEdit, id, [&] {
        // A focus loss to another window leaves the text alone. A focus loss by Tab runs the
        // check.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(e->purchaseValueField(), &away);
        other = e->purchaseValueField()->text();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e->purchaseValueField(), &out);
        left = e->purchaseValueField()->text();
    });
    QCOMPARE(other, shown);
    QCOMPARE(left, afterLeaving);
}

void TestEquipment::purchaseKeyFilter()
{
    AmountField field;
    // Letters and the space are refused, leaving '12,'.
    QTest::keyClicks(&field, QStringLiteral("1a2 x,"));
    // A euro sign typed as a key is refused too.
    QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QStringLiteral("€"), Qt::NoModifier);
    QTest::keyClicks(&field, QStringLiteral("5"));
    QCOMPARE(field.text(), QStringLiteral("12,5"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    // A point typed after a comma passes the key filter, giving '12,.7'.
    QTest::keyClicks(&field, QStringLiteral(".7"));
    QCOMPARE(field.text(), QStringLiteral("12,.7"));
    // Only checkAmount rejects that text, setting 0.
    field.checkAmount();
    QCOMPARE(field.text(), QStringLiteral("0"));
}

void TestEquipment::searchAfterSaves()
{
    const qint64 id = insertItem(QStringLiteral("Gobelets"));
    // The 'gob' search filters the list before the editor opens.
    TestSupport::searchList(Inventairemateriel, QStringLiteral("gob"));
    // Saving an edit keeps the search.
    showEditor(ModeEdit, id, [] { Editionmateriel->validateButton()->click(); });
    QCOMPARE(Inventairemateriel->searchFilter(), QStringLiteral("gob"));
    QCOMPARE(Inventairemateriel->countLabel()->text(), QStringLiteral("Résultat de la recherche : 1 matériel(s)  "));
    // Saving a new item drops the search and lists everything.
    showEditor(ModeNew, 0, [] {
        Editionmateriel->nameField()->setText(QStringLiteral("Cordes"));
        Editionmateriel->validateButton()->click();
    });
    QVERIFY(Inventairemateriel->searchFilter().isEmpty());
    QCOMPARE(Inventairemateriel->countLabel()->text(), QStringLiteral("2 matériel(s) enregistré(s)  "));
    // "Annuler" writes nothing.
    showEditor(ModeEdit, id, [] {
        Editionmateriel->nameField()->setText(QStringLiteral("Autre"));
        Editionmateriel->cancelButton()->click();
    });
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM materiels WHERE nom='Autre'")).toInt(), 0);
}

void TestEquipment::borrowerCardButtonHiddenOnce()
{
    const qint64 id = insertItem(QStringLiteral("Gobelets"));
    QList<bool> visible;
    auto look = [&] { visible << Editionmateriel->button(QStringLiteral("lenderCard"))->isVisible(); };
    {
        Showings s(Editionmateriel, {look});
        // Hides the borrower card button for this opening only.
        Editionmateriel->openWithoutBorrowerCard(ModeView, id);
    }
    showEditor(ModeView, id, look);
    QCOMPARE(visible, (QList<bool>{false, true}));
}

void TestEquipment::cardsAndWebSearchInEveryMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("edit") << int(ModeEdit);
    QTest::newRow("view") << int(ModeView);
}

void TestEquipment::cardsAndWebSearchInEveryMode()
{
    QFETCH(int, mode);
    const qint64 supplier = insertNamed(QStringLiteral("fournisseurs"), QStringLiteral("Magicland"));
    const qint64 lender = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    const qint64 id = insertItem(QStringLiteral("Jeu Bicycle"), QStringLiteral("dos rouge"));
    exec(QStringLiteral("UPDATE materiels SET id_fournisseur=?, id_pret=? WHERE id=?"), {supplier, lender, id});
    // Only search engine 1 is left active, with a template whose [_search_] receives the text.
    exec(QStringLiteral("UPDATE moteurs SET actif=0"));
    exec(QStringLiteral("UPDATE moteurs SET actif=1, url='https://cherche.example/?q=[_search_]' WHERE id=1"));
    TEditionmateriel *e = Editionmateriel;
    QList<QPair<int, qint64>> cards;
    QStringList menu;
    // Scheduled on the card before it opens. It records the card's mode and record id, then closes
    // the card.
    auto closeCard = [&](QDialog *card, EditorContract *contract) {
        QTimer::singleShot(0, card, [&cards, card, contract] {
            cards << qMakePair(int(contract->EditorMode()), contract->RecordId());
            card->reject();
        });
    };
    showEditor(EditorMode(mode), id, [&] {
        closeCard(Editfournisseur, Editfournisseur);
        e->button(QStringLiteral("supplierCard"))->click();
        closeCard(Editioncontact, Editioncontact);
        e->button(QStringLiteral("lenderCard"))->click();
        for (TMenuItemExtended *item : e->webSearchMenu()->items())
            menu << item->text();
        e->button(QStringLiteral("webSearchDesignation"))->click();
        // Guarded so that an empty menu fails the menu check below instead of here.
        if (!e->webSearchMenu()->items().isEmpty())
            e->webSearchMenu()->items().first()->trigger();
        e->webSearchMenu()->hide();
        // A search for an empty field offers nothing.
        e->designationField()->setReadOnly(false);
        e->designationField()->clear();
        e->button(QStringLiteral("webSearchDesignation"))->click();
        QVERIFY(!e->webSearchMenu()->isVisible());
    });
    // Both cards open in view mode, whatever the editor's mode.
    QCOMPARE(cards, (QList<QPair<int, qint64>>{{int(ModeView), supplier}, {int(ModeView), lender}}));
    // Only the active engine is listed.
    QCOMPARE(menu, QStringList{QStringLiteral("Google")});
    QCOMPARE(Desktop::Testing::opened().size(), 1);
    // The designation 'dos rouge' fills the template, with its space encoded.
    QCOMPARE(Desktop::Testing::opened().first().toString(QUrl::FullyEncoded),
             QStringLiteral("https://cherche.example/?q=dos%20rouge"));

    // Without a supplier or a borrower the card buttons open nothing.
    exec(QStringLiteral("UPDATE materiels SET id_fournisseur=0, id_pret=0"));
    cards.clear();
    showEditor(EditorMode(mode), id, [&] {
        e->button(QStringLiteral("supplierCard"))->click();
        e->button(QStringLiteral("lenderCard"))->click();
    });
    QVERIFY(cards.isEmpty());
}

void TestEquipment::loanOfContactCardOpensItem()
{
    const qint64 lender = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    const qint64 id = insertItem(QStringLiteral("Gobelets"));
    // Cordes is not lent, so Alice's loans grid holds only Gobelets.
    insertItem(QStringLiteral("Cordes"));
    exec(QStringLiteral("UPDATE materiels SET id_pret=? WHERE id=?"), {lender, id});
    bool shown = false, buttonVisible = true, stepping = true;
    int mode = -1;
    QString name;
    // Queued on the contact card before it opens. Inside, a loan row is activated, which opens the
    // item, and then the card is closed.
    QTimer::singleShot(0, Editioncontact, [&] {
        RecordGrid *loans = Editioncontact->loansGrid();
        loans->selectRowAt(0);
        // This Showings lives until the lambda ends, which is after the emit that shows the
        // editor.
        Showings s(Editionmateriel, {[&] {
                       shown = true;
                       mode = int(Editionmateriel->EditorMode());
                       name = Editionmateriel->nameField()->text();
                       buttonVisible = Editionmateriel->button(QStringLiteral("lenderCard"))->isVisible();
                       stepping =
                           Editionmateriel->previousButton()->isVisible() || Editionmateriel->nextButton()->isVisible();
                       Editionmateriel->validateButton()->click();
                   }});
        // Activating the loan row opens the item in view mode, without the borrower card or
        // stepping buttons.
        emit loans->rowActivated(0);
        Editioncontact->reject();
    });
    Editioncontact->openRecord(ModeEdit, lender);
    QVERIFY(shown);
    QCOMPARE(mode, int(ModeView));
    QCOMPARE(name, QStringLiteral("Gobelets"));
    QVERIFY(!buttonVisible);
    QVERIFY(!stepping);
    // isHidden rather than isVisible, since the editor is closed by now: the button was hidden for
    // that opening only.
    QVERIFY(!Editionmateriel->button(QStringLiteral("lenderCard"))->isHidden());
}

QTEST_MAIN(TestEquipment)
#include "tst_equipment.moc"
