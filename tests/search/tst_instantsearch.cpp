/*
 * Tests the instant search over a collection: the text folding rule, highlighting, query results
 * and their order, and whether the cached index keeps up with writes, rollbacks, imports and
 * damaged or stale cache files. Each check also runs its query with searchTables, which reads the
 * tables directly, and expects the same rows as the index. Each test except the query tables gets
 * a new collection filled by fillFixture, then waits for the index to be built. The last two tests
 * drive the search window by keys and check which editor opens for the chosen row.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "equipment/TEditionmateriel.h"
#include "exchange/CsvImport.h"
#include "exchange/XmlExport.h"
#include "exchange/XmlImport.h"
#include "reference/TGestioncategories.h"
#include "routines/Teditiontour.h"
#include "search/SearchFold.h"
#include "search/SearchIndex.h"
#include "search/TRechercheinstantanee.h"
#include "store/Session.h"
#include "store/WriteUnit.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace TestSupport;

namespace {

// The connection of the open collection's session. It is read again on each call, because tests
// close and reopen collections, which can change the session.
QSqlDatabase db()
{
    return Session::current().database();
}

// The rows of a search as "Kind:name", in the order shown.
QStringList rows(const SearchIndex::Result &r)
{
    // The kind is turned into text by the window's own kindText, so the expected rows use the
    // labels the user sees, e.g. "Matériel:Éventail chinois".
    QStringList out;
    for (const SearchIndex::Hit &h : r.hits)
        out << TRechercheinstantanee::kindText(h.kind) + QLatin1Char(':') + h.name;
    return out;
}

// Uses search with its default limit, so tests that expect many rows rely on that limit being
// large enough.
QStringList found(const QString &query)
{
    return rows(SearchIndex::instance().search(query));
}

// One record of every kind, with accents, ligatures, case and the characters LIKE treats apart.
void fillFixture()
{
    // The ids are fixed, so the link tables and the tests can refer to them; for example, author 1
    // is linked to technique 1 and to media 1.
    exec(QStringLiteral("INSERT INTO auteurs(id, nom) VALUES (1, 'Robert-Houdin')"));
    exec(QStringLiteral("INSERT INTO categorie(id, nom) VALUES (1, 'Classique')"));
    exec(QStringLiteral("INSERT INTO techniques(id, nom, id_auteur, description) VALUES (1, 'Lévitation', 1, "
                        "'Faire flotter')"));
    exec(QStringLiteral("INSERT INTO rangement(id, nom, description) VALUES (1, 'Armoire bleue', 'Étagère du haut')"));
    // Record 3 has "100%" and record 4 has an underscore and a doubled quote, which is SQL for a
    // single quote. These exercise the characters LIKE treats as wildcards and the quote rule.
    exec(QStringLiteral("INSERT INTO materiels(id, nom, designation, description) VALUES "
                        "(1, 'Foulard de soie', '', 'Soie rouge pour le Zombie'), "
                        "(2, 'Éventail chinois', 'ÉVENTAIL en papier', ''), "
                        "(3, 'Boule zombie', '', 'Boule flottante 100% garantie'), "
                        "(4, 'Cœur_rouge', 'l''as de cœur', '')"));
    exec(QStringLiteral("INSERT INTO medias(id, nom, description, contenu, id_auteur) VALUES "
                        "(1, 'Œuvres complètes', 'Le célèbre ouvrage', 'Straße des Magiers', 1)"));
    // Tags media 1 with category 1, so a search for the tag name also returns "Œuvres complètes".
    exec(QStringLiteral("INSERT INTO lnk_categories(id_categorie, dest, id_dest) VALUES (1, 2, 1)"));
    exec(QStringLiteral("INSERT INTO routines(id, nom, description) VALUES (1, 'Zombie', 'La boule flotte')"));
    // Equipment 1 and 3 are used by routine 1, so a renamed or edited routine is found on both
    // pieces of equipment.
    exec(QStringLiteral("INSERT INTO lnk_materiels(id_materiel, id_dest) VALUES (1, 1), (3, 1)"));
    // Links technique 1 to routine 1, which is why "levitation" also lists the routine.
    exec(QStringLiteral("INSERT INTO lnk_techniques(id_technique, dest, id_dest) VALUES (1, 3, 1)"));
    exec(QStringLiteral("INSERT INTO enchainements(id, nom, description) VALUES (1, 'Spectacle d''été', "
                        "'Ouverture avec éventail')"));
    exec(QStringLiteral("INSERT INTO fiches_techniques(id, nom, remarques) VALUES (1, 'Fiche Gala', "
                        "'Prévoir un pupitre')"));
    // The music row has no id of its own; a match on its artist is reported as the sheet that owns
    // it.
    exec(QStringLiteral("INSERT INTO musiques(artiste, titre, id_fiche_technique, ordre) VALUES ('Ætherium', "
                        "'Danse macabre', 1, 1)"));
    exec(QStringLiteral("INSERT INTO cues(id, titre, repere, id_fiche_technique, ordre) VALUES (1, 'Noir salle', "
                        "'Entrée du zombie', 1, 1)"));
    exec(QStringLiteral("INSERT INTO contacts(id, nom, ville) VALUES (1, 'Marie-Thérèse Dupont', 'Besançon')"));
    exec(QStringLiteral("INSERT INTO fournisseurs(id, nom, ville) VALUES (1, 'Magie Ørsted', 'København')"));
    // The URL holds "%_" and the description holds double quotes, for the rows that type these
    // characters.
    exec(QStringLiteral("INSERT INTO bookmarks(id, nom, url, description) VALUES (1, 'Forum magie', "
                        "'https://example.org/100%_magie', 'Le forum \"officiel\"')"));
}

} // namespace

// Qt Test runs the private slots in declaration order. init relies on queries and
// fewerRowsKeepTheOrder being adjacent so they can share one fixture.
class TestInstantSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Pure text tests: they do not need the fixture, but init still builds one for them.
    void folding_data();
    void folding();
    void highlightMarksTheOriginal();

    // Data-driven query tests, which read the shared fixture.
    void queries_data();
    void queries();
    void fewerRowsKeepTheOrder_data();
    void fewerRowsKeepTheOrder();

    // Tests that the index follows each kind of write, commit and rollback.
    void followsTheData();
    void rolledBackWritesLeaveNoTrace();
    void failedSaveLeavesNoTrace();
    void editorSaveIsFound();
    void importsAreFound();
    void importStoppedPartWayKeepsTheIndexInStep();

    // Tests how the index cache file is handled when it no longer matches the collection or cannot
    // be used.
    void changedElsewhereIsRebuilt();
    void damagedCacheIsRebuilt();
    void lockedCacheIsRebuilt();
    void readOnlyCacheIsRebuilt();
    void otherCollectionOfTheSameNameIsRebuilt();
    void lostTriggersAreNoticed();

    // Tests of the search window itself, opened through the main form's action.
    void windowTypingListAndOpening();
    void windowCountsALargeResult();

private:
    void reopen();
    // Holds every collection, the index cache folder and the export and import files. All of them
    // go when the test object is destroyed.
    QTemporaryDir m_dir;
    // Path of the collection currently under test; reopen and the cache tests use it.
    QString m_path;
    // True while the query fixture is kept open across data rows. While it is set, cleanup does
    // nothing.
    bool m_shared = false;
};

// Clears the shared flag first; otherwise cleanup would return early and leave the last query
// collection open.
void TestInstantSearch::cleanupTestCase()
{
    m_shared = false;
    cleanup();
}

void TestInstantSearch::initTestCase()
{
    initGui();
    // Points the index cache into the temporary folder, so cache files from other runs are never
    // read.
    SearchIndex::instance().setCacheFolder(m_dir.filePath(QStringLiteral("cache")));
}

// Trace: the first queries row finds m_shared false, sets it and builds the fixture. Later rows of
// queries and fewerRowsKeepTheOrder return at once. The next other test finds it set, clears it
// and calls cleanup, then builds its own collection.
void TestInstantSearch::init()
{
    // The rows of the query table read one fixture, made once.
    const bool queries = qstrcmp(QTest::currentTestFunction(), "queries") == 0 ||
                         qstrcmp(QTest::currentTestFunction(), "fewerRowsKeepTheOrder") == 0;
    if (queries && m_shared)
        return;
    if (m_shared) {
        m_shared = false;
        cleanup();
    }
    // Set before the collection is made, so that cleanup after this test function keeps the
    // collection for the following rows.
    m_shared = queries;
    m_path = startWithNewCollection(m_dir);
    fillFixture();
    // Every test starts from a built index. Without this wait, searches could be answered from the
    // tables, and the index path would not be exercised.
    QVERIFY(SearchIndex::instance().waitUntilBuilt());
}

void TestInstantSearch::cleanup()
{
    // Keeps the shared query collection open between data rows. init or cleanupTestCase closes it
    // later.
    if (m_shared)
        return;
    // Closes only when a session exists and its collection is open. Tests such as importsAreFound
    // or otherCollectionOfTheSameNameIsRebuilt may already have closed or replaced it.
    if (Session::exists() && Session::current().collection().isOpen())
        Form1->CloseCollection();
    destroyWindows();
}

// Closes the collection as the program does and opens it again.
void TestInstantSearch::reopen()
{
    // Goes through the main form rather than the session, so the index is closed and reopened the
    // way the program does it, including its cache check.
    Form1->CloseCollection();
    Form1->OpenCollectionFile(m_path);
    QVERIFY(Session::current().collection().isOpen());
}

void TestInstantSearch::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("accents and case") << QStringLiteral("ÉVENTAIL Éventail éventail") << "eventail eventail eventail";
    QTest::newRow("ligatures") << QStringLiteral("Œuvre cœur Æther Straße ﬁn") << "oeuvre coeur aether strasse fin";
    QTest::newRow("stroked letters") << QStringLiteral("Ørsted Đakovo Łódź") << "orsted dakovo lodz";
    // The typographic apostrophe folds to the straight one, so either form typed finds the other.
    QTest::newRow("apostrophes") << QStringLiteral("l’as l'as") << "l'as l'as";
    // Tab, newline and no-break space all become one plain space.
    QTest::newRow("blanks") << QStringLiteral("a\tb\nc\u00a0d") << "a b c d";
    // Wildcard and quote characters pass through the fold unchanged. Escaping them for LIKE must
    // happen elsewhere.
    QTest::newRow("kept as typed") << QStringLiteral("100%_\"x\"") << "100%_\"x\"";
    // A byte-order mark inside a text (pasted from a file) is kept, like other format characters.
    QTest::newRow("byte-order mark") << QString(QStringLiteral("a") + QChar(0xFEFF) + QStringLiteral("B"))
                                     << QString(QStringLiteral("a") + QChar(0xFEFF) + QStringLiteral("b"));
}

void TestInstantSearch::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    // The text is compared both as QString and through the UTF-8 byte version, because the search
    // compares folded text from both sides.
    QCOMPARE(SearchFold::fold(text), folded);
    // The database function and the text rule agree.
    QCOMPARE(QString::fromUtf8(SearchFold::foldUtf8(text.toUtf8())), folded);
}

void TestInstantSearch::highlightMarksTheOriginal()
{
    // The match is found on the folded text but marked on the original characters. The rest is
    // HTML-escaped, so "<rouge>" shows as text.
    QCOMPARE(SearchFold::highlight(QStringLiteral("Grand Éventail <rouge>"), {QStringLiteral("ventai")}),
             QStringLiteral("Grand É<b>ventai</b>l &lt;rouge&gt;"));
    // A fold that changes length still marks the whole original word: "strasse" has seven letters,
    // "Straße" has six.
    QCOMPARE(SearchFold::highlight(QStringLiteral("Straße"), {QStringLiteral("strasse")}),
             QStringLiteral("<b>Straße</b>"));
    // No match yields an empty string, not the unmarked text.
    QCOMPARE(SearchFold::highlight(QStringLiteral("rien"), {QStringLiteral("zut")}), QString());
    // With a width of 10, the long text is cut around the match, and both cut ends are marked with
    // an ellipsis.
    const QString piece = SearchFold::highlight(
        QStringLiteral("Un long texte avant le mot cherché, zombie, et encore beaucoup de texte après"),
        {QStringLiteral("zombie")}, 10);
    QVERIFY2(piece.startsWith(QStringLiteral("…")) && piece.contains(QStringLiteral("<b>zombie</b>")) &&
                 piece.endsWith(QStringLiteral("…")),
             qPrintable(piece));
}

void TestInstantSearch::queries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    // Builds a QStringList from UTF-8 literals, so the expected kinds and names with accents
    // compare equal to the search output.
    const auto l = [](std::initializer_list<const char *> items) {
        QStringList out;
        for (const char *i : items)
            out << QString::fromUtf8(i);
        return out;
    };
    QTest::newRow("without accent") << "eventail" << l({"Matériel:Éventail chinois", "Enchaînement:Spectacle d'été"});
    QTest::newRow("capitals") << "ÉVENTAIL" << l({"Matériel:Éventail chinois", "Enchaînement:Spectacle d'été"});
    QTest::newRow("piece of a word") << "ventai" << l({"Matériel:Éventail chinois", "Enchaînement:Spectacle d'été"});
    QTest::newRow("ligature typed apart") << "oeuvres" << l({"Documentation:Œuvres complètes"});
    QTest::newRow("sharp s") << "strasse" << l({"Documentation:Œuvres complètes"});
    // Each word may match a different field of the same record: "soie" is in the name and "zombie"
    // in the description.
    QTest::newRow("two words, two fields") << "soie zombie" << l({"Matériel:Foulard de soie"});
    // Rows whose name matches come first, in kind order; then rows that match on other fields,
    // e.g. the description of Foulard and the cue's repere.
    QTest::newRow("name first, then kinds")
        << "zombie" << l({"Matériel:Boule zombie", "Routine:Zombie", "Matériel:Foulard de soie", "Cue:Noir salle"});
    // "%" is matched as a literal character, so only records that really contain "100%" are
    // listed.
    QTest::newRow("percent typed") << "100%" << l({"Matériel:Boule zombie", "Lien Internet:Forum magie"});
    // A query this short, made only of wildcard characters, returns nothing rather than every row.
    QTest::newRow("percent and underscore, short") << "%_" << QStringList();
    QTest::newRow("underscore typed") << "_rouge" << l({"Matériel:Cœur_rouge"});
    // The quote is matched as typed, and it finds the doubled quote stored in the designation.
    QTest::newRow("quote typed") << "l'as" << l({"Matériel:Cœur_rouge"});
    QTest::newRow("typographic quote") << "l’as" << l({"Matériel:Cœur_rouge"});
    QTest::newRow("double quotes typed") << "\"officiel\"" << l({"Lien Internet:Forum magie"});
    QTest::newRow("contact") << "besancon" << l({"Contact:Marie-Thérèse Dupont"});
    QTest::newRow("supplier") << "kobenhavn" << l({"Fournisseur:Magie Ørsted"});
    QTest::newRow("music of a sheet") << "aetherium" << l({"Fiche technique:Fiche Gala"});
    QTest::newRow("sheet") << "pupitre" << l({"Fiche technique:Fiche Gala"});
    QTest::newRow("cue") << "noir" << l({"Cue:Noir salle"});
    // The tag itself is listed, then the media it tags through lnk_categories.
    QTest::newRow("tag and tagged") << "classique" << l({"Balise:Classique", "Documentation:Œuvres complètes"});
    QTest::newRow("author and written") << "robert"
                                        << l({"Auteur:Robert-Houdin", "Documentation:Œuvres complètes",
                                              "Technique:Lévitation"});
    QTest::newRow("storage place") << "etagere" << l({"Rangement:Armoire bleue"});
    // The routine is found through its lnk_techniques link to the technique.
    QTest::newRow("technique and its routine") << "levitation" << l({"Technique:Lévitation", "Routine:Zombie"});
    // A two-letter query matches only names that start with it: "Forum magie" is absent even
    // though one of its words starts with "ma".
    QTest::newRow("short: names starting") << "ma" << l({"Contact:Marie-Thérèse Dupont", "Fournisseur:Magie Ørsted"});
    // "flotte" is not part of "flottante", so Boule zombie fails the second word; only the
    // routine, whose description has "flotte", remains.
    QTest::newRow("every word must match") << "zombie flotte" << l({"Routine:Zombie"});
    QTest::newRow("hyphenated word") << "marie-thérèse" << l({"Contact:Marie-Thérèse Dupont"});
    QTest::newRow("blanks around") << "  Zombie   BOULE " << l({"Matériel:Boule zombie", "Routine:Zombie"});
    // Blanks only: the query is empty after trimming and yields no rows.
    QTest::newRow("nothing typed") << "   " << QStringList();
    QTest::newRow("nothing found") << "xyzxyz" << QStringList();
}

void TestInstantSearch::queries()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    // These rows expect the index to be built; otherwise both lines would test the table path.
    QCOMPARE(SearchIndex::instance().state(), SearchIndex::Ready);
    QCOMPARE(found(query), expected);
    // Without the index, the tables give the same rows in the same order.
    QCOMPARE(rows(SearchIndex::instance().searchTables(query)), expected);
}

void TestInstantSearch::fewerRowsKeepTheOrder_data()
{
    queries_data();
}

void TestInstantSearch::fewerRowsKeepTheOrder()
{
    // The search stops once the list is full: any limit gives the first rows of the whole order, and
    // the count, at once or by slices, gives every match.
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    // For an empty expected list the loop does not run, so "nothing typed" and "nothing found"
    // check nothing here.
    for (int limit = 1; limit <= expected.size(); ++limit) {
        const SearchIndex::Result r = SearchIndex::instance().search(query, limit);
        QCOMPARE(rows(r), expected.mid(0, limit));
        int total = r.total;
        // When the limited search did not count every match, the count goes on in steps of one
        // until countSome reports it is done.
        if (!r.counted) {
            SearchIndex::Counting counting;
            counting.words = r.words;
            // countSome returns true once the count is finished, so this empty loop spins until
            // then.
            while (!SearchIndex::instance().countSome(counting, 1)) {
            }
            QVERIFY(!counting.failed);
            total = int(counting.total);
        }
        QCOMPARE(total, expected.size());
    }
}

// Each change is a plain statement outside a WriteUnit, so the index must follow autocommitted
// writes as well.
void TestInstantSearch::followsTheData()
{
    exec(QStringLiteral("UPDATE materiels SET nom='Foulard de velours' WHERE id=1"));
    QCOMPARE(found(QStringLiteral("velours")), QStringList{QStringLiteral("Matériel:Foulard de velours")});
    // "soie" is still in the description, so the renamed record still matches both words.
    QCOMPARE(found(QStringLiteral("foulard soie")), QStringList{QStringLiteral("Matériel:Foulard de velours")});
    // A renamed tag is found on what carries it.
    exec(QStringLiteral("UPDATE categorie SET nom='Baroque' WHERE id=1"));
    QCOMPARE(found(QStringLiteral("baroque")),
             (QStringList{QStringLiteral("Balise:Baroque"), QStringLiteral("Documentation:Œuvres complètes")}));
    QCOMPARE(found(QStringLiteral("classique")), QStringList());
    // A renamed routine is found on the equipment it uses.
    exec(QStringLiteral("UPDATE routines SET nom='Sphère' WHERE id=1"));
    // The routine is listed first, then both pieces of equipment linked to it through
    // lnk_materiels.
    QCOMPARE(found(QStringLiteral("sphere")),
             (QStringList{QStringLiteral("Routine:Sphère"), QStringLiteral("Matériel:Boule zombie"),
                          QStringLiteral("Matériel:Foulard de velours")}));
    // A deletion with its links.
    {
        // The links and the routine are deleted in one unit. Afterwards neither the routine nor
        // the equipment is found through its old name.
        WriteUnit unit(db());
        QVERIFY(unit.started());
        exec(QStringLiteral("DELETE FROM lnk_materiels WHERE id_dest=1"));
        exec(QStringLiteral("DELETE FROM lnk_techniques WHERE id_dest=1"));
        exec(QStringLiteral("DELETE FROM routines WHERE id=1"));
        QVERIFY(unit.commit());
    }
    QCOMPARE(found(QStringLiteral("sphere")), QStringList());
    QCOMPARE(found(QStringLiteral("levitation")), QStringList{QStringLiteral("Technique:Lévitation")});
    // A cue moved to a sheet of another name shows that name.
    exec(QStringLiteral("UPDATE fiches_techniques SET nom='Fiche Opéra' WHERE id=1"));
    // A cue is reported with its owning sheet, so a renamed sheet must update the owner name held
    // for the cue.
    const SearchIndex::Result cue = SearchIndex::instance().search(QStringLiteral("noir"));
    QCOMPARE(cue.hits.size(), 1);
    QCOMPARE(cue.hits.at(0).owner, QStringLiteral("Fiche Opéra"));
    QCOMPARE(cue.hits.at(0).ownerId, 1);
    // The index and the tables agree after all of it.
    for (const QString &q : {QStringLiteral("zombie"), QStringLiteral("foulard"), QStringLiteral("opera")})
        QCOMPARE(found(q), rows(SearchIndex::instance().searchTables(q)));
}

void TestInstantSearch::rolledBackWritesLeaveNoTrace()
{
    {
        // The unit is not committed. Leaving this scope undoes the insert and the update.
        WriteUnit unit(db());
        QVERIFY(unit.started());
        exec(QStringLiteral("INSERT INTO materiels(id, nom) VALUES (50, 'Chapeau claque')"));
        exec(QStringLiteral("UPDATE medias SET nom='Livre perdu' WHERE id=1"));
        // Inside the open transaction, the index already shows the uncommitted row.
        QCOMPARE(found(QStringLiteral("claque")), QStringList{QStringLiteral("Matériel:Chapeau claque")});
        // Left without commit: undone.
    }
    QCOMPARE(found(QStringLiteral("claque")), QStringList());
    QCOMPARE(found(QStringLiteral("perdu")), QStringList());
    // The rolled-back rename leaves the old media name findable.
    QCOMPARE(found(QStringLiteral("oeuvres")), QStringList{QStringLiteral("Documentation:Œuvres complètes")});
}

void TestInstantSearch::failedSaveLeavesNoTrace()
{
    // Another program holds the collection's write lock: the save cannot start.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    other.setDatabaseName(m_path);
    // A busy timeout of zero makes the lock fail at once instead of waiting.
    other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    QVERIFY(other.open());
    QSqlQuery lock(other);
    QVERIFY2(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(lock.lastError().text()));
    // The collection connection also stops waiting, so WriteUnit fails at once instead of
    // blocking.
    QSqlQuery(db()).exec(QStringLiteral("PRAGMA busy_timeout=0"));
    {
        WriteUnit unit(db());
        // The unit could not begin, and the insert below fails as well.
        QVERIFY(!unit.started());
        QSqlQuery q(db());
        QVERIFY(!q.exec(QStringLiteral("INSERT INTO materiels(id, nom) VALUES (60, 'Colombe')")));
    }
    QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    lock.finish();
    other.close();
    // The handle is released before removeDatabase, so Qt does not warn about a connection still
    // in use.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // Restores a wait on the collection connection for the tests that follow.
    QSqlQuery(db()).exec(QStringLiteral("PRAGMA busy_timeout=5000"));
    QCOMPARE(found(QStringLiteral("colombe")), QStringList());
    QCOMPARE(found(QStringLiteral("eventail")).size(), 2);
}

void TestInstantSearch::editorSaveIsFound()
{
    // The routine editor writes the routine and its links together.
    inDialog(
        Editiontour, [] { Editiontour->openRecord(ModeEdit, 1); },
        [] {
            Editiontour->nameField()->setText(QStringLiteral("Zombie doré"));
            QVERIFY(Editiontour->Validate());
        });
    // The new name is found first, as a name match.
    QCOMPARE(found(QStringLiteral("dore")).value(0), QStringLiteral("Routine:Zombie doré"));
    // Three rows: the routine and the two pieces of equipment linked to it.
    QCOMPARE(found(QStringLiteral("dore")).size(), 3); // and the two pieces of equipment it uses
}

void TestInstantSearch::importsAreFound()
{
    // An export of this collection, imported into a new one.
    const QString xml = m_dir.filePath(QStringLiteral("export.xml"));
    XmlExport::Options out;
    out.databasePath = Session::current().DatabasePath;
    QString error;
    QVERIFY2(XmlExport::write(db(), xml, out, &error), qPrintable(error));
    Form1->CloseCollection();
    // newCollection gives a second, empty file in the same folder; the query below checks that the
    // index starts empty.
    m_path = newCollection(m_dir, QStringLiteral("imported.vrl"));
    QVERIFY(SearchIndex::instance().waitUntilBuilt());
    QCOMPARE(found(QStringLiteral("eventail")), QStringList());
    XmlImport::Options in;
    in.databasePath = Session::current().DatabasePath;
    const XmlImport::Result imported = XmlImport::run(db(), xml, in, [](const QStringList &) {});
    // Outcomes are compared as ints so QCOMPARE can print them on failure.
    QCOMPARE(int(imported.outcome), int(XmlImport::Outcome::Done));
    QCOMPARE(found(QStringLiteral("eventail")), QStringList{QStringLiteral("Matériel:Éventail chinois")});
    QCOMPARE(found(QStringLiteral("robert")),
             (QStringList{QStringLiteral("Auteur:Robert-Houdin"), QStringLiteral("Documentation:Œuvres complètes")}));

    const QString csv = m_dir.filePath(QStringLiteral("in.csv"));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two rows with semicolon-separated fields, written as raw UTF-8 bytes.
    f.write("Baguette \xC3\xA9toil\xC3\xA9\x65;en bois;3\nCorde;coup\xC3\xA9\x65;12\n");
    f.close();
    CsvImport::Options options;
    options.kind = CsvImport::Kind::Equipment;
    options.databasePath = Session::current().DatabasePath;
    QCOMPARE(int(CsvImport::run(db(), csv, options, [](const QStringList &) {}).outcome),
             int(CsvImport::Outcome::Done));
    QCOMPARE(found(QStringLiteral("etoilee")), QStringList{QStringLiteral("Matériel:Baguette étoilée")});
    QCOMPARE(found(QStringLiteral("coupee")), QStringList{QStringLiteral("Matériel:Corde")});
    // The imports leave the triggers in place: what follows is still followed.
    exec(QStringLiteral("UPDATE materiels SET nom='Baguette dorée' WHERE nom='Corde'"));
    QCOMPARE(found(QStringLiteral("doree")), QStringList{QStringLiteral("Matériel:Baguette dorée")});
    QCOMPARE(SearchIndex::instance().state(), SearchIndex::Ready);
}

void TestInstantSearch::importStoppedPartWayKeepsTheIndexInStep()
{
    // An import notes what it writes and indexes it once a batch: a record undone, or a batch
    // undone, leaves nothing in the index; the batches committed are found.
    QByteArray records;
    // The number is zero-padded to two digits: 1 gives "Grimoire 01" and "Mentaliste 01", so
    // "grimoire 24" matches one record only.
    for (int i = 1; i <= 40; ++i)
        records += QStringLiteral("<media><nom>Grimoire %1</nom><nom_auteur>Mentaliste %1</nom_auteur></media>")
                       .arg(i, 2, 10, QLatin1Char('0'))
                       .toUtf8();
    const QString xml = m_dir.filePath(QStringLiteral("panne.xml"));
    QFile f(xml);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorelis version=\"1.8.2\"><medias>" + records +
            "</medias></vorelis>\n");
    f.close();
    // The import fails on record 25; this trigger makes that failure happen.
    exec(QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON medias WHEN NEW.nom='Grimoire 25' BEGIN "
                        "SELECT RAISE(ABORT,'refusé'); END"));
    XmlImport::Options in;
    // Batches close after 10 records.
    in.batchRecords = 10;
    // One hour (60 × 60 × 1000 ms), so no batch closes because of time during the test.
    in.batchMilliseconds = 60 * 60 * 1000;
    const XmlImport::Result imported = XmlImport::run(db(), xml, in, [](const QStringList &) {});
    QCOMPARE(int(imported.outcome), int(XmlImport::Outcome::Failed));
    exec(QStringLiteral("DROP TRIGGER refus"));
    // Records 01 to 24 stay in the index; record 25 and all after it are absent.
    QCOMPARE(found(QStringLiteral("grimoire")).size(), 24);
    QCOMPARE(found(QStringLiteral("grimoire 24")), QStringList{QStringLiteral("Documentation:Grimoire 24")});
    QCOMPARE(found(QStringLiteral("grimoire 25")), QStringList());
    QCOMPARE(found(QStringLiteral("mentaliste 25")), QStringList());
    // Two rows: the author record and the media it wrote.
    QCOMPARE(found(QStringLiteral("mentaliste 24")).size(), 2); // the author and the record
    // Each write is followed again at once.
    exec(QStringLiteral("UPDATE medias SET nom='Grimoire doré' WHERE nom='Grimoire 01'"));
    QCOMPARE(found(QStringLiteral("grimoire dore")), QStringList{QStringLiteral("Documentation:Grimoire doré")});
    QCOMPARE(SearchIndex::instance().state(), SearchIndex::Ready);
    // After a reopen, the rebuilt or cached index must agree with what was kept.
    reopen();
    QVERIFY(SearchIndex::instance().waitUntilBuilt());
    QCOMPARE(found(QStringLiteral("grimoire")).size(), 24);
}

void TestInstantSearch::changedElsewhereIsRebuilt()
{
    // Reopening straight after the build must find the cache valid, so the index is ready without
    // waiting.
    reopen();
    // A cache that matches is used at once.
    QCOMPARE(SearchIndex::instance().state(), SearchIndex::Ready);
    Form1->CloseCollection();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_path);
        QVERIFY(other.open());
        // The change is made through a second connection while the collection is closed, so no
        // trigger of the program sees it; the cache no longer matches.
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("UPDATE materiels SET description='Plume de paon' WHERE id=2")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    Form1->OpenCollectionFile(m_path);
    QVERIFY(SearchIndex::instance().waitUntilBuilt());
    QCOMPARE(found(QStringLiteral("paon")), QStringList{QStringLiteral("Matériel:Éventail chinois")});
    // The rebuild happens without showing any dialog.
    QVERIFY(Dialogs::Testing::log().isEmpty());
}

void TestInstantSearch::damagedCacheIsRebuilt()
{
    Form1->CloseCollection();
    const QString cache = SearchIndex::instance().cacheFile(m_path);
    QFile f(cache);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.seek(0);
    // The first 4096 bytes of the cache are overwritten, which makes it unreadable as a database.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Form1->OpenCollectionFile(m_path);
    // Searches meanwhile read the tables.
    QCOMPARE(found(QStringLiteral("eventail")).size(), 2);
    QVERIFY(SearchIndex::instance().waitUntilBuilt());
    // Four rows, as in the "name first, then kinds" query row.
    QCOMPARE(found(QStringLiteral("zombie")).size(), 4);
    QVERIFY(Dialogs::Testing::log().isEmpty());
}

void TestInstantSearch::lockedCacheIsRebuilt()
{
    Form1->CloseCollection();
    const QString cache = SearchIndex::instance().cacheFile(m_path);
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    other.setDatabaseName(cache);
    QVERIFY(other.open());
    QSqlQuery lock(other);
    // Holds an exclusive lock on the cache file itself, so the program cannot write to that cache.
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    Form1->OpenCollectionFile(m_path);
    // The build still finishes while the lock is held.
    QVERIFY(SearchIndex::instance().waitUntilBuilt());
    lock.exec(QStringLiteral("ROLLBACK"));
    lock.finish();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    exec(QStringLiteral("UPDATE materiels SET nom='Éventail géant' WHERE id=2"));
    QCOMPARE(found(QStringLiteral("geant")), QStringList{QStringLiteral("Matériel:Éventail géant")});
    QVERIFY(Dialogs::Testing::log().isEmpty());
}

void TestInstantSearch::readOnlyCacheIsRebuilt()
{
    // File modes do not stop the superuser, so the test would prove nothing.
    if (geteuid() == 0)
        QSKIP("file modes do not stop the superuser");
    Form1->CloseCollection();
    const QString cache = SearchIndex::instance().cacheFile(m_path);
    // Makes the cache owner-read-only, so it cannot be written.
    QVERIFY(QFile::setPermissions(cache, QFile::ReadOwner));
    Form1->OpenCollectionFile(m_path);
    QVERIFY(SearchIndex::instance().waitUntilBuilt());
    exec(QStringLiteral("UPDATE materiels SET nom='Éventail géant' WHERE id=2"));
    QCOMPARE(found(QStringLiteral("geant")), QStringList{QStringLiteral("Matériel:Éventail géant")});
    QVERIFY(Dialogs::Testing::log().isEmpty());
}

void TestInstantSearch::otherCollectionOfTheSameNameIsRebuilt()
{
    Form1->CloseCollection();
    // The old file is removed, but its cache in the cache folder stays.
    QVERIFY(QFile::remove(m_path));
    // Another collection, same file name and same collection name, other records.
    QVERIFY(Form1->CreateCollection(m_path, QStringLiteral("Essai")));
    exec(QStringLiteral("INSERT INTO materiels(id, nom) VALUES (1, 'Table volante')"));
    // The stale cache left by the old file must not be used for the new collection.
    QVERIFY(SearchIndex::instance().waitUntilBuilt());
    QCOMPARE(found(QStringLiteral("eventail")), QStringList());
    QCOMPARE(found(QStringLiteral("volante")), QStringList{QStringLiteral("Matériel:Table volante")});
    reopen();
    QVERIFY(SearchIndex::instance().waitUntilBuilt());
    QCOMPARE(found(QStringLiteral("volante")), QStringList{QStringLiteral("Matériel:Table volante")});
}

void TestInstantSearch::lostTriggersAreNoticed()
{
    // Changing the temporary storage drops every temporary trigger of the connection.
    QVERIFY(QSqlQuery(db()).exec(QStringLiteral("PRAGMA temp_store=FILE")));
    exec(QStringLiteral("UPDATE materiels SET nom='Éventail géant' WHERE id=2"));
    // Not found by an index that missed the change: the tables answer, and the index is rebuilt.
    QCOMPARE(found(QStringLiteral("geant")), QStringList{QStringLiteral("Matériel:Éventail géant")});
    QVERIFY(SearchIndex::instance().waitUntilBuilt());
    QCOMPARE(found(QStringLiteral("geant")), QStringList{QStringLiteral("Matériel:Éventail géant")});
    // Puts temporary storage back in memory for the tests that follow.
    QSqlQuery(db()).exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
}

void TestInstantSearch::windowTypingListAndOpening()
{
    // The action is enabled and bound to Ctrl+F.
    QVERIFY(Form1->action(QStringLiteral("actRechercheInstantanee"))->isEnabled());
    QCOMPARE(Form1->action(QStringLiteral("actRechercheInstantanee"))->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+F")));
    // Shared by every nested handler below: each sets it when its editor shows, then the check
    // after the key resets it.
    bool opened = false;
    onNextShowing(Rechercheinstantanee, [&] {
        QLineEdit *field = Rechercheinstantanee->field();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("zombie"));
        // Rows may arrive after typing, so QTRY waits; four rows, as in the "zombie" query row.
        QTRY_COMPARE(Rechercheinstantanee->model()->rowCount(), 4);
        QCOMPARE(Rechercheinstantanee->statusLabel()->text(), QStringLiteral("4 résultats"));
        QTableView *list = Rechercheinstantanee->list();
        // The first row is current as soon as results appear.
        QCOMPARE(list->currentIndex().row(), 0);
        // Down moves in the list, the focus stays in the field.
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        QVERIFY(field->hasFocus());
        QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("Routine"));
        QVERIFY(list->model()->index(1, 1).data().toString().contains(QStringLiteral("<b>Zombie</b>")));
        // Return opens the routine, read-only, on its record.
        onNextShowing(Editiontour, [&] {
            opened = true;
            // Return on the routine row opens the routine editor on id 1, in view mode.
            QCOMPARE(Editiontour->RecordId(), 1);
            QCOMPARE(Editiontour->EditorMode(), ModeView);
            Editiontour->reject();
        });
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(opened);
        // Closing the editor leaves the list on the same row.
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClick(field, Qt::Key_Up);
        QCOMPARE(list->currentIndex().row(), 0);
        opened = false;
        onNextShowing(Editionmateriel, [&] {
            opened = true;
            // Row 0 is "Boule zombie", equipment id 3.
            QCOMPARE(Editionmateriel->RecordId(), 3);
            Editionmateriel->reject();
        });
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(opened);
        // A tag opens its list, searched for by its name.
        field->clear();
        QTest::keyClicks(field, QStringLiteral("classiq"));
        // Two rows: the tag and the media it tags.
        QTRY_COMPARE(Rechercheinstantanee->model()->rowCount(), 2);
        opened = false;
        onNextShowing(Gestioncategories, [&] {
            opened = true;
            QCOMPARE(Gestioncategories->searchFilter(), QStringLiteral("Classique"));
            QVERIFY(column(Gestioncategories->grid(), QStringLiteral("nom")).contains(QStringLiteral("Classique")));
            Gestioncategories->reject();
        });
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(opened);
        // Escape closes the window; the check after trigger shows it is hidden.
        QTest::keyClick(field, Qt::Key_Escape);
    });
    Form1->action(QStringLiteral("actRechercheInstantanee"))->trigger();
    QVERIFY(opened);
    QVERIFY(!Rechercheinstantanee->isVisible());
}

void TestInstantSearch::windowCountsALargeResult()
{
    {
        WriteUnit unit(db());
        QVERIFY(unit.started());
        // No id is given, so the inserts get ids after the fixture's four pieces of equipment;
        // names run "Baguette 0" to "Baguette 249".
        for (int i = 0; i < 250; ++i)
            exec(QStringLiteral("INSERT INTO materiels(nom) VALUES ('Baguette %1')").arg(i));
        QVERIFY(unit.commit());
    }
    // Counted by slices, with a word too short for the index looked for in the records.
    const SearchIndex::Result few = SearchIndex::instance().search(QStringLiteral("baguette 1"), 10);
    // The limit of 10 stops the search before every match is counted.
    QCOMPARE(few.hits.size(), 10);
    QVERIFY(!few.counted);
    SearchIndex::Counting counting;
    counting.words = few.words;
    // "1" is too short for the index and is looked for in the records. The count still finishes
    // step by step.
    while (!SearchIndex::instance().countSome(counting, 1)) {
    }
    // Names whose number contains "1": 1; 10–19 and 21, 31…91 (18); 100–199 (100); 201, 210–219,
    // 221, 231, 241 (14). That is 1 + 18 + 100 + 14 = 133.
    QCOMPARE(counting.total, qint64(133));
    bool shown = false;
    onNextShowing(Rechercheinstantanee, [&] {
        shown = true;
        Rechercheinstantanee->field()->setText(QStringLiteral("baguette"));
        Rechercheinstantanee->SearchNow();
        // The window shows 200 rows at most. With 250 matches, the status first says only that
        // there are more than 200.
        QCOMPARE(Rechercheinstantanee->model()->rowCount(), 200);
        // The rows at once; the count of all the matches follows.
        QCOMPARE(Rechercheinstantanee->statusLabel()->text(), QStringLiteral("Plus de 200 résultats, 200 affichés"));
        // A new keystroke drops the count under way.
        Rechercheinstantanee->field()->setText(QStringLiteral("baguette 1"));
        Rechercheinstantanee->SearchNow();
        // 133 matches are below the 200-row limit, so the count is known at once.
        QCOMPARE(Rechercheinstantanee->model()->rowCount(), 133);
        QCOMPARE(Rechercheinstantanee->statusLabel()->text(), QStringLiteral("133 résultats"));
        // After 50 ms the status is unchanged: the count begun for "baguette" was dropped and does
        // not overwrite it.
        QTest::qWait(50);
        QCOMPARE(Rechercheinstantanee->statusLabel()->text(), QStringLiteral("133 résultats"));
        Rechercheinstantanee->field()->setText(QStringLiteral("baguette"));
        Rechercheinstantanee->SearchNow();
        // Searching "baguette" again: once its count finishes, the status gives all 250 matches
        // and the 200 shown.
        QTRY_COMPARE(Rechercheinstantanee->statusLabel()->text(), QStringLiteral("250 résultats, 200 affichés"));
        Rechercheinstantanee->reject();
    });
    Form1->action(QStringLiteral("actRechercheInstantanee"))->trigger();
    QVERIFY(shown);
}

// QTEST_MAIN creates the application, so the GUI tests can show windows. The .moc include supplies
// the Q_OBJECT code for a class declared in this file.
QTEST_MAIN(TestInstantSearch)
#include "tst_instantsearch.moc"
