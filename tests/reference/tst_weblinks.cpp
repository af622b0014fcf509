/*
 * Exercises the web link and search engine features: the pure rules in WebRecords (status line
 * text, engine address acceptance and its stored form), the two list windows with their editors,
 * and the menu actions that open the lists. Each test starts from a new collection built in init,
 * and cleanup destroys the windows afterwards, so ids, seeded engines and search filters do not
 * carry over between tests. Dialog answers are queued beforehand with Dialogs::Testing::push and
 * checked afterwards through its log, while opened addresses are read back from Desktop::Testing.
 * Windows are driven through TestSupport helpers: whileShown acts on a shown list, inDialog opens
 * an editor with one callback and acts on it with a second, and scalar and column read the
 * database and the grids.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "reference/TEditionlien.h"
#include "reference/TEditionmoteurderecherche.h"
#include "reference/TGestionliens.h"
#include "reference/TGestionmoteursderecherche.h"
#include "reference/WebRecords.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using Dialogs::Result;

namespace {

using TestSupport::column;
using TestSupport::exec;
using TestSupport::inDialog;
using TestSupport::scalar;
using TestSupport::whileShown;

// Writes a link row straight into the bookmarks table with a chosen id, so tests can set up data
// without the editor and decide which ids exist; the values are bound to the placeholders, so
// quotes in names need no escaping.
void addLink(int id, const QString &name, const QString &url, const QString &description = QString())
{
    exec(QStringLiteral("INSERT INTO bookmarks (id,nom,url,description) VALUES (?,?,?,?)"),
         {id, name, url, description});
}

// Typed at the cursor (QTest::keyClicks only knows ASCII keys).
void typeLink(const QString &name, const QString &url, const QString &description = QString())
{
    // insert() adds at each field's cursor, so on empty fields this leaves them holding exactly
    // the given texts.
    Editionlien->nameEdit()->insert(name);
    Editionlien->urlEdit()->insert(url);
    Editionlien->descriptionEdit()->insertPlainText(description);
}

// Adds a link through the list window's add button and the editor.
void addThroughEditor(const QString &name, const QString &url, const QString &description = QString())
{
    // The first callback opens the editor through the list's add button and the second fills it
    // and presses validate; inside a whileShown block the new row then appears in the list's grid.
    inDialog(
        Editionlien, [] { Gestionliens->button(QStringLiteral("add"))->click(); },
        [&] {
            typeLink(name, url, description);
            Editionlien->validateButton()->click();
        });
}

// Counts error messages in the dialog log; each request adds its bool comparison, 1 for a match
// and 0 otherwise, so two refused saves give 2.
int errors()
{
    int n = 0;
    for (const Dialogs::Request &r : Dialogs::Testing::log())
        n += r.kind == QLatin1String("error");
    return n;
}

} // namespace

// Qt Test case: each private slot runs as a test with init before it and cleanup after it, and a
// slot's _data companion feeds it rows read back through QFETCH.
class TestWebLinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Rules without a window.
    void linkStatus_data();
    void linkStatus();
    void engineRule_data();
    void engineRule();
    void engineStoredAddress_data();
    void engineStoredAddress();

    void windowsAsDesigned();
    void menuOpensLists();

    // Links.
    void statusLineAndSearch();
    void wildcardSearch();
    void newIdsAndReuseOfTheLargest();
    void newLinkUnderFilterShowsWholeList();
    void editKeepsFilterAndStoresAsTyped();
    void duplicateKeepsEditorOpen();
    void blankNameRefused();
    void fieldsRefuseLongTexts();
    void editorModes();
    void steppingInModeView();
    void visitOpensEncodedAddress();
    void deleteByIdAndReselect();

    // Search engines.
    void engineList();
    void engineEnablingAndStorage_data();
    void engineEnablingAndStorage();
    void engineEdit();
    void engineDuplicateKeepsEditorOpen();
    void storedValuesOutsideTheRule();

private:
    // Temporary directory kept for the whole run and handed to startWithNewCollection before each
    // test; QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestWebLinks::initTestCase()
{
    // Runs once, before any test slot.
    TestSupport::initGui();
}

void TestWebLinks::init()
{
    // A fresh collection per test is what lets the tests count on ten seeded engines, on link ids
    // starting from those they insert, and on the first added engine getting id 11.
    TestSupport::startWithNewCollection(m_dir);
}

void TestWebLinks::cleanup()
{
    // Destroying the windows after every test means the next test gets new instances rather than
    // windows left in another state.
    TestSupport::destroyWindows();
}

void TestWebLinks::linkStatus_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<QString>("text");
    // Each text ends with two blanks; the filtered form counts search results instead of stored
    // links, zero included.
    QTest::newRow("none") << 0 << false << "0 lien(s) enregistré(s)  ";
    QTest::newRow("some") << 12 << false << "12 lien(s) enregistré(s)  ";
    QTest::newRow("search") << 1 << true << "Résultat de la recherche : 1 lien(s)  ";
    QTest::newRow("search, none") << 0 << true << "Résultat de la recherche : 0 lien(s)  ";
}

void TestWebLinks::linkStatus()
{
    QFETCH(int, count);
    QFETCH(bool, filtered);
    QFETCH(QString, text);
    QCOMPARE(WebRecords::linkStatus(count, filtered), text);
}

void TestWebLinks::engineRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    // A scheme with nothing after it is refused; one more character is enough, as the next row
    // shows.
    QTest::newRow("http:// alone") << "G"
                                   << "http://" << false;
    QTest::newRow("one more character") << "G"
                                        << "http://x" << true;
    QTest::newRow("https") << "G"
                           << "https://x.fr/?q=[_SEARCH_]" << true;
    // The scheme is matched whatever its letter case.
    QTest::newRow("capital scheme") << "G"
                                    << "HTTPS://x" << true;
    QTest::newRow("no name") << ""
                             << "http://x.fr" << false;
    QTest::newRow("blank name") << " "
                                << "http://x.fr" << true; // refused on "Valider"
    QTest::newRow("no scheme") << "G"
                               << "www.exemple.fr/?q=[_SEARCH_]" << false;
    QTest::newRow("other scheme") << "G"
                                  << "ftp://exemple.fr" << false;
    QTest::newRow("one slash") << "G"
                               << "http:/exemple.fr" << false;
    // A leading blank is refused: the rule judges the address as typed, before the trimming
    // engineStoredAddress applies.
    QTest::newRow("leading blank") << "G"
                                   << " http://x.fr" << false;
    // 7 scheme characters plus 248 letters make 255, the longest address the engine address field
    // takes when typing.
    QTest::newRow("longest") << "G" << QString(QStringLiteral("http://") + QString(248, QLatin1Char('a'))) << true;
    // Judged as typed: each blank stored as three characters makes no difference.
    QTest::newRow("longer once stored") << "G"
                                        << QString(QStringLiteral("http://a") + QString(124, QLatin1Char(' ')) +
                                                   QStringLiteral("b"))
                                        << true;
}

void TestWebLinks::engineRule()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QCOMPARE(WebRecords::engineAcceptable(name, address), accepted);
}

void TestWebLinks::engineStoredAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("as typed") << "HTTPS://Exemple.fr/?q=[_SEARCH_]"
                              << "HTTPS://Exemple.fr/?q=[_SEARCH_]";
    // Each blank, both of the doubled pair included, becomes %20 while the rest, letter case and
    // [_SEARCH_] included, is kept as typed.
    QTest::newRow("blanks") << "http://x.fr/a b  c?q=[_SEARCH_]"
                            << "http://x.fr/a%20b%20%20c?q=[_SEARCH_]";
    // The blank, tab and trailing control character around the address are dropped before storing.
    QTest::newRow("surrounding") << " \thttp://x.fr/?q=[_SEARCH_] \x01"
                                 << "http://x.fr/?q=[_SEARCH_]";
}

void TestWebLinks::engineStoredAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(WebRecords::engineStoredAddress(typed), stored);
}

void TestWebLinks::windowsAsDesigned()
{
    // One expected design per list window: caption, size, grid captions and the tooltips of its
    // tool buttons in search, edit, add, delete, visit order.
    struct Expected {
        WebListWindow *w;
        QString caption;
        QSize size;
        QStringList headers, hints;
    };
    const QList<Expected> lists{
        {Gestionliens,
         QStringLiteral("Collection de liens internet"),
         QSize(907, 529),
         {"ID", "Nom", "URL"},
         {"Rechercher un lien", "Editer un lien", "Ajouter un lien", "Supprimer un lien", "Visiter un lien"}},
        {Gestionmoteursderecherche,
         QStringLiteral("Gestion des moteurs de recherche"),
         QSize(589, 533),
         {"ID", "Nom", "Actif"},
         {"Rechercher un moteur de recherche", "Editer un moteur de recherche", "Ajouter un moteur de recherche",
          "Supprimer un moteur de recherche"}},
    };
    for (const Expected &e : lists) {
        QCOMPARE(e.w->windowTitle(), e.caption);
        QCOMPARE(e.w->size(), e.size);
        QStringList headers, hints;
        for (int c = 0; c < e.w->grid()->columnCount(); ++c)
            headers << e.w->grid()->caption(c);
        QCOMPARE(headers, e.headers);
        // Column 0 (ID) is expected to be hidden, yet it is still counted among the captions
        // compared above.
        QVERIFY(e.w->grid()->isColumnHidden(0));
        // button() is expected to return null for a name the window lacks; the engine list has no
        // visit button, hence four hints against five for links.
        for (const char *b : {"search", "edit", "add", "delete", "visit"})
            if (QToolButton *tb = e.w->button(QString::fromLatin1(b)))
                hints << tb->toolTip();
        QCOMPARE(hints, e.hints);
        QCOMPARE(e.w->closeButton()->text(), QStringLiteral("Fermer"));
    }
    QCOMPARE(Gestionliens->minimumSize(), QSize(550, 480));
    QCOMPARE(Editionlien->size(), QSize(784, 640));
    QCOMPARE(Editionmoteurderecherche->size(), QSize(782, 277));
    QCOMPARE(Editionlien->visitButton()->toolTip(), QStringLiteral("Visiter le site internet"));
    QCOMPARE(Editionlien->previousButton()->toolTip(), QStringLiteral("Afficher la fiche précédente"));
    QCOMPARE(Editionlien->nextButton()->toolTip(), QStringLiteral("Afficher la fiche suivante"));
    QCOMPARE(Editionmoteurderecherche->activeBox()->text(), QStringLiteral("Activer ce moteur pour les recherches"));
    QStringList notes;
    // Notes are gathered from every label of the engine editor, so the checks do not depend on
    // their order or number.
    for (QLabel *l : Editionmoteurderecherche->findChildren<QLabel *>())
        notes << l->text();
    QVERIFY(notes.contains(QStringLiteral("Remplacer le mot-clé de recherche dans l'URL par le mot clé [_SEARCH_]")));
    QVERIFY(notes.contains(QStringLiteral("L'URL doit commencer par http:// ou https://")));
}

void TestWebLinks::menuOpensLists()
{
    for (const char *a : {"actLiens", "actMoteurs"}) {
        QWidget *seen = nullptr;
        // Queued before trigger(): the action is expected to show the list modally, so this runs
        // inside that modal loop, records which window is on top and closes it, letting trigger()
        // return.
        QTimer::singleShot(0, [&seen] {
            seen = QApplication::activeModalWidget();
            if (auto *w = qobject_cast<ListWindow *>(seen))
                w->Close();
        });
        Form1->action(QString::fromLatin1(a))->trigger();
        // Index 3 tells the two action names apart: 'actLiens'[3] is 'L' and 'actMoteurs'[3] is
        // 'M'.
        QCOMPARE(seen, a[3] == 'L' ? static_cast<QWidget *>(Gestionliens) : Gestionmoteursderecherche);
    }
}

void TestWebLinks::statusLineAndSearch()
{
    // Three links hold 'magie' in different places: Forum only in its description, Boutique in its
    // name, Vidéos only in its address.
    addLink(1, QStringLiteral("Forum"), QStringLiteral("http://forum.fr"), QStringLiteral("On y parle de magie"));
    addLink(2, QStringLiteral("Boutique magie"), QStringLiteral("http://boutique.fr"));
    addLink(3, QStringLiteral("Vidéos"), QStringLiteral("http://magie.tv"));
    QStringList status, names;
    whileShown(Gestionliens, [&] {
        status << Gestionliens->statusLine()->text();
        names << column(Gestionliens->grid(), QStringLiteral("nom")).join(QLatin1Char(','));
        // Queued answer for the search prompt: the text and whether the description box is ticked;
        // 'MAGIE' is expected to find 'magie', so letter case is ignored, and Vidéos being found
        // shows the address is searched too.
        Dialogs::Testing::push(Result::Ok, QStringLiteral("MAGIE"), false);
        Gestionliens->button(QStringLiteral("search"))->click();
        status << Gestionliens->statusLine()->text();
        names << column(Gestionliens->grid(), QStringLiteral("nom")).join(QLatin1Char(','));
        // Ticking the description box brings Forum in as well, making 3 results.
        Dialogs::Testing::push(Result::Ok, QStringLiteral("magie"), true);
        Gestionliens->button(QStringLiteral("search"))->click();
        status << Gestionliens->statusLine()->text();
        names << column(Gestionliens->grid(), QStringLiteral("nom")).join(QLatin1Char(','));
        // Cancelling the prompt returns to the unfiltered list and the plain status line.
        Dialogs::Testing::push(Result::Cancel, QStringLiteral("magie"), true);
        Gestionliens->button(QStringLiteral("search"))->click();
        status << Gestionliens->statusLine()->text();
    });
    QCOMPARE(status, (QStringList{"3 lien(s) enregistré(s)  ", "Résultat de la recherche : 2 lien(s)  ",
                                  "Résultat de la recherche : 3 lien(s)  ", "3 lien(s) enregistré(s)  "}));
    QCOMPARE(names,
             (QStringList{"Boutique magie,Forum,Vidéos", "Boutique magie,Vidéos", "Boutique magie,Forum,Vidéos"}));
    // The last logged search prompt holds the caption, check box text, initial state and widths
    // the list passes to it.
    const Dialogs::Request r = Dialogs::Testing::last(QStringLiteral("search"));
    QCOMPARE(r.message, QStringLiteral("Rechercher un lien internet :"));
    QCOMPARE(r.checkCaption, QStringLiteral("Rechercher également dans la description"));
    QVERIFY(!r.checked);
    QCOMPARE(r.panelWidth, 300);
    QCOMPARE(r.fieldWidth, 280);
    // "Fermer" emptied the filter: the next showing lists everything.
    QVERIFY(Gestionliens->searchFilter().isEmpty());
}

void TestWebLinks::wildcardSearch()
{
    addLink(1, QStringLiteral("100% magie"), QStringLiteral("http://a.fr"));
    addLink(2, QStringLiteral("1000 magies"), QStringLiteral("http://b.fr"));
    addLink(3, QStringLiteral("L'as de pique"), QStringLiteral("http://c.fr/a_b"));
    addLink(4, QStringLiteral("Axb"), QStringLiteral("http://d.fr/axb"));
    // The expected results show % and _ acting as wildcards and the address being searched as
    // well: '0%' matches both names holding a 0, 'a_b' matches Axb and also L'as de pique through
    // its address, and a single quote does not break the query.
    const QList<QPair<QString, QStringList>> searches{
        {QStringLiteral("%"), {"100% magie", "1000 magies", "Axb", "L'as de pique"}},
        {QStringLiteral("0%"), {"100% magie", "1000 magies"}},
        {QStringLiteral("'"), {"L'as de pique"}},
        {QStringLiteral("a_b"), {"Axb", "L'as de pique"}},
        {QStringLiteral("100"), {"100% magie", "1000 magies"}},
    };
    for (const auto &s : searches) {
        TestSupport::searchList(Gestionliens, s.first);
        QCOMPARE(column(Gestionliens->grid(), QStringLiteral("nom")), s.second);
    }
    // An engine with % in its name; searching '%' is expected to list every engine row.
    exec(QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('50% moteur','http://x.fr',0)"));
    TestSupport::searchList(Gestionmoteursderecherche, QStringLiteral("%"));
    QCOMPARE(column(Gestionmoteursderecherche->grid(), QStringLiteral("nom")).size(),
             TestSupport::count(QStringLiteral("moteurs")));
}

void TestWebLinks::newIdsAndReuseOfTheLargest()
{
    whileShown(Gestionliens, [] {
        addThroughEditor(QStringLiteral("Premier"), QStringLiteral("http://1.fr"));
        addThroughEditor(QStringLiteral("Second"), QStringLiteral("http://2.fr"));
        addThroughEditor(QStringLiteral("Troisième"), QStringLiteral("http://3.fr"));
        // Delete the largest id ("Troisième", listed last).
        Gestionliens->grid()->selectRowAt(2);
        // Yes answers the confirmation asked before deleting.
        Dialogs::Testing::push(Result::Yes);
        Gestionliens->button(QStringLiteral("delete"))->click();
        // With ids 1 and 2 left, the new link takes 3 again: a new id is one past the largest
        // stored, not a value never used before.
        addThroughEditor(QStringLiteral("Quatrième"), QStringLiteral("http://4.fr"));
    });
    QCOMPARE(scalar(QStringLiteral("SELECT id FROM bookmarks WHERE nom='Premier'")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT id FROM bookmarks WHERE nom='Second'")).toInt(), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT id FROM bookmarks WHERE nom='Quatrième'")).toInt(), 3);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks")).toInt(), 3);
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("question")).message,
             QStringLiteral("Voulez-vous supprimer le lien Troisième ?"));
}

void TestWebLinks::newLinkUnderFilterShowsWholeList()
{
    addLink(1, QStringLiteral("Alpha"), QStringLiteral("http://alpha.fr"));
    addLink(2, QStringLiteral("Beta"), QStringLiteral("http://beta.fr"));
    int filteredRows = 0;
    QStringList after;
    QString status;
    whileShown(Gestionliens, [&] {
        // Filter 'alpha' leaves one row out of two.
        Dialogs::Testing::push(Result::Ok, QStringLiteral("alpha"));
        Gestionliens->Search();
        filteredRows = Gestionliens->grid()->rowCount();
        // Adding under a filter drops it: the grid then lists all three links and the status line
        // returns to the plain count.
        addThroughEditor(QStringLiteral("Gamma"), QStringLiteral("http://gamma.fr"));
        after = column(Gestionliens->grid(), QStringLiteral("nom"));
        status = Gestionliens->statusLine()->text();
    });
    QCOMPARE(filteredRows, 1);
    QCOMPARE(after, (QStringList{"Alpha", "Beta", "Gamma"}));
    QCOMPARE(status, QStringLiteral("3 lien(s) enregistré(s)  "));
}

void TestWebLinks::editKeepsFilterAndStoresAsTyped()
{
    // Ids 7 and 8 differ from the row numbers, so the checks show the edit targets the selected
    // record's id.
    addLink(7, QStringLiteral("Alpha"), QStringLiteral("http://alpha.fr"), QStringLiteral("ancienne"));
    addLink(8, QStringLiteral("Beta"), QStringLiteral("http://beta.fr"));
    QString caption, nameShown, descriptionShown;
    bool validateEnabled = false;
    QStringList after;
    whileShown(Gestionliens, [&] {
        // Filter 'alp' keeps Alpha only, so row 0 is Alpha.
        Dialogs::Testing::push(Result::Ok, QStringLiteral("alp"));
        Gestionliens->Search();
        Gestionliens->grid()->selectRowAt(0);
        // rowActivated is emitted directly; it is expected to open the editor in edit mode on the
        // selected row.
        inDialog(
            Editionlien, [] { emit Gestionliens->grid()->rowActivated(0); }, // double-click
            [&] {
                caption = Editionlien->windowTitle();
                nameShown = Editionlien->nameEdit()->text();
                descriptionShown = Editionlien->descriptionEdit()->toPlainText();
                validateEnabled = Editionlien->validateButton()->isEnabled();
                // The name is expected to lose its surrounding blanks and tab while the inner
                // double blank stays; the address, blanks included, and the two-line description
                // are expected to be stored exactly as typed.
                Editionlien->nameEdit()->setText(QStringLiteral(" ALPHA  magie\t"));
                Editionlien->urlEdit()->setText(QStringLiteral("  http://alpha.fr/a b "));
                Editionlien->descriptionEdit()->setPlainText(QStringLiteral("ligne 1\nligne 2"));
                Editionlien->validateButton()->click();
            });
        // The new name still contains 'alp' in another case, so the filter kept after saving still
        // lists it.
        after = column(Gestionliens->grid(), QStringLiteral("nom"));
    });
    QCOMPARE(caption, QStringLiteral("Edition d'un lien internet"));
    QCOMPARE(nameShown, QStringLiteral("Alpha"));
    QCOMPARE(descriptionShown, QStringLiteral("ancienne"));
    QVERIFY(validateEnabled);
    QCOMPARE(after, QStringList{"ALPHA  magie"}); // the filter stays
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM bookmarks WHERE id=7")).toString(), QStringLiteral("ALPHA  magie"));
    QCOMPARE(scalar(QStringLiteral("SELECT url FROM bookmarks WHERE id=7")).toString(),
             QStringLiteral("  http://alpha.fr/a b "));
    QCOMPARE(scalar(QStringLiteral("SELECT description FROM bookmarks WHERE id=7")).toString(),
             QStringLiteral("ligne 1\nligne 2"));
    // Id 8 is untouched, so the save writes only the edited record.
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM bookmarks WHERE id=8")).toString(), QStringLiteral("Beta"));
}

void TestWebLinks::duplicateKeepsEditorOpen()
{
    addLink(1, QStringLiteral("Magie"), QStringLiteral("http://magie.fr"));
    addLink(2, QStringLiteral("Cartes"), QStringLiteral("http://cartes.fr"));
    bool openAfterNew = false, openAfterEdit = false;
    QString nameKept, urlKept, descriptionKept, editNameKept;
    whileShown(Gestionliens, [&] {
        inDialog(
            Editionlien, [] { Gestionliens->Add(); },
            [&] {
                // '  MAGIE ' equals the stored 'Magie' once trimmed and compared without letter
                // case, so saving is refused with an error; the editor stays open with what was
                // typed, the name shown trimmed.
                typeLink(QStringLiteral("  MAGIE "), QStringLiteral("http://autre.fr"), QStringLiteral("notes"));
                Editionlien->validateButton()->click();
                openAfterNew = Editionlien->isVisible();
                nameKept = Editionlien->nameEdit()->text();
                urlKept = Editionlien->urlEdit()->text();
                descriptionKept = Editionlien->descriptionEdit()->toPlainText();
            });
        // Renaming "Cartes" to another link's name in other letter case is refused too.
        Gestionliens->grid()->selectRowAt(0);
        inDialog(
            Editionlien, [] { Gestionliens->Edit(); },
            [&] {
                Editionlien->nameEdit()->setText(QStringLiteral("magie"));
                Editionlien->validateButton()->click();
                openAfterEdit = Editionlien->isVisible();
                editNameKept = Editionlien->nameEdit()->text();
            });
        // Its own name in other letter case is accepted.
        Gestionliens->grid()->selectRowAt(0);
        inDialog(
            Editionlien, [] { Gestionliens->Edit(); },
            [] {
                // Changing only the letter case of its own name is no clash, and the new case is
                // stored.
                Editionlien->nameEdit()->setText(QStringLiteral("CARTES"));
                Editionlien->validateButton()->click();
            });
    });
    QVERIFY(openAfterNew);
    QCOMPARE(nameKept, QStringLiteral("MAGIE"));
    QCOMPARE(urlKept, QStringLiteral("http://autre.fr"));
    QCOMPARE(descriptionKept, QStringLiteral("notes"));
    QVERIFY(openAfterEdit);
    QCOMPARE(editNameKept, QStringLiteral("magie"));
    // Two refusals, one on adding and one on renaming, each log one error.
    QCOMPARE(errors(), 2);
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message,
             QStringLiteral("Un lien portant ce nom existe déjà !"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks")).toInt(), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM bookmarks WHERE id=1")).toString(), QStringLiteral("Magie"));
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM bookmarks WHERE id=2")).toString(), QStringLiteral("CARTES"));
}

void TestWebLinks::blankNameRefused()
{
    // The flags start opposite to what is expected, so a callback that never runs makes the checks
    // fail.
    bool enabledBefore = false, enabledAfter = true, open = false, emptyUrlEnabled = true;
    QString nameAfter;
    inDialog(
        Editionlien, [] { Gestionliens->Add(); },
        [&] {
            QTest::keyClicks(Editionlien->nameEdit(), QStringLiteral("Nom"));
            // A name alone leaves validate disabled while the address is empty.
            emptyUrlEnabled = Editionlien->validateButton()->isEnabled();
            Editionlien->nameEdit()->setText(QStringLiteral(" \t "));
            QTest::keyClicks(Editionlien->urlEdit(), QStringLiteral("http://x.fr"));
            enabledBefore = Editionlien->validateButton()->isEnabled();
            // A name of blanks passes the enabling check, but validate refuses it without any
            // dialog: the name field is emptied, which disables the button again, and no row is
            // written.
            Editionlien->validateButton()->click();
            enabledAfter = Editionlien->validateButton()->isEnabled();
            nameAfter = Editionlien->nameEdit()->text();
            open = Editionlien->isVisible();
        });
    QVERIFY(!emptyUrlEnabled);
    QVERIFY(enabledBefore);
    QVERIFY(!enabledAfter);
    QVERIFY(nameAfter.isEmpty());
    QVERIFY(open);
    QVERIFY(Dialogs::Testing::log().isEmpty());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks")).toInt(), 0);
}

void TestWebLinks::fieldsRefuseLongTexts()
{
    // 300 characters is longer than every field limit checked here.
    const QString longText(300, QLatin1Char('n'));
    int linkName = 0, linkUrl = 0, engineName = 0, engineUrl = 0;
    inDialog(
        Editionlien, [] { Gestionliens->Add(); },
        [&] {
            // keyClicks types character by character, so the fields' length limits cut the text:
            // 255 for the link name and address, 50 for the engine name and 255 for the engine
            // address, counting its 7 scheme characters.
            QTest::keyClicks(Editionlien->nameEdit(), longText);
            QTest::keyClicks(Editionlien->urlEdit(), QStringLiteral("http://") + longText);
            linkName = Editionlien->nameEdit()->text().size();
            linkUrl = Editionlien->urlEdit()->text().size();
            Editionlien->validateButton()->click();
        });
    inDialog(
        Editionmoteurderecherche, [] { Gestionmoteursderecherche->Add(); },
        [&] {
            QTest::keyClicks(Editionmoteurderecherche->nameEdit(), longText);
            QTest::keyClicks(Editionmoteurderecherche->urlEdit(), QStringLiteral("http://") + longText);
            engineName = Editionmoteurderecherche->nameEdit()->text().size();
            engineUrl = Editionmoteurderecherche->urlEdit()->text().size();
            Editionmoteurderecherche->validateButton()->click();
        });
    QCOMPARE(linkName, 255);
    QCOMPARE(linkUrl, 255);
    QCOMPARE(engineName, 50);
    QCOMPARE(engineUrl, 255);
    // The cut values are what gets saved, and the new engine takes id 11.
    QCOMPARE(scalar(QStringLiteral("SELECT length(nom) FROM bookmarks")).toInt(), 255);
    QCOMPARE(scalar(QStringLiteral("SELECT length(url) FROM bookmarks")).toInt(), 255);
    QCOMPARE(scalar(QStringLiteral("SELECT length(nom) FROM moteurs WHERE id=11")).toInt(), 50);
    QCOMPARE(scalar(QStringLiteral("SELECT length(url) FROM moteurs WHERE id=11")).toInt(), 255);
}

void TestWebLinks::editorModes()
{
    // Id 4 is the only link, so a new record is expected to get id 5.
    addLink(4, QStringLiteral("Forum"), QStringLiteral("http://forum.fr"), QStringLiteral("texte"));
    struct Seen {
        QString caption, name, validate;
        bool validateEnabled = false, readOnly = false, cancelVisible = false, previous = false, next = false;
    };
    bool stepLeftOver = true;
    // Opens the editor twice: first in view mode with a next neighbour, where next is clicked to
    // leave a pending step, then in the given mode, recording what that showing displays.
    auto look = [&stepLeftOver](EditorMode mode, bool hasPrevious, bool hasNext) {
        Seen s;
        // A step left over from an earlier showing.
        inDialog(
            Editionlien,
            [] {
                Editionlien->openRecord(ModeView, 4, {false, true});
            },
            [] { Editionlien->nextButton()->click(); });
        // GoNext() reports the step left by clicking next; stepLeftOver stays true only if it did
        // so on every call.
        stepLeftOver = stepLeftOver && Editionlien->GoNext();
        inDialog(
            Editionlien,
            [&] {
                // {hasPrevious, hasNext} say which neighbours the opener has; the expectations
                // below show the editor only uses them in view mode.
                Editionlien->openRecord(mode, 4, {hasPrevious, hasNext});
            },
            [&s] {
                s.caption = Editionlien->windowTitle();
                s.name = Editionlien->nameEdit()->text();
                s.validate = Editionlien->validateButton()->text();
                s.validateEnabled = Editionlien->validateButton()->isEnabled();
                s.readOnly = Editionlien->nameEdit()->isReadOnly() && Editionlien->urlEdit()->isReadOnly() &&
                             Editionlien->descriptionEdit()->isReadOnly();
                s.cancelVisible = Editionlien->cancelButton()->isVisible();
                s.previous = Editionlien->previousButton()->isVisible() && Editionlien->previousButton()->isEnabled();
                s.next = Editionlien->nextButton()->isVisible() && Editionlien->nextButton()->isEnabled();
            });
        return s;
    };
    // New mode ignores the requested neighbours and starts with empty, editable fields and
    // validate disabled.
    const Seen created = look(ModeNew, true, true);
    QCOMPARE(created.caption, QStringLiteral("Création d'un nouveau lien internet"));
    QVERIFY(created.name.isEmpty());
    QCOMPARE(created.validate, QStringLiteral("Valider"));
    QVERIFY(!created.validateEnabled && !created.readOnly && created.cancelVisible && !created.previous &&
            !created.next);
    // Opening again cleared the step left by the first showing, and RecordId() already holds the
    // id the new link would take.
    QVERIFY(!Editionlien->GoNext());
    QCOMPARE(Editionlien->RecordId(), 5);

    // Edit mode shows the stored record, validate enabled and no stepping buttons.
    const Seen edited = look(ModeEdit, true, true);
    QCOMPARE(edited.caption, QStringLiteral("Edition d'un lien internet"));
    QCOMPARE(edited.name, QStringLiteral("Forum"));
    QVERIFY(edited.validateEnabled && !edited.readOnly && edited.cancelVisible && !edited.previous && !edited.next);

    // View mode is read-only, hides cancel, labels validate 'Retour' and shows only the next
    // button, as asked.
    const Seen viewed = look(ModeView, false, true);
    QCOMPARE(viewed.caption, QStringLiteral("Visualisation d'un lien internet"));
    QCOMPARE(viewed.name, QStringLiteral("Forum"));
    QCOMPARE(viewed.validate, QStringLiteral("Retour"));
    QVERIFY(viewed.validateEnabled && viewed.readOnly && !viewed.cancelVisible && !viewed.previous && viewed.next);
    QVERIFY(!Editionlien->GoPrevious() && !Editionlien->GoNext());
    QVERIFY(stepLeftOver);

    // A stored link without a name can still be left with "Retour".
    exec(QStringLiteral("UPDATE bookmarks SET nom='' WHERE id=4"));
    // Leaving view mode is not blocked by name rules: a stored empty name still ends with
    // Accepted.
    inDialog(
        Editionlien, [&] { Editionlien->openRecord(ModeView, 4); }, [] { Editionlien->validateButton()->click(); });
    QCOMPARE(Editionlien->result(), int(QDialog::Accepted));
}

void TestWebLinks::steppingInModeView()
{
    addLink(1, QStringLiteral("Alpha"), QStringLiteral("http://a.fr"));
    addLink(2, QStringLiteral("Beta"), QStringLiteral("http://b.fr"));
    addLink(3, QStringLiteral("Gamma"), QStringLiteral("http://c.fr"));
    // The opener's list, as a search result would hold it.
    const QVector<qint64> ids{1, 2, 3};
    // pos indexes ids and starts at Beta; the two stepping lambdas move it and report whether a
    // neighbour existed.
    int pos = 1;
    QStringList seen;
    // One scripted action per showing, in order: next, previous, previous, then Escape to end
    // stepping.
    const QList<std::function<void()>> answers{
        [] { Editionlien->nextButton()->click(); },
        [] { Editionlien->previousButton()->click(); },
        [] { Editionlien->previousButton()->click(); },
        [] { QTest::keyClick(Editionlien, Qt::Key_Escape); },
    };
    int answer = 0;
    // runSteppingEditors gets the mode, a factory building each showing's step, and the previous
    // and next movers; it is expected to call the factory again after each step and stop once the
    // editor is left without one.
    runSteppingEditors(
        ModeView,
        [&] {
            // The hook is set anew for every showing; it records the shown name with < and > for
            // visible stepping buttons, then plays the next scripted action.
            TestSupport::onNextShowing(Editionlien, [&] {
                seen << Editionlien->nameEdit()->text() +
                            (Editionlien->previousButton()->isVisible() ? QStringLiteral("<") : QString()) +
                            (Editionlien->nextButton()->isVisible() ? QStringLiteral(">") : QString());
                if (answer < answers.size())
                    answers[answer++]();
            });
            // Neighbour flags follow pos: at Gamma (pos 2 of 3) there is no next, so it is seen as
            // 'Gamma<'.
            return EditorStep{Editionlien, ids[pos], {pos > 0, pos < ids.size() - 1}};
        },
        [&] { return pos > 0 ? (--pos, true) : false; }, [&] { return pos < ids.size() - 1 ? (++pos, true) : false; });
    // Beta shows both buttons; next goes to Gamma, previous twice goes back through Beta to Alpha,
    // which has no previous, and Escape ends it.
    QCOMPARE(seen, (QStringList{"Beta<>", "Gamma<", "Beta<>", "Alpha>"}));
    QCOMPARE(answer, 4);
    QVERIFY(!Editionlien->GoPrevious() && !Editionlien->GoNext());
    QVERIFY(Dialogs::Testing::log().isEmpty());
    // No step is left pending, no dialog was asked and the main form's query is not left active.
    QVERIFY(!Form1->Query().isActive());
}

void TestWebLinks::visitOpensEncodedAddress()
{
    // The address holds ?, =, an accented letter and a blank.
    addLink(1, QStringLiteral("Recherche"), QStringLiteral("http://x.fr/cherche?mot=pièce d"));
    // Rows sort by name, so Recherche is row 0 and Vide row 1.
    addLink(2, QStringLiteral("Vide"), QString());
    whileShown(Gestionliens, [] {
        Gestionliens->grid()->selectRowAt(0);
        Gestionliens->button(QStringLiteral("visit"))->click();
        Gestionliens->grid()->selectRowAt(1); // no address: nothing opened
        Gestionliens->Visit();
        Gestionliens->grid()->selectRowAt(0);
        inDialog(
            Editionlien, [] { Gestionliens->Edit(); },
            [] {
                // The editor's visit button uses the field's current text; after clearing it the
                // second click opens nothing.
                Editionlien->visitButton()->click();
                Editionlien->urlEdit()->clear();
                Editionlien->visitButton()->click();
            });
    });
    // ? becomes %3F, = becomes %3D, è its two UTF-8 bytes %C3%A8 and the blank %20, so ? and =
    // stay in the path instead of starting a query.
    const QByteArray expected("http://x.fr/cherche%3Fmot%3Dpi%C3%A8ce%20d");
    // Two openings, one from the list and one from the editor; both attempts with an empty address
    // opened nothing.
    QCOMPARE(Desktop::Testing::opened().size(), 2);
    QCOMPARE(Desktop::Testing::opened().at(0).toEncoded(), expected);
    QCOMPARE(Desktop::Testing::opened().at(1).toEncoded(), expected);
}

void TestWebLinks::deleteByIdAndReselect()
{
    // By name the rows are L'as, Mentalisme, Zig.
    addLink(1, QStringLiteral("L'as"), QStringLiteral("http://a.fr"));
    addLink(2, QStringLiteral("Mentalisme"), QStringLiteral("http://m.fr"));
    addLink(3, QStringLiteral("Zig"), QStringLiteral("http://z.fr"));
    int afterMiddle = -1, afterFirst = -1;
    whileShown(Gestionliens, [&] {
        RecordGrid *g = Gestionliens->grid();
        g->selectRowAt(1);
        // No keeps the row; the same prompt answered Yes then deletes Mentalisme, after which row
        // 0 is expected to be selected.
        Dialogs::Testing::push(Result::No);
        Gestionliens->Delete();
        Dialogs::Testing::push(Result::Yes);
        Gestionliens->Delete();
        afterMiddle = g->selectedRow();
        g->selectRowAt(0);
        Dialogs::Testing::push(Result::Yes);
        Gestionliens->Delete();
        afterFirst = g->selectedRow();
        g->clearSelection();
        Gestionliens->Delete(); // nothing selected: nothing asked
    });
    QCOMPARE(afterMiddle, 0);
    QCOMPARE(afterFirst, 0);
    // Three questions: No and Yes for Mentalisme, then Yes for L'as; the last prompt shows the
    // name with its apostrophe.
    QCOMPARE(Dialogs::Testing::log().size(), 3);
    QCOMPARE(Dialogs::Testing::log().at(2).message, QStringLiteral("Voulez-vous supprimer le lien L'as ?"));
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM bookmarks")).toString(), QStringLiteral("Zig"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks")).toInt(), 1);
}

void TestWebLinks::engineList()
{
    QStringList names, flags, byName, byUrl;
    whileShown(Gestionmoteursderecherche, [&] {
        RecordGrid *g = Gestionmoteursderecherche->grid();
        names = column(g, QStringLiteral("nom"));
        flags = column(g, QStringLiteral("actif"));
        // Without the URL box only names are searched, giving one engine; with it, engines whose
        // address holds the text are found too.
        Dialogs::Testing::push(Result::Ok, QStringLiteral("youtube"), false);
        Gestionmoteursderecherche->Search();
        byName = column(g, QStringLiteral("nom"));
        Dialogs::Testing::push(Result::Ok, QStringLiteral("youtube"), true);
        Gestionmoteursderecherche->Search();
        byUrl = column(g, QStringLiteral("nom"));
    });
    // A new collection holds 10 engines listed by name, 4 of them active; the active column reads
    // OUI for an active engine and is empty otherwise.
    QCOMPARE(names.size(), 10);
    QStringList byNameOrder = names;
    byNameOrder.sort();
    // Sorting a copy and comparing checks that the grid lists by name.
    QCOMPARE(names, byNameOrder);
    QCOMPARE(flags.at(names.indexOf(QStringLiteral("Google"))), QStringLiteral("OUI"));
    QCOMPARE(flags.at(names.indexOf(QStringLiteral("Magic Cafe"))), QString());
    QCOMPARE(flags.count(QStringLiteral("OUI")), 4);
    QCOMPARE(byName, QStringList{"Youtube"});
    QVERIFY(byUrl.size() > 1 && byUrl.contains(QStringLiteral("Magigazine")));
    const Dialogs::Request r = Dialogs::Testing::last(QStringLiteral("search"));
    QCOMPARE(r.message, QStringLiteral("Rechercher un moteur de recherche :"));
    QCOMPARE(r.checkCaption, QStringLiteral("Rechercher également dans l' URL"));
}

void TestWebLinks::engineEnablingAndStorage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("stored"); // empty: nothing saved
    QTest::newRow("http:// alone") << "http://" << false << "";
    QTest::newRow("one more character") << "http://x" << true << "http://x";
    QTest::newRow("capital scheme") << "HTTPS://x" << true << "HTTPS://x";
    // Blanks are accepted and stored as %20.
    QTest::newRow("blanks") << "https://x.fr/?q=[_SEARCH_] site:a b" << true
                            << "https://x.fr/?q=[_SEARCH_]%20site:a%20b";
    QTest::newRow("no scheme") << "x.fr/?q=[_SEARCH_]" << false << "";
    // Accepted as typed, saved as trimmed: no second test after trimming.
    QTest::newRow("trailing blanks only") << "http://   " << true << "http://";
    // 133 characters typed become 381 stored, beyond the 255 the field takes when typing, and are
    // saved whole.
    QTest::newRow("longer than the field once stored")
        << QString(QStringLiteral("http://a") + QString(124, QLatin1Char(' ')) + QStringLiteral("b")) << true
        << QString(QStringLiteral("http://a") + QStringLiteral("%20").repeated(124) + QStringLiteral("b"));
}

void TestWebLinks::engineEnablingAndStorage()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    QFETCH(QString, stored);
    // enabledSeen starts as the opposite of the expectation, so a missed assignment fails.
    bool enabledSeen = !enabled, open = false, disabledAtStart = false;
    QString caption;
    inDialog(
        Editionmoteurderecherche, [] { Gestionmoteursderecherche->Add(); },
        [&] {
            caption = Editionmoteurderecherche->windowTitle();
            disabledAtStart = !Editionmoteurderecherche->validateButton()->isEnabled();
            QTest::keyClicks(Editionmoteurderecherche->nameEdit(), QStringLiteral("Essai"));
            QTest::keyClicks(Editionmoteurderecherche->urlEdit(), typed);
            enabledSeen = Editionmoteurderecherche->validateButton()->isEnabled();
            Editionmoteurderecherche->activeBox()->setChecked(true);
            // Validate() is called directly so rows with a disabled button still try to save;
            // those must leave the editor open and write nothing.
            Editionmoteurderecherche->Validate();
            open = Editionmoteurderecherche->isVisible();
        });
    QCOMPARE(caption, QStringLiteral("Création d'un nouveau moteur de recherche"));
    QVERIFY(disabledAtStart);
    QCOMPARE(enabledSeen, enabled);
    // Refused rows keep the editor open; accepted ones close it.
    QCOMPARE(open, stored.isEmpty());
    const QVariant url = scalar(QStringLiteral("SELECT url FROM moteurs WHERE nom='Essai'"));
    if (stored.isEmpty()) {
        QVERIFY(url.isNull());
    } else {
        QCOMPARE(url.toString(), stored);
        QCOMPARE(scalar(QStringLiteral("SELECT id FROM moteurs WHERE nom='Essai'")).toInt(), 11);
        // typeof(actif) || actif joins the SQLite type name and the value, so 'integer1' shows the
        // box is stored as the integer 1, not as text.
        QCOMPARE(scalar(QStringLiteral("SELECT typeof(actif) || actif FROM moteurs WHERE nom='Essai'")).toString(),
                 QStringLiteral("integer1"));
    }
    // No refusal goes through a dialog: a disabled button and an unchanged editor are the only
    // feedback.
    QVERIFY(Dialogs::Testing::log().isEmpty());
}

void TestWebLinks::engineEdit()
{
    // The id is read first so the later checks follow the row through its rename and deletion.
    const int google = scalar(QStringLiteral("SELECT id FROM moteurs WHERE nom='Google'")).toInt();
    const QString googleUrl = scalar(QStringLiteral("SELECT url FROM moteurs WHERE nom='Google'")).toString();
    QString caption, urlShown;
    bool checkedShown = false, enabledShown = false;
    QStringList flags;
    whileShown(Gestionmoteursderecherche, [&] {
        RecordGrid *g = Gestionmoteursderecherche->grid();
        // Selects by the name's position in the grid column, since row numbers depend on the
        // seeded names.
        g->selectRowAt(column(g, QStringLiteral("nom")).indexOf(QStringLiteral("Google")));
        inDialog(
            Editionmoteurderecherche, [] { Gestionmoteursderecherche->button(QStringLiteral("edit"))->click(); },
            [&] {
                caption = Editionmoteurderecherche->windowTitle();
                urlShown = Editionmoteurderecherche->urlEdit()->text();
                checkedShown = Editionmoteurderecherche->activeBox()->isChecked();
                enabledShown = Editionmoteurderecherche->validateButton()->isEnabled();
                // Unticking active and changing only the letter case of the name are both saved.
                Editionmoteurderecherche->activeBox()->setChecked(false);
                Editionmoteurderecherche->nameEdit()->setText(QStringLiteral("GOOGLE"));
                Editionmoteurderecherche->validateButton()->click();
            });
        flags = column(g, QStringLiteral("actif"));
    });
    QCOMPARE(caption, QStringLiteral("Edition d'un moteur de recherche"));
    QCOMPARE(urlShown, googleUrl);
    QVERIFY(checkedShown);
    QVERIFY(enabledShown);
    // One active engine fewer, 4 becoming 3 in the grid, with actif stored as the integer 0.
    QCOMPARE(flags.count(QStringLiteral("OUI")), 3);
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM moteurs WHERE id=?"), {google}).toString(),
             QStringLiteral("GOOGLE"));
    QCOMPARE(scalar(QStringLiteral("SELECT typeof(actif) || actif FROM moteurs WHERE id=?"), {google}).toString(),
             QStringLiteral("integer0"));

    // "Annuler" writes nothing.
    inDialog(
        Editionmoteurderecherche, [&] { Editionmoteurderecherche->openRecord(ModeEdit, google); },
        [] {
            // Cancel after changing the name must leave the stored name unchanged.
            Editionmoteurderecherche->nameEdit()->setText(QStringLiteral("Autre"));
            Editionmoteurderecherche->cancelButton()->click();
        });
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM moteurs WHERE id=?"), {google}).toString(),
             QStringLiteral("GOOGLE"));

    // Deleting by id.
    whileShown(Gestionmoteursderecherche, [&] {
        RecordGrid *g = Gestionmoteursderecherche->grid();
        // The renamed engine is found by its new name's position in the grid.
        g->selectRowAt(column(g, QStringLiteral("nom")).indexOf(QStringLiteral("GOOGLE")));
        Dialogs::Testing::push(Result::Yes);
        Gestionmoteursderecherche->button(QStringLiteral("delete"))->click();
    });
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("question")).message,
             QStringLiteral("Voulez-vous supprimer le moteur GOOGLE ?"));
    // Ten seeded engines less the deleted one, and its id no longer exists.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM moteurs")).toInt(), 9);
    QVERIFY(scalar(QStringLiteral("SELECT id FROM moteurs WHERE id=?"), {google}).isNull());
}

void TestWebLinks::engineDuplicateKeepsEditorOpen()
{
    bool openAfterNew = false, openAfterEdit = false;
    QString urlKept;
    whileShown(Gestionmoteursderecherche, [&] {
        inDialog(
            Editionmoteurderecherche, [] { Gestionmoteursderecherche->Add(); },
            [&] {
                // ' youtube ' matches a seeded engine's name once trimmed and compared without
                // letter case.
                QTest::keyClicks(Editionmoteurderecherche->nameEdit(), QStringLiteral(" youtube "));
                QTest::keyClicks(Editionmoteurderecherche->urlEdit(), QStringLiteral("https://autre.fr/?q=[_SEARCH_]"));
                Editionmoteurderecherche->validateButton()->click();
                openAfterNew = Editionmoteurderecherche->isVisible();
                urlKept = Editionmoteurderecherche->urlEdit()->text();
            });
        RecordGrid *g = Gestionmoteursderecherche->grid();
        g->selectRowAt(column(g, QStringLiteral("nom")).indexOf(QStringLiteral("Google")));
        inDialog(
            Editionmoteurderecherche, [] { Gestionmoteursderecherche->Edit(); },
            [&] {
                // Renaming to this name is expected to clash the same way with another seeded
                // engine.
                Editionmoteurderecherche->nameEdit()->setText(QStringLiteral("VIRTUALMAGIE"));
                Editionmoteurderecherche->validateButton()->click();
                openAfterEdit = Editionmoteurderecherche->isVisible();
            });
    });
    QVERIFY(openAfterNew);
    QCOMPARE(urlKept, QStringLiteral("https://autre.fr/?q=[_SEARCH_]"));
    QVERIFY(openAfterEdit);
    QCOMPARE(errors(), 2);
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message,
             QStringLiteral("Un moteur portant ce nom existe déjà !"));
    // Both refusals leave the ten seeded engines as they were, the renamed one included.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM moteurs")).toInt(), 10);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM moteurs WHERE nom='Google'")).toInt(), 1);
}

// Records stored without what the enabling rule asks (a link without an address, an engine without
// an http scheme, an address longer than the field) can be viewed and saved again unchanged; typing
// applies the rule again.
void TestWebLinks::storedValuesOutsideTheRule()
{
    // A link stored with an empty address, which the enabling rule refuses when typed.
    addLink(1, QStringLiteral("Sans adresse"), QString(), QStringLiteral("avant"));
    bool viewEnabled = false, editEnabled = false;
    inDialog(
        Editionlien, [&] { Editionlien->openRecord(ModeView, 1); },
        [&] {
            // A stored record outside the rule still opens with validate enabled, in view and in
            // edit mode.
            viewEnabled = Editionlien->validateButton()->isEnabled();
            Editionlien->validateButton()->click();
        });
    QVERIFY(viewEnabled);
    QCOMPARE(Editionlien->result(), int(QDialog::Accepted));
    inDialog(
        Editionlien, [&] { Editionlien->openRecord(ModeEdit, 1); },
        [&] {
            editEnabled = Editionlien->validateButton()->isEnabled();
            Editionlien->descriptionEdit()->setPlainText(QStringLiteral("après"));
            Editionlien->validateButton()->click();
        });
    QVERIFY(editEnabled);
    QCOMPARE(Editionlien->result(), int(QDialog::Accepted));
    QCOMPARE(scalar(QStringLiteral("SELECT description FROM bookmarks WHERE id=1")).toString(),
             QStringLiteral("après"));
    // Saving keeps the empty address.
    QCOMPARE(scalar(QStringLiteral("SELECT url FROM bookmarks WHERE id=1")).toString(), QString());

    const QString noScheme = QStringLiteral("www.exemple.fr/?q=[_SEARCH_]");
    // 32 characters before the run of 270 x's make 302, more than the 255 the field takes when
    // typing, yet it is shown and saved unchanged.
    const QString longUrl = QStringLiteral("http://exemple.fr/?q=[_SEARCH_]&") + QString(270, QLatin1Char('x'));
    for (const QString &url : {noScheme, longUrl}) {
        // Id 50 is reused on each pass; the row is deleted at the end of the pass so the next
        // insert does not clash.
        exec(QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES (50,'Ancien',?,1)"), {url});
        bool enabled = false, closed = false;
        QString shown;
        inDialog(
            Editionmoteurderecherche, [&] { Editionmoteurderecherche->openRecord(ModeEdit, 50); },
            [&] {
                enabled = Editionmoteurderecherche->validateButton()->isEnabled();
                shown = Editionmoteurderecherche->urlEdit()->text();
                // Unticking active is the only change: the address goes back as stored and actif
                // becomes 0.
                Editionmoteurderecherche->activeBox()->setChecked(false);
                Editionmoteurderecherche->validateButton()->click();
                closed = !Editionmoteurderecherche->isVisible();
            });
        QVERIFY(enabled);
        QCOMPARE(shown, url);
        QVERIFY(closed);
        QCOMPARE(scalar(QStringLiteral("SELECT url FROM moteurs WHERE id=50")).toString(), url);
        QCOMPARE(scalar(QStringLiteral("SELECT actif FROM moteurs WHERE id=50")).toInt(), 0);
        exec(QStringLiteral("DELETE FROM moteurs WHERE id=50"));
    }

    // Typing in the address applies the rule.
    bool enabledAfterTyping = true;
    inDialog(
        Editionlien, [&] { Editionlien->openRecord(ModeEdit, 1); },
        [&] {
            // Setting then clearing the address counts as typing, so the rule applies again and an
            // empty address disables validate.
            Editionlien->urlEdit()->setText(QStringLiteral("x"));
            Editionlien->urlEdit()->clear();
            enabledAfterTyping = Editionlien->validateButton()->isEnabled();
        });
    QVERIFY(!enabledAfterTyping);
}

// QTEST_MAIN supplies main(), creating the application object and running every test slot; the
// .moc include builds the meta-object code for this file's Q_OBJECT class.
QTEST_MAIN(TestWebLinks)
#include "tst_weblinks.moc"
