/*
 * Exercises the search feature at three levels: the SearchStatements builders (exact SQL text and
 * bound value lists), the run* functions against a live collection, and the five search dialogs
 * driven through their buttons and editors. init() gives every test a new collection and cleanup()
 * destroys the windows, so records and dialog state never carry from one test to the next. The
 * helpers in the anonymous namespace insert rows straight into the tables the searches read. They
 * render results as "name/author/Type" strings and rebuild a statement with its values pasted in,
 * so it can be run unbound and compared. Dialog flows depend on queued callbacks: chooseNext and
 * onNextShowing must be set up before the call that opens the dialog they act on.
 */
#include "support/TestSupport.h"

#include "Generator.h"
#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/LookupField.h"
#include "common/RecordGrid.h"
#include "common/ResultOpener.h"
#include "common/Trecherchesql.h"
#include "documentation/TEditionmedia.h"
#include "equipment/TEditionmateriel.h"
#include "reference/TEditionlien.h"
#include "routines/Teditiontour.h"
#include "search/SearchStatements.h"
#include "search/TRechercheavancee.h"
#include "search/TRecherchemotscles.h"
#include "search/TRechercheparauteur.h"
#include "search/TRechercheparbalise.h"
#include "search/TRecherchepartechnique.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using Dialogs::Result;
using namespace SearchStatements;

namespace {

using TestSupport::column;
using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::onNextShowing;
using TestSupport::whileShown;

// Inserts one materiels row and returns what exec gives back for the insert; tests use that value
// as the record id, for instance in tag(). A null designation is stored as an empty string,
// description is always empty, and place is written to id_rangement as given, 0 included.
qint64 equipment(const QString &name, const QString &designation = QString(), qint64 place = 0)
{
    return exec(
        QStringLiteral("INSERT INTO materiels (nom, designation, description, id_rangement) VALUES (?, ?, '', ?)"),
        {name, designation.isNull() ? QStringLiteral("") : designation, place});
}

// Inserts one medias row. description is always 'notes' and commentaire empty, so text searches on
// those columns behave the same for every record. A null contenu becomes an empty string. author
// is stored in id_auteur as given; with the default 0 the row's author cell comes out empty, as
// "Livre sans auteur//Documentation" shows.
qint64 documentation(const QString &name, qint64 author = 0, const QString &contenu = QString())
{
    return exec(QStringLiteral("INSERT INTO medias (nom, id_auteur, contenu, description, commentaire) VALUES (?, "
                               "?, ?, 'notes', '')"),
                {name, author, contenu.isNull() ? QStringLiteral("") : contenu});
}

// Inserts one routines row with empty description, preparation and modus; creator goes to
// id_createur and remarks to remarques, a null remarks becoming an empty string.
qint64 routine(const QString &name, qint64 creator = 0, const QString &remarks = QString())
{
    return exec(QStringLiteral("INSERT INTO routines (nom, id_createur, description, preparation, modus, remarques) "
                               "VALUES (?, ?, '', '', '', ?)"),
                {name, creator, remarks.isNull() ? QStringLiteral("") : remarks});
}

// Inserts one bookmarks row with an empty description; keyword searches also look in url, so a
// word found only in the url still finds the link.
qint64 webLink(const QString &name, const QString &url)
{
    return exec(QStringLiteral("INSERT INTO bookmarks (nom, url, description) VALUES (?, ?, '')"), {name, url});
}

// Links a tag to a record through lnk_categories. dest selects the record's table and must match
// the joins in fullStart: 1 for materiels, 2 for medias, 3 for routines. The record is not
// checked, so a link can outlive its record, which tagSearchResults relies on.
void tag(qint64 tagId, int dest, qint64 record)
{
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (?, ?, ?)"),
         {tagId, dest, record});
}

// The database of the collection opened by init(), reached through the main form.
QSqlDatabase db()
{
    return Form1->database();
}

// "name/author/Type" of each row, in order.
QStringList shown(const QVector<ResultRow> &rows)
{
    // A row without an author leaves the middle part empty, giving "name//Type"; the kind text is
    // what ResultKinds::text returns, such as "Materiel" or "Lien Internet".
    QStringList s;
    for (const ResultRow &r : rows)
        s << r.name + QLatin1Char('/') + r.author + QLatin1Char('/') + ResultKinds::text(r.kind);
    return s;
}

// Joins the cells of each grid row, as rowTexts(1) returns them, with '/'. The number of parts
// follows the grid's columns: the author window's grid gives two, such as "Le
// livre/Documentation", the tag window's grid three.
QStringList shown(const RecordGrid *grid)
{
    QStringList s;
    for (const QStringList &cells : grid->rowTexts(1))
        s << cells.join(QLatin1Char('/'));
    return s;
}

// The statement as the values pasted into its text, quotes doubled, as it was once built.
QString pasted(const Statement &s)
{
    QString sql = s.sql;
    // Each bound value replaces every use of its placeholder, since one placeholder can appear in
    // several clauses (:valeur2 on three columns in advancedClauseTexts). Every value is pasted as
    // a quoted string, numbers included.
    for (const auto &v : s.values) {
        QString value = v.second.toString();
        value.replace(QLatin1Char('\''), QStringLiteral("''"));
        // escape() keeps the placeholder's characters literal, and the lookahead (?![0-9]) stops
        // :valeur1 from also matching the start of :valeur10. Example: :valeur1 bound to %l'as%
        // turns "medias.nom  LIKE :valeur1" into "medias.nom  LIKE '%l''as%'".
        sql.replace(QRegularExpression(QRegularExpression::escape(v.first) + QStringLiteral("(?![0-9])")),
                    QLatin1Char('\'') + value + QLatin1Char('\''));
    }
    return sql;
}

