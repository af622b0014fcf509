/*
 * Tests the checklist of a performance sequence: the lines that ChecklistPdf::lines builds from a
 * sequence's routines and their items, the PDF that ChecklistPdf::write makes from those lines,
 * and the TGenererchecklist window that drives both. Each test starts from a new collection
 * holding the one sequence inserted in init, adds routines and items with the helpers in the
 * anonymous namespace, and then checks the lines, the written file or the window's state and
 * dialogs. The written file is read back through PdfReader, which runs the poppler tools. Answers
 * for dialogs and save paths are queued through the Testing hooks before the click that asks for
 * them, so the order of push and click matters.
 */
#include "support/TestSupport.h"

#include "PdfReader.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/LookupField.h"
#include "common/RecordGrid.h"
#include "common/Trecherchesql.h"
#include "sheets/ChecklistPdf.h"
#include "sheets/TGenererchecklist.h"
#include "store/Session.h"

#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

namespace {

using TestSupport::exec;

// Creates a routine and links it into the sequence at the given position. Lines come back in
// position order, not insertion order. A routine added with the default author 0 gives an empty
// author column, as the Ouverture line in linesInPerformanceOrder shows.
qint64 addRoutine(qint64 sequence, int position, const QString &name, qint64 author = 0)
{
    const qint64 routine = exec(QStringLiteral("INSERT INTO routines (nom, id_createur) VALUES (?,?)"), {name, author});
    exec(QStringLiteral("INSERT INTO lnk_enchainements (id_routine, id_enchainement, position) VALUES (?,?,?)"),
         {routine, sequence, position});
    return routine;
}

// Each call inserts a new item row and links it to the routine, so two calls with the same name
// make two distinct items. With the default storage 0, the storage column of the item's line stays
// empty.
void needs(qint64 routine, const QString &item, qint64 storage = 0)
{
    const qint64 id = exec(QStringLiteral("INSERT INTO materiels (nom, id_rangement) VALUES (?,?)"), {item, storage});
    exec(QStringLiteral("INSERT INTO lnk_materiels (id_materiel, id_dest) VALUES (?,?)"), {id, routine});
}

// Reads the lines the PDF is built from, using the current session's database.
QVector<QStringList> lines(qint64 sequence)
{
    return ChecklistPdf::lines(Session::current().database(), sequence);
}

} // namespace

class TestChecklist : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init()
    {
        // Opens a new collection in m_dir before every test.
        TestSupport::startWithNewCollection(m_dir);
        m_pdf = m_dir.filePath(QStringLiteral("checklist.pdf"));
        // Removes any PDF left behind, so the existence check in
        // sequenceWithoutRoutinesWritesNothing proves that test wrote nothing.
        QFile::remove(m_pdf);
        // The doubled quote is SQL escaping, so the stored name is Gala d'été, which the window
        // and PDF checks expect back.
        m_sequence = exec(QStringLiteral("INSERT INTO enchainements (nom) VALUES ('Gala d''été')"));
    }
    void cleanup() { TestSupport::destroyWindows(); }

    void linesInPerformanceOrder();
    void pagesOf14Lines_data();
    void pagesOf14Lines();
    void windowWritesAndCloses();
    void sequenceWithoutRoutinesWritesNothing();
    void writeFailureKeepsTheChoice();
    void longNameKeepsThePageNumber();

private:
    QTemporaryDir m_dir;
    QString m_pdf;
    qint64 m_sequence = 0;
};

