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

// Returns the id that exec gives back, which the tests use as the new resource's id; an author of
// 0 means no author, and the grid then shows an empty author cell.
qint64 insertResource(const QString &title, qint64 author = 0, int imported = 0)
{
    return exec(QStringLiteral("INSERT INTO medias (nom, id_auteur, isImport) VALUES (?, ?, ?)"),
                {title, author, imported});
}

// Everything that reads or drives the grid must run inside body, while the inventory window is
// shown.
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

    void listedWithAuthors();
    void deleteAsksAndCascades();
    void steppingThroughTheOpener();

private:
    // The temporary folder holds the collection that init creates anew for every test.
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

// The author comes from a join: none, and a deleted one, give an empty cell.
void TestDocumentation::listedWithAuthors()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Vernon"));
    const qint64 gone = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Parti"));
    insertResource(QStringLiteral("b livre"), author);
    insertResource(QStringLiteral("A livre"), 0);
    insertResource(QStringLiteral("C livre"), gone);
    // The author is deleted after the resource that points to it, so the join no longer finds a
    // name for "C livre".
    exec(QStringLiteral("DELETE FROM auteurs WHERE id=?"), {gone});
    QStringList titles, authors, byDate;
    QString count;
    whileListed([&] {
        titles = column(Inventairemedias->grid(), QStringLiteral("nom"));
        authors = column(Inventairemedias->grid(), QStringLiteral("nom_auteur"));
        count = Inventairemedias->countLabel()->text();
        // Ticking the box reorders the grid at once; it is unticked again before the window
        // closes.
        Inventairemedias->sortByDateBox()->setChecked(true);
        byDate = column(Inventairemedias->grid(), QStringLiteral("nom"));
        Inventairemedias->sortByDateBox()->setChecked(false);
    });
    // The default order puts "b livre" after "C livre", so capitals sort before lower case.
    QCOMPARE(titles, (QStringList{"A livre", "C livre", "b livre"})); // the resource's title, not the author's
    QCOMPARE(authors, (QStringList{"", "", "Vernon"}));
    // Sorting by date gives C, A, b: the reverse of the order the rows were inserted (b, A, C).
    QCOMPARE(byDate, (QStringList{"C livre", "A livre", "b livre"}));
    // The text must match exactly, including the two trailing spaces.
    QCOMPARE(count, QStringLiteral("3 documentation(s) enregistrée(s)  "));
}

void TestDocumentation::deleteAsksAndCascades()
{
    const qint64 used = insertResource(QStringLiteral("Anneaux"));
    const qint64 other = insertResource(QStringLiteral("Boite"));
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
    const qint64 technique = insertNamed(QStringLiteral("techniques"), QStringLiteral("Empalmage"));
    // "used" gets two links in lnk_medias and "other" gets one; the first delete message depends
    // on these links.
    exec(QStringLiteral("INSERT INTO lnk_medias (id_media, id_dest) VALUES (?, 1), (?, 2), (?, 1)"),
         {used, used, other});
    // Links of the same id on other kinds, and of the other resource, stay.
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (?, 2, ?), (?, 1, ?), "
                        "(?, 3, ?), (?, 2, ?)"),
         {tag, used, tag, used, tag, used, tag, other});
    // In both link tables only rows with dest 2 belong to resources. For "used", categories have
    // dest 2, 1 and 3, so 2 rows remain; techniques have dest 2 and 3, so 1 row remains.
    exec(QStringLiteral("INSERT INTO lnk_techniques (id_technique, dest, id_dest) VALUES (?, 2, ?), (?, 3, ?), "
                        "(?, 2, ?)"),
         {technique, used, technique, used, technique, other});
    whileListed([&] {
        // Row 0 is "Anneaux" in the default name order.
        Inventairemedias->grid()->selectRowAt(0);
        // The queued No answers the next confirmation, so the first Delete leaves both rows.
        Dialogs::Testing::push(Result::No);
        Inventairemedias->Delete();
        QCOMPARE(Inventairemedias->grid()->rowCount(), 2);
        Dialogs::Testing::push(Result::Yes);
        Inventairemedias->Delete();
        QCOMPARE(column(Inventairemedias->grid(), QStringLiteral("nom")), QStringList{"Boite"});
    });
    const QVector<Dialogs::Request> &log = Dialogs::Testing::log();
    // There is one request for each Delete. The first is the long warning, because "Anneaux" is
    // still linked in lnk_medias.
    QCOMPARE(log.size(), 2);
    QVERIFY2(log[0].message.contains(QStringLiteral("routines")), qPrintable(log[0].message));
    QVERIFY(log[0].message.endsWith(QStringLiteral("Voulez-vous quand même la supprimer ?")));
    QCOMPARE(log[0].buttons.first().caption, QStringLiteral("Supprimer"));
    // Counts the rows that a query with one id parameter returns.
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
        // Cancel must also keep the record, as the count of 1 below shows.
        Dialogs::Testing::push(Result::Cancel);
        Inventairemedias->Delete();
    });
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Voulez-vous supprimer le média Boite ?"));
    QCOMPARE(TestSupport::count(QStringLiteral("medias")), 1);
}

// Add and edit go through the opener the wiring sets; edit steps in the order the grid shows.
void TestDocumentation::steppingThroughTheOpener()
{
    const qint64 zed = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Zed"));
    const qint64 abe = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Abe"));
    const qint64 moe = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Moe"));
    // The authors make the author order (Abe, Moe, Zed) differ from the title order: Boite,
    // Cartes, Anneaux.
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
        // Opening at row 0 shows Boite. +1 goes to Cartes, +1 goes to Anneaux, and the third +1
        // finds no row, so it opens nothing and the selection stays on row 2. That gives three
        // seen entries: b, c, a.
        editor.steps = {1, 1, 1}; // the last step has no row to go to
        Inventairemedias->button(QStringLiteral("edit"))->click();
        QCOMPARE(g->selectedRow(), 2);
        // Double-clicking row 2 opens Anneaux again. -1 goes back to Cartes on row 1, and 0 stops.
        // Two more entries, so five edits in all.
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
    // Next is false only while Anneaux, the last row in author order, is open; previous is false
    // only for the very first opening, on row 0.
    QCOMPARE(next, (QVector<bool>{true, true, false, false, true}));
    QCOMPARE(editor.seen[5].mode, ModeNew);
}

QTEST_MAIN(TestDocumentation)
#include "tst_documentation.moc"