// Each pass's start with the joins of every table, as the statements were first written.
QString fullStart(int kind)
{
    // Returns the head of one pass up to and including "WHERE ", with a LEFT OUTER JOIN to every
    // table a criterion can reach, link tables and their targets included. Joining several tags or
    // techniques multiplies a record's rows, and DISTINCT folds them back to one. Any kind other
    // than Documentation and Routine gets the materiels head, which has no author column; the
    // routine head joins lnk_materiels without a dest test.
    switch (kind) {
    case ResultKinds::Documentation:
        return QStringLiteral(
            "SELECT DISTINCT medias.id as id, medias.nom as nom, auteurs.nom as auteur FROM medias  LEFT OUTER JOIN "
            "auteurs ON medias.id_auteur=auteurs.id LEFT OUTER JOIN lnk_categories ON "
            "(lnk_categories.id_dest=medias.id AND lnk_categories.dest=2)  LEFT OUTER JOIN categorie ON "
            "lnk_categories.id_categorie=categorie.id LEFT OUTER JOIN lnk_techniques ON "
            "(lnk_techniques.id_dest=medias.id AND lnk_techniques.dest=2) LEFT OUTER JOIN techniques ON "
            "lnk_techniques.id_technique=techniques.id  LEFT OUTER JOIN rangement ON "
            "rangement.id=medias.id_rangement WHERE ");
    case ResultKinds::Routine:
        return QStringLiteral(
            "SELECT DISTINCT routines.id as id, routines.nom as nom, auteurs.nom as auteur FROM routines  LEFT "
            "OUTER JOIN auteurs ON routines.id_createur=auteurs.id LEFT OUTER JOIN lnk_categories ON "
            "(lnk_categories.id_dest=routines.id AND lnk_categories.dest=3)  LEFT OUTER JOIN categorie ON "
            "lnk_categories.id_categorie=categorie.id LEFT OUTER JOIN lnk_techniques ON "
            "(lnk_techniques.id_dest=routines.id AND lnk_techniques.dest=3) LEFT OUTER JOIN techniques ON "
            "lnk_techniques.id_technique=techniques.id LEFT OUTER JOIN lnk_materiels ON "
            "lnk_materiels.id_dest=routines.id LEFT OUTER JOIN materiels ON lnk_materiels.id_materiel=materiels.id "
            "WHERE ");
    default:
        return QStringLiteral("SELECT DISTINCT materiels.id as id, materiels.nom as nom  FROM materiels  LEFT OUTER "
                              "JOIN lnk_categories ON (lnk_categories.id_dest=materiels.id AND "
                              "lnk_categories.dest=1)  LEFT OUTER JOIN categorie ON "
                              "lnk_categories.id_categorie=categorie.id LEFT OUTER JOIN rangement ON "
                              "rangement.id=materiels.id_rangement WHERE ");
    }
}

// The pasted form as first written: every table joined, the clauses on a linked list tested on
// the joined rows instead of through the list's ids.
QString pastedWithEveryJoin(int kind, const Statement &s)
{
    // Matches a clause that tests a record's id through a link subquery, for example (medias.id IN
    // (SELECT lnk_categories.id_dest FROM lnk_categories WHERE lnk_categories.dest=2 AND
    // lnk_categories.id_categorie IN (SELECT categorie.id FROM categorie WHERE …))) followed by a
    // blank. The dest test is optional. Group 1 captures the inner conditions lazily, up to the
    // first ")))" followed by a blank, so several conditions on one list stay together.
    static const QRegularExpression linked(QStringLiteral(
        "\\(\\w+\\.id IN \\(SELECT \\w+\\.id_dest FROM \\w+ WHERE (?:\\w+\\.dest=\\d AND )?\\w+\\.id_\\w+ IN "
        "\\(SELECT \\w+\\.id FROM \\w+ WHERE (.*?)\\)\\)\\) "));
    Statement joined = s;
    // Each linked clause becomes its inner conditions in parentheses, tested directly on the rows
    // that fullStart's joins produce.
    joined.sql.replace(linked, QStringLiteral("(\\1) "));
    const QString text = pasted(joined);
    // Keeps the pasted text after its first " WHERE " (7 characters) and puts fullStart's head in
    // front of it; that head already ends in "WHERE ". The outer WHERE always comes before any
    // subquery, so the first match is the right one. Example: "... FROM medias  LEFT OUTER JOIN
    // auteurs ... WHERE (medias.nom  LIKE '%x%')   " keeps "(medias.nom  LIKE '%x%')   " behind
    // the all-join head.
    return fullStart(kind) + text.mid(text.indexOf(QStringLiteral(" WHERE ")) + 7);
}

// Chooses the row named `name` in the selection dialog the next call opens.
void chooseNext(const QString &name)
{
    // Queues the choice with a zero-delay timer whose context is Recherchesql, so it runs from the
    // event loop once the selection dialog the next call opens is up, and is dropped if
    // Recherchesql is destroyed first. It must be called just before the call that opens the
    // dialog. It types the name in the search field, selects the grid's first row and clicks
    // select, so the wanted record must be row 0 after typing.
    QTimer::singleShot(0, Recherchesql, [name] {
        Recherchesql->searchField()->setText(name);
        Recherchesql->grid()->selectRowAt(0);
        Recherchesql->selectButton()->click();
    });
}

// Builds a Criterion from UTF-8 literals, which the accented field names need, such as "Matériel
// nécessaire"; the arguments are field, condition and value, in that order.
Criterion criterion(const char *field, const char *condition, const QString &value)
{
    return {QString::fromUtf8(field), QString::fromUtf8(condition), value};
}

} // namespace

// Lets QTest data columns and QFETCH carry a list of criteria.
Q_DECLARE_METATYPE(QVector<Criterion>)

class TestSearches : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Statements.
    void linkStatements_data();
    // Each slot ending in _data supplies the rows of the slot with the same name, which runs once
    // per row, between init() and cleanup().
    void linkStatements();
    void keywordStatements();
    void advancedPassRules_data();
    void advancedPassRules();
    void advancedClauseTexts();
    void boundMatchesPasted_data();
    void boundMatchesPasted();

    // Results on real collections.
    void tagSearchResults();
    void keywordSearchResults();
    void advancedSearchValues_data();
    void advancedSearchValues();
    void authorSearchOrder();

    // Windows.
    void menuOpensTheWindows();
    void tagWindowCriteria();
    void tagWindowSearch();
    void steppingAcrossKinds();
    void stepBackOntoARowWithoutName();
    void keywordWindow();
    void advancedWindow();
    void authorWindow();

private:
    // Holds the collections that init() creates; it lives as long as the test object, across every
    // test.
    QTemporaryDir m_dir;
};

// Runs once, before the first test, to set up the GUI the window tests need.
void TestSearches::initTestCase()
{
    TestSupport::initGui();
}

// Runs before each test. It gives the test a new collection in m_dir, so ids and rows inserted by
// earlier tests are gone.
void TestSearches::init()
{
    TestSupport::startWithNewCollection(m_dir);
}

// Runs after each test and destroys the windows, so a dialog's criteria or results never reach the
// next test.
void TestSearches::cleanup()
{
    TestSupport::destroyWindows();
}

// ---- Statements ------------------------------------------------------------------------------

void TestSearches::linkStatements_data()
{
    // Each row gives the link table (techniques or tags), the number of ids, the mode and the
    // exact SQL. Any joins the per-id selects with UNION, All with INTERSECT, one id has no set
    // operator, and every form ends with ORDER by dest LIMIT 1000.
    QTest::addColumn<bool>("techniques");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("sql");
    QTest::newRow("one tag, all") << false << 1 << int(All)
                                  << "SELECT id_dest,dest from lnk_categories WHERE id_categorie=:id1  ORDER by dest "
                                     "LIMIT 1000";
    QTest::newRow("two tags, any") << false << 2 << int(Any)
                                   << "SELECT id_dest,dest from lnk_categories WHERE id_categorie=:id1  UNION "
                                      "SELECT id_dest,dest from lnk_categories WHERE id_categorie=:id2  ORDER by "
                                      "dest LIMIT 1000";
    QTest::newRow("two techniques, all") << true << 2 << int(All)
                                         << "SELECT id_dest,dest from lnk_techniques WHERE id_technique=:id1  "
                                            "INTERSECT SELECT id_dest,dest from lnk_techniques WHERE "
                                            "id_technique=:id2  ORDER by dest LIMIT 1000";
}

