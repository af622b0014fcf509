#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "common/Dialogs.h"
#include "common/RecordGrid.h"
#include "documentation/TEditionmedia.h"
#include "documentation/TInventairemedias.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

using Dialogs::Result;

namespace {

using TestSupport::column;
using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::scalar;

qint64 insertResource(const QString &title, qint64 author = 0, int imported = 0)
{
    return exec(QStringLiteral("INSERT INTO medias (nom, id_auteur, isImport) VALUES (?, ?, ?)"),
                {title, author, imported});
}

void whileListed(const std::function<void()> &body)
{
    TestSupport::whileShown(Inventairemedias, body);
}

} // namespace

class TestDocumentation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void inventoryAsDesigned();
    void listedWithAuthors();
    void search();
    void limitOf7000();
    void deleteAsksAndCascades();
    void deleteLeavesNoTechniqueForTheNextResource();
    void steppingThroughTheOpener();
    void importedGrey();
    void menuOpensInventory();

private:
    QTemporaryDir m_dir;
};

void TestDocumentation::initTestCase()
{
    TestSupport::initGui();
}

void TestDocumentation::init()
{
    TestSupport::startWithNewCollection(m_dir);
}

void TestDocumentation::cleanup()
{
    TestSupport::destroyWindows();
}

void TestDocumentation::inventoryAsDesigned()
{
    TInventairemedias *w = Inventairemedias;
    QCOMPARE(w->windowTitle(), QStringLiteral("Inventaire des ressources documentaires"));
    QCOMPARE(w->size(), QSize(904, 528));
    QCOMPARE(w->minimumSize(), QSize(550, 410));
    QStringList headers;
    for (int c = 0; c < w->grid()->columnCount(); ++c)
        headers << w->grid()->caption(c);
    QCOMPARE(headers, (QStringList{"ID", "Titre", "Auteur", "Import"}));
    QVERIFY(w->grid()->isColumnHidden(0));
    QVERIFY(w->grid()->isColumnHidden(3));
    QStringList hints;
    for (const char *b : {"search", "edit", "add", "delete"})
        hints << w->button(QLatin1String(b))->toolTip();
    QCOMPARE(hints, (QStringList{"Rechercher une ressource documentaire", "Editer une ressource documentaire",
                                 "Ajouter une ressource documentaire", "Supprimer une ressource documentaire"}));
    QCOMPARE(w->sortByDateBox()->text(), QStringLiteral("Trier par date d'ajout"));

    // An empty table: editing and deleting do nothing; adding opens the editor on a new resource.
    QString count;
    int addedMode = -1;
    whileListed([&] {
        count = w->countLabel()->text();
        for (const char *b : {"edit", "delete"})
            w->button(QLatin1String(b))->click();
        TestSupport::onNextShowing(Editionmedia, [&] { addedMode = int(Editionmedia->EditorMode()); });
        w->button(QStringLiteral("add"))->click();
    });
    QCOMPARE(count, QStringLiteral("0 documentation(s) enregistrée(s)  "));
    QCOMPARE(addedMode, int(ModeNew));
    QVERIFY(Dialogs::Testing::log().isEmpty());
}

// The author comes from a join: none, and a deleted one, give an empty cell.
void TestDocumentation::listedWithAuthors()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Vernon"));
    const qint64 gone = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Parti"));
    insertResource(QStringLiteral("b livre"), author);
    insertResource(QStringLiteral("A livre"), 0);
    insertResource(QStringLiteral("C livre"), gone);
    exec(QStringLiteral("DELETE FROM auteurs WHERE id=?"), {gone});
    QStringList titles, authors, byDate;
    QString count;
    whileListed([&] {
        titles = column(Inventairemedias->grid(), QStringLiteral("nom"));
        authors = column(Inventairemedias->grid(), QStringLiteral("nom_auteur"));
        count = Inventairemedias->countLabel()->text();
        Inventairemedias->sortByDateBox()->setChecked(true);
        byDate = column(Inventairemedias->grid(), QStringLiteral("nom"));
        Inventairemedias->sortByDateBox()->setChecked(false);
    });
    QCOMPARE(titles, (QStringList{"A livre", "C livre", "b livre"})); // the resource's title, not the author's
    QCOMPARE(authors, (QStringList{"", "", "Vernon"}));
    QCOMPARE(byDate, (QStringList{"C livre", "A livre", "b livre"}));
    QCOMPARE(count, QStringLiteral("3 documentation(s) enregistrée(s)  "));
}

