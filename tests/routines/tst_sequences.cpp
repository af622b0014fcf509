/*
 * Checks the Sequences routines without any window: totalText adding duration strings, csvLines
 * building export rows, assign recording a contact as spectator of each routine in a sequence,
 * test marking the routines a contact has already seen, and routines reading a sequence's list.
 * Each test seeds the new collection opened by init through plain SQL with the helpers below. It
 * then calls one Sequences function on the session database and checks the values it returned or
 * the rows it wrote.
 */
#include "support/TestSupport.h"

#include "routines/Sequences.h"
#include "store/Session.h"

#include <QtTest>

namespace {

using TestSupport::exec;
using TestSupport::scalar;

QSqlDatabase db()
{
    // Fetched anew on each call, so it follows the collection that init opens before each test.
    return Session::current().database();
}

qint64 insertRoutine(const QString &name, const QString &duration = QString())
{
    // Callers use the value exec returns as the new routine's id in links and assertions.
    return exec(QStringLiteral("INSERT INTO routines (nom,duree) VALUES (?,?)"), {name, duration});
}

qint64 insertSequence(const QString &name, const QVector<qint64> &routines)
{
    // Routines are linked with positions 1, 2, 3… in list order, so {a, b} stores a@1 and b@2; an
    // empty list leaves the sequence with no links.
    const qint64 id = exec(QStringLiteral("INSERT INTO enchainements (nom,description) VALUES (?,'')"), {name});
    for (int i = 0; i < routines.size(); ++i)
        exec(QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES (?,?,?)"),
             {routines[i], id, i + 1});
    return id;
}

int seen(qint64 contact)
{
    // Counts every routine recorded as seen by the contact, whichever sequence recorded it.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_spectateurs WHERE id_spectateur=?"), {contact}).toInt();
}

QStringList marks(qint64 sequence, qint64 contact)
{
    QVector<Sequences::TestLine> lines;
    // A failed test call gives the single entry "failed", which no expected list contains, so a
    // failure cannot pass for an empty sequence.
    if (!Sequences::test(db(), sequence, contact, &lines))
        return {QStringLiteral("failed")};
    QStringList out;
    for (const auto &l : lines)
        out << l.routine.name + QLatin1Char('=') + l.mark;
    return out;
}

} // namespace

class TestSequences : public QObject
{
    Q_OBJECT
private slots:
    // The GUI is prepared once; init opens a new collection in m_dir before each test, so no test
    // sees another's rows, and cleanup destroys the windows after each.
    void initTestCase() { TestSupport::initGui(); }
    void init() { TestSupport::startWithNewCollection(m_dir); }
    void cleanup() { TestSupport::destroyWindows(); }

    void total_data();
    void total();
    void csvLinesAsWritten();
    void assignTwiceAddsNothing();
    void assignEmptySequenceWritesNothing();
    void assignIsAllOrNothing();
    void assignSkipsDeletedRoutines();
    void seenThroughAnotherSequence();
    void routinesInStoredOrderWithCreators();

private:
    // Temporary directory holding the collections; it lives as long as the test object.
    QTemporaryDir m_dir;
};

void TestSequences::total_data()
{
    QTest::addColumn<QStringList>("durations");
    QTest::addColumn<QString>("total");
    // Hours are not wrapped at 24: 00:50 + 00:40 + 23:45 is 25:15:00.
    QTest::newRow("past 24 hours") << QStringList{"00:50:00", "00:40:00", "23:45:00"} << "25:15:00";
    QTest::newRow("empty sequence") << QStringList{} << "00:00:00";
    // Hours go past two digits: 99:59:59 plus one second carries into 100:00:00.
    QTest::newRow("100 hours") << QStringList{"99:59:59", "00:00:01"} << "100:00:00";
    // 500 × 12 minutes is 6000 minutes, exactly 100 hours.
    QTest::newRow("500 routines") << QStringList(QVector<QString>(500, QStringLiteral("00:12:00")).toList())
                                  << "100:00:00";
    // 59 + 2 seconds carries one minute: 00:01:01.
    QTest::newRow("seconds carried") << QStringList{"00:00:59", "00:00:02"} << "00:01:01";
    // A cell that is empty or not a time counts as zero; the others still add up.
    QTest::newRow("empty and unreadable")
        << QStringList{"", "1h30", "abc", "00:61:00", "00:10:00", " 00:05:00 "} << "00:15:00";
    // In the previous row only 00:10:00 and the padded 00:05:00 count, 15 minutes, so 61 minutes
    // is unreadable while surrounding spaces are tolerated; here hours and minutes alone read as
    // 01:30:00.
    QTest::newRow("without seconds") << QStringList{"1:30"} << "01:30:00";
}