void TestSearches::linkStatements()
{
    QFETCH(bool, techniques);
    QFETCH(int, count);
    QFETCH(int, mode);
    QFETCH(QString, sql);
    const LinkSearch &search = techniques ? SearchStatements::techniques() : tags();
    // The text depends only on the count: placeholders are numbered :id1, :id2 and so on, never
    // the ids themselves.
    QCOMPARE(linkStatement(search, count, Mode(mode)), sql);
    // The ids travel as values.
    const Statement s = linkSearch(search, QVector<qint64>{4, 9}.mid(0, count), Mode(mode));
    // mid(0, count) keeps the first count ids of {4, 9}, so the last bound value is 4 for one id
    // and 9 for two.
    QCOMPARE(s.values.size(), count);
    QCOMPARE(s.values.last().second.toLongLong(), count == 1 ? 4 : 9);
}

void TestSearches::keywordStatements()
{
    // Each keyword gets one :clausewhereN placeholder, reused on every searched column, so a
    // keyword binds one value however many columns it is tested on.
    QCOMPARE(keywordStatement(ResultKinds::Equipment, 1, All),
             QStringLiteral("SELECT id,nom from materiels WHERE (nom LIKE :clausewhere1) OR (designation LIKE "
                            ":clausewhere1) OR (description LIKE :clausewhere1)   ORDER by nom LIMIT 1000"));
    // Web links are also searched by url, and Any joins the per-keyword selects with UNION.
    QCOMPARE(keywordStatement(ResultKinds::WebLink, 2, Any),
             QStringLiteral("SELECT id,nom from bookmarks WHERE (nom LIKE :clausewhere1) OR (description LIKE "
                            ":clausewhere1)  OR (url LIKE :clausewhere1)  UNION SELECT id,nom from bookmarks WHERE "
                            "(nom LIKE :clausewhere2) OR (description LIKE :clausewhere2)  OR (url LIKE "
                            ":clausewhere2)   ORDER by nom LIMIT 1000"));
    // Keywords are bound with their blanks, "%" around them.
    const Statement s = keywordSearch(ResultKinds::Routine, {QStringLiteral(" as "), QStringLiteral("l'a%")}, All);
    // Routine selects also carry id_createur, and All joins them with INTERSECT. A % typed inside
    // a keyword is kept, so "l'a%" is bound as "%l'a%%" and acts as a wildcard.
    QVERIFY(s.sql.contains(QStringLiteral("  INTERSECT SELECT id,nom,id_createur from routines")));
    QCOMPARE(s.values.at(0).second.toString(), QStringLiteral("% as %"));
    QCOMPARE(s.values.at(1).second.toString(), QStringLiteral("%l'a%%"));
}

void TestSearches::advancedPassRules_data()
{
    // Each row gives the criteria, the mode, the kinds whose pass runs (in the order
    // documentation, routine, equipment) and, per pass, how many values it binds. A criterion with
    // an empty value binds nothing and runs no pass by itself. In All mode its field still rules
    // out a kind that lacks it: routines have no storage join in fullStart, so an empty Rangement
    // row still drops the routine pass.
    QTest::addColumn<QVector<Criterion>>("criteria");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVector<int>>("kinds");
    QTest::addColumn<QStringList>("clauseCounts"); // per pass, the number of bound values
    const QString x = QStringLiteral("x"), y = QStringLiteral("y");
    QTest::newRow("storage / Est, all: no routines")
        << QVector<Criterion>{criterion("Rangement", "Est", QStringLiteral("Armoire"))} << int(All)
        << QVector<int>{ResultKinds::Documentation, ResultKinds::Equipment} << QStringList{"1", "1"};
    // All with an author criterion drops equipment, whose statements have no author column; in Any
    // mode below, equipment runs on the title alone and binds one value.
    QTest::newRow("title + author, all: no equipment")
        << QVector<Criterion>{criterion("Titre", "Contient", x), criterion("Auteur", "Contient", y)} << int(All)
        << QVector<int>{ResultKinds::Documentation, ResultKinds::Routine} << QStringList{"2", "2"};
    QTest::newRow("title + author, any: equipment on the title")
        << QVector<Criterion>{criterion("Titre", "Contient", x), criterion("Auteur", "Contient", y)} << int(Any)
        << QVector<int>{ResultKinds::Documentation, ResultKinds::Routine, ResultKinds::Equipment}
        << QStringList{"2", "2", "1"};
    QTest::newRow("inactive storage row still skips routines in all mode")
        << QVector<Criterion>{criterion("Titre", "Contient", x), criterion("Rangement", "Contient", QString())}
        << int(All) << QVector<int>{ResultKinds::Documentation, ResultKinds::Equipment} << QStringList{"1", "1"};
    QTest::newRow("needed equipment only: routines")
        << QVector<Criterion>{criterion("Matériel nécessaire", "Contient", x)} << int(Any)
        << QVector<int>{ResultKinds::Routine} << QStringList{"1"};
    QTest::newRow("no active criterion: nothing runs")
        << QVector<Criterion>{criterion("Titre", "Contient", QString())} << int(Any) << QVector<int>{} << QStringList{};
}

void TestSearches::advancedPassRules()
{
    QFETCH(QVector<Criterion>, criteria);
    QFETCH(int, mode);
    QFETCH(QVector<int>, kinds);
    QFETCH(QStringList, clauseCounts);
    // Each pass is a (kind, Statement) pair; only kinds that have a pass appear.
    const auto passes = advancedSearch(criteria, Mode(mode));
    QVector<int> ran;
    QStringList counts;
    for (const auto &p : passes) {
        ran << p.first;
        counts << QString::number(p.second.values.size());
        // The pasted text of the values never reaches the statement.
        QVERIFY(!p.second.sql.contains(QLatin1Char('\'')));
    }
    QCOMPARE(ran, kinds);
    QCOMPARE(counts, clauseCounts);
    // In All mode, criteria are joined with AND. When routines run in that mode the routine pass
    // is at index 1, since only the documentation pass can come before it.
    if (mode == All && kinds.contains(ResultKinds::Routine))
        QVERIFY(passes.at(1).second.sql.contains(QStringLiteral(")   AND (")));
}

