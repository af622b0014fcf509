/*
 * Runs the same checks on the equipment, documentation and routines inventory windows. Each window
 * is described by an InventoryCase holding its window and editor getters, its table, and the texts
 * and sizes it must show. initTestCase_data adds one global row per inventory, so every test runs
 * three times and reads its case through kind(). Records are inserted with TestSupport::exec
 * before the window is shown. Dialogs are answered in advance with Dialogs::Testing::push, and
 * what they were asked is read back from its log afterwards.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "common/Dialogs.h"
#include "common/InventoryWindow.h"
#include "common/RecordEditor.h"
#include "common/RecordGrid.h"
#include "documentation/TEditionmedia.h"
#include "documentation/TInventairemedias.h"
#include "equipment/TEditionmateriel.h"
#include "equipment/TInventairemateriel.h"
#include "routines/TGestionroutines.h"
#include "routines/Teditiontour.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

#include <functional>

using Dialogs::Result;

namespace {

using TestSupport::column;
using TestSupport::exec;
using TestSupport::insertNamed;

// One search of a search test: the answer to the dialog, and what the list shows then.
struct SearchCase {
    // answer is what the search dialog returns, text is the typed search, and wide is the state of
    // its check box. listed is the expected name column in order, and count is the label text.
    Result answer;
    QString text;
    bool wide;
    QStringList listed;
    QString count;
};

// The table of differences of one inventory: the windows (made anew for every test), its table
// and the texts the pattern shows for it.
struct InventoryCase {
    // These are getters rather than pointers: each call reads the window's global anew, so the
    // table built once in inventories() never hands out a window destroyed by cleanup.
    std::function<InventoryWindow *()> window;
    std::function<RecordEditor *()> editor;
    QString table;
    QString menuAction;
    QString title;
    QSize size;
    QStringList headers;
    QVector<int> hiddenColumns;
    QStringList hints;
    QString emptyCount;
    // The numbered records of the limit test: the prefix, the limit, the last name listed.
    QString numberedPrefix;
    int limit;
    int digits;
    QString limitCount;
    QString lastListed;
    // The search test: its records, searches, and the dialog's texts and widths.
    std::function<void()> searchRecords;
    std::function<QList<SearchCase>()> searches;
    QString searchPrompt;
    QString wideCaption;
    int panelWidth;
    int fieldWidth;
    int checkWidth;
    // The kind code of its records in the technique links; 0: they have none.
    int techniqueDest;
};

qint64 insertEquipment(const QString &name, const QString &designation = QString())
{
    // Returns what exec returns, which the callers use as the new row's id.
    return exec(QStringLiteral("INSERT INTO materiels (nom, designation, isImport) VALUES (?, ?, 0)"),
                {name, designation});
}

// The author defaults to 0, so only records given an author's id are tied to one. A wide search on
// that author's name then finds a single record.
qint64 insertNamedWithAuthor(const QString &table, const QString &authorColumn, const QString &name, qint64 author = 0)
{
    return exec(QStringLiteral("INSERT INTO %1 (nom, %2, isImport) VALUES (?, ?, 0)").arg(table, authorColumn),
                {name, author});
}

InventoryCase equipment()
{
    InventoryCase k;
    k.window = [] { return Inventairemateriel; };
    k.editor = [] { return Editionmateriel; };
    k.table = QStringLiteral("materiels");
    k.menuAction = QStringLiteral("actInventaireMateriel");
    k.title = QStringLiteral("Inventaire materiel");
    k.size = QSize(906, 530);
    k.headers = QStringList{"ID", "Materiel", "Désignation", "Import"};
    k.hiddenColumns = {0, 3};
    k.hints =
        QStringList{"Rechercher un matériel", "Editer un matériel", "Ajouter un matériel", "Supprimer un matériel"};
    k.emptyCount = QStringLiteral("0 matériel(s) enregistré(s)  ");
    k.numberedPrefix = QStringLiteral("Objet ");
    k.limit = 10000;
    k.digits = 5;
    k.limitCount = QStringLiteral("10000 matériel(s) enregistré(s)  ");
    // Padding to the given digits makes names sort in number order, so the record past the limit
    // is the one left out and Objet 09999 is listed last.
    k.lastListed = QStringLiteral("Objet 09999");
    k.searchRecords = [] {
        insertEquipment(QStringLiteral("Gobelets"), QStringLiteral("cuivre"));
        insertEquipment(QStringLiteral("Cordes"), QStringLiteral("coton"));
        const qint64 foulard = insertEquipment(QStringLiteral("Foulard"), QStringLiteral("soie"));
        // Only Foulard's description holds "cuivre", so a narrow search finds Gobelets by its
        // designation and a wide one adds Foulard.
        exec(QStringLiteral("UPDATE materiels SET description='pour le tour du cuivre' WHERE id=?"), {foulard});
    };
    k.searches = [] {
        const QString found = QStringLiteral("Résultat de la recherche : %1 matériel(s)  ");
        const QStringList all{"Cordes", "Foulard", "Gobelets"};
        const QString stored = QStringLiteral("3 matériel(s) enregistré(s)  ");
        // Searches ignore case. An empty text or a cancelled dialog lists every record with the
        // stored count instead of a search result.
        return QList<SearchCase>{
            {Result::Ok, QStringLiteral("CUIVRE"), false, {"Gobelets"}, found.arg(1)},
            {Result::Ok, QStringLiteral("cuivre"), true, {"Foulard", "Gobelets"}, found.arg(2)},
            {Result::Ok, QStringLiteral("%"), false, all, found.arg(3)},
            {Result::Ok, QStringLiteral("zzz"), false, {}, found.arg(0)},
            {Result::Ok, QString(), false, all, stored},
            {Result::Cancel, QStringLiteral("cuivre"), false, all, stored},
        };
    };
    k.searchPrompt = QStringLiteral("Rechercher un matériel :");
    k.wideCaption = QStringLiteral("Rechercher également dans la description");
    k.panelWidth = 300;
    k.fieldWidth = 280;
    k.checkWidth = -1; // the dialog's own
    // Equipment has no technique links, so deleteLeavesNoTechniqueForTheNextRecord skips it.
    k.techniqueDest = 0;
    return k;
}

InventoryCase documentation()
{
    InventoryCase k;
    k.window = [] { return Inventairemedias; };
    k.editor = [] { return Editionmedia; };
    k.table = QStringLiteral("medias");
    k.menuAction = QStringLiteral("actRessources");
    k.title = QStringLiteral("Inventaire des ressources documentaires");
    k.size = QSize(904, 528);
    k.headers = QStringList{"ID", "Titre", "Auteur", "Import"};
    k.hiddenColumns = {0, 3};
    k.hints = QStringList{"Rechercher une ressource documentaire", "Editer une ressource documentaire",
                          "Ajouter une ressource documentaire", "Supprimer une ressource documentaire"};
    k.emptyCount = QStringLiteral("0 documentation(s) enregistrée(s)  ");
    k.numberedPrefix = QStringLiteral("Livre ");
    k.limit = 7000;
    k.digits = 4;
    k.limitCount = QStringLiteral("7000 documentation(s) enregistrée(s)  ");
    k.lastListed = QStringLiteral("Livre 6999");
    k.searchRecords = [] {
        const QString table = QStringLiteral("medias"), author = QStringLiteral("id_auteur");
        const qint64 vernon = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Dai Vernon"));
        const qint64 a = insertNamedWithAuthor(table, author, QStringLiteral("Cartes"), vernon);
        const qint64 b = insertNamedWithAuthor(table, author, QStringLiteral("Pièces"));
        const qint64 c = insertNamedWithAuthor(table, author, QStringLiteral("Cordes"));
        insertNamedWithAuthor(table, author, QStringLiteral("Mentalisme_1"));
        // "palmage" appears only in the contenu and commentaire columns, and the author's name
        // only in auteurs, so a wide search alone finds them.
        exec(QStringLiteral("UPDATE medias SET description='le double lift' WHERE id=?"), {a});
        exec(QStringLiteral("UPDATE medias SET contenu='chapitre sur le palmage' WHERE id=?"), {b});
        exec(QStringLiteral("UPDATE medias SET commentaire='à relire, palmage' WHERE id=?"), {c});
    };
    k.searches = [] {
        const QString found = QStringLiteral("Résultat de la recherche : %1 documentation(s)  ");
        const QStringList all{"Cartes", "Cordes", "Mentalisme_1", "Pièces"};
        const QString stored = QStringLiteral("4 documentation(s) enregistrée(s)  ");
        // A text with a quote and SQL syntax matches nothing and lists no row.
        return QList<SearchCase>{
            {Result::Ok, QStringLiteral("DOUBLE"), false, {"Cartes"}, found.arg(1)},
            {Result::Ok, QStringLiteral("palmage"), false, {}, found.arg(0)},
            {Result::Ok, QStringLiteral("palmage"), true, {"Cordes", "Pièces"}, found.arg(2)},
            {Result::Ok, QStringLiteral("vernon"), false, {}, found.arg(0)},
            {Result::Ok, QStringLiteral("vernon"), true, {"Cartes"}, found.arg(1)},
            {Result::Ok, QStringLiteral("%"), false, all, found.arg(4)},
            {Result::Ok, QStringLiteral("e_1"), false, {"Mentalisme_1"}, found.arg(1)},
            {Result::Ok, QStringLiteral("' OR 1=1 --"), true, {}, found.arg(0)},
            {Result::Ok, QString(), false, all, stored},
            {Result::Cancel, QStringLiteral("palmage"), true, all, stored},
        };
    };
    k.searchPrompt = QStringLiteral("Rechercher un document :");
    k.wideCaption = QStringLiteral("Rechercher également dans la description et le nom de l'auteur");
    k.panelWidth = 440;
    k.fieldWidth = 380;
    k.checkWidth = 380;
    k.techniqueDest = 2;
    return k;
}

InventoryCase routines()
{
    InventoryCase k;
    k.window = [] { return Gestionroutines; };
    k.editor = [] { return Editiontour; };
    k.table = QStringLiteral("routines");
    k.menuAction = QString(); // its menu drops the last search: tst_routines
    k.title = QStringLiteral("Gestion des routines");
    k.size = QSize(899, 529);
    k.headers = QStringList{"ID", "Nom de la routine", "Créateur", "Import", "Demo vidéo"};
    k.hiddenColumns = {0, 3, 4};
    k.hints =
        QStringList{"Rechercher une routine", "Editer une routine", "Ajouter une routine", "Supprimer une routine"};
    k.emptyCount = QStringLiteral("0 routine(s) enregistrée(s)  ");
    k.numberedPrefix = QStringLiteral("Routine ");
    k.limit = 10000;
    k.digits = 5;
    k.limitCount = QStringLiteral("10000 routine(s) enregistrée(s)  ");
    k.lastListed = QStringLiteral("Routine 09999");
    k.searchRecords = [] {
        const QString table = QStringLiteral("routines"), creator = QStringLiteral("id_createur");
        const qint64 tamariz = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Juan Tamariz"));
        const qint64 a = insertNamedWithAuthor(table, creator, QStringLiteral("Cartes"), tamariz);
        const qint64 b = insertNamedWithAuthor(table, creator, QStringLiteral("Pièces"));
        const qint64 c = insertNamedWithAuthor(table, creator, QStringLiteral("Cordes"));
        const qint64 d = insertNamedWithAuthor(table, creator, QStringLiteral("Anneaux"));
        insertNamedWithAuthor(table, creator, QStringLiteral("Mentalisme_1"));
        // For routines the wide search also covers preparation, modus and remarques, so "palmage"
        // finds three records.
        exec(QStringLiteral("UPDATE routines SET description='le double lift' WHERE id=?"), {a});
        exec(QStringLiteral("UPDATE routines SET preparation='palmage à froid' WHERE id=?"), {b});
        exec(QStringLiteral("UPDATE routines SET modus='puis palmage' WHERE id=?"), {c});
        exec(QStringLiteral("UPDATE routines SET remarques='sans palmage' WHERE id=?"), {d});
    };
    k.searches = [] {
        const QString found = QStringLiteral("Résultat de la recherche : %1 routines(s)  ");
        const QStringList all{"Anneaux", "Cartes", "Cordes", "Mentalisme_1", "Pièces"};
        const QString stored = QStringLiteral("5 routine(s) enregistrée(s)  ");
        return QList<SearchCase>{
            {Result::Ok, QStringLiteral("DOUBLE"), false, {"Cartes"}, found.arg(1)},
            {Result::Ok, QStringLiteral("palmage"), false, {}, found.arg(0)},
            {Result::Ok, QStringLiteral("palmage"), true, {"Anneaux", "Cordes", "Pièces"}, found.arg(3)},
            {Result::Ok, QStringLiteral("tamariz"), false, {}, found.arg(0)},
            {Result::Ok, QStringLiteral("tamariz"), true, {"Cartes"}, found.arg(1)},
            {Result::Ok, QStringLiteral("%"), false, all, found.arg(5)},
            {Result::Ok, QStringLiteral("e_1"), false, {"Mentalisme_1"}, found.arg(1)},
            {Result::Ok, QStringLiteral("' OR 1=1 --"), true, {}, found.arg(0)},
            {Result::Ok, QString(), false, all, stored},
            {Result::Cancel, QStringLiteral("palmage"), true, all, stored},
        };
    };
    k.searchPrompt = QStringLiteral("Rechercher une routine :");
    k.wideCaption = QStringLiteral("Rechercher également dans la description et le nom du créateur");
    k.panelWidth = 440;
    k.fieldWidth = 380;
    k.checkWidth = 380;
    k.techniqueDest = 3;
    return k;
}

const QVector<InventoryCase> &inventories()
{
    // Built once on first use; the getters inside keep it valid across tests.
    static const QVector<InventoryCase> all{equipment(), documentation(), routines()};
    return all;
}

// One row a test for each inventory; the test reads it through `kind()`.
void inventoryRows()
{
    // The row index selects the case in inventories(), in the order equipment, documentation,
    // routines.
    QTest::addColumn<int>("inventory");
    QTest::newRow("equipment") << 0;
    QTest::newRow("documentation") << 1;
    QTest::newRow("routines") << 2;
}

const InventoryCase &kind()
{
    // Reads the current global row, so it is meant to be called from inside a test function.
    QFETCH_GLOBAL(int, inventory);
    return inventories()[inventory];
}

} // namespace

// The three inventory windows are one pattern: what they show and do is checked here, row by
// row; each one's own columns and deletions are checked in its folder's tests.
class TestInventories : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data() { inventoryRows(); }
    void initTestCase() { TestSupport::initGui(); }
    // The tests count rows exactly, so each relies on starting from this collection with no
    // records of its own.
    void init() { TestSupport::startWithNewCollection(m_dir); }
    void cleanup() { TestSupport::destroyWindows(); }

    void asDesigned();
    void search();
    void limit();
    void importedGrey();
    void deleteLeavesNoTechniqueForTheNextRecord();
    void menuOpensInventory();

private:
    QTemporaryDir m_dir;
};

void TestInventories::asDesigned()
{
    const InventoryCase &k = kind();
    InventoryWindow *w = k.window();
    QCOMPARE(w->windowTitle(), k.title);
    QCOMPARE(w->size(), k.size);
    // All three windows share this minimum size.
    QCOMPARE(w->minimumSize(), QSize(550, 410));
    QStringList headers;
    for (int c = 0; c < w->grid()->columnCount(); ++c)
        headers << w->grid()->caption(c);
    QCOMPARE(headers, k.headers);
    for (int hidden : k.hiddenColumns)
        QVERIFY(w->grid()->isColumnHidden(hidden));
    QStringList hints;
    // Tooltips of the four buttons, in the order search, edit, add, delete.
    for (const char *b : {"search", "edit", "add", "delete"})
        hints << w->button(QLatin1String(b))->toolTip();
    QCOMPARE(hints, k.hints);
    QCOMPARE(w->sortByDateBox()->text(), QStringLiteral("Trier par date d'ajout"));

    // An empty table: editing and deleting do nothing; adding opens the editor on a new record.
    QString count;
    int addedMode = -1;
    // Clicking edit and delete on an empty table must raise no dialog, which the empty log checked
    // below confirms.
    TestSupport::whileShown(w, [&] {
        count = w->countLabel()->text();
        for (const char *b : {"edit", "delete"})
            w->button(QLatin1String(b))->click();
        RecordEditor *editor = k.editor();
        // onNextShowing catches the editor when the add button opens it, so its mode is read while
        // it is shown.
        TestSupport::onNextShowing(editor, [&] { addedMode = int(editor->EditorMode()); });
        w->button(QStringLiteral("add"))->click();
    });
    QCOMPARE(count, k.emptyCount);
    QCOMPARE(addedMode, int(ModeNew));
    QVERIFY(Dialogs::Testing::log().isEmpty());
}

void TestInventories::search()
{
    const InventoryCase &k = kind();
    k.searchRecords();
    InventoryWindow *w = k.window();
    TestSupport::whileShown(w, [&] {
        // The answer is queued before the click, so the dialog that the button opens returns it at
        // once.
        for (const SearchCase &c : k.searches()) {
            Dialogs::Testing::push(c.answer, c.text, c.wide);
            w->button(QStringLiteral("search"))->click();
            QCOMPARE(column(w->grid(), QStringLiteral("nom")), c.listed);
            QCOMPARE(w->countLabel()->text(), c.count);
        }
        // One last search through Search() leaves a filter in place and a request whose texts and
        // widths are checked once the window has closed.
        Dialogs::Testing::push(Result::Ok, QStringLiteral("co"));
        w->Search();
    });
    const Dialogs::Request r = Dialogs::Testing::last(QStringLiteral("search"));
    QCOMPARE(r.caption, QStringLiteral("Recherche ..."));
    QCOMPARE(r.message, k.searchPrompt);
    QCOMPARE(r.checkCaption, k.wideCaption);
    QCOMPARE(r.panelWidth, k.panelWidth);
    QCOMPARE(r.fieldWidth, k.fieldWidth);
    // A negative checkWidth stands for the dialog's own width, which is not compared.
    if (k.checkWidth >= 0)
        QCOMPARE(r.checkWidth, k.checkWidth);
    // "Fermer" drops the search.
    QVERIFY(w->searchFilter().isEmpty());
}

// The inventory lists the first records only, in name order.
void TestInventories::limit()
{
    const InventoryCase &k = kind();
    // One record past the limit: the grid must hold exactly the limit, and the label counts the
    // listed rows, not the stored ones.
    TestSupport::insertNumbered(k.table, k.numberedPrefix, k.limit + 1, k.digits);
    InventoryWindow *w = k.window();
    int rows = 0;
    QString count, last;
    TestSupport::whileShown(w, [&] {
        rows = w->grid()->rowCount();
        count = w->countLabel()->text();
        // The last row holds the highest name under the limit.
        last = w->grid()->cell(rows - 1, QStringLiteral("nom"));
    });
    QCOMPARE(rows, k.limit);
    QCOMPARE(count, k.limitCount);
    QCOMPARE(last, k.lastListed);
}

// A record marked imported shows in grey until it is saved; one never marked counts as typed in.
void TestInventories::importedGrey()
{
    const InventoryCase &k = kind();
    const QString insert = QStringLiteral("INSERT INTO %1 (nom, isImport) VALUES (?, ?)").arg(k.table);
    exec(insert, {QStringLiteral("Importé"), 1});
    exec(insert, {QStringLiteral("Saisi"), 0});
    // A NULL isImport counts as typed in: the row is not grey and the cell shows "0".
    exec(insert, {QStringLiteral("Jamais marqué"), QVariant()});
    InventoryWindow *w = k.window();
    QList<bool> grey;
    QStringList importCells, listed;
    TestSupport::whileShown(w, [&] {
        RecordGrid *g = w->grid();
        listed = column(g, QStringLiteral("nom"));
        for (int row = 0; row < g->rowCount(); ++row) {
            grey << g->isRowGrey(row);
            importCells << g->cell(row, QStringLiteral("isImport"));
        }
    });
    // Rows come in name order, so the grey flags line up with Importé, Jamais marqué and Saisi.
    QCOMPARE(listed, (QStringList{"Importé", "Jamais marqué", "Saisi"}));
    QCOMPARE(grey, (QList<bool>{true, false, false}));
    QCOMPARE(importCells, (QStringList{"1", "0", "0"}));
}

// The next new record takes the largest id plus 1, that of the one just deleted: it must not
// inherit its techniques.
void TestInventories::deleteLeavesNoTechniqueForTheNextRecord()
{
    const InventoryCase &k = kind();
    if (!k.techniqueDest)
        QSKIP("no technique links for these records");
    const QString insert = QStringLiteral("INSERT INTO %1 (nom) VALUES (?)").arg(k.table);
    exec(insert, {QStringLiteral("Premier")});
    // The technique is linked to the record with the highest id, which is the one deleted below.
    const qint64 last = exec(insert, {QStringLiteral("Dernier")});
    const qint64 technique = insertNamed(QStringLiteral("techniques"), QStringLiteral("Forçage"));
    exec(QStringLiteral("INSERT INTO lnk_techniques (id_technique, dest, id_dest) VALUES (?, ?, ?)"),
         {technique, k.techniqueDest, last});
    InventoryWindow *w = k.window();
    TestSupport::whileShown(w, [w] {
        // Row 0 in name order is "Dernier", the last inserted and the highest id; the queued Yes
        // confirms the deletion.
        w->grid()->selectRowAt(0);
        Dialogs::Testing::push(Result::Yes);
        w->Delete();
    });
    // After the delete, MAX(id) + 1 equals the deleted id, the id a new record would take, so its
    // technique link must be gone.
    const qint64 next = TestSupport::scalar(QStringLiteral("SELECT MAX(id) + 1 FROM %1").arg(k.table)).toLongLong();
    QCOMPARE(next, last);
    QCOMPARE(TestSupport::scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_techniques WHERE dest=? AND id_dest=?"),
                                 {k.techniqueDest, next})
                 .toInt(),
             0);
}

void TestInventories::menuOpensInventory()
{
    const InventoryCase &k = kind();
    if (k.menuAction.isEmpty())
        QSKIP("its menu is checked with the windows of its folder");
    InventoryWindow *w = k.window();
    bool shown = false;
    // The check is queued on the window before the menu action fires; it records whether the
    // window is visible and then closes it.
    QTimer::singleShot(0, w, [&] {
        shown = w->isVisible();
        w->Close();
    });
    Form1->action(k.menuAction)->trigger();
    QVERIFY(shown);
}

QTEST_MAIN(TestInventories)
#include "tst_inventories.moc"
