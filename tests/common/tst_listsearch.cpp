/*
 * Checks, for each list window and the two selection dialogs, that typed search text keeps its
 * LIKE meaning: percent and underscore still act as wildcards, while a quote or backslash is
 * matched as itself and brings no failure report. Each data row pairs a list label from lists()
 * with a search. The test empties that list's table, inserts the six Names, runs the list's
 * Searcher and compares the grid's "nom" column. The window and dialog globals are fetched through
 * lambdas at call time, after initTestCase has created the collection.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/ListWindow.h"
#include "common/SelectionDialog.h"
#include "common/TRechercheSQLAuteur.h"
#include "common/Trecherchesql.h"
#include "equipment/TInventairemateriel.h"
#include "reference/TForm4.h"
#include "reference/TGestionauteurs.h"
#include "reference/TGestioncategories.h"
#include "reference/TGestioncontacts.h"
#include "reference/TGestionfournisseurs.h"
#include "reference/TGestionliens.h"
#include "reference/TGestionmoteursderecherche.h"
#include "search/TGestiontechniques.h"

#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <functional>

using Dialogs::Result;
using TestSupport::column;

namespace {

// Rows inserted into every table before each search. Expected results pick from this list by
// index, so reordering it changes every case. The pairs 100%/1000 and a_b/axb let a wildcard match
// be told from a literal one.
const QStringList Names{QStringLiteral("100% magie"), QStringLiteral("1000 magies"), QStringLiteral("C:\\tours"),
                        QStringLiteral("a_b"),        QStringLiteral("axb"),         QStringLiteral("l'as")};

// What a list shows for a typed search text.
using Searcher = std::function<QStringList(const QString &typed)>;

// Drives a list window. The window is fetched on each call, and an Ok answer carrying the typed
// text is queued before the click so the input dialog opened by the search button receives it.
Searcher throughWindow(const std::function<ListWindow *()> &window)
{
    return [window](const QString &typed) {
        ListWindow *w = window();
        Dialogs::Testing::push(Result::Ok, typed);
        w->button(QStringLiteral("search"))->click();
        return column(w->grid(), QStringLiteral("nom"));
    };
}

// Drives a selection dialog. Typing and reading the grid are handed to onNextShowing before
// SelectRecord is called, so they run against the dialog it brings up. shown is captured by
// reference and stays empty if that callback never runs.
Searcher throughSelection(const std::function<SelectionDialog *()> &dialog, const QString &table)
{
    return [dialog, table](const QString &typed) {
        SelectionDialog *d = dialog();
        QStringList shown;
        TestSupport::onNextShowing(d, [&] {
            QTest::keyClicks(d->searchField(), typed);
            shown = column(d->grid(), QStringLiteral("nom"));
        });
        // The filtered query binds the typed text to :recherche in a LIKE clause. The author
        // dialog's SelectRecord takes four arguments, while every other dialog goes through
        // Recherchesql with an extra false.
        const QString base = QStringLiteral("select id,nom from ") + table;
        if (auto *authors = qobject_cast<TRechercheSQLAuteur *>(d))
            authors->SelectRecord(base, base + QStringLiteral(" WHERE nom LIKE :recherche"), QStringLiteral("nom"), 0);
        else
            Recherchesql->SelectRecord(base, base + QStringLiteral(" WHERE nom LIKE :recherche"), QStringLiteral("nom"),
                                       0, false);
        return shown;
    };
}

struct ListCase {
    QString table;
    Searcher search;
};

// Maps a readable label to the table holding that list's rows and a way to search it. The map is
// rebuilt on each call. QMap sorts the labels, which sets the order of the data rows.
QMap<QString, ListCase> lists()
{
    return {
        {QStringLiteral("storage places"),
         {QStringLiteral("rangement"), throughWindow([]() -> ListWindow * { return Form4; })}},
        {QStringLiteral("tags"),
         {QStringLiteral("categorie"), throughWindow([]() -> ListWindow * { return Gestioncategories; })}},
        {QStringLiteral("authors"),
         {QStringLiteral("auteurs"), throughWindow([]() -> ListWindow * { return Gestionauteurs; })}},
        {QStringLiteral("suppliers"),
         {QStringLiteral("fournisseurs"), throughWindow([]() -> ListWindow * { return Gestionfournisseurs; })}},
        {QStringLiteral("contacts"),
         {QStringLiteral("contacts"), throughWindow([]() -> ListWindow * { return Gestioncontacts; })}},
        {QStringLiteral("web links"),
         {QStringLiteral("bookmarks"), throughWindow([]() -> ListWindow * { return Gestionliens; })}},
        {QStringLiteral("engines"),
         {QStringLiteral("moteurs"), throughWindow([]() -> ListWindow * { return Gestionmoteursderecherche; })}},
        {QStringLiteral("techniques"),
         {QStringLiteral("techniques"), throughWindow([]() -> ListWindow * { return Gestiontechniques; })}},
        {QStringLiteral("equipment"),
         {QStringLiteral("materiels"), throughWindow([]() -> ListWindow * { return Inventairemateriel; })}},
        {QStringLiteral("selection"),
         {QStringLiteral("categorie"),
          throughSelection([]() -> SelectionDialog * { return Recherchesql; }, QStringLiteral("categorie"))}},
        {QStringLiteral("author selection"),
         {QStringLiteral("auteurs"),
          throughSelection([]() -> SelectionDialog * { return RechercheSQLAuteur; }, QStringLiteral("auteurs"))}},
    };
}

} // namespace

class TestListSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void typedWildcardsKeepTheirMeaning_data();
    void typedWildcardsKeepTheirMeaning();

private:
    QTemporaryDir m_dir;
};

// The collection lives in m_dir, which as a member stays on disk for the whole run.
void TestListSearch::initTestCase()
{
    TestSupport::initGui();
    TestSupport::startWithNewCollection(m_dir);
}

void TestListSearch::cleanupTestCase()
{
    TestSupport::destroyWindows();
}

void TestListSearch::typedWildcardsKeepTheirMeaning_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // The selection dialogs list everything below two characters: their rows have two or more.
    const QList<std::tuple<const char *, QString, QStringList>> searches{
        {"percent lists all", QStringLiteral("%"), Names},
        {"percent after a digit", QStringLiteral("0%"), {Names[0], Names[1]}},
        {"underscore is any character", QStringLiteral("a_b"), {Names[3], Names[4]}},
        {"quote", QStringLiteral("l'"), {Names[5]}},
        {"backslash", QStringLiteral(":\\"), {Names[2]}},
    };
    // Crosses each of the 11 lists with each of the 5 searches, giving 55 rows named like "tags:
    // quote".
    const QStringList names = lists().keys();
    for (const QString &list : names)
        for (const auto &s : searches)
            QTest::addRow("%s: %s", qPrintable(list), std::get<0>(s)) << list << std::get<1>(s) << std::get<2>(s);
}

void TestListSearch::typedWildcardsKeepTheirMeaning()
{
    QFETCH(QString, list);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    // Every row starts from a table holding exactly Names, so rows from earlier cases cannot
    // change the result. The log is cleared so the last check counts only this search's requests.
    const ListCase c = lists().value(list);
    TestSupport::exec(QStringLiteral("DELETE FROM ") + c.table); // the seeded engines too
    Dialogs::Testing::clear();
    for (const QString &n : Names)
        TestSupport::insertNamed(c.table, n);
    QCOMPARE(c.search(typed), expected);
    QVERIFY(Dialogs::Testing::log().size() <= 1); // the search dialog, no failure report
}

QTEST_MAIN(TestListSearch)
#include "tst_listsearch.moc"