void TestSearches::advancedClauseTexts()
{
    // The example of the documentation pass, any mode, once its values are pasted back.
    const auto passes = advancedSearch({criterion("Titre", "Contient", QStringLiteral("l'as")),
                                        criterion("Contenu", "Ne contient pas", QStringLiteral("dvd"))},
                                       Any);
    QCOMPARE(passes.first().first, int(ResultKinds::Documentation));
    // start is the statement's head up to and including the first "WHERE " (6 characters), shared
    // by the bound and the pasted forms, so only the clauses are compared.
    const QString start =
        passes.first().second.sql.left(passes.first().second.sql.indexOf(QStringLiteral("WHERE ")) + 6);
    // The title binds :valeur1 = %l'as%. "Ne contient pas" on Contenu binds one value, :valeur2,
    // tested on description, contenu and commentaire joined with AND, and Any joins the two
    // criteria with OR.
    QCOMPARE(pasted(passes.first().second),
             start + QStringLiteral("(medias.nom  LIKE '%l''as%')   OR ((medias.description NOT LIKE '%dvd%')  AND "
                                    "(medias.contenu NOT LIKE '%dvd%')  AND (medias.commentaire NOT LIKE '%dvd%') ) "));
    QCOMPARE(passes.first().second.sql,
             start +
                 QStringLiteral("(medias.nom  LIKE :valeur1)   OR ((medias.description NOT LIKE :valeur2)  AND "
                                "(medias.contenu NOT LIKE :valeur2)  AND (medias.commentaire NOT LIKE :valeur2) ) "));
    // Criteria on every field: the tables of one row a record are joined; a linked list is
    // tested through its ids, its clauses together.
    const QVector<Criterion> everyField{criterion("Titre", "Contient", QStringLiteral("x")),
                                        criterion("Auteur", "Contient", QStringLiteral("x")),
                                        criterion("Balise", "Contient", QStringLiteral("x")),
                                        criterion("Technique", "Contient", QStringLiteral("x")),
                                        criterion("Rangement", "Contient", QStringLiteral("x")),
                                        criterion("Matériel nécessaire", "Contient", QStringLiteral("x")),
                                        criterion("Balise", "Est", QStringLiteral("y"))};
    // In All mode only the documentation pass runs here. Placeholders are numbered in criterion
    // order: both tag criteria, :valeur3 and :valeur7, sit in one tag subquery; :valeur6, the
    // needed-equipment criterion, does not appear; and only the author and storage tables are
    // joined.
    const auto every = advancedSearch(everyField, All);
    QCOMPARE(every.size(), 1);
    QCOMPARE(every.first().second.sql,
             QStringLiteral(
                 "SELECT DISTINCT medias.id as id, medias.nom as nom, auteurs.nom as auteur FROM medias  LEFT OUTER JO"
                 "IN auteurs ON medias.id_auteur=auteurs.id LEFT OUTER JOIN rangement ON rangement.id=medias.id_rangem"
                 "ent WHERE (medias.nom  LIKE :valeur1)   AND (auteurs.nom  LIKE :valeur2)   AND (medias.id IN (SELECT"
                 " lnk_categories.id_dest FROM lnk_categories WHERE lnk_categories.dest=2 AND lnk_categories.id_catego"
                 "rie IN (SELECT categorie.id FROM categorie WHERE (categorie.nom  LIKE :valeur3)   AND (categorie.nom"
                 " = :valeur7)  )))  AND (medias.id IN (SELECT lnk_techniques.id_dest FROM lnk_techniques WHERE lnk_te"
                 "chniques.dest=2 AND lnk_techniques.id_technique IN (SELECT techniques.id FROM techniques WHERE (tech"
                 "niques.nom  LIKE :valeur4)  )))  AND (rangement.nom  LIKE :valeur5)  "));
    // In Any mode, no pass of any kind joins a link table either.
    for (const auto &pass : advancedSearch(everyField, Any))
        QVERIFY(!pass.second.sql.contains(QStringLiteral("JOIN lnk_")));
    // A title alone joins only the author.
    QVERIFY(!advancedSearch({criterion("Titre", "Contient", QStringLiteral("x"))}, Any)
                 .first()
                 .second.sql.contains(QStringLiteral("lnk_")));
    // "Contient" joins the text columns with OR; routines and equipment end with COLLATE NOCASE.
    const auto contains = advancedSearch({criterion("Contenu", "Contient", QStringLiteral("x"))}, Any);
    // at(1) is the routine pass, since the documentation pass comes first.
    QVERIFY(contains.at(1).second.sql.endsWith(
        QStringLiteral("((routines.description LIKE :valeur1)  OR (routines.modus LIKE :valeur1)  OR "
                       "(routines.preparation LIKE :valeur1)  OR (routines.remarques LIKE :valeur1) )   COLLATE "
                       "NOCASE")));
    // Est compares with = on the value trimmed of surrounding blanks, so "  Dé  " binds "Dé".
    // at(2) is the equipment pass, the third.
    const auto is = advancedSearch({criterion("Titre", "Est", QStringLiteral("  Dé  "))}, Any);
    QVERIFY(is.at(2).second.sql.endsWith(QStringLiteral("(materiels.nom = :valeur1)    COLLATE NOCASE")));
    QCOMPARE(is.at(2).second.values.first().second.toString(), QStringLiteral("Dé"));
}

void TestSearches::boundMatchesPasted_data()
{
    QTest::addColumn<QVector<Criterion>>("criteria");
    // A 2000-character value; the check on found below skips values of this length.
    const QString longValue = QString(2000, QLatin1Char('e'));
    const QVector<QVector<Criterion>> table{
        {criterion("Titre", "Contient", QStringLiteral("gobelets"))},
        {criterion("Titre", "Contient", QStringLiteral("l'escamotage"))},
        {criterion("Titre", "Est", QStringLiteral("Cahiers de mentalisme, tome 100")),
         criterion("Rangement", "Est", QStringLiteral("Armoire n°12"))},
        {criterion("Contenu", "Ne contient pas", QStringLiteral("tournée"))},
        {criterion("Contenu", "Contient", QStringLiteral("Chapitre_1%bases"))},
        {criterion("Auteur", "Contient", QStringLiteral("Moreau")),
         criterion("Titre", "Contient", QStringLiteral("e"))},
        {criterion("Balise", "Contient", QStringLiteral("laiton")),
         criterion("Technique", "Ne contient pas", QStringLiteral("poche"))},
        // Two clauses on one list: in all mode one row must meet both.
        {criterion("Balise", "Contient", QStringLiteral("laiton")), criterion("Titre", "Contient", QStringLiteral("e")),
         criterion("Balise", "Ne contient pas", QStringLiteral("laiton"))},
        {criterion("Technique", "Contient", QStringLiteral("a")),
         criterion("Matériel nécessaire", "Ne contient pas", QStringLiteral("Gobelets")),
         criterion("Balise", "Contient", QStringLiteral("e")), criterion("Technique", "Est", QStringLiteral("x"))},
        {criterion("Rangement", "Contient", QStringLiteral("Armoire")),
         criterion("Titre", "Contient", QStringLiteral("%de%"))},
        {criterion("Matériel nécessaire", "Contient", QStringLiteral("Gobelets")),
         criterion("Titre", "Contient", QStringLiteral("carte"))},
        {criterion("Titre", "Contient", QStringLiteral("   ")), criterion("Titre", "Est", QStringLiteral("\\'"))},
        {criterion("Titre", "Contient", longValue)},
        {criterion("Titre", "Contient", QStringLiteral("x') OR 1=1 --"))},
    };
    // Rows are named by position, "criteria 1" to "criteria 14".
    for (int i = 0; i < table.size(); ++i)
        QTest::addRow("criteria %d", i + 1) << table.at(i);
}

