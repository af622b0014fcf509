/*
 * Checks what happens when one window opens another nested inside it. An editor or list that is
 * already showing must refuse a second opening and keep its state. A selection dialog must not
 * open a creation window that is already open beneath it. init starts each test on a new
 * collection in the temporary directory, and cleanup destroys every window. A nested path is
 * written as a vector of Hops and driven by walk(): before each open action it arms
 * TestSupport::onNextShowing, so the next step runs inside the window that the action shows.
 * editFirstRowOf starts a path at a list opened from a menu action of Form1.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/LinkGrid.h"
#include "common/ModalGuard.h"
#include "common/Trecherchesql.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using TestSupport::count;
using TestSupport::doubleClick;
using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::scalar;

namespace {

// One window of a nested path: `open` runs in the window below it and shows `window`. The last
// hop of a path has no window of its own: it is the click that would reach the window at the
// root of the path, still open beneath.
struct Hop {
    // The window that `open` shows; null on the last hop, where nothing new should appear.
    QDialog *window;
    std::function<void()> open;
};

// Walks the hops from `at`, each inside the one before; on the way back every window still open
// is cancelled, as the user would leave it.
void walk(const QVector<Hop> &hops, int at = 0)
{
    // Past the last hop there is nothing left to open.
    if (at >= hops.size())
        return;
    const Hop &hop = hops[at];
    // The next step is armed before open() because the window shows modally; hops is captured by
    // reference, so the vector must live until the callback has run.
    if (hop.window)
        TestSupport::onNextShowing(hop.window, [&hops, at] { walk(hops, at + 1); });
    // On the last hop nothing is armed: the click aims at the root window, which is already
    // showing.
    hop.open();
}

// The root of a path: `list` shown by its menu item, its first row edited with its edit button;
// `inEditor` runs in the editor that opens.
void editFirstRowOf(const QString &menuItem, QDialog *list, QDialog *editor, const std::function<void()> &inEditor)
{
    // Both callbacks are armed before the menu action fires: the list shows first, then its edit
    // button shows the editor, where inEditor runs.
    TestSupport::onNextShowing(list, [list, editor, inEditor] {
        TestSupport::onNextShowing(editor, inEditor);
        auto *button = list->findChild<QToolButton *>(QStringLiteral("edit"));
        QVERIFY(button);
        button->click();
    });
    Form1->action(menuItem)->trigger();
}

void showPage(RecordEditor *editor, int page)
{
    editor->pages()->setCurrentIndex(page);
}

QToolButton *button(RecordEditor *editor, const char *name)
{
    // qFatal rather than QVERIFY, because QVERIFY needs a void function and this one returns the
    // button.
    QToolButton *b = editor->button(QString::fromLatin1(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

} // namespace

class TestNestedOpen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init() { TestSupport::startWithNewCollection(m_dir); }
    void cleanup() { TestSupport::destroyWindows(); }

    void techniqueStaysEdited_data();
    void techniqueStaysEdited();
    void contactCardStaysEdited_data();
    void contactCardStaysEdited();
    void showingEditorRefusesAnOpening_data();
    void showingEditorRefusesAnOpening();
    void showingListKeepsItsSearch_data();
    void showingListKeepsItsSearch();
    void addDisabledWhileItsWindowIsOpen_data();
    void addDisabledWhileItsWindowIsOpen();

private:
    QTemporaryDir m_dir;
};

// Every path from an open technique editor back to it: the technique creator of the selection
// dialogs, through an editor the technique's own lists open.
void TestNestedOpen::techniqueStaysEdited_data()
{
    // "through" is both the technique editor's page to show (1 documentation, 2 routines) and the
    // choice of the middle editor.
    QTest::addColumn<int>("through");
    QTest::newRow("Documentations liées > resource > Ajouter une technique > add") << 1;
    QTest::newRow("Routines liées > routine > Ajouter une technique > add") << 2;
}

void TestNestedOpen::techniqueStaysEdited()
{
    QFETCH(int, through);
    const qint64 technique = insertNamed(QStringLiteral("techniques"), QStringLiteral("Double lift"));
    exec(QStringLiteral("INSERT INTO medias (id,nom,isImport) VALUES (1,'Expert',0)"));
    exec(QStringLiteral("INSERT INTO routines (id,nom,isImport) VALUES (1,'Ambitieuse',0)"));
    // Two link rows tie the technique to both records, so each grid double-clicked below has a row
    // 0.
    exec(QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (?,2,1)"), {technique});
    exec(QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (?,3,1)"), {technique});

    RecordEditor *middle = through == 1 ? static_cast<RecordEditor *>(Editionmedia) : Editiontour;
    // Technique editor → grid row opens the media or routine editor → its techniqueAdd shows
    // Recherchesql → its add button would reach the technique editor still open at the root.
    const QVector<Hop> hops{
        {middle,
         [through] {
             showPage(Editiontechnique, through);
             doubleClick(through == 1 ? Editiontechnique->documentationGrid() : Editiontechnique->routineGrid(), 0);
         }},
        {Recherchesql, [middle] { button(middle, "techniqueAdd")->click(); }},
        {nullptr, [] { Recherchesql->addButton()->click(); }},
    };
    bool saved = false;
    // Runs after the walk is back: the rename and validate must still work, and saved holds only
    // if validating closed the editor.
    editFirstRowOf(QStringLiteral("actTechniques"), Gestiontechniques, Editiontechnique, [&] {
        walk(hops);
        showPage(Editiontechnique, 0);
        Editiontechnique->nameField()->setText(QStringLiteral("Double lift renommé"));
        Editiontechnique->validateButton()->click();
        saved = !Editiontechnique->isVisible();
    });
    QVERIFY(saved);
    // One technique and unchanged linked records show that the nested add created nothing.
    QCOMPARE(count(QStringLiteral("techniques")), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM techniques WHERE id=?"), {technique}).toString(),
             QStringLiteral("Double lift renommé"));
    QCOMPARE(count(QStringLiteral("medias")), 1);
    QCOMPARE(count(QStringLiteral("routines")), 1);
}

// Every path from an open contact card back to it: the borrower's card of a record that a routine
// the contact saw needs or cites.
void TestNestedOpen::contactCardStaysEdited_data()
{
    QTest::addColumn<bool>("throughEquipment");
    QTest::newRow("Routines vues > routine > Matériel nécessaire > item > borrower card") << true;
    QTest::newRow("Routines vues > routine > Documentation de référence > resource > borrower card") << false;
}

void TestNestedOpen::contactCardStaysEdited()
{
    QFETCH(bool, throughEquipment);
    // exec returns the new row's id; Alice saw routine 1, and Bruno lends both the equipment and
    // the documentation.
    const qint64 alice = exec(QStringLiteral("INSERT INTO contacts (nom,tel) VALUES ('Alice','01')"));
    const qint64 bruno = exec(QStringLiteral("INSERT INTO contacts (nom,tel) VALUES ('Bruno','09')"));
    exec(QStringLiteral("INSERT INTO routines (id,nom,isImport) VALUES (1,'Ambitieuse',0)"));
    exec(QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (?,1)"), {alice});
    exec(QStringLiteral("INSERT INTO materiels (id,nom,id_pret,isImport) VALUES (1,'Gobelets',?,0)"), {bruno});
    exec(QStringLiteral("INSERT INTO lnk_materiels (id_materiel,id_dest) VALUES (1,1)"));
    exec(QStringLiteral("INSERT INTO medias (id,nom,id_pret,isImport) VALUES (1,'Expert',?,0)"), {bruno});
    exec(QStringLiteral("INSERT INTO lnk_medias (id_media,id_dest) VALUES (1,1)"));

    RecordEditor *item = throughEquipment ? static_cast<RecordEditor *>(Editionmateriel) : Editionmedia;
    // Contact editor tab 2 → routine editor → equipment or documentation row opens the item editor
    // → its lenderCard button would reach the contact editor already showing Alice.
    const QVector<Hop> hops{
        {Editiontour,
         [] {
             Editioncontact->tabs()->setCurrentIndex(2);
             doubleClick(Editioncontact->routinesGrid(), 0);
         }},
        {item,
         [throughEquipment] {
             doubleClick(throughEquipment ? static_cast<RecordGrid *>(Editiontour->equipmentGrid())
                                          : Editiontour->documentationGrid(),
                         0);
         }},
        {nullptr, [item] { button(item, "lenderCard")->click(); }},
    };
    bool saved = false;
    editFirstRowOf(QStringLiteral("actContacts"), Gestioncontacts, Editioncontact, [&] {
        // The phone is changed before walking and checked after, so a nested opening that reloaded
        // the card would fail here.
        Editioncontact->field(QStringLiteral("tel"))->setText(QStringLiteral("02"));
        walk(hops);
        Editioncontact->tabs()->setCurrentIndex(0);
        QCOMPARE(Editioncontact->field(QStringLiteral("tel"))->text(), QStringLiteral("02"));
        Editioncontact->validateButton()->click();
        saved = !Editioncontact->isVisible();
    });
    QVERIFY(saved);
    QCOMPARE(count(QStringLiteral("contacts")), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT tel FROM contacts WHERE id=?"), {alice}).toString(), QStringLiteral("02"));
    // Only Alice's card changed; Bruno, reached through the lender button, kept "09".
    QCOMPARE(scalar(QStringLiteral("SELECT tel FROM contacts WHERE id=?"), {bruno}).toString(), QStringLiteral("09"));
}

namespace {
// Every record editor, with the table of its records.
QVector<QPair<RecordEditor *, QString>> editors()
{
    // The order matches the row names of showingEditorRefusesAnOpening_data, whose row index
    // selects an entry.
    return {{Editionmateriel, QStringLiteral("materiels")},
            {Editionmedia, QStringLiteral("medias")},
            {Editiontour, QStringLiteral("routines")},
            {Editionenchainement, QStringLiteral("enchainements")},
            {Editionfichetechnique, QStringLiteral("fiches_techniques")},
            {Editiontechnique, QStringLiteral("techniques")},
            {Editioncontact, QStringLiteral("contacts")},
            {Editfournisseur, QStringLiteral("fournisseurs")},
            {Editionlien, QStringLiteral("bookmarks")},
            {Editionmoteurderecherche, QStringLiteral("moteurs")}};
}

QVector<ListWindow *> lists()
{
    // The order matches the row names of showingListKeepsItsSearch_data.
    return {Form4,
            Gestioncategories,
            Gestionauteurs,
            Gestionfournisseurs,
            Gestioncontacts,
            Inventairemateriel,
            Inventairemedias,
            Gestionroutines,
            Gestionenchainements,
            Gestionliens,
            Gestiontechniques,
            GestionFichesTechniques,
            Gestionmoteursderecherche};
}
} // namespace

void TestNestedOpen::showingEditorRefusesAnOpening_data()
{
    QTest::addColumn<int>("which");
    int i = 0;
    for (const char *name : {"equipment", "documentation", "routine", "sequence", "sheet", "technique", "contact",
                             "supplier", "web link", "search engine"})
        QTest::newRow(name) << i++;
}

// Whatever reaches an editor already showing (in any mode) cannot change what it shows.
void TestNestedOpen::showingEditorRefusesAnOpening()
{
    QFETCH(int, which);
    // value() gives a pair of nulls for an index out of range, which the QVERIFY below catches.
    const auto editor = editors().value(which);
    RecordEditor *e = editor.first;
    QVERIFY(e);
    const int before = count(editor.second);
    // Two records: 901 to show, 902 for the refused openings and the reopening after close.
    exec(QStringLiteral("INSERT INTO %1 (id,nom) VALUES (901,'Premier'),(902,'Second')").arg(editor.second));
    for (const ::EditorMode mode : {ModeEdit, ModeView}) {
        QString caption, name;
        bool refused = false, kept = false;
        // inDialog shows the editor with the first lambda and runs the second while it is showing.
        TestSupport::inDialog(
            e,
            [e, mode] {
                QVERIFY(e->openRecord(mode, 901, {true, false}));
            },
            [&] {
                caption = e->windowTitle();
                name = e->nameField() ? e->nameField()->text() : QString();
                // All three kinds of opening must be refused while the editor shows: a new record,
                // and 902 in view or edit mode.
                refused = !e->openRecord(ModeNew) && !e->openRecord(ModeView, 902) && !e->openRecord(ModeEdit, 902);
                // Nothing may move: same mode, record, navigation state, title and name text.
                kept = e->isVisible() && e->EditorMode() == mode && e->RecordId() == 901 && e->HasPrevious() &&
                       !e->HasNext() && e->windowTitle() == caption &&
                       (!e->nameField() || e->nameField()->text() == name);
            });
        QVERIFY(refused);
        QVERIFY(kept);
        // Closed, it opens again.
        bool opened = false;
        // Once the editor is closed, an opening succeeds and switches to the other record.
        TestSupport::inDialog(
            e, [&] { opened = e->openRecord(ModeView, 902); }, [] {});
        QVERIFY(opened);
        QCOMPARE(e->RecordId(), qint64(902));
    }
    // Exactly the two inserted rows: neither a refused nor an accepted opening added a record.
    QCOMPARE(count(editor.second), before + 2);
}

void TestNestedOpen::showingListKeepsItsSearch_data()
{
    QTest::addColumn<int>("which");
    int i = 0;
    for (const char *name : {"storage places", "tags", "authors", "suppliers", "contacts", "equipment", "documentation",
                             "routines", "sequences", "web links", "techniques", "sheets", "search engines"})
        QTest::newRow(name) << i++;
}

void TestNestedOpen::showingListKeepsItsSearch()
{
    QFETCH(int, which);
    ListWindow *list = lists().value(which);
    QVERIFY(list);
    bool refused = false;
    QString search;
    TestSupport::inDialog(
        list, [list] { QVERIFY(list->openList()); },
        [&] {
            TestSupport::searchList(list, QStringLiteral("magie"));
            // Both a clearing and a plain reopening are refused, and the search typed before stays
            // in place.
            refused = !list->openList(ListWindow::LeftSearch::Cleared) && !list->openList();
            search = list->searchFilter();
        });
    QVERIFY(refused);
    QCOMPARE(search, QStringLiteral("magie"));
}

void TestNestedOpen::addDisabledWhileItsWindowIsOpen_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("storage place") << int(SelectionDialog::StoragePlace);
    QTest::newRow("tag") << int(SelectionDialog::Tag);
    QTest::newRow("author") << int(SelectionDialog::Author);
    QTest::newRow("contact") << int(SelectionDialog::Contact);
    QTest::newRow("supplier") << int(SelectionDialog::Supplier);
    QTest::newRow("technique") << int(SelectionDialog::Technique);
}

// The add button of a selection dialog opened over its own creation window is disabled, and
// does nothing if pressed anyway; over anything else it opens that window.
void TestNestedOpen::addDisabledWhileItsWindowIsOpen()
{
    QFETCH(int, kind);
    // Each selection kind paired with the window its add button creates.
    const QHash<int, QDialog *> windows{
        {SelectionDialog::StoragePlace, Form3},       {SelectionDialog::Tag, Assistantcategories},
        {SelectionDialog::Author, Assistantauteur},   {SelectionDialog::Contact, Editioncontact},
        {SelectionDialog::Supplier, Editfournisseur}, {SelectionDialog::Technique, Editiontechnique}};
    QDialog *window = windows.value(kind);
    const auto select = [kind] {
        Recherchesql->SelectRecord(QStringLiteral("select id,nom from categorie"),
                                   QStringLiteral("select id,nom from categorie WHERE nom LIKE :recherche"),
                                   QStringLiteral("nom"), kind, false);
    };
    // Null for windows that are not record editors; these are shown through ModalGuard::run
    // instead of openRecord.
    auto *editor = qobject_cast<RecordEditor *>(window);
    bool enabledOver = true, stillShown = false;
    QString caption;
    TestSupport::inDialog(
        window,
        [window, editor] {
            if (editor)
                editor->openRecord(ModeView, 1);
            else
                ModalGuard::run(window);
        },
        [&] {
            caption = window->windowTitle();
            // Armed before select(), which shows Recherchesql modally; the check runs inside it.
            TestSupport::onNextShowing(Recherchesql, [&] {
                enabledOver = Recherchesql->addButton()->isEnabled();
                // Even pressed, it leaves the window beneath alone.
                QMetaObject::invokeMethod(Recherchesql->addButton(), "clicked", Q_ARG(bool, false));
            });
            select();
            // The window beneath must keep its title and, for an editor, its view mode on record
            // 1.
            stillShown = window->isVisible() && window->windowTitle() == caption &&
                         (!editor || (editor->EditorMode() == ModeView && editor->RecordId() == 1));
        });
    QVERIFY(!enabledOver);
    QVERIFY(stillShown);

    bool enabledAlone = false, opened = false;
    // With no creation window open, the same add button is enabled and does show its window.
    TestSupport::onNextShowing(Recherchesql, [&] {
        enabledAlone = Recherchesql->addButton()->isEnabled();
        TestSupport::onNextShowing(window, [&] { opened = true; });
        Recherchesql->addButton()->click();
    });
    select();
    QVERIFY(enabledAlone);
    QVERIFY(opened);
}

QTEST_MAIN(TestNestedOpen)
#include "tst_nestedopen.moc"