void TestDocumentation::search()
{
    const qint64 vernon = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Dai Vernon"));
    const qint64 a = insertResource(QStringLiteral("Cartes"), vernon);
    const qint64 b = insertResource(QStringLiteral("Pièces"));
    const qint64 c = insertResource(QStringLiteral("Cordes"));
    insertResource(QStringLiteral("Mentalisme_1"));
    exec(QStringLiteral("UPDATE medias SET description='le double lift' WHERE id=?"), {a});
    exec(QStringLiteral("UPDATE medias SET contenu='chapitre sur le palmage' WHERE id=?"), {b});
    exec(QStringLiteral("UPDATE medias SET commentaire='à relire, palmage' WHERE id=?"), {c});
    struct Case {
        Result answer;
        QString text;
        bool wide;
        QStringList listed;
        QString count;
    };
    const QString found = QStringLiteral("Résultat de la recherche : %1 documentation(s)  ");
    const QList<Case> cases{
        {Result::Ok, QStringLiteral("DOUBLE"), false, {"Cartes"}, found.arg(1)},
        {Result::Ok, QStringLiteral("palmage"), false, {}, found.arg(0)},
        {Result::Ok, QStringLiteral("palmage"), true, {"Cordes", "Pièces"}, found.arg(2)},
        {Result::Ok, QStringLiteral("vernon"), false, {}, found.arg(0)},
        {Result::Ok, QStringLiteral("vernon"), true, {"Cartes"}, found.arg(1)},
        {Result::Ok, QStringLiteral("%"), false, {"Cartes", "Cordes", "Mentalisme_1", "Pièces"}, found.arg(4)},
        {Result::Ok, QStringLiteral("e_1"), false, {"Mentalisme_1"}, found.arg(1)},
        {Result::Ok, QStringLiteral("' OR 1=1 --"), true, {}, found.arg(0)},
        {Result::Ok,
         QString(),
         false,
         {"Cartes", "Cordes", "Mentalisme_1", "Pièces"},
         "4 documentation(s) enregistrée(s)  "},
        {Result::Cancel,
         QStringLiteral("palmage"),
         true,
         {"Cartes", "Cordes", "Mentalisme_1", "Pièces"},
         "4 documentation(s) enregistrée(s)  "},
    };
    whileListed([&] {
        for (const Case &k : cases) {
            Dialogs::Testing::push(k.answer, k.text, k.wide);
            Inventairemedias->button(QStringLiteral("search"))->click();
            QCOMPARE(column(Inventairemedias->grid(), QStringLiteral("nom")), k.listed);
            QCOMPARE(Inventairemedias->countLabel()->text(), k.count);
        }
        Dialogs::Testing::push(Result::Ok, QStringLiteral("co"));
        Inventairemedias->Search();
    });
    const Dialogs::Request r = Dialogs::Testing::last(QStringLiteral("search"));
    QCOMPARE(r.message, QStringLiteral("Rechercher un document :"));
    QCOMPARE(r.checkCaption, QStringLiteral("Rechercher également dans la description et le nom de l'auteur"));
    QCOMPARE(r.panelWidth, 440);
    QCOMPARE(r.fieldWidth, 380);
    QCOMPARE(r.checkWidth, 380);
    QVERIFY(Inventairemedias->searchFilter().isEmpty()); // "Fermer" drops the search
}