void TestSequences::total()
{
    QFETCH(QStringList, durations);
    QFETCH(QString, total);
    // totalText takes the raw strings, so each row exercises its parsing and its formatting
    // together.
    QCOMPARE(Sequences::totalText(durations), total);
}

void TestSequences::csvLinesAsWritten()
{
    // The first name holds the separator ';', and the second row has neither creator nor duration.
    const QVector<Sequences::Routine> rows{
        {1, QStringLiteral("Anneaux; chinois"), QStringLiteral("Auteur"), QStringLiteral("00:05:00")},
        {2, QStringLiteral("Balles"), QString(), QString()}};
    // Fields are joined with ';' and not quoted, so the ';' in names passes through as is; every
    // line ends with ';' and Ordre runs 1 then 2.
    QCOMPARE(
        Sequences::csvLines(QStringLiteral("Gala;1"), QStringLiteral("Soirée"), rows),
        (QStringList{"Enchainement;Gala;1;;;", "Description;Soirée;;;", ";;;;",
                     "Nom de la routine;Createur;Duree;Ordre;", "Anneaux; chinois;Auteur;00:05:00;1;", "Balles;;;2;"}));
}

void TestSequences::assignTwiceAddsNothing()
{
    const qint64 a = insertRoutine(QStringLiteral("A"));
    const qint64 b = insertRoutine(QStringLiteral("B"));
    const qint64 contact = TestSupport::insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    // Already seen before the show: not written again.
    exec(QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (?,?)"), {contact, a});
    const qint64 sequence = insertSequence(QStringLiteral("Gala"), {a, b});
    // Starts at -1 so the check below proves that assign wrote it.
    int added = -1;
    // Alice already saw A, so only B's link is added: added is 1 and she ends with 2 rows.
    QCOMPARE(Sequences::assign(db(), sequence, contact, &added), Sequences::AssignResult::Assigned);
    QCOMPARE(added, 1);
    QCOMPARE(seen(contact), 2);
    // A second assignment finds both routines seen and adds nothing.
    QCOMPARE(Sequences::assign(db(), sequence, contact, &added), Sequences::AssignResult::Assigned);
    QCOMPARE(added, 0);
    QCOMPARE(seen(contact), 2);
    // After the assignment, both routines of the sequence are marked as seen for her.
    QCOMPARE(marks(sequence, contact), (QStringList{"A=*** DEJA VU ***", "B=*** DEJA VU ***"}));
}

void TestSequences::assignEmptySequenceWritesNothing()
{
    const qint64 contact = TestSupport::insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    // A sequence without links still reports Assigned and writes no row, and testing it gives an
    // empty list, not "failed".
    const qint64 sequence = insertSequence(QStringLiteral("Vide"), {});
    QCOMPARE(Sequences::assign(db(), sequence, contact), Sequences::AssignResult::Assigned);
    QCOMPARE(TestSupport::count(QStringLiteral("lnk_spectateurs")), 0);
    QCOMPARE(marks(sequence, contact), QStringList());
}

// A failure on the second routine leaves the first unrecorded too.
void TestSequences::assignIsAllOrNothing()
{
    const qint64 a = insertRoutine(QStringLiteral("A"));
    const qint64 b = insertRoutine(QStringLiteral("B"));
    const qint64 contact = TestSupport::insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    const qint64 sequence = insertSequence(QStringLiteral("Gala"), {a, b});
    // The trigger aborts only the insert for B; if A's row is written before B is refused, the
    // zero count shows that it was undone.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON lnk_spectateurs WHEN NEW.id_dest=%1 "
                        "BEGIN SELECT RAISE(ABORT,'refused'); END")
             .arg(b));
    QCOMPARE(Sequences::assign(db(), sequence, contact), Sequences::AssignResult::Failed);
    QCOMPARE(TestSupport::count(QStringLiteral("lnk_spectateurs")), 0);
}

