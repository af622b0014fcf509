/*
 * Tests the collection statistics at three levels. The first is the parsers for stored amounts,
 * purchase dates and durations. The second is the figures CollectionFigures computes from a small
 * hand-filled collection, on the session's connection and on a connection of its own. The third is
 * the Statistiques window, which draws those figures with Qt Charts through FigureCharts. Helpers
 * find charts by object name and read back bar values and categories, reversing lying bars so that
 * index 0 is always the first entry as the figure lists it. Window tests wait on isComputed, since
 * the figures come from a thread, and then check notes, tooltips, clicks, export, palette and
 * label sizing.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/TStatistiques.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "statistics/CollectionFigures.h"
#include "statistics/FigureCharts.h"
#include "store/Session.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolTip>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>
#include <QtTest>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// With Qt 5 the Qt Charts classes live in their own namespace, which this macro opens; Qt 6 does
// not need it.
QT_CHARTS_USE_NAMESPACE
#endif

using namespace CollectionFigures;

namespace {

// The texts a chart shows cut to "...": Qt Charts cuts a name that does not fit its room.
QStringList cutTexts(QChartView *view)
{
    // Gathers every visible text item of the chart's scene ending in "..."; an empty result means
    // every name the chart shows is whole.
    QStringList cut;
    const auto items = view->scene()->items();
    for (QGraphicsItem *item : items) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (text && text->isVisible() && text->toPlainText().endsWith(QLatin1String("...")))
            cut << text->toPlainText();
    }
    return cut;
}

// A small collection holding the odd values users type: empty, unreadable and impossible dates,
// values with a comma, a point and a currency sign, text instead of a value; a place and a contact
// that no longer exist; a routine placed twice in a sequence.
void fillCollection()
{
    using TestSupport::exec;
    // Place ids 1 and 2 exist; rows below also use place 0 (none) and 7 (no such place), and
    // contacts 1 and 2 besides 0 and 99.
    exec(QStringLiteral("INSERT INTO rangement (id, nom) VALUES (1, 'Armoire'), (2, 'Cave')"));
    exec(QStringLiteral("INSERT INTO contacts (id, nom) VALUES (1, 'Alice'), (2, 'Bruno')"));
    const QString equipment = QStringLiteral(
        "INSERT INTO materiels (id, nom, date_achat, valeur_achat, id_rangement, isAcommander, isHS, isMaintenance,"
        " isConsommable, id_pret) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString o = QStringLiteral("0"), l = QStringLiteral("1");
    // Equipment amounts: "12,50", "12.50 €", "100" and "3" read as 128 in all, "" is empty and
    // "abc" unreadable. Dates cover slash, year-only, empty, an impossible 31 February, blanks
    // around a date and ISO. Loans go to contact 1 twice and to lost contact 99 once.
    exec(equipment, {1, "Balles", "12/03/2019", "12,50", 1, l, o, o, o, 1});
    exec(equipment, {2, "Cartes", "2019", "12.50 €", 1, o, l, o, l, 0});
    exec(equipment, {3, "Dés", "", "", 2, o, o, l, o, 1});
    exec(equipment, {4, "Foulard", "31/02/2020", "abc", 0, o, o, o, o, 99});
    exec(equipment, {5, "Gobelets", " 05/06/2020 ", "100", 2, o, o, o, o, 0});
    exec(equipment, {6, "Hochet", "2019-07-14", "3", 0, o, o, o, o, 0});
    const QString media = QStringLiteral(
        "INSERT INTO medias (id, nom, date_achat, valeur_achat, id_rangement, id_pret, isLivre, isNotes, isNotice,"
        " isEbook, isDVD, isK7, isVideo, isStreaming, isFichier) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Livre A is worth 20 in Armoire, bought in 2020 and lent to Bruno. Notes B has a year but no
    // value, and Divers has an unreadable date and 7,5 in Cave. Row 4 gives only a name and the
    // non-existent place 7, so its date, value and flags stay unset.
    exec(media, {1, "Livre A", "01/01/2020", "20", 1, 2, l, o, o, o, l, o, o, o, o});
    exec(media, {2, "Notes B", "2021", "", 0, 0, o, l, o, o, o, o, o, o, o});
    exec(media, {3, "Divers", "n'importe", "7,5", 2, 0, o, o, o, o, o, o, o, o, o});
    exec(QStringLiteral("INSERT INTO medias (id, nom, id_rangement) VALUES (4, 'Sans drapeaux', 7)"));
    const QString routine = QStringLiteral(
        "INSERT INTO routines (id, nom, isMaitrise, isAtravailler, isIdee, isAbandon, isCulture, evaluation,"
        " difficulte, duree) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Durations "00:05:30" = 330 s and "1:02:03" = 3723 s; "abc" and "" give none. Ratings 8, 8,
    // NULL and 10; difficulties 3, 11, 0 and 10. Bonneteau carries two status flags.
    exec(routine, {1, "Anneaux", l, o, o, o, o, 8, 3, "00:05:30"});
    exec(routine, {2, "Bonneteau", o, l, l, o, o, 8, 11, "1:02:03"});
    exec(routine, {3, "Corde", o, o, o, o, o, QVariant(), 0, "abc"});
    exec(QStringLiteral("INSERT INTO routines (id, nom, evaluation, difficulte, duree) VALUES (4, 'Dé', 10, 10, '')"));
    exec(QStringLiteral("INSERT INTO enchainements (id, nom) VALUES (1, 'Spectacle'), (2, 'Vide'), (3, 'Court')"));
    // Spectacle places Anneaux at positions 1 and 3 with Bonneteau between, Vide has no routine,
    // and Court ends with routine 99, which does not exist.
    exec(QStringLiteral("INSERT INTO lnk_enchainements (id_routine, id_enchainement, position) VALUES"
                        " (1, 1, 1), (2, 1, 2), (1, 1, 3), (3, 3, 1), (4, 3, 2), (99, 3, 3)"));
    // Contact 1 sees routine 1 twice and routine 2 once, and contact 2 sees routine 1 and the
    // missing routine 99; the rows for contact 99 and routine 99 match nothing on the other side.
    exec(QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur, id_dest) VALUES"
                        " (1, 1), (1, 1), (1, 2), (2, 1), (2, 99), (99, 2)"));
}

// Registers the SQL functions from installFunctions on the session connection before a test calls
// the figure functions on it directly.
QSqlDatabase database()
{
    QSqlDatabase db = Session::current().database();
    installFunctions(db);
    return db;
}

template <typename T> T *chartSeries(QWidget *window, const QString &name)
{
    // Returns nullptr when no chart view has that object name, when its chart has no series, or
    // when the first series is not of type T.
    auto *view = window->findChild<QChartView *>(name);
    if (!view || view->chart()->series().isEmpty())
        return nullptr;
    return qobject_cast<T *>(view->chart()->series().first());
}

// Lying bars are read from the top.
bool lying(QWidget *window, const QString &chart)
{
    auto *series = chartSeries<QAbstractBarSeries>(window, chart);
    return series && (series->type() == QAbstractSeries::SeriesTypeHorizontalBar ||
                      series->type() == QAbstractSeries::SeriesTypeHorizontalStackedBar);
}

// Returns an empty list when the chart is missing or set is past the last bar set. For lying bars
// the stored order is reversed back, so the list follows the figure's own order.
QList<qreal> values(QWidget *window, const QString &chart, int set)
{
    QList<qreal> out;
    auto *series = chartSeries<QAbstractBarSeries>(window, chart);
    if (!series || set >= series->count())
        return out;
    QBarSet *s = series->barSets().at(set);
    for (int i = 0; i < s->count(); ++i)
        out << s->at(i);
    if (lying(window, chart))
        std::reverse(out.begin(), out.end());
    return out;
}

QStringList categories(QWidget *window, const QString &chart)
{
    // Uses the first QBarCategoryAxis of the chart, reversed for lying bars just as values() is,
    // and an empty list when there is none.
    auto *view = window->findChild<QChartView *>(chart);
    if (!view)
        return {};
    for (QAbstractAxis *axis : view->chart()->axes())
        if (auto *c = qobject_cast<QBarCategoryAxis *>(axis)) {
            QStringList out = c->categories();
            if (lying(window, chart))
                std::reverse(out.begin(), out.end());
            return out;
        }
    return {};
}

// A click on bar `index` of the first set, counted as the figure lists it.
void clickBar(QWidget *window, const QString &chart, int index)
{
    // For lying bars, figure index i is set index count − 1 − i: with 5 bars, figure index 1 is
    // emitted as 3. A failing QVERIFY here returns from this helper only.
    auto *series = chartSeries<QAbstractBarSeries>(window, chart);
    QVERIFY(series);
    QBarSet *set = series->barSets().first();
    emit set->clicked(lying(window, chart) ? set->count() - 1 - index : index);
}

QString noteText(QWidget *window, const QString &name)
{
    auto *label = window->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// Tests that open a collection start a new one in m_dir; the parser tests need none.
class TestStatistics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    void cleanup() { TestSupport::destroyWindows(); }

    void amounts_data();
    void amounts();
    void dates_data();
    void dates();
    void durationText();

    void figuresOfOddValues();
    void topWithOthers();
    void figuresOfEmptyCollection();

    void menuEntryEndsEnvironment();
    void seriesHoldTheFigures();
    void emptyCollectionSaysSo();
    void clicksOpenTheMatchingLists();
    void exportsPngAndOnePagePdf();
    void darkPaletteIsFollowed();
    void namesFitTheirBands_data();
    void namesFitTheirBands();
    void pieLabelsWhole();

private:
    QTemporaryDir m_dir;
};

// amount() returns whether the stored text reads as a number and writes it through the pointer. A
// comma or a point is the decimal separator, and blanks and "€" are ignored. Text with both
// separators, or a separator alone, is unreadable.
void TestStatistics::amounts_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "12,50" << true << 12.5;
    QTest::newRow("point and euro sign") << "12.50 €" << true << 12.5;
    QTest::newRow("whole") << "100" << true << 100.0;
    QTest::newRow("blanks inside") << " 1 200 " << true << 1200.0;
    QTest::newRow("leading separator") << ",5" << true << 0.5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks") << "   " << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("two separators") << "1.234,50" << false << 0.0;
    QTest::newRow("separator alone") << "," << false << 0.0;
}

void TestStatistics::amounts()
{
    QFETCH(QString, stored);
    QFETCH(bool, readable);
    QFETCH(double, value);
    // read starts at -1, a value no readable row expects, so a parser that leaves it untouched
    // fails the comparison.
    double read = -1;
    QCOMPARE(amount(stored, &read), readable);
    if (readable)
        QCOMPARE(read, value);
}

// Empty or blank text is Empty and any text that does not parse is Unreadable, both with year and
// month 0. A Read date needs a four-digit year and gives month 0 when only the year is written.
// Dates are checked against the calendar, so 29 February passes only in a leap year.
void TestStatistics::dates_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    // The enum values are stored as ints to fit the table's int column.
    const int E = PurchaseDate::Empty, U = PurchaseDate::Unreadable, R = PurchaseDate::Read;
    QTest::newRow("day/month/year") << "12/03/2019" << R << 2019 << 3;
    QTest::newRow("short day and month") << "1/3/2019" << R << 2019 << 3;
    QTest::newRow("dots") << "12.03.2019" << R << 2019 << 3;
    QTest::newRow("blanks around") << " 12/03/2019 " << R << 2019 << 3;
    QTest::newRow("year alone") << "2019" << R << 2019 << 0;
    QTest::newRow("month/year") << "03/2019" << R << 2019 << 3;
    QTest::newRow("iso") << "2019-07-14" << R << 2019 << 7;
    QTest::newRow("29 February of a leap year") << "29/02/2020" << R << 2020 << 2;
    QTest::newRow("empty") << "" << E << 0 << 0;
    QTest::newRow("blanks") << "  " << E << 0 << 0;
    QTest::newRow("31 February") << "31/02/2020" << U << 0 << 0;
    QTest::newRow("29 February of another year") << "29/02/2019" << U << 0 << 0;
    QTest::newRow("month 13") << "13/2019" << U << 0 << 0;
    QTest::newRow("two-digit year") << "12/03/19" << U << 0 << 0;
    QTest::newRow("mixed separators") << "12/03-2019" << U << 0 << 0;
    QTest::newRow("words") << "mars 2019" << U << 0 << 0;
    QTest::newRow("trailing separator") << "2019/" << U << 0 << 0;
    QTest::newRow("three-digit year") << "999" << U << 0 << 0;
}

void TestStatistics::dates()
{
    QFETCH(QString, stored);
    QFETCH(int, state);
    QFETCH(int, year);
    QFETCH(int, month);
    const PurchaseDate d = purchaseDate(stored);
    QCOMPARE(int(d.state), state);
    QCOMPARE(d.year, year);
    QCOMPARE(d.month, month);
}

void TestStatistics::durationText()
{
    // Seconds become hours, minutes and seconds with two digits at least: 4383 = 3600 + 13 × 60 +
    // 3 gives "01:13:03". Hours are not wrapped, so 100 h 1 min 1 s gives "100:01:01".
    QCOMPARE(CollectionFigures::durationText(0), QStringLiteral("00:00:00"));
    QCOMPARE(CollectionFigures::durationText(4383), QStringLiteral("01:13:03"));
    QCOMPARE(CollectionFigures::durationText(100 * 3600 + 61), QStringLiteral("100:01:01"));
}

// Each figure against what the GROUP BY of the rows above gives, counted by hand.
void TestStatistics::figuresOfOddValues()
{
    TestSupport::startWithNewCollection(m_dir);
    fillCollection();
    const QSqlDatabase db = database();

    // Equipment: 6 rows, 4 with a readable value (Balles, Cartes, Gobelets, Hochet).
    // Documentation: 4 rows, worth 20 + 7,5 = 27.5, with Notes B's "" and row 4's NULL both
    // counted as empty.
    ValueTotals t;
    QVERIFY(valueTotals(db, &t));
    QCOMPARE(t.equipment.records, 6);
    QCOMPARE(t.equipment.value, 128.0); // 12,50 + 12.50 € + 100 + 3
    QCOMPARE(t.equipment.valued, 4);
    QCOMPARE(t.equipment.emptyValue, 1);      // Dés
    QCOMPARE(t.equipment.unreadableValue, 1); // Foulard, "abc"
    QCOMPARE(t.documentation.records, 4);
    QCOMPARE(t.documentation.value, 27.5);
    QCOMPARE(t.documentation.valued, 2);
    QCOMPARE(t.documentation.emptyValue, 2); // "" and NULL
    QCOMPARE(t.documentation.unreadableValue, 0);

    // Cave holds Gobelets (100) and Divers (7,5), and Armoire holds Balles and Cartes (12.5 each)
    // with Livre A (20). Hochet, at place 0, falls under "Sans rangement" with id 0.
    QVector<Bar> places;
    QVERIFY(valueByPlace(db, &places));
    QCOMPARE(places.size(), 3);
    QCOMPARE(places[0].label, QStringLiteral("Cave"));
    QCOMPARE(places[0].id, 2);
    QCOMPARE(places[0].equipment, 100.0);
    QCOMPARE(places[0].documentation, 7.5);
    QCOMPARE(places[1].label, QStringLiteral("Armoire"));
    QCOMPARE(places[1].equipment, 25.0);
    QCOMPARE(places[1].documentation, 20.0);
    // Hochet has no place; the documents without a place or in a lost one have no value.
    QCOMPARE(places[2].label, QStringLiteral("Sans rangement"));
    QCOMPARE(places[2].id, 0);
    QCOMPARE(places[2].equipment, 3.0);
    QCOMPARE(places[2].documentation, 0.0);

    // 2019 gathers Balles 12.5, Cartes 12.5 and Hochet 3 = 28 from three date forms. 2020 gathers
    // Gobelets, whose blanks are trimmed, and Livre A, and 2021 gathers only Notes B. Foulard's 31
    // February is a bad date, and Dés, with neither date nor value, is undated.
    Purchases p;
    QVERIFY(purchases(db, &p));
    QCOMPARE(p.years.size(), 3);
    QCOMPARE(p.years[0].year, 2019);
    QCOMPARE(p.years[0].equipment, 3); // 12/03/2019, 2019, 2019-07-14
    QCOMPARE(p.years[0].documentation, 0);
    QCOMPARE(p.years[0].equipmentValue, 28.0);
    QCOMPARE(p.years[1].year, 2020);
    QCOMPARE(p.years[1].equipment, 1);
    QCOMPARE(p.years[1].documentation, 1);
    QCOMPARE(p.years[1].equipmentValue, 100.0);
    QCOMPARE(p.years[1].documentationValue, 20.0);
    QCOMPARE(p.years[2].year, 2021);
    QCOMPARE(p.years[2].documentation, 1);
    QCOMPARE(p.years[2].documentationValue, 0.0);
    QCOMPARE(p.equipmentUndated, 1);
    QCOMPARE(p.equipmentBadDate, 1); // 31/02/2020
    QCOMPARE(p.equipmentWithoutValue, 0);
    QCOMPARE(p.documentationUndated, 1);
    QCOMPARE(p.documentationBadDate, 1);
    QCOMPARE(p.documentationWithoutValue, 1); // Notes B, 2021 without value

    // The last year's months come with the years; 2021 holds only "2021".
    QCOMPARE(p.lastYear.year, 2021);
    QCOMPARE(p.lastYear.withoutMonth, 1);
    QCOMPARE(p.lastYear.documentation, (std::array<qint64, 12>{}));
    // Months are indexed from 0, so equipment[2] is March and equipment[6] July; a year-only date
    // counts in withoutMonth.
    MonthPurchases m;
    QVERIFY(purchasesByMonth(db, 2020, &m));
    const std::array<qint64, 12> equipment2020 = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};     // 05/06/2020
    const std::array<qint64, 12> documentation2020 = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // 01/01/2020
    QCOMPARE(m.equipment, equipment2020);
    QCOMPARE(m.documentation, documentation2020);
    QCOMPARE(m.withoutMonth, 0); // 31/02/2020 is no date of 2020
    QVERIFY(purchasesByMonth(db, 2019, &m));
    QCOMPARE(m.equipment[2], 1); // 12/03/2019
    QCOMPARE(m.equipment[6], 1); // 2019-07-14
    QCOMPARE(m.withoutMonth, 1); // "2019"

    QVector<Count> c;
    QVERIFY(equipmentStates(db, &c));
    // The equipment states come in five categories with the loans last. Balles, Dés and Foulard
    // are lent (to contacts 1, 1 and 99), so "Prêtés" counts 3 while the other four flags count
    // one item each.
    QCOMPARE(c.size(), 5);
    const QVector<qint64> states = {1, 1, 1, 1, 3};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(c[i].count, states[i]);
    QCOMPARE(c[4].label, QStringLiteral("Prêtés"));

    // Ten documentation kinds, with "Aucun type affecté" last. Livre A counts under two kinds,
    // index 0 and index 4, since it carries two flags.
    QVERIFY(documentationKinds(db, &c));
    QCOMPARE(c.size(), 10);
    const QVector<qint64> kinds = {1, 1, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 10; ++i)
        QCOMPARE(c[i].count, kinds[i]);
    QCOMPARE(c[9].label, QStringLiteral("Aucun type affecté"));

    // Six routine statuses; Bonneteau counts under two of them, since it carries two flags.
    QVERIFY(routineStatuses(db, &c));
    const QVector<qint64> statuses = {1, 1, 1, 0, 0, 1};
    QCOMPARE(c.size(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(c[i].count, statuses[i]);

    // Arrays indexed by score from 0 to 10. Ratings 8, 8 and 10 fill them and NULL falls outside.
    // Difficulties 3, 0 and 10 fill them and 11 falls outside.
    Scales s;
    QVERIFY(scales(db, &s));
    const std::array<qint64, 11> rating = {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1};
    const std::array<qint64, 11> difficulty = {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    QCOMPARE(s.rating, rating);
    QCOMPARE(s.difficulty, difficulty);
    QCOMPARE(s.ratingOutside, 1);     // NULL
    QCOMPARE(s.difficultyOutside, 1); // 11

    QVector<SequenceDuration> d;
    // Spectacle counts Anneaux at both of its positions, 330 + 3723 + 330 = 4383 s over 3
    // routines. Vide comes last with no routines.
    QVERIFY(sequenceDurations(db, &d));
    QCOMPARE(d.size(), 3);
    QCOMPARE(d[0].name, QStringLiteral("Spectacle"));
    QCOMPARE(d[0].seconds, 330 + 3723 + 330);
    QCOMPARE(d[0].routines, 3);
    QCOMPARE(d[1].name, QStringLiteral("Court")); // "abc" and "" count as nothing
    QCOMPARE(d[1].seconds, 0);
    QCOMPARE(d[1].routines, 2); // the lost routine is not counted
    QCOMPARE(d[2].name, QStringLiteral("Vide"));
    QCOMPARE(d[2].routines, 0);

    QVector<Bar> b;
    // Contact 99 is gathered under "Contact supprimé" with id 0, so a click on that bar has no
    // contact to open.
    QVERIFY(loansByContact(db, &b));
    QCOMPARE(b.size(), 3);
    QCOMPARE(b[0].label, QStringLiteral("Alice"));
    QCOMPARE(b[0].equipment, 2.0);
    QCOMPARE(b[0].documentation, 0.0);
    QCOMPARE(b[1].label, QStringLiteral("Bruno"));
    QCOMPARE(b[1].documentation, 1.0);
    QCOMPARE(b[2].label, QStringLiteral("Contact supprimé"));
    QCOMPARE(b[2].id, 0);
    QCOMPARE(b[2].equipment, 1.0);

    QVERIFY(routinesPerAudience(db, &b));
    QCOMPARE(b.size(), 2);
    QCOMPARE(b[0].label, QStringLiteral("Alice"));
    QCOMPARE(b[0].equipment, 2.0); // Anneaux seen twice counts once
    QCOMPARE(b[1].label, QStringLiteral("Bruno"));
    QCOMPARE(b[1].equipment, 1.0);

    QVERIFY(audiencesPerRoutine(db, &b));
    QCOMPARE(b.size(), 2);
    QCOMPARE(b[0].label, QStringLiteral("Anneaux"));
    QCOMPARE(b[0].equipment, 2.0);
    QCOMPARE(b[1].label, QStringLiteral("Bonneteau"));
    QCOMPARE(b[1].equipment, 1.0);

    // The same figures read on a connection of their own, as the window's thread reads them.
    const All all = computeFromFile(Session::current().DatabaseFile);
    QVERIFY2(all.ok, qPrintable(all.error));
    QCOMPARE(all.totals.equipment.value, 128.0);
    QCOMPARE(all.bought.years.size(), 3);
    QCOMPARE(all.routineCount, 4);
}

void TestStatistics::topWithOthers()
{
    // Five bars with equipment i and documentation 10 × i.
    QVector<Bar> bars;
    for (int i = 1; i <= 5; ++i) {
        Bar b;
        b.id = i;
        b.label = QString::number(i);
        b.equipment = i;
        b.documentation = 10 * i;
        bars << b;
    }
    QCOMPARE(CollectionFigures::topWithOthers(bars, 5).size(), 5);
    // Keeping 3 of 5 sums bars 4 and 5 into one "Autres" bar with id 0: equipment 4 + 5 = 9,
    // documentation 40 + 50 = 90. Keeping 5 of 5 adds no such bar.
    const QVector<Bar> top = CollectionFigures::topWithOthers(bars, 3);
    QCOMPARE(top.size(), 4);
    QCOMPARE(top[2].label, QStringLiteral("3"));
    QCOMPARE(top[3].label, QStringLiteral("Autres"));
    QCOMPARE(top[3].id, 0);
    QCOMPARE(top[3].equipment, 9.0);
    QCOMPARE(top[3].documentation, 90.0);
}

void TestStatistics::figuresOfEmptyCollection()
{
    // An empty collection still computes successfully. Lists come back empty, but the five
    // equipment states are still present, each at 0.
    TestSupport::startWithNewCollection(m_dir);
    const All all = compute(database());
    QVERIFY2(all.ok, qPrintable(all.error));
    QCOMPARE(all.totals.equipment.records, 0);
    QCOMPARE(all.totals.equipment.value, 0.0);
    QVERIFY(all.places.isEmpty());
    QVERIFY(all.bought.years.isEmpty());
    QCOMPARE(all.bought.equipmentUndated, 0);
    QCOMPARE(all.equipment.size(), 5);
    QCOMPARE(all.equipment[0].count, 0);
    QVERIFY(all.sequences.isEmpty());
    QVERIFY(all.loans.isEmpty());
}

void TestStatistics::menuEntryEndsEnvironment()
{
    // The statistics entry must close the Environnement menu after a separator. The menu stays
    // disabled until a collection is open.
    TestSupport::createWindows();
    QMenu *menu = Form1->findChild<QMenu *>(QStringLiteral("menuEnvironnement"));
    QVERIFY(menu);
    const QList<QAction *> actions = menu->actions();
    QVERIFY(actions.size() >= 2);
    QCOMPARE(actions.last()->text(), QStringLiteral("Statistiques de la collection"));
    QVERIFY(actions[actions.size() - 2]->isSeparator());
    QVERIFY(!menu->menuAction()->isEnabled());
    TestSupport::newCollection(m_dir, QStringLiteral("menu.vrl"));
    QVERIFY(menu->menuAction()->isEnabled());
    bool shown = false;
    // The callback runs when Statistiques is next shown, and waits there for its figures, which
    // are computed on a thread.
    TestSupport::onNextShowing(Statistiques, [&] {
        shown = true;
        QTRY_VERIFY(Statistiques->isComputed());
    });
    actions.last()->trigger();
    QVERIFY(shown);
}

void TestStatistics::seriesHoldTheFigures()
{
    // The window's charts must carry the same numbers as figuresOfOddValues, read through the
    // helpers in the figure's order.
    TestSupport::startWithNewCollection(m_dir);
    fillCollection();
    TestSupport::whileShown(Statistiques, [&] {
        // The window is up before its figures: they come from a thread.
        QTRY_VERIFY(Statistiques->isComputed());
        QWidget *w = Statistiques;
        QCOMPARE(categories(w, QStringLiteral("chartValuePlaces")),
                 QStringList({QStringLiteral("Cave"), QStringLiteral("Armoire"), QStringLiteral("Sans rangement")}));
        QCOMPARE(values(w, QStringLiteral("chartValuePlaces"), 0), QList<qreal>({100, 25, 3}));
        QCOMPARE(values(w, QStringLiteral("chartValuePlaces"), 1), QList<qreal>({7.5, 20, 0}));
        auto *pie = chartSeries<QPieSeries>(w, QStringLiteral("chartValueKinds"));
        QVERIFY(pie);
        QCOMPARE(pie->slices().at(0)->value(), 128.0);
        QCOMPARE(pie->slices().at(1)->value(), 27.5);

        QCOMPARE(categories(w, QStringLiteral("chartPurchaseCounts")),
                 QStringList({QStringLiteral("2019"), QStringLiteral("2020"), QStringLiteral("2021")}));
        QCOMPARE(values(w, QStringLiteral("chartPurchaseCounts"), 0), QList<qreal>({3, 1, 0}));
        QCOMPARE(values(w, QStringLiteral("chartPurchaseCounts"), 1), QList<qreal>({0, 1, 1}));
        QCOMPARE(values(w, QStringLiteral("chartPurchaseValues"), 0), QList<qreal>({28, 100, 0}));
        // The months of the last year, 2021, whose one purchase gives no month.
        const QStringList months = categories(w, QStringLiteral("chartPurchaseMonths"));
        QCOMPARE(months.size(), 12);
        QCOMPARE(months.first(), QStringLiteral("janv."));
        QCOMPARE(months.last(), QStringLiteral("déc."));
        QVERIFY2(noteText(w, QStringLiteral("notePurchases")).contains(QStringLiteral("1 achat de 2021 sans mois")),
                 qPrintable(noteText(w, QStringLiteral("notePurchases"))));
        const QString apart = noteText(w, QStringLiteral("notePurchases"));
        QVERIFY2(apart.contains(QStringLiteral("1 matériel sans date d'achat")), qPrintable(apart));
        QVERIFY2(apart.contains(QStringLiteral("1 matériel à la date d'achat illisible")), qPrintable(apart));
        QVERIFY2(apart.contains(QStringLiteral("1 document daté sans valeur d'achat lisible")), qPrintable(apart));
        const QString values0 = noteText(w, QStringLiteral("noteValue"));
        QVERIFY2(values0.contains(QStringLiteral("2 documents sans valeur d'achat")), qPrintable(values0));

        QCOMPARE(values(w, QStringLiteral("chartEquipmentStates"), 0), QList<qreal>({1, 1, 1, 1, 3}));
        QCOMPARE(values(w, QStringLiteral("chartDocumentationKinds"), 0), QList<qreal>({1, 1, 0, 0, 1, 0, 0, 0, 0, 1}));
        QCOMPARE(values(w, QStringLiteral("chartRoutineStatuses"), 0), QList<qreal>({1, 1, 1, 0, 0, 1}));
        QCOMPARE(values(w, QStringLiteral("chartRoutineScales"), 0), QList<qreal>({0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1}));
        QCOMPARE(values(w, QStringLiteral("chartRoutineScales"), 1), QList<qreal>({1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
        // Sequence durations are shown in minutes: 4383 / 60 for Spectacle.
        QCOMPARE(values(w, QStringLiteral("chartSequenceDurations"), 0), QList<qreal>({4383 / 60.0, 0, 0}));
        QCOMPARE(categories(w, QStringLiteral("chartLoans")),
                 QStringList({QStringLiteral("Alice"), QStringLiteral("Bruno"), QStringLiteral("Contact supprimé")}));
        QCOMPARE(values(w, QStringLiteral("chartPerAudience"), 0), QList<qreal>({2, 1}));
        QCOMPARE(values(w, QStringLiteral("chartPerRoutine"), 0), QList<qreal>({2, 1}));

        // Hovering a bar shows its value.
        auto *places = chartSeries<QAbstractBarSeries>(w, QStringLiteral("chartValuePlaces"));
        QVERIFY(places);
        // Set index count − 1 is Cave, the first place listed, since this chart's bars lie. The
        // tooltip writes its value with a decimal comma and "€".
        emit places->barSets().first()->hovered(true, places->barSets().first()->count() - 1);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Cave, Matériel : 100,00 €"));
        emit places->barSets().first()->hovered(false, places->barSets().first()->count() - 1);

        // Amounts in the tables are written the French way.
        auto *table = w->findChild<QTableView *>(QStringLiteral("tableValue"));
        QVERIFY(table);
        QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("128,00 €"));
        // Thousands are grouped with U+202F, a narrow no-break space, and the decimals follow a
        // comma.
        QCOMPARE(FigureCharts::money(1234.5), QStringLiteral("1") + QChar(0x202F) + QStringLiteral("234,50 €"));
    });
}

// With no data, each of the five tabs holds a "noData" label and no chart view.
void TestStatistics::emptyCollectionSaysSo()
{
    TestSupport::startWithNewCollection(m_dir);
    TestSupport::whileShown(Statistiques, [&] {
        QTRY_VERIFY(Statistiques->isComputed());
        QTabWidget *tabs = Statistiques->tabs();
        QCOMPARE(tabs->count(), 5);
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            auto *label = page->findChild<QLabel *>(QStringLiteral("noData"));
            QVERIFY2(label, qPrintable(tabs->tabText(i)));
            QCOMPARE(label->text(), QStringLiteral("Aucune donnée"));
            QVERIFY(page->findChildren<QChartView *>().isEmpty());
        }
    });
}

// Each click uses the index in the figure's own order; clickBar turns it into the set index for
// lying bars.
void TestStatistics::clicksOpenTheMatchingLists()
{
    TestSupport::startWithNewCollection(m_dir);
    fillCollection();
    TestSupport::whileShown(Statistiques, [&] {
        QTRY_VERIFY(Statistiques->isComputed());
        // "Hors service" opens the list of the items out of service.
        bool opened = false;
        TestSupport::onNextShowing(Visualisationmaterielhs, [&] { opened = true; });
        clickBar(Statistiques, QStringLiteral("chartEquipmentStates"), 1);
        QVERIFY(opened);

        // "DVD" opens the list by kind on DVD.
        QString chosen;
        TestSupport::onNextShowing(Visualisationdocspartype,
                                   [&] { chosen = Visualisationdocspartype->choiceBox()->currentText(); });
        clickBar(Statistiques, QStringLiteral("chartDocumentationKinds"), 4);
        QCOMPARE(chosen, QStringLiteral("DVD"));

        // A routine status opens the report on that status.
        TestSupport::onNextShowing(Visualisationroutinespartype,
                                   [&] { chosen = Visualisationroutinespartype->choiceBox()->currentText(); });
        clickBar(Statistiques, QStringLiteral("chartRoutineStatuses"), 5);
        QCOMPARE(chosen, QStringLiteral("Aucun type affecté"));

        // A contact opens its card, read-only; the lost contact opens nothing.
        qint64 card = 0;
        TestSupport::onNextShowing(Editioncontact, [&] { card = Editioncontact->RecordId(); });
        // Index 1 of the loans is Bruno, contact id 2, whose card opens in view mode. Index 2 is
        // the lost contact, which leaves the card hidden.
        clickBar(Statistiques, QStringLiteral("chartLoans"), 1);
        QCOMPARE(card, 2);
        QCOMPARE(Editioncontact->EditorMode(), ModeView);
        clickBar(Statistiques, QStringLiteral("chartLoans"), 2);
        QVERIFY(!Editioncontact->isVisible());

        // A storage place opens the report by storage place.
        opened = false;
        TestSupport::onNextShowing(VisualisationMateriel, [&] { opened = true; });
        clickBar(Statistiques, QStringLiteral("chartValuePlaces"), 0);
        QVERIFY(opened);
    });
}

void TestStatistics::exportsPngAndOnePagePdf()
{
    TestSupport::startWithNewCollection(m_dir);
    fillCollection();
    // When set, VORELIS_STATISTICS_SHOTS names a folder where pictures of each tab are saved for a
    // look by hand.
    const QString shots = qEnvironmentVariable("VORELIS_STATISTICS_SHOTS");
    TestSupport::whileShown(Statistiques, [&] {
        QTRY_VERIFY(Statistiques->isComputed());
        Statistiques->tabs()->setCurrentIndex(1);
        // The path has no extension: the export writes "achats.png" and never a bare "achats".
        const QString png = m_dir.filePath(QStringLiteral("achats"));
        FileDialogs::Testing::push(png);
        Statistiques->exportButton()->click();
        // No extension typed: the picture gets ".png".
        const QImage image(png + QStringLiteral(".png"));
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 300 && image.height() > 200);
        QVERIFY(!QFile::exists(png));

        Statistiques->tabs()->setCurrentIndex(3);
        const QString pdf = m_dir.filePath(QStringLiteral("routines.pdf"));
        FileDialogs::Testing::push(pdf);
        Statistiques->Export();
        // QSKIP ends the test at this point when pdfinfo is missing, so the failed-export and
        // picture steps below then do not run.
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (pdfinfo.isEmpty())
            QSKIP("pdfinfo (poppler-utils) is not installed");
        QProcess info;
        info.start(pdfinfo, {pdf});
        QVERIFY(info.waitForFinished());
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(out));

        // An export that cannot be written says so and leaves no file.
        Dialogs::Testing::push(Dialogs::Result::Ok);
        FileDialogs::Testing::push(m_dir.filePath(QStringLiteral("absent/folder/x.png")));
        Statistiques->Export();
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("absent/folder/x.png"))));
        QVERIFY(!Dialogs::Testing::log().isEmpty());

        // For a look at each tab by hand.
        if (!shots.isEmpty())
            for (int i = 0; i < Statistiques->tabs()->count(); ++i) {
                Statistiques->tabs()->setCurrentIndex(i);
                Statistiques->grab().save(QStringLiteral("%1/tab%2.png").arg(shots).arg(i));
                FigureCharts::exportPicture(Statistiques->tabs()->currentWidget(),
                                            QStringLiteral("%1/tab%2.pdf").arg(shots).arg(i), nullptr);
            }
    });
}

void TestStatistics::darkPaletteIsFollowed()
{
    TestSupport::startWithNewCollection(m_dir);
    fillCollection();
    // A whole dark palette, as a dark desktop theme gives.
    const QColor text(0xee, 0xee, 0xee), window(0x20, 0x20, 0x24);
    const QPalette dark(text, QColor(0x30, 0x30, 0x36), QColor(0x50, 0x50, 0x58), QColor(0x10, 0x10, 0x12),
                        QColor(0x40, 0x40, 0x46), text, Qt::white, QColor(0x18, 0x18, 0x1b), window);
    const QPalette saved = Statistiques->palette();
    Statistiques->setPalette(dark);
    TestSupport::whileShown(Statistiques, [&] {
        QTRY_VERIFY(Statistiques->isComputed());
        auto *view = Statistiques->findChild<QChartView *>(QStringLiteral("chartEquipmentStates"));
        QVERIFY(view);
        // The chart follows the palette: background from Window, title from WindowText.
        QCOMPARE(view->chart()->backgroundBrush().color(), dark.color(QPalette::Window));
        QCOMPARE(view->chart()->titleBrush().color(), dark.color(QPalette::WindowText));
        const QString shots = qEnvironmentVariable("VORELIS_STATISTICS_SHOTS");
        if (!shots.isEmpty())
            Statistiques->grab().save(shots + QStringLiteral("/dark.png"));
    });
    Statistiques->setPalette(saved);
}

void TestStatistics::namesFitTheirBands_data()
{
    // Lying bars get names like "Malle de tournée n°10", measured by their height. Standing bars
    // get the years 2010 to 2025, measured by their width.
    QTest::addColumn<bool>("lying");
    QTest::addColumn<QString>("name");
    QTest::newRow("lying bars, names by their height") << true << QStringLiteral("Malle de tournée n°%1");
    QTest::newRow("standing bars, names by their width") << false << QStringLiteral("20%1");
}

// Qt Charts writes "..." for a name taller (lying bars) or wider (standing ones) than its band:
// fifteen places and "Autres", or sixteen years, in a chart of ordinary size showed no name at
// 8 points. From small to large, the names take the largest size that fits, down to 6 points.
void TestStatistics::namesFitTheirBands()
{
    QFETCH(bool, lying);
    QFETCH(QString, name);
    FigureCharts::BarSpec spec;
    spec.objectName = QStringLiteral("bars");
    spec.horizontal = lying;
    FigureCharts::Set set;
    for (int i = 0; i < 16; ++i) {
        spec.categories << name.arg(i + 10);
        set.values << i + 1;
    }
    spec.sets = {set};
    QWidget window;
    auto *view = qobject_cast<QChartView *>(FigureCharts::barChart(spec, &window));
    QVERIFY(view);
    QBarCategoryAxis *axis = nullptr;
    // Keeps the first category axis found and ignores any later one.
    for (QAbstractAxis *a : view->chart()->axes())
        axis = axis ? axis : qobject_cast<QBarCategoryAxis *>(a);
    QVERIFY(axis);
    window.resize(400, 400);
    view->resize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Qt::Orientation along = lying ? Qt::Vertical : Qt::Horizontal;
    QSet<qreal> seen;
    bool stood = false;
    for (int length = 300; length <= 1000; length += 10) {
        // Only the size along the band changes: height for lying bars, with width fixed at 520;
        // width for standing ones, with height 400.
        view->resize(lying ? 520 : length, lying ? length : 400);
        const QFont font = axis->labelsFont();
        const QStringList names = axis->categories();
        const QRectF plot = view->chart()->plotArea();
        const qreal band = lying ? plot.height() : plot.width();
        // Standing names that fit lying flat in no size stand up, and are then measured by their height.
        bool fits = true;
        Qt::Orientation measured = along;
        qreal expected = FigureCharts::fittingLabelPoints(font, names, band, along, 8.0, 6.0, &fits);
        // fits comes back false when even 6 points overflow. Standing names are then measured
        // upright, and the axis turns them to −90 degrees.
        if (!fits && !lying) {
            measured = Qt::Vertical;
            expected = FigureCharts::fittingLabelPoints(font, names, band, measured, 8.0, 6.0, &fits);
        }
        QTRY_COMPARE(axis->labelsFont().pointSizeF(), expected);
        QCOMPARE(axis->labelsAngle(), measured == along ? 0 : -90);
        stood = stood || measured != along;
        const qreal found = axis->labelsFont().pointSizeF();
        // The largest that fits: half a point more would not.
        if (found < 8.0)
            QCOMPARE(FigureCharts::fittingLabelPoints(font, names, band, measured, found + 0.5, found), found);
        // What the chart shows: every name whole once a size fits.
        if (fits)
            QTRY_VERIFY2(cutTexts(view).isEmpty(), qPrintable(cutTexts(view).join(QLatin1Char(' '))));
        seen.insert(found);
    }
    QVERIFY(seen.contains(8.0));
    QVERIFY(seen.contains(6.0));
    QVERIFY2(seen.size() > 2, "no size between the largest and the smallest");
    QCOMPARE(stood, !lying);
}

// A label beside the pie was cut where it left the plot area: "Documentation" read "Docu..." at
// the window's default size. The pie now leaves room for its longest label, up to its usual size.
void TestStatistics::pieLabelsWhole()
{
    // Two slices, "Matériel" and the longer "Documentation", in a chart 470 points high whose
    // width grows from 330 to 900 in steps of 30.
    FigureCharts::PieSpec spec;
    spec.objectName = QStringLiteral("pie");
    spec.labels = QStringList{QStringLiteral("Matériel"), QStringLiteral("Documentation")};
    spec.values = QVector<double>{52, 48};
    QWidget window;
    auto *view = qobject_cast<QChartView *>(FigureCharts::pieChart(spec, &window));
    QVERIFY(view);
    auto *series = qobject_cast<QPieSeries *>(view->chart()->series().value(0));
    QVERIFY(series);
    window.resize(400, 400);
    view->resize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QFont font = series->slices().first()->labelFont();
    int whole = 0;
    for (int width = 330; width <= 900; width += 30) {
        view->resize(width, 470);
        // The pie never grows past 0.6, its usual size.
        QVERIFY(series->pieSize() <= 0.6);
        // Where the smallest pie leaves too little room, the label is still cut.
        if (FigureCharts::fittingPieSize(font, spec.labels, view->chart()->plotArea().size()) <= 0.2)
            continue;
        QTRY_VERIFY2(cutTexts(view).isEmpty(),
                     qPrintable(QString::number(width) + QLatin1Char(' ') + cutTexts(view).join(QLatin1Char(' '))));
        ++whole;
    }
    // More than 10 of the 20 widths must show both labels whole, and at 900 points the pie is back
    // to 0.6.
    QVERIFY(whole > 10);
    QCOMPARE(series->pieSize(), 0.6);
}

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