void TestChecklist::linesInPerformanceOrder()
{
    const qint64 author = TestSupport::insertNamed(QStringLiteral("auteurs"), QStringLiteral("Robert-Houdin"));
    const qint64 shelf = TestSupport::insertNamed(QStringLiteral("rangement"), QStringLiteral("Malle bleue"));
    // The routine at position 2 is added before the one at position 1, so the order of the result
    // must come from position.
    const qint64 second = addRoutine(m_sequence, 2, QStringLiteral("Anneaux"), author);
    needs(second, QStringLiteral("Anneau clé"), shelf);
    needs(second, QStringLiteral("Anneau simple"), shelf);
    // The same item name a second time still yields a single line, which is why the check below
    // finds four lines (one for Ouverture and three for Anneaux) rather than five.
    needs(second, QStringLiteral("Anneau simple"), shelf);
    needs(second, QStringLiteral("Foulard"));
    addRoutine(m_sequence, 1, QStringLiteral("Ouverture"));
    QVector<QStringList> found = lines(m_sequence);
    QCOMPARE(found.size(), 4);
    // A routine with no items still gives one line, with empty author, item and storage columns.
    QCOMPARE(found.takeFirst(), (QStringList{QStringLiteral("Ouverture"), QString(), QString(), QString()}));
    // The lines of one routine come in no particular order.
    std::sort(found.begin(), found.end());
    const QVector<QStringList> expected{
        {QStringLiteral("Anneaux"), QStringLiteral("Robert-Houdin"), QStringLiteral("Anneau clé"),
         QStringLiteral("Malle bleue")},
        {QStringLiteral("Anneaux"), QStringLiteral("Robert-Houdin"), QStringLiteral("Anneau simple"),
         QStringLiteral("Malle bleue")},
        {QStringLiteral("Anneaux"), QStringLiteral("Robert-Houdin"), QStringLiteral("Foulard"), QString()}};
    QCOMPARE(found, expected);
}

void TestChecklist::pagesOf14Lines_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pages");
    // Pages hold 14 lines: 14 fit on one page, 15 spill onto a second, and 29 = 14 + 14 + 1 need
    // three.
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("14") << 14 << 1;
    QTest::newRow("15") << 15 << 2;
    QTest::newRow("29") << 29 << 3;
}

void TestChecklist::pagesOf14Lines()
{
    QFETCH(int, count);
    QFETCH(int, pages);
    const qint64 routine = addRoutine(m_sequence, 1, QStringLiteral("Lévitation"));
    for (int i = 1; i <= count; ++i)
        needs(routine, QStringLiteral("Accessoire n°%1 ABCDEFGHIJKLMNOPQRSTUVWXYZ").arg(i, 2, 10, QLatin1Char('0')));
    QVERIFY(ChecklistPdf::write(m_pdf, QStringLiteral("Gala d'été"), lines(m_sequence)));
    QCOMPARE(PdfReader::pages(m_pdf), pages);
    QCOMPARE(PdfReader::info(m_pdf, QStringLiteral("Title")), QStringLiteral("Checklist - Gala d'été"));
    QCOMPARE(PdfReader::info(m_pdf, QStringLiteral("Creator")), QStringLiteral("Vorelis 1.8.2"));
    // Only the start is compared, because pdfinfo may follow the size with more text on the same
    // line.
    QVERIFY(PdfReader::info(m_pdf, QStringLiteral("Page size")).startsWith(QStringLiteral("801 x 1128 pts")));
    // The regular expression requires "yes" in the column after the encoding, so every font line
    // must be an embedded LiberationSans with Identity-H encoding.
    for (const QString &f : PdfReader::fonts(m_pdf))
        QVERIFY2(f.contains(QStringLiteral("LiberationSans")) &&
                     f.contains(QRegularExpression(QStringLiteral("Identity-H\\s+yes\\s"))),
                 qPrintable(f));
    // Reads the last page, whose page number must equal the expected page count.
    const QString last = PdfReader::text(m_pdf, pages);
    QVERIFY(last.contains(QStringLiteral("Checklist : Gala d'été - Page %1").arg(pages)));
    // Every page repeats the header row.
    QVERIFY(last.contains(QStringLiteral("Auteur/Créateur")));
    QVERIFY(last.contains(QStringLiteral("Rangement")));
    // "Accessoire n°01 ABCDEFGH" is 25 bytes ("°" takes two).
    const QString all = PdfReader::text(m_pdf);
    // The routine name is printed on each of its lines, so it appears once per item across all
    // pages.
    QCOMPARE(all.count(QStringLiteral("Lévitation")), count);
    QVERIFY(all.contains(QStringLiteral("Accessoire n°01 ABCDEFGH")));
    // One byte more must be absent, so the item name is cut after exactly 25 bytes.
    QVERIFY(!all.contains(QStringLiteral("Accessoire n°01 ABCDEFGHI")));
}

