/*
 * Tests how RecordGrid sorts on title clicks, using rows from an in-memory SQLite connection named
 * "grid" that is opened once for all tests. fill() runs a three-row query, and each test sets two
 * columns, clicks titles through TestSupport and reads the grid back. titleClicks checks the order
 * left by click sequences and after refilling. sortCarriesRowState checks that grey marking, the
 * selection and the other cells move with their rows.
 */
#include "common/RecordGrid.h"

#include "support/TestSupport.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

class TestRecordGrid : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void titleClicks_data();
    void titleClicks();
    void sortCarriesRowState();

private:
    void fill(RecordGrid &grid);
};

void TestRecordGrid::initTestCase()
{
    TestSupport::initGui();
    // A named connection stays apart from the default one; fill() and cleanupTestCase() look it up
    // by this name.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grid"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(db.open());
}

void TestRecordGrid::cleanupTestCase()
{
    QSqlDatabase::database(QStringLiteral("grid")).close();
    QSqlDatabase::removeDatabase(QStringLiteral("grid"));
}

void TestRecordGrid::fill(RecordGrid &grid)
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("grid")));
    // Mixed case makes the expected orders show case-insensitive sorting: by texte the rows go x
    // (C), Y (b), z (a), whereas a case-sensitive order would put Y before x.
    QVERIFY(q.exec(QStringLiteral("SELECT 'b' as nom, 'Y' as texte UNION ALL SELECT 'a', 'z' UNION ALL "
                                  "SELECT 'C', 'x'")));
    grid.fill(q);
}

void TestRecordGrid::titleClicks_data()
{
    QTest::addColumn<QVector<int>>("clicks");
    QTest::addColumn<bool>("refill");
    QTest::addColumn<QStringList>("names");
    const QStringList byName{"a", "b", "C"}, byNameDown{"C", "b", "a"};
    const QStringList byText{"C", "b", "a"}, byTextDown{"a", "b", "C"};
    // With no click the rows keep the query's own order: b, a, C.
    QTest::newRow("none") << QVector<int>{} << false << QStringList{"b", "a", "C"};
    QTest::newRow("first click ascending") << QVector<int>{1} << false << byText;
    QTest::newRow("second click reverses") << QVector<int>{1, 1} << false << byTextDown;
    QTest::newRow("third click back") << QVector<int>{1, 1, 1} << false << byText;
    QTest::newRow("new column ascending") << QVector<int>{0, 1} << false << byText;
    // Clicks 0, 0 leave column 0 reversed, yet the first click on column 1 still sorts it
    // ascending.
    QTest::newRow("new column after a reversed one") << QVector<int>{0, 0, 1} << false << byText;
    QTest::newRow("back to the first column") << QVector<int>{0, 1, 0} << false << byName;
    QTest::newRow("then reversed") << QVector<int>{0, 1, 0, 0} << false << byNameDown;
    // This row relies on setSortKeptOnFill(true): after two clicks and a refill the descending
    // order by texte must survive.
    QTest::newRow("refill keeps the order") << QVector<int>{1, 1} << true << byTextDown;
}

void TestRecordGrid::titleClicks()
{
    QFETCH(QVector<int>, clicks);
    QFETCH(bool, refill);
    QFETCH(QStringList, names);
    RecordGrid grid;
    grid.setColumns(
        {{QStringLiteral("Nom"), QStringLiteral("nom")}, {QStringLiteral("Texte"), QStringLiteral("texte")}});
    // Only titleClicks turns this on, so its refill row can expect the order to outlast fill().
    grid.setSortKeptOnFill(true);
    grid.show();
    fill(grid);
    for (int column : clicks)
        TestSupport::clickHeader(&grid, column);
    if (refill)
        fill(grid);
    QCOMPARE(TestSupport::column(&grid, 0), names);
}

// A title click moves whole rows: the grey of an imported record and the selection go with them.
void TestRecordGrid::sortCarriesRowState()
{
    RecordGrid grid;
    grid.setColumns(
        {{QStringLiteral("Nom"), QStringLiteral("nom")}, {QStringLiteral("Texte"), QStringLiteral("texte")}});
    grid.show();
    fill(grid);
    // Before sorting, row 0 holds "b" and row 2 holds "C".
    grid.setRowGrey(0, true); // "b"
    grid.selectRowAt(2);      // "C"
    TestSupport::clickHeader(&grid, 0);
    QCOMPARE(TestSupport::column(&grid, 0), (QStringList{"a", "b", "C"}));
    // Sorted by name the rows read a, b, C: the grey follows "b" to row 1 and the selection stays
    // on "C" in row 2.
    QVERIFY(!grid.isRowGrey(0));
    QVERIFY(grid.isRowGrey(1));
    QCOMPARE(grid.selectedRow(), 2);
    // The grey is applied as a 128, 128, 128 foreground to every cell of the row, here column 1 of
    // "b".
    QCOMPARE(grid.model()->index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(128, 128, 128));
    TestSupport::clickHeader(&grid, 0);
    // The second click reverses to C, b, a: the selection follows "C" to row 0, and its texte cell
    // reads "x".
    QCOMPARE(grid.selectedRow(), 0);
    QVERIFY(grid.isRowGrey(1));
    QCOMPARE(grid.cell(0, 1), QStringLiteral("x"));
}

QTEST_MAIN(TestRecordGrid)
#include "tst_recordgrid.moc"