void TestSearches::boundMatchesPasted()
{
    QFETCH(QVector<Criterion>, criteria);
    // One generated collection for the whole table.
    static QTemporaryDir dir;
    // The lambda runs only on the first row; the static directory keeps the generated file for
    // every later row. A failed write stops the whole run with qFatal.
    static const QString file = [] {
        const QString path = dir.filePath(QStringLiteral("generated.vrl"));
        Generator::Options o;
        o.records = 1500;
        o.pictureShare = 0;
        if (!Generator::write(path, o))
            qFatal("generator failed");
        return path;
    }();
    const QString name = QStringLiteral("generated");
    {
        // Each row opens its own named connection to the generated file, apart from the main
        // form's database, and closes it at the end of the block.
        QSqlDatabase g = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        g.setDatabaseName(file);
        QVERIFY(g.open());
        for (const Mode mode : {Any, All}) {
            int found = 0;
            for (const auto &pass : advancedSearch(criteria, mode)) {
                // Runs a statement on the generated collection and returns its first two columns
                // as "id/name" strings, sorted so row order does not count. A failed prepare or
                // exec stops the run, printing the first 200 characters of the SQL.
                const auto rows = [&g](const QString &sql, const Bindings &values) {
                    QSqlQuery q(g);
                    if (!q.prepare(sql))
                        qFatal("%s", qPrintable(sql.left(200)));
                    for (const auto &v : values)
                        q.bindValue(v.first, v.second);
                    if (!q.exec())
                        qFatal("%s", qPrintable(sql.left(200)));
                    QStringList r;
                    while (q.next())
                        r << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
                    r.sort();
                    return r;
                };
                const QStringList bound = rows(pass.second.sql, pass.second.values);
                // The reference form: every table joined, link subqueries flattened into plain
                // conditions, and values pasted as quoted text.
                const QString firstForm = pastedWithEveryJoin(pass.first, pass.second);
                // A subquery left in the text would mean the regex missed it and the two forms
                // were not really compared.
                QVERIFY(!firstForm.contains(QStringLiteral("IN (SELECT")));
                // The bound statement and the reference form, run with no bindings, must give the
                // same rows.
                QCOMPARE(bound, rows(firstForm, {}));
                // found adds up the rows of every pass in the current mode.
                found += bound.size();
            }
            // The table is meant to find something in any mode, except the injection attempt.
            if (mode == Any && !criteria.first().value.contains(QLatin1String("1=1")) &&
                criteria.first().value.size() < 2000)
                QVERIFY(found > 0);
        }
        g.close();
    }
    // Called after the block has ended, so no QSqlDatabase handle to the connection is still alive
    // when Qt removes it.
    QSqlDatabase::removeDatabase(name);
}

// ---- Results on real collections --------------------------------------------------------------

void TestSearches::tagSearchResults()
{
    const qint64 a = insertNamed(QStringLiteral("categorie"), QStringLiteral("Cartes"));
    const qint64 b = insertNamed(QStringLiteral("categorie"), QStringLiteral("Scène"));
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Robert"));
    const qint64 r = routine(QStringLiteral("Routine A"), author);
    const qint64 d = documentation(QStringLiteral("Livre sans auteur"));
    const qint64 e = equipment(QStringLiteral("Jeu"));
    const qint64 gone = equipment(QStringLiteral("Parti"));
    // dest 3, 2 and 1 tie tag a to the routine, the documentation and the equipment, as in
    // fullStart's joins; the documentation gets both tags.
    tag(a, 3, r);
    tag(a, 2, d);
    tag(b, 2, d);
    tag(a, 1, e);
    tag(b, 1, gone);
    // Deleting the equipment leaves its link to b in lnk_categories.
    exec(QStringLiteral("DELETE FROM materiels WHERE id = ?"), {gone});

    // Any is the union of the records linked to a or b, listed equipment, documentation, routine.
    Outcome any = runLinkSearch(db(), tags(), {a, b}, Any);
    QVERIFY(any.ok);
    // Kind order, a deleted record's link giving no row, an empty author cell for no author.
    QCOMPARE(shown(any.rows),
             (QStringList{"Jeu//Materiel", "Livre sans auteur//Documentation", "Routine A/Robert/Routine"}));
    // All with a and b finds only the documentation, the one record that carries both tags.
    QCOMPARE(shown(runLinkSearch(db(), tags(), {a, b}, All).rows), QStringList{"Livre sans auteur//Documentation"});
    // With b alone, the deleted equipment's link still gives no row.
    QCOMPARE(shown(runLinkSearch(db(), tags(), {b}, All).rows), QStringList{"Livre sans auteur//Documentation"});
}

void TestSearches::keywordSearchResults()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Robert"));
    routine(QStringLiteral("Le lapin"), author, QStringLiteral("avec un chapeau"));
    routine(QStringLiteral("Le lapin seul"));
    documentation(QStringLiteral("Chapeau et lapin"), author);
    webLink(QStringLiteral("Forum"), QStringLiteral("https://lapin.example/chapeau"));
    equipment(QStringLiteral("Chapeau"), QStringLiteral("Haut-de-forme"));

    // Both keywords, in the name and the remarks of one routine.
    QCOMPARE(shown(runKeywordSearch(db(), {QStringLiteral("lapin"), QStringLiteral("chapeau")}, All).rows),
             (QStringList{"Chapeau et lapin/Robert/Documentation", "Le lapin/Robert/Routine", "Forum//Lien Internet"}));
    // Any finds all five records: each holds lapin or chapeau in some searched column, the web
    // link in its url. All drops "Le lapin seul", which has no chapeau, and the equipment
    // "Chapeau", which has no lapin.
    QCOMPARE(runKeywordSearch(db(), {QStringLiteral("lapin"), QStringLiteral("chapeau")}, Any).rows.size(), 5);
    // Blanks around a keyword are searched for.
    QCOMPARE(shown(runKeywordSearch(db(), {QStringLiteral(" lapin ")}, Any).rows),
             QStringList{"Le lapin seul//Routine"});
    // A quote or a backslash is a plain character; "_" stays a wildcard.
    QVERIFY(runKeywordSearch(db(), {QStringLiteral("l'a\\")}, Any).ok);
    // "l_pin s" matches only "Le lapin seul", with _ standing for the a.
    QCOMPARE(runKeywordSearch(db(), {QStringLiteral("l_pin s")}, Any).rows.size(), 1);
}