void TestChecklist::windowWritesAndCloses()
{
    addRoutine(m_sequence, 1, QStringLiteral("Ouverture"));
    TGenererchecklist *w = Genererchecklist;
    TestSupport::whileShown(w, [&] {
        QCOMPARE(w->windowTitle(), QStringLiteral("Création de checklist"));
        // Generate stays disabled until a sequence has been chosen.
        QVERIFY(!w->generateButton()->isEnabled());
        // The zero timer runs from the event loop once the click below has opened the Recherchesql
        // search. It picks the first row, which is the only sequence.
        QTimer::singleShot(0, Recherchesql, [] {
            Recherchesql->grid()->selectRowAt(0);
            Recherchesql->selectButton()->click();
        });
        QTest::mouseClick(w->sequenceField(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(w->sequenceField()->text(), QStringLiteral("Gala d'été"));
        QVERIFY(w->generateButton()->isEnabled());
        // Queues the path that the save dialog will return, ahead of the click that asks for it.
        FileDialogs::Testing::push(m_pdf);
        w->generateButton()->click();
        // A successful write closes the window.
        QVERIFY(!w->isVisible());
    });
    QCOMPARE(FileDialogs::Testing::log().last().filter, QStringLiteral("Document PDF|*.PDF"));
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("warning")).message, QStringLiteral("Checklist générée !"));
    // The chosen sequence is reset to 0 once the window has closed.
    QCOMPARE(w->SequenceId(), 0);
    QVERIFY(PdfReader::text(m_pdf, 1).contains(QStringLiteral("Ouverture")));
}

void TestChecklist::sequenceWithoutRoutinesWritesNothing()
{
    TGenererchecklist *w = Genererchecklist;
    // The sequence is chosen directly, and it has no routines.
    w->setSequenceId(m_sequence);
    TestSupport::whileShown(w, [&] {
        QVERIFY(w->generateButton()->isEnabled());
        // Counts the file dialogs opened so far, so the check below can prove that no save dialog
        // opens when there is nothing to write.
        const int asked = FileDialogs::Testing::log().size();
        w->generateButton()->click();
        QCOMPARE(Dialogs::Testing::last().message, ChecklistPdf::EmptyText);
        QCOMPARE(FileDialogs::Testing::log().size(), asked);
        // With nothing written, the window stays open and keeps the chosen sequence.
        QVERIFY(w->isVisible());
        QCOMPARE(w->SequenceId(), m_sequence);
        w->reject();
    });
    // Rejecting the window clears the choice.
    QCOMPARE(w->SequenceId(), 0);
    QVERIFY(!QFile::exists(m_pdf));
}

void TestChecklist::writeFailureKeepsTheChoice()
{
    addRoutine(m_sequence, 1, QStringLiteral("Ouverture"));
    TGenererchecklist *w = Genererchecklist;
    w->setSequenceId(m_sequence);
    TestSupport::whileShown(w, [&] {
        // The folder "missing" does not exist in m_dir, so the write fails.
        FileDialogs::Testing::push(m_dir.filePath(QStringLiteral("missing/checklist.pdf")));
        w->generateButton()->click();
        QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message,
                 QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert."));
        // On failure, the window stays open with the same sequence, so the user can try another
        // path.
        QVERIFY(w->isVisible());
        QCOMPARE(w->SequenceId(), m_sequence);
        w->reject();
    });
}

void TestChecklist::longNameKeepsThePageNumber()
{
    const qint64 routine = addRoutine(m_sequence, 1, QStringLiteral("Lévitation"));
    // Fifteen items fill one page and put one line on a second page.
    for (int i = 1; i <= 15; ++i)
        needs(routine, QStringLiteral("Accessoire %1").arg(i));
    // The name is long enough that the page header has to shorten it with an ellipsis before " -
    // Page n".
    const QString name = QStringLiteral("Grand gala d'été de la magie au théâtre municipal, seconde partie après "
                                        "l'entracte");
    QVERIFY(ChecklistPdf::write(m_pdf, name, lines(m_sequence)));
    for (int page = 1; page <= 2; ++page) {
        // simplified() collapses the layout spacing, so the checks do not depend on column widths.
        const QString text = PdfReader::text(m_pdf, page).simplified();
        QVERIFY2(text.contains(QStringLiteral("… - Page %1").arg(page)), qPrintable(text));
        QVERIFY2(text.startsWith(QStringLiteral("Checklist : Grand gala d'été")), qPrintable(text));
    }
}

QTEST_MAIN(TestChecklist)
#include "tst_checklist.moc"
