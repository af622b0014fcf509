/*
 * Tests the web search feature against a fresh collection. One part checks how a search text is
 * put into an engine's address pattern, and the other checks the menu built from the active rows
 * of the moteurs table. The menu tests cover its captions, Tag and Url, replacing items on
 * rebuild, the item shown when no engine is active, what an item opens when triggered, and where
 * the popup appears under a button. Before each test, init gives every test function and data row
 * a new collection in the temporary directory, and cleanup then destroys the windows.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Desktop.h"
#include "common/WebSearch.h"
#include "common/WebSearchMenu.h"

#include <QPushButton>
#include <QtTest>

using TestSupport::exec;

namespace {

// Returns the item texts in menu order, so one QCOMPARE can check both which engines are listed
// and their order.
QStringList captions(const WebSearchMenu &menu)
{
    QStringList c;
    for (const TMenuItemExtended *i : menu.items())
        c << i->text();
    return c;
}

// Returns the first item whose text equals the caption, or nullptr when none matches.
TMenuItemExtended *item(const WebSearchMenu &menu, const QString &caption)
{
    for (TMenuItemExtended *i : menu.items())
        if (i->text() == caption)
            return i;
    return nullptr;
}

} // namespace

class TestWebSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resultAddress_data();
    void resultAddress();
    void menuOffersActiveEnginesByName();
    void menuWithoutActiveEngine();
    void choosingOpensTheResult_data();
    void choosingOpensTheResult();
    void choosingWithoutTextOpensNothing();
    void popupUnderTheButton();

private:
    // Passed to startWithNewCollection before every test function and lives as long as the test
    // object.
    QTemporaryDir m_dir;
};

void TestWebSearch::initTestCase()
{
    TestSupport::initGui();
}

void TestWebSearch::init()
{
    TestSupport::startWithNewCollection(m_dir);
}

void TestWebSearch::cleanup()
{
    TestSupport::destroyWindows();
}

// The rows show that the placeholder matches in any letter case and that every occurrence is
// replaced. The text is percent-encoded as UTF-8, so "pièce d" gives pi%C3%A8ce%20d. A pattern
// with no complete placeholder comes back unchanged.
void TestWebSearch::resultAddress_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");
    QTest::newRow("plain") << "https://s.fr/?q=[_SEARCH_]"
                           << "cartes"
                           << "https://s.fr/?q=cartes";
    QTest::newRow("lower-case placeholder") << "https://s.fr/?q=[_search_]"
                                            << "cartes"
                                            << "https://s.fr/?q=cartes";
    QTest::newRow("mixed case, twice") << "http://s.fr/[_Search_]?k=[_SEARCH_]&x=1"
                                       << "as"
                                       << "http://s.fr/as?k=as&x=1";
    QTest::newRow("blank and accent") << "https://s.fr/?q=[_SEARCH_]"
                                      << "pièce d"
                                      << "https://s.fr/?q=pi%C3%A8ce%20d";
    QTest::newRow("delimiters in the text") << "https://s.fr/?q=[_SEARCH_]"
                                            << "a&b=c+d?%'#"
                                            << "https://s.fr/?q=a%26b%3Dc%2Bd%3F%25%27%23";
    // Inserted text that is itself a placeholder stays encoded as %5B_SEARCH_%5D, so the result is
    // not searched again for placeholders.
    QTest::newRow("placeholder in the text") << "https://s.fr/?q=[_SEARCH_]"
                                             << "[_SEARCH_]"
                                             << "https://s.fr/?q=%5B_SEARCH_%5D";
    QTest::newRow("no placeholder") << "https://s.fr/accueil?q="
                                    << "cartes"
                                    << "https://s.fr/accueil?q=";
    QTest::newRow("broken placeholder") << "https://s.fr/?q=[_SEARCH"
                                        << "cartes"
                                        << "https://s.fr/?q=[_SEARCH";
}

void TestWebSearch::resultAddress()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, address);
    QCOMPARE(WebSearch::resultAddress(pattern, text), address);
}

void TestWebSearch::menuOffersActiveEnginesByName()
{
    exec(QStringLiteral("INSERT INTO moteurs (id,nom,url,actif) VALUES (20,'Archives',"
                        "'  http://archives.fr/?q=[_SEARCH_] ',1)"));
    WebSearchMenu menu;
    menu.WebSearchText = QStringLiteral("reste");
    menu.Rebuild();
    // The four active seed engines and the new one, in the statement's (binary) name order.
    QCOMPARE(captions(menu), (QStringList{"Archives", "Google", "The Conjuring Archive", "Virtualmagie", "Youtube"}));
    // There are as many actions as items, so the menu holds no separators or other extra actions.
    QCOMPARE(menu.actions().size(), 5);
    const TMenuItemExtended *archives = item(menu, QStringLiteral("Archives"));
    QVERIFY(archives);
    QCOMPARE(archives->Tag, 20);
    QCOMPARE(archives->Url, QStringLiteral("http://archives.fr/?q=[_SEARCH_]"));
    QCOMPARE(item(menu, QStringLiteral("Google"))->Tag, 1);
    // Rebuild clears the search text and leaves Form1's query inactive.
    QVERIFY(menu.WebSearchText.isEmpty());
    QVERIFY(!Form1->Query().isActive());

    // Rebuilding replaces the items rather than adding to them.
    exec(QStringLiteral("UPDATE moteurs SET actif=0 WHERE nom<>'Youtube'"));
    QPointer<TMenuItemExtended> old = item(menu, QStringLiteral("Archives"));
    menu.Rebuild();
    QCOMPARE(captions(menu), QStringList{"Youtube"});
    QVERIFY(old.isNull());
}

void TestWebSearch::menuWithoutActiveEngine()
{
    // With no active engine there is a single placeholder item with Tag 0 and an empty Url.
    // Triggering it opens nothing, even when search text is set.
    exec(QStringLiteral("UPDATE moteurs SET actif=0"));
    WebSearchMenu menu;
    menu.Rebuild();
    QCOMPARE(captions(menu), QStringList{"** PAS DE MOTEURS ACTIFS **"});
    TMenuItemExtended *none = menu.items().first();
    QCOMPARE(none->Tag, 0);
    QVERIFY(none->Url.isEmpty());
    menu.WebSearchText = QStringLiteral("cartes");
    none->trigger();
    QVERIFY(Desktop::Testing::opened().isEmpty());
    QVERIFY(!Form1->Query().isActive());

    // An empty table gives the same placeholder item as a table with only inactive engines.
    exec(QStringLiteral("DELETE FROM moteurs"));
    menu.Rebuild();
    QCOMPARE(captions(menu), QStringList{"** PAS DE MOTEURS ACTIFS **"});
}

void TestWebSearch::choosingOpensTheResult_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("opened");
    QTest::newRow("lower-case placeholder")
        << "https://www.exemple.fr/cherche?mot=[_search_]&p=1"
        << "gobelets" << QByteArray("https://www.exemple.fr/cherche?mot=gobelets&p=1");
    QTest::newRow("blank and accent") << "https://www.exemple.fr/cherche?mot=[_SEARCH_]"
                                      << "Tour é" << QByteArray("https://www.exemple.fr/cherche?mot=Tour%20%C3%A9");
    // The "+" and "%3A" already in the pattern are kept as they are; only the inserted text is
    // encoded.
    QTest::newRow("delimiters") << "https://www.exemple.fr/?q=[_SEARCH_]+site%3Aforum.fr"
                                << "a&b=c" << QByteArray("https://www.exemple.fr/?q=a%26b%3Dc+site%3Aforum.fr");
    QTest::newRow("no placeholder") << "https://www.exemple.fr/accueil"
                                    << "cartes" << QByteArray("https://www.exemple.fr/accueil");
}

void TestWebSearch::choosingOpensTheResult()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QByteArray, opened);
    // Deactivating every engine makes the inserted row the only item, so first() is that row.
    exec(QStringLiteral("UPDATE moteurs SET actif=0"));
    exec(QStringLiteral("INSERT INTO moteurs (nom,url,actif) VALUES ('Essai',?,1)"), {pattern});
    WebSearchMenu menu;
    menu.Rebuild();
    // The text is set after Rebuild because Rebuild clears it.
    menu.WebSearchText = text;
    menu.items().first()->trigger();
    QCOMPARE(Desktop::Testing::opened().size(), 1);
    // toEncoded compares the raw bytes, so the percent-encoding itself is checked.
    QCOMPARE(Desktop::Testing::opened().first().toEncoded(), opened);
    QVERIFY(menu.WebSearchText.isEmpty());
}

void TestWebSearch::choosingWithoutTextOpensNothing()
{
    // The text is empty after Rebuild, so triggering the first engine opens no address.
    WebSearchMenu menu;
    menu.Rebuild();
    menu.items().first()->trigger();
    QVERIFY(Desktop::Testing::opened().isEmpty());
}

void TestWebSearch::popupUnderTheButton()
{
    QWidget editor;
    editor.resize(400, 300);
    auto *button = new QPushButton(QStringLiteral("W"), &editor);
    button->setGeometry(30, 40, 30, 25);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    WebSearchMenu menu(&editor);
    menu.Rebuild();

    // With empty text the menu does not pop up and the text stays empty.
    menu.PopupUnder(button, QString());
    QVERIFY(!menu.isVisible());
    QVERIFY(menu.WebSearchText.isEmpty());

    menu.PopupUnder(button, QStringLiteral("Anneaux chinois"));
    QVERIFY(menu.isVisible()); // returns at once: the editor is not blocked
    QCOMPARE(menu.WebSearchText, QStringLiteral("Anneaux chinois"));
    // The button is 25 high, so the local point (0,25) is its bottom-left corner. The popup's
    // top-left must be that point in global coordinates.
    QCOMPARE(menu.geometry().topLeft(), button->mapToGlobal(QPoint(0, button->height())));
    item(menu, QStringLiteral("Google"))->trigger();
    // Hiding the menu after the trigger checks that the opened address holds the encoded text and
    // that the text is then cleared.
    menu.hide();
    QCOMPARE(Desktop::Testing::opened().size(), 1);
    QVERIFY(Desktop::Testing::opened().first().toEncoded().contains("Anneaux%20chinois"));
    QVERIFY(menu.WebSearchText.isEmpty());
}

// QTEST_MAIN creates the application and runs each private slot, with init and cleanup around each
// one.
QTEST_MAIN(TestWebSearch)
#include "tst_websearch.moc"