// A link left to a routine that no longer exists records nothing for its id.
void TestSequences::assignSkipsDeletedRoutines()
{
    const qint64 a = insertRoutine(QStringLiteral("A"));
    const qint64 contact = TestSupport::insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    // 999 is not the id of any routine inserted here, yet the link to it is stored.
    const qint64 sequence = insertSequence(QStringLiteral("Gala"), {a, 999});
    QCOMPARE(Sequences::assign(db(), sequence, contact), Sequences::AssignResult::Assigned);
    // Only A's id is recorded, so group_concat over that single row gives just that id.
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(id_dest) FROM lnk_spectateurs")).toString(),
             QString::number(a));
}

void TestSequences::seenThroughAnotherSequence()
{
    const qint64 a = insertRoutine(QStringLiteral("A"));
    const qint64 b = insertRoutine(QStringLiteral("B"));
    const qint64 c = insertRoutine(QStringLiteral("C"));
    const qint64 alice = TestSupport::insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    const qint64 bob = TestSupport::insertNamed(QStringLiteral("contacts"), QStringLiteral("Bob"));
    const qint64 first = insertSequence(QStringLiteral("Premier"), {a, b});
    const qint64 second = insertSequence(QStringLiteral("Second"), {c, b});
    QCOMPARE(Sequences::assign(db(), first, alice), Sequences::AssignResult::Assigned);
    // B counts as seen through the first sequence; C was never assigned and is marked OK.
    QCOMPARE(marks(second, alice), (QStringList{"C= [ OK ] ", "B=*** DEJA VU ***"}));
    // Bob was assigned nothing, so both of his marks are OK: marks depend on the contact.
    QCOMPARE(marks(second, bob), (QStringList{"C= [ OK ] ", "B= [ OK ] "}));
}

void TestSequences::routinesInStoredOrderWithCreators()
{
    const qint64 author = TestSupport::insertNamed(QStringLiteral("auteurs"), QStringLiteral("Tamariz"));
    const qint64 a = insertRoutine(QStringLiteral("A"), QStringLiteral("00:01:00"));
    const qint64 b = insertRoutine(QStringLiteral("B"));
    const qint64 c = insertRoutine(QStringLiteral("C"));
    exec(QStringLiteral("UPDATE routines SET id_createur=? WHERE id=?"), {author, b});
    // 777 matches no author row inserted here, so C's creator comes back empty.
    exec(QStringLiteral("UPDATE routines SET id_createur=777 WHERE id=?"), {c});
    const qint64 sequence = exec(QStringLiteral("INSERT INTO enchainements (nom) VALUES ('Gala')"));
    // Positions out of order and with gaps, and a link to a routine deleted since.
    for (const auto &link : {qMakePair(c, 30), qMakePair(a, 10), qMakePair(qint64(999), 15), qMakePair(b, 20)})
        exec(QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES (?,?,?)"),
             {link.first, sequence, link.second});
    QVector<Sequences::Routine> rows;
    // routines returns true and fills rows in position order 10, 20, 30 (A, B, C); the link at 15
    // to 999 yields no row.
    QVERIFY(Sequences::routines(db(), sequence, &rows));
    QStringList seen;
    for (const auto &r : rows)
        seen << QStringLiteral("%1|%2|%3").arg(r.name, r.creator, r.duration);
    // Each entry is name, creator and duration: only A has a duration and only B a known author.
    QCOMPARE(seen, (QStringList{"A||00:01:00", "B|Tamariz|", "C||"}));
}

QTEST_MAIN(TestSequences)
#include "tst_sequences.moc"