void TestDocumentation::limitOf7000()
{
    TestSupport::insertNumbered(QStringLiteral("medias"), QStringLiteral("Livre "), 7001, 4);
    int rows = 0;
    QString count, last;
    whileListed([&] {
        rows = Inventairemedias->grid()->rowCount();
        count = Inventairemedias->countLabel()->text();
        last = Inventairemedias->grid()->cell(rows - 1, QStringLiteral("nom"));
    });
    QCOMPARE(rows, 7000);
    QCOMPARE(count, QStringLiteral("7000 documentation(s) enregistrée(s)  "));
    QCOMPARE(last, QStringLiteral("Livre 6999"));
}

void TestDocumentation::deleteAsksAndCascades()
{
    const qint64 used = insertResource(QStringLiteral("Anneaux"));
    const qint64 other = insertResource(QStringLiteral("Boite"));
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
    const qint64 technique = insertNamed(QStringLiteral("techniques"), QStringLiteral("Empalmage"));
    exec(QStringLiteral("INSERT INTO lnk_medias (id_media, id_dest) VALUES (?, 1), (?, 2), (?, 1)"),
         {used, used, other});
    // Links of the same id on other kinds, and of the other resource, stay.
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (?, 2, ?), (?, 1, ?), "
                        "(?, 3, ?), (?, 2, ?)"),
         {tag, used, tag, used, tag, used, tag, other});
    exec(QStringLiteral("INSERT INTO lnk_techniques (id_technique, dest, id_dest) VALUES (?, 2, ?), (?, 3, ?), "
                        "(?, 2, ?)"),
         {technique, used, technique, used, technique, other});
    whileListed([&] {
        Inventairemedias->grid()->selectRowAt(0);
        Dialogs::Testing::push(Result::No);
        Inventairemedias->Delete();
        QCOMPARE(Inventairemedias->grid()->rowCount(), 2);
        Dialogs::Testing::push(Result::Yes);
        Inventairemedias->Delete();
        QCOMPARE(column(Inventairemedias->grid(), QStringLiteral("nom")), QStringList{"Boite"});
    });
    const QVector<Dialogs::Request> &log = Dialogs::Testing::log();
    QCOMPARE(log.size(), 2);
    QVERIFY2(log[0].message.contains(QStringLiteral("routines")), qPrintable(log[0].message));
    QVERIFY(log[0].message.endsWith(QStringLiteral("Voulez-vous quand même la supprimer ?")));
    QCOMPARE(log[0].buttons.first().caption, QStringLiteral("Supprimer"));
    auto countOf = [](const char *sql, qint64 id) { return scalar(QString::fromLatin1(sql), {id}).toInt(); };
    QCOMPARE(countOf("SELECT COUNT(*) FROM medias WHERE id=?", used), 0);
    QCOMPARE(countOf("SELECT COUNT(*) FROM lnk_medias WHERE id_media=?", used), 0);
    QCOMPARE(countOf("SELECT COUNT(*) FROM lnk_categories WHERE dest=2 AND id_dest=?", used), 0);
    QCOMPARE(countOf("SELECT COUNT(*) FROM lnk_techniques WHERE dest=2 AND id_dest=?", used), 0);
    QCOMPARE(countOf("SELECT COUNT(*) FROM lnk_medias WHERE id_media=?", other), 1);
    QCOMPARE(countOf("SELECT COUNT(*) FROM lnk_categories WHERE id_dest=?", used), 2);
    QCOMPARE(countOf("SELECT COUNT(*) FROM lnk_categories WHERE id_dest=?", other), 1);
    QCOMPARE(countOf("SELECT COUNT(*) FROM lnk_techniques WHERE id_dest=?", used), 1);
    QCOMPARE(countOf("SELECT COUNT(*) FROM lnk_techniques WHERE id_dest=?", other), 1);

    // A resource no routine uses gets the plain question.
    exec(QStringLiteral("DELETE FROM lnk_medias"));
    whileListed([&] {
        Inventairemedias->grid()->selectRowAt(0);
        Dialogs::Testing::push(Result::Cancel);
        Inventairemedias->Delete();
    });
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Voulez-vous supprimer le média Boite ?"));
    QCOMPARE(TestSupport::count(QStringLiteral("medias")), 1);
}

