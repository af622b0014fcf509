/*
 * Tests the editor contract shared by record editors, and the next-id helper. Probe is an
 * EditorContract whose runGuarded stands for the modal showing: it refuses while busy, otherwise
 * applies the configuration and calls onShowing, where a test reads the state the opener set and
 * answers through askStep. runSteppingEditors is driven by three callbacks over a fixed id list:
 * one builds the EditorStep for the current row, and the other two move back or forward.
 * nextRecordId runs against an in-memory SQLite table on the connection named "ids".
 */
#include "common/EditorContract.h"
#include "common/RecordIds.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {
// An editor without a window: `onShowing` stands for its modal loop.
struct Probe : EditorContract {
    // Runs after configure inside runGuarded, so it sees the editor exactly as the opener set it.
    std::function<void()> onShowing;
    // While set, runGuarded returns false before configure, so a refused opening changes nothing.
    bool busy = false;

    // Exposes the protected askStep so a showing can request a step.
    void ask(bool previous, bool next) { askStep(previous, next); }

protected:
    // True means the editor was shown. False tells the caller the opening was refused.
    bool runGuarded(const std::function<void()> &configure) override
    {
        if (busy)
            return false;
        configure();
        if (onShowing)
            onShowing();
        return true;
    }
};
} // namespace

class TestEditorContract : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void nextRecordId_data();
    void nextRecordId();
    void nextRecordIdFailure();

    void stepping_data();
    void stepping();
    void openRecord();
    void busyEditorKeepsItsInputs();

private:
    QSqlDatabase m_db;
};

void TestEditorContract::initTestCase()
{
    // A named connection keeps the default one free, and ":memory:" gives an empty database for
    // each run.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ids"));
    m_db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(m_db.open());
}

void TestEditorContract::cleanupTestCase()
{
    m_db.close();
    // The handle is dropped before removeDatabase so no object still refers to the connection
    // being removed.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("ids"));
}

void TestEditorContract::nextRecordId_data()
{
    QTest::addColumn<QString>("columnType");
    QTest::addColumn<QVariantList>("ids");
    QTest::addColumn<qint64>("next");
    QTest::newRow("empty table") << "integer" << QVariantList() << qint64(1);
    QTest::newRow("one row") << "integer" << QVariantList{1} << qint64(2);
    // Next is the largest id plus one, 7 + 1 = 8, not the row count plus one.
    QTest::newRow("gaps") << "integer" << QVariantList{1, 7, 3} << qint64(8);
    // 3000000000 is past the 32-bit range, so the result must be carried as qint64.
    QTest::newRow("large ids") << "integer" << QVariantList{qint64(3000000000)} << qint64(3000000001);
    // Ids kept as texts sort "9" above "10".
    QTest::newRow("text ids") << "text" << QVariantList{QStringLiteral("9"), QStringLiteral("10")} << qint64(11);
}

void TestEditorContract::nextRecordId()
{
    QFETCH(QString, columnType);
    QFETCH(QVariantList, ids);
    QFETCH(qint64, next);
    QSqlQuery q(m_db);
    // Dropping the table first means each row sees only its own ids and its own column type.
    QVERIFY(q.exec(QStringLiteral("DROP TABLE IF EXISTS liens")));
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE liens (id %1, nom text)").arg(columnType)));
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO liens (id, nom) VALUES (:id, 'x')")));
    for (const QVariant &id : ids) {
        q.bindValue(QStringLiteral(":id"), id);
        QVERIFY(q.exec());
    }
    QString error;
    // The helper gets a count query and a descending id query, and this row expects no error text.
    QCOMPARE(::nextRecordId(m_db, QStringLiteral("SELECT COUNT(id) as nb from liens"),
                            QStringLiteral("SELECT id from liens ORDER By id DESC"), &error),
             next);
    QVERIFY(error.isEmpty());
}

void TestEditorContract::nextRecordIdFailure()
{
    QString error;
    QCOMPARE(::nextRecordId(m_db, QStringLiteral("SELECT COUNT(id) as nb from nowhere"),
                            QStringLiteral("SELECT id from nowhere ORDER By id DESC"), &error),
             qint64(0));
    QVERIFY(!error.isEmpty());

    QSqlQuery q(m_db);
    // Here the count query succeeds on one row but the id query names a missing table. The result
    // is still 0 with an error, so a failure in either query gives 0.
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS one (id integer)")));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO one VALUES (4)")));
    error.clear();
    QCOMPARE(::nextRecordId(m_db, QStringLiteral("SELECT COUNT(id) as nb from one"),
                            QStringLiteral("SELECT id from missing ORDER By id DESC"), &error),
             qint64(0));
    QVERIFY(!error.isEmpty());
}