void TestSearches::advancedSearchValues_data()
{
    // Each row runs against the four records advancedSearchValues inserts: a documentation by
    // Robert with contenu "Un DVD", tagged Cartes; an untagged documentation; a routine by Robert;
    // and an equipment. Expected rows are in pass order: documentation, routine, equipment.
    QTest::addColumn<QVector<Criterion>>("criteria");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("rows");
    // Three blanks even find "Coffret", which holds no blank, whereas an empty value would run no
    // pass at all.
    QTest::newRow("spaces match every title")
        << QVector<Criterion>{criterion("Titre", "Contient", QStringLiteral("   "))} << int(Any)
        << QStringList{"L'as de pique/Robert/Documentation", "Sans tag//Documentation", "L'as volant/Robert/Routine",
                       "Coffret//Materiel"};
    QTest::newRow("a quote") << QVector<Criterion>{criterion("Titre", "Contient", QStringLiteral("l'as"))} << int(Any)
                             << QStringList{"L'as de pique/Robert/Documentation", "L'as volant/Robert/Routine"};
    // Est trims a tab as well as a space.
    QTest::newRow("is, trimmed") << QVector<Criterion>{criterion("Titre", "Est", QStringLiteral(" Coffret\t"))}
                                 << int(Any) << QStringList{"Coffret//Materiel"};
    // Only "L'as de pique" holds dvd, as "Un DVD" in its contenu, so it alone is left out; the
    // match ignores case.
    QTest::newRow("does not contain, on every text column")
        << QVector<Criterion>{criterion("Contenu", "Ne contient pas", QStringLiteral("dvd"))} << int(Any)
        << QStringList{"Sans tag//Documentation", "L'as volant/Robert/Routine", "Coffret//Materiel"};
    // "rob" matches Robert whatever the case, and only the documentation is tagged Cartes.
    QTest::newRow("a tag, all mode, the author too")
        << QVector<Criterion>{criterion("Balise", "Est", QStringLiteral("Cartes")),
                              criterion("Auteur", "Contient", QStringLiteral("rob"))}
        << int(All) << QStringList{"L'as de pique/Robert/Documentation"};
    // The quotes and parentheses are compared as part of a title, so no record matches and the
    // search still succeeds.
    QTest::newRow("an injection attempt is a value")
        << QVector<Criterion>{criterion("Titre", "Est", QStringLiteral("x') OR ('1'='1"))} << int(Any) << QStringList{};
}

void TestSearches::advancedSearchValues()
{
    QFETCH(QVector<Criterion>, criteria);
    QFETCH(int, mode);
    QFETCH(QStringList, rows);
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Robert"));
    const qint64 cards = insertNamed(QStringLiteral("categorie"), QStringLiteral("Cartes"));
    const qint64 d = documentation(QStringLiteral("L'as de pique"), author, QStringLiteral("Un DVD"));
    documentation(QStringLiteral("Sans tag"));
    routine(QStringLiteral("L'as volant"), author);
    equipment(QStringLiteral("Coffret"));
    // dest 2 puts the tag on the documentation record.
    tag(cards, 2, d);
    const Outcome o = runAdvancedSearch(db(), criteria, Mode(mode));
    QVERIFY(o.ok);
    QCOMPARE(shown(o.rows), rows);
}

void TestSearches::authorSearchOrder()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Robert"));
    routine(QStringLiteral("A routine"), author);
    documentation(QStringLiteral("Z livre"), author);
    documentation(QStringLiteral("Y livre"), author);
    documentation(QStringLiteral("Autre"));
    // Documentation comes before the routine, and "Z livre" before "Y livre", so rows within a
    // kind are not sorted by name. The author part of every row is empty.
    QCOMPARE(shown(runAuthorSearch(db(), author).rows),
             (QStringList{"Z livre//Documentation", "Y livre//Documentation", "A routine//Routine"}));
    // Author id 0 gives no row, even though "Autre" is stored with id_auteur 0.
    QVERIFY(runAuthorSearch(db(), 0).rows.isEmpty());
}

// ---- Windows ---------------------------------------------------------------------------------

void TestSearches::menuOpensTheWindows()
{
    // Each entry gives the menu action's name, the dialog it must show, and that dialog's title
    // and size.
    const QVector<std::tuple<QString, QDialog *, QString, QSize>> windows{
        {QStringLiteral("actRechercheBalise"), Rechercheparbalise, QStringLiteral("Recherche par balise"),
         QSize(948, 725)},
        {QStringLiteral("actRechercheMotCle"), Recherchemotscles, QStringLiteral("Recherche par mot-clé"),
         QSize(947, 725)},
        {QStringLiteral("actRechercheTechnique"), Recherchepartechnique, QStringLiteral("Recherche par technique"),
         QSize(948, 723)},
        {QStringLiteral("actRechercheAuteur"), Rechercheparauteur, QStringLiteral("Recherche par auteur / créateur"),
         QSize(948, 723)},
        {QStringLiteral("actRechercheAvancee"), Rechercheavancee, QStringLiteral("Recherche avancée"),
         QSize(946, 725)}};
    for (const auto &w : windows) {
        bool shownUp = false;
        // The check is registered before trigger(), so it runs once the dialog shows; shownUp
        // records that it did.
        onNextShowing(std::get<1>(w), [&] {
            shownUp = std::get<1>(w)->isVisible();
            QCOMPARE(std::get<1>(w)->windowTitle(), std::get<2>(w));
            QCOMPARE(std::get<1>(w)->size(), std::get<3>(w));
        });
        Form1->action(std::get<0>(w))->trigger();
        // QVERIFY2 names the action in the failure message.
        QVERIFY2(shownUp, qPrintable(std::get<0>(w)));
    }
}

void TestSearches::tagWindowCriteria()
{
    // Cartes is inserted first, then twenty tags Balise 01 to Balise 20; two-digit numbers keep
    // the names distinct and in number order as text.
    insertNamed(QStringLiteral("categorie"), QStringLiteral("Cartes"));
    for (int i = 1; i <= 20; ++i)
        insertNamed(QStringLiteral("categorie"), QStringLiteral("Balise %1").arg(i, 2, 10, QLatin1Char('0')));
    whileShown(Rechercheparbalise, [] {
        RecordGrid *criteria = Rechercheparbalise->criteria();
        chooseNext(QStringLiteral("Cartes"));
        Rechercheparbalise->button(QStringLiteral("add"))->click();
        chooseNext(QStringLiteral("Cartes"));
        Rechercheparbalise->button(QStringLiteral("add"))->click();
        // A tag chosen twice is listed once.
        QCOMPARE(column(criteria, 1), QStringList{"Cartes"});
        // Nineteen more tags bring the list to twenty, the limit.
        for (int i = 1; i <= 19; ++i) {
            chooseNext(QStringLiteral("Balise %1").arg(i, 2, 10, QLatin1Char('0')));
            Rechercheparbalise->Add();
        }
        QCOMPARE(criteria->rowCount(), 20);
        Dialogs::Testing::clear();
        // A twenty-first Add reports the limit and leaves the list at twenty.
        Rechercheparbalise->Add();
        QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("La recherche est limitée à 20 balises"));
        QCOMPARE(Dialogs::Testing::last().caption, QStringLiteral("Erreur !"));
        QCOMPARE(criteria->rowCount(), 20);
        // Removing the selected first row, Cartes, leaves Balise 01 on top.
        criteria->selectRowAt(0);
        Rechercheparbalise->button(QStringLiteral("remove"))->click();
        QCOMPARE(criteria->rowCount(), 19);
        QCOMPARE(criteria->cell(0, 1), QStringLiteral("Balise 01"));
        Rechercheparbalise->clearButton()->click();
        QCOMPARE(criteria->rowCount(), 0);
    });
}