// The next new resource takes the largest id plus 1, that of the one just deleted: it must not
// inherit its techniques.
void TestDocumentation::deleteLeavesNoTechniqueForTheNextResource()
{
    insertResource(QStringLiteral("Premier"));
    const qint64 last = insertResource(QStringLiteral("Dernier"));
    const qint64 technique = insertNamed(QStringLiteral("techniques"), QStringLiteral("Forçage"));
    exec(QStringLiteral("INSERT INTO lnk_techniques (id_technique, dest, id_dest) VALUES (?, 2, ?)"),
         {technique, last});
    whileListed([] {
        Inventairemedias->grid()->selectRowAt(0);
        Dialogs::Testing::push(Result::Yes);
        Inventairemedias->Delete();
    });
    const qint64 next = scalar(QStringLiteral("SELECT MAX(id) + 1 FROM medias")).toLongLong();
    QCOMPARE(next, last);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_techniques WHERE dest=2 AND id_dest=?"), {next}).toInt(),
             0);
}

// Add and edit go through the opener the wiring sets; edit steps in the order the grid shows.
void TestDocumentation::steppingThroughTheOpener()
{
    const qint64 zed = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Zed"));
    const qint64 abe = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Abe"));
    const qint64 moe = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Moe"));
    const qint64 a = insertResource(QStringLiteral("Anneaux"), zed);
    const qint64 b = insertResource(QStringLiteral("Boite"), abe);
    const qint64 c = insertResource(QStringLiteral("Cartes"), moe);
    TestSupport::EditorStandIn editor;
    editor.plugInto(Inventairemedias);
    QVERIFY(Inventairemedias->hasEditorOpener());
    whileListed([&] {
        RecordGrid *g = Inventairemedias->grid();
        TestSupport::clickHeader(g, 2); // by author: Boite, Cartes, Anneaux
        g->selectRowAt(0);
        editor.steps = {1, 1, 1}; // the last step has no row to go to
        Inventairemedias->button(QStringLiteral("edit"))->click();
        QCOMPARE(g->selectedRow(), 2);
        editor.steps = {-1, 0};
        TestSupport::doubleClick(g, 2);
        QCOMPARE(g->selectedRow(), 1);
        Inventairemedias->button(QStringLiteral("add"))->click();
    });
    QCOMPARE(editor.seen.size(), 6);
    QVector<qint64> ids;
    QVector<bool> previous, next;
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(editor.seen[i].mode, ModeEdit);
        ids << editor.seen[i].id;
        previous << editor.seen[i].previous;
        next << editor.seen[i].next;
    }
    QCOMPARE(ids, (QVector<qint64>{b, c, a, a, c}));
    QCOMPARE(previous, (QVector<bool>{false, true, true, true, true}));
    QCOMPARE(next, (QVector<bool>{true, true, false, false, true}));
    QCOMPARE(editor.seen[5].mode, ModeNew);
}

void TestDocumentation::importedGrey()
{
    insertResource(QStringLiteral("Importé"), 0, 1);
    insertResource(QStringLiteral("Saisi"));
    exec(QStringLiteral("INSERT INTO medias (nom, isImport) VALUES ('Jamais marqué', NULL)"));
    QList<bool> grey;
    QStringList importCells;
    whileListed([&] {
        RecordGrid *g = Inventairemedias->grid();
        for (int row = 0; row < g->rowCount(); ++row) {
            grey << g->isRowGrey(row);
            importCells << g->cell(row, QStringLiteral("isImport"));
        }
    });
    QCOMPARE(grey, (QList<bool>{true, false, false}));
    QCOMPARE(importCells, (QStringList{"1", "0", "0"}));
}

void TestDocumentation::menuOpensInventory()
{
    bool shown = false;
    QTimer::singleShot(0, Inventairemedias, [&] {
        shown = Inventairemedias->isVisible();
        Inventairemedias->Close();
    });
    Form1->action(QStringLiteral("actRessources"))->trigger();
    QVERIFY(shown);
}

QTEST_MAIN(TestDocumentation)
#include "tst_documentation.moc"