void TestEditorContract::stepping_data()
{
    // The opener's list holds the ids 10, 20, 30. `answers` is what the editor asks for at each
    // showing: 'p' previous, 'n' next, '.' nothing, 'b' both.
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("shown"); // ids shown, with HasPrevious/HasNext as "<" and ">"
    QTest::newRow("no step") << 1 << "."
                             << "<20>";
    QTest::newRow("next to the end") << 0 << "nn."
                                     << "10> <20> <30";
    // From row 2: "<30", p to "<20>", p to "10>", n back to "<20>", then '.' asks nothing and the
    // loop ends.
    QTest::newRow("back and forth") << 2 << "ppn."
                                    << "<30 <20> 10> <20>";
    // An editor asking for a row the list does not have ends the loop.
    QTest::newRow("next after the last") << 2 << "n"
                                         << "<30";
    QTest::newRow("previous before the first") << 0 << "p"
                                               << "10>";
    // Row 1 shows "<20>". 'b' asks both ways, and the loop moves back to row 0, which shows "10>".
    QTest::newRow("both: previous wins") << 1 << "b."
                                         << "<20> 10>";
}

void TestEditorContract::stepping()
{
    QFETCH(int, start);
    QFETCH(QString, answers);
    QFETCH(QString, shown);
    const QVector<qint64> ids{10, 20, 30};
    int row = start;
    int showing = 0;
    QStringList seen;
    Probe editor;
    // Outputs left over from an earlier showing do not start a step.
    editor.onShowing = [&] { editor.ask(false, true); };
    QVERIFY(editor.openRecord(ModeEdit, 99));
    // The request from the opening above is still set here. The check in the next handler shows
    // that the loop clears it before each showing.
    QVERIFY(editor.GoNext());

    editor.onShowing = [&] {
        QVERIFY(!editor.GoPrevious() && !editor.GoNext());
        QCOMPARE(editor.EditorMode(), ModeEdit);
        seen << (editor.HasPrevious() ? QStringLiteral("<") : QString()) + QString::number(editor.RecordId()) +
                    (editor.HasNext() ? QStringLiteral(">") : QString());
        // Answers past the end of the string count as '.', which ends the loop.
        const QChar answer = showing < answers.size() ? answers.at(showing) : QLatin1Char('.');
        ++showing;
        editor.ask(answer == QLatin1Char('p') || answer == QLatin1Char('b'),
                   answer == QLatin1Char('n') || answer == QLatin1Char('b'));
    };
    runSteppingEditors(
        ModeEdit,
        [&] {
            // The neighbour flags follow the row: a previous one unless first, a next one unless
            // last.
            return EditorStep{&editor, ids[row], {row > 0, row < ids.size() - 1}};
        },
        [&] {
            // Returning false at either end is the case of a row the list does not have.
            if (row == 0)
                return false;
            --row;
            return true;
        },
        [&] {
            if (row == ids.size() - 1)
                return false;
            ++row;
            return true;
        });
    QCOMPARE(seen.join(QLatin1Char(' ')), shown);
}

void TestEditorContract::openRecord()
{
    Probe editor;
    // Passing neighbours sets both flags. The next opening passes none and must clear them, and
    // ModeView makes the editor read-only.
    QVERIFY(editor.openRecord(ModeEdit, 7, {true, true}));
    QVERIFY(editor.HasPrevious() && editor.HasNext());
    QVERIFY(editor.openRecord(ModeView, 42));
    QCOMPARE(editor.EditorMode(), ModeView);
    QCOMPARE(editor.RecordId(), qint64(42));
    QVERIFY(editor.isReadOnly());
    QVERIFY(!editor.HasPrevious() && !editor.HasNext());
    // A new record has neither an id nor neighbours, whatever the opener passes.
    QVERIFY(editor.openRecord(ModeNew, 42, {true, true}));
    QCOMPARE(editor.EditorMode(), ModeNew);
    QCOMPARE(editor.RecordId(), qint64(0));
    QVERIFY(!editor.HasPrevious() && !editor.HasNext());
}

// An editor already showing refuses an opening and keeps what it shows; a stepping loop that
// reaches it stops there.
void TestEditorContract::busyEditorKeepsItsInputs()
{
    Probe editor;
    QVERIFY(editor.openRecord(ModeEdit, 5, {true, false}));
    // Set after one successful opening, so the state that must be kept is known.
    editor.busy = true;
    QVERIFY(!editor.openRecord(ModeNew));
    QVERIFY(!editor.openRecord(ModeView, 6, {false, true}));
    QCOMPARE(editor.EditorMode(), ModeEdit);
    QCOMPARE(editor.RecordId(), qint64(5));
    QVERIFY(editor.HasPrevious() && !editor.HasNext());

    int showings = 0;
    editor.onShowing = [&] { ++showings; };
    // The step for id 1 is refused by the busy editor, so onShowing never runs. The move callbacks
    // always succeed, so only that refusal can end the loop.
    runSteppingEditors(
        ModeView,
        [&] {
            return EditorStep{&editor, 1, {}};
        },
        [] { return true; }, [] { return true; });
    // No showing took place, and the record id is still the 5 from before the loop.
    QCOMPARE(showings, 0);
    QCOMPARE(editor.RecordId(), qint64(5));
}

QTEST_MAIN(TestEditorContract)
#include "tst_editorcontract.moc"