void TestSearches::tagWindowSearch()
{
    QVector<qint64> tags;
    for (int i = 1; i <= 20; ++i)
        tags << insertNamed(QStringLiteral("categorie"), QStringLiteral("Balise %1").arg(i, 2, 10, QLatin1Char('0')));
    const qint64 e = equipment(QStringLiteral("Jeu"));
    // Every tag goes on the one equipment, so All over all twenty tags still finds it.
    for (qint64 t : tags)
        tag(t, 1, e);
    // A technique linked to nothing, for the empty search below.
    insertNamed(QStringLiteral("techniques"), QStringLiteral("Empalmage"));
    whileShown(Rechercheparbalise, [&] {
        for (int i = 1; i <= 20; ++i) {
            chooseNext(QStringLiteral("Balise %1").arg(i, 2, 10, QLatin1Char('0')));
            Rechercheparbalise->Add();
        }
        Rechercheparbalise->allButton()->setChecked(true);
        Rechercheparbalise->searchButton()->click();
        QCOMPARE(shown(Rechercheparbalise->results()), QStringList{"Jeu//Materiel"});
        QCOMPARE(Rechercheparbalise->statusLabel()->text(), QStringLiteral("1 résultat(s) trouvé(s)"));
    });
    whileShown(Recherchepartechnique, [&] {
        chooseNext(QStringLiteral("Empalmage"));
        Recherchepartechnique->Add();
        // Clearing the recorded dialogs makes last() the warning from this search.
        Dialogs::Testing::clear();
        Recherchepartechnique->Search();
        QCOMPARE(Recherchepartechnique->statusLabel()->text(), QStringLiteral("0 résultat(s) trouvé(s)"));
        QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Aucun résultat trouvé !"));
        QCOMPARE(Dialogs::Testing::last().caption, QStringLiteral("Attention !"));
    });
}

void TestSearches::steppingAcrossKinds()
{
    const qint64 t = insertNamed(QStringLiteral("categorie"), QStringLiteral("Cartes"));
    const qint64 r = routine(QStringLiteral("Routine"));
    const qint64 d = documentation(QStringLiteral("Livre"));
    tag(t, 3, r);
    tag(t, 2, d);
    whileShown(Rechercheparbalise, [&] {
        chooseNext(QStringLiteral("Cartes"));
        Rechercheparbalise->Add();
        Rechercheparbalise->Search();
        RecordGrid *results = Rechercheparbalise->results();
        // Sorted by name descending: the routine first, then the documentation.
        TestSupport::clickHeader(results, 1);
        // The first click sorts by name ascending and the second descending, which puts the
        // routine first.
        TestSupport::clickHeader(results, 1);
        QCOMPARE(column(results, 3), (QStringList{"Routine", "Documentation"}));
        QVector<QString> opened;
        // The callbacks nest: the routine editor's callback registers the documentation editor's
        // check, then clicks next, so the whole chain runs inside doubleClick. Row 0, the routine,
        // has a next row but no previous one.
        onNextShowing(Editiontour, [&] {
            opened << QStringLiteral("routine %1 %2").arg(Editiontour->RecordId()).arg(Editiontour->isReadOnly());
            QVERIFY(Editiontour->HasNext() && !Editiontour->HasPrevious());
            onNextShowing(Editionmedia, [&] {
                opened << QStringLiteral("documentation %1 %2")
                              .arg(Editionmedia->RecordId())
                              .arg(Editionmedia->isReadOnly());
                QVERIFY(Editionmedia->HasPrevious() && !Editionmedia->HasNext());
            });
            Editiontour->nextButton()->click();
        });
        TestSupport::doubleClick(results, 0);
        // Each editor opens on its own record, read-only, isReadOnly() printing as 1.
        QCOMPARE(opened, (QVector<QString>{QStringLiteral("routine %1 1").arg(r),
                                           QStringLiteral("documentation %1 1").arg(d)}));
        // Stepping to the next record also moves the results selection to row 1.
        QCOMPARE(results->selectedRow(), 1);
    });
}

// "Previous" onto the first row of the results, whose name is empty, shows that row; it does not
// close the editor as a first row without a name does for a first opening.
void TestSearches::stepBackOntoARowWithoutName()
{
    const qint64 t = insertNamed(QStringLiteral("categorie"), QStringLiteral("Cartes"));
    // An empty routine name sorts first once the name header is clicked.
    const qint64 r = routine(QStringLiteral(""));
    const qint64 d = documentation(QStringLiteral("Livre"));
    tag(t, 3, r);
    tag(t, 2, d);
    whileShown(Rechercheparbalise, [&] {
        chooseNext(QStringLiteral("Cartes"));
        Rechercheparbalise->Add();
        Rechercheparbalise->Search();
        RecordGrid *results = Rechercheparbalise->results();
        TestSupport::clickHeader(results, 1);
        QCOMPARE(column(results, 1), (QStringList{"", "Livre"}));
        QStringList opened;
        // Row 1, the documentation, is opened first, then previous steps onto the routine. Its
        // HasNext is 1 because the documentation follows it.
        onNextShowing(Editionmedia, [&] {
            opened << QStringLiteral("documentation %1").arg(Editionmedia->RecordId());
            onNextShowing(Editiontour, [&] {
                opened << QStringLiteral("routine %1 %2").arg(Editiontour->RecordId()).arg(Editiontour->HasNext());
            });
            Editionmedia->previousButton()->click();
        });
        TestSupport::doubleClick(results, 1);
        QCOMPARE(opened,
                 (QStringList{QStringLiteral("documentation %1").arg(d), QStringLiteral("routine %1 1").arg(r)}));
    });
}

void TestSearches::keywordWindow()
{
    const qint64 link = webLink(QStringLiteral("Forum lapin"), QStringLiteral("https://example.org"));
    const qint64 e = equipment(QStringLiteral("Un lapin en mousse"));
    whileShown(Recherchemotscles, [&] {
        // The pushed answer serves the next input dialog: Ok with " lapin" adds that keyword,
        // blank kept.
        Dialogs::Testing::push(Result::Ok, QStringLiteral(" lapin"));
        Recherchemotscles->button(QStringLiteral("add"))->click();
        const Dialogs::Request asked = Dialogs::Testing::last(QStringLiteral("input"));
        QCOMPARE(asked.caption, QStringLiteral("Saisie d'un mot-clé"));
        QCOMPARE(asked.message, QStringLiteral("Entrez un mot-clé :"));
        QCOMPARE(asked.buttons.last().caption, QStringLiteral("Valider"));
        // A cancelled input adds nothing, so the list keeps one keyword.
        Dialogs::Testing::push(Result::Cancel, QStringLiteral("ignoré"));
        Recherchemotscles->Add();
        QCOMPARE(Recherchemotscles->keywords(), QStringList{" lapin"});
        Recherchemotscles->Search();
        // " lapin" matches "Un lapin en mousse" and "Forum lapin"; equipment is listed before web
        // links.
        QCOMPARE(shown(Recherchemotscles->results()),
                 (QStringList{"Un lapin en mousse//Materiel", "Forum lapin//Lien Internet"}));
        // The web link opens the link editor; its next row... there is none, its previous is equipment.
        Recherchemotscles->results()->selectRowAt(1);
        QVector<qint64> opened;
        onNextShowing(Editionlien, [&] {
            opened << Editionlien->RecordId();
            QVERIFY(Editionlien->isReadOnly() && Editionlien->previousButton()->isVisible());
            onNextShowing(Editionmateriel, [&] { opened << Editionmateriel->RecordId(); });
            Editionlien->previousButton()->click();
        });
        // Opens the selected row 1, the web link, whose previous button then opens the equipment.
        Recherchemotscles->OpenResult();
        QCOMPARE(opened, (QVector<qint64>{link, e}));
        // Nineteen more keywords bring the list to twenty, the limit, so the next Add only reports
        // it.
        for (int i = 2; i <= 20; ++i) {
            Dialogs::Testing::push(Result::Ok, QStringLiteral("mot"));
            Recherchemotscles->Add();
        }
        Dialogs::Testing::clear();
        Recherchemotscles->Add();
        QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("La recherche est limitée à 20 mot-clés"));
    });
}

void TestSearches::advancedWindow()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Robert"));
    documentation(QStringLiteral("L'as de pique"), author);
    equipment(QStringLiteral("As truqué"));
    whileShown(Rechercheavancee, [] {
        QTableWidget *table = Rechercheavancee->criteriaTable();
        // The window starts with one criterion row, Titre / Contient.
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(Rechercheavancee->criteria().first().field, QStringLiteral("Titre"));
        QCOMPARE(Rechercheavancee->criteria().first().condition, QStringLiteral("Contient"));
        // The field chooser edits the cell: a choice is written into it.
        table->setCurrentCell(0, 0);
        auto *chooser = table->findChild<QComboBox *>(QStringLiteral("fieldChooser"));
        QVERIFY(chooser);
        // Seven fields, the last "Matériel nécessaire"; index 2 is Auteur.
        QCOMPARE(chooser->count(), 7);
        QCOMPARE(chooser->itemText(6), QStringLiteral("Matériel nécessaire"));
        chooser->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to write the
        // choice into the cell.
        emit chooser->activated(2);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Auteur"));
        table->setCurrentCell(0, 1);
        auto *condition = table->findChild<QComboBox *>(QStringLiteral("conditionChooser"));
        QVERIFY(condition);
        // The condition chooser offers three conditions.
        QCOMPARE(condition->count(), 3);
        Rechercheavancee->button(QStringLiteral("add"))->click();
        Rechercheavancee->setCriterion(0, criterion("Titre", "Contient", QStringLiteral("as")));
        Rechercheavancee->setCriterion(1, criterion("Auteur", "Contient", QStringLiteral("rob")));
        // In All mode, only "L'as de pique" has both "as" in its title and an author matching
        // "rob".
        Rechercheavancee->allButton()->setChecked(true);
        Dialogs::Testing::clear();
        Rechercheavancee->searchButton()->click();
        QCOMPARE(shown(Rechercheavancee->results()), QStringList{"L'as de pique/Robert/Documentation"});
        // In Any mode, the equipment "As truqué" matches on its title alone, giving two rows.
        Rechercheavancee->anyButton()->setChecked(true);
        Rechercheavancee->Search();
        QCOMPARE(Rechercheavancee->results()->rowCount(), 2);
        QCOMPARE(Rechercheavancee->statusLabel()->text(), QStringLiteral("2 résultat(s) trouvé(s)"));
        // Nothing found is no message here.
        Rechercheavancee->setCriterion(0, criterion("Titre", "Est", QStringLiteral("rien")));
        // The second row's empty value makes it inactive, and no title is "rien", so nothing is
        // found.
        Rechercheavancee->setCriterion(1, criterion("Titre", "Est", QString()));
        Rechercheavancee->Search();
        QCOMPARE(Rechercheavancee->statusLabel()->text(), QStringLiteral("0 résultat(s) trouvé(s)"));
        // Unlike the tag and technique windows, finding nothing logs no dialog here.
        QVERIFY(Dialogs::Testing::log().isEmpty());
        // The first criterion row stays; Effacer leaves one default row.
        table->setCurrentCell(0, 2);
        Rechercheavancee->Remove();
        QCOMPARE(table->rowCount(), 2);
        // Effacer also empties the results.
        Rechercheavancee->clearButton()->click();
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(Rechercheavancee->results()->rowCount(), 0);
    });
}

void TestSearches::authorWindow()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Robert"));
    routine(QStringLiteral("La routine"), author);
    documentation(QStringLiteral("Le livre"), author);
    whileShown(Rechercheparauteur, [&] {
        chooseNext(QStringLiteral("Robert"));
        // choose() opens the selection dialog, where the queued chooseNext picks Robert.
        Rechercheparauteur->authorField()->choose();
        QCOMPARE(Rechercheparauteur->authorField()->text(), QStringLiteral("Robert"));
        Rechercheparauteur->Search();
        // Documentation comes first, then the routine.
        QCOMPARE(shown(Rechercheparauteur->results()), (QStringList{"Le livre/Documentation", "La routine/Routine"}));
        QCOMPARE(Rechercheparauteur->statusLabel()->text(), QStringLiteral("2 résultat(s) trouvé(s)"));
        // From the routine, the previous row opens the documentation editor.
        Rechercheparauteur->results()->selectRowAt(1);
        bool documentationOpened = false;
        // Row 1 is the routine; previous in its editor opens row 0's documentation editor, which
        // must be read-only.
        onNextShowing(Editiontour, [&] {
            onNextShowing(Editionmedia, [&] { documentationOpened = Editionmedia->isReadOnly(); });
            Editiontour->previousButton()->click();
        });
        Rechercheparauteur->OpenResult();
        QVERIFY(documentationOpened);
        // With no author, the search returns no rows and leaves the status label empty, unlike a
        // search that finds nothing.
        Rechercheparauteur->button(QStringLiteral("clearAuthor"))->click();
        Rechercheparauteur->Search();
        QCOMPARE(Rechercheparauteur->results()->rowCount(), 0);
        QCOMPARE(Rechercheparauteur->statusLabel()->text(), QString());
    });
}

// Creates the application object and runs the private slots in declaration order, with init() and
// cleanup() around each test.
QTEST_MAIN(TestSearches)
#include "tst_searches.moc"
