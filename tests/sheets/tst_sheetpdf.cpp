/*
 * Tests the PDF export of a technical sheet. Rows are written into fiches_techniques, musiques and
 * cues through TestSupport::exec. SheetPdf::write then renders one sheet to m_pdf, and PdfReader
 * reads back the page count, page text, word boxes, document information and fonts. init gives
 * each test a new collection in a temporary folder and removes any earlier PDF, so a check can
 * only pass on the file its own test wrote. PdfLayout is also tested on its own: its cutting of
 * text to a byte count, and its Document, which draws pages through a callback before the target
 * file changes.
 */
#include "support/TestSupport.h"

#include "PdfReader.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/LookupField.h"
#include "routines/Teditiontour.h"
#include "sheets/PdfLayout.h"
#include "sheets/SheetPdf.h"
#include "store/Session.h"

#include "../common/TestPictures.h"

#include <QFile>
#include <QToolButton>
#include <QtTest>

#include <sys/resource.h>

#include <algorithm>

namespace {

using TestSupport::exec;

// Inserts one sheet with fixed remarks, constraints, times and start order; type goes to
// type_numero. The value returned by exec is used by every caller as the sheet id for the rows
// that follow.
qint64 insertSheet(const QString &name, int type = 3)
{
    return exec(QStringLiteral("INSERT INTO fiches_techniques (nom, remarques, contraintes, temps_installation, "
                               "temps_desinstallation, duree_numero, type_numero, demarrage) VALUES (?,?,?,?,?,?,?,?)"),
                {name, QStringLiteral("Prévoir une rallonge électrique"), QStringLiteral("Scène de 4 m × 3 m"),
                 QStringLiteral("00:20:00"), QStringLiteral("00:15:00"), QStringLiteral("00:12:30"), type,
                 QStringLiteral("Rideau / Lumière / Son")});
}

// Adds count music rows numbered from 1 ("Artiste 1", "Titre 1", ...), all linked to sheet; a
// count of 0 adds nothing. A non-empty title replaces the title of every row, which lets a test
// follow how a long value is cut.
void addMusic(qint64 sheet, int count, const QString &title = QString())
{
    for (int i = 1; i <= count; ++i)
        exec(QStringLiteral(
                 "INSERT INTO musiques (artiste, titre, album, duree, id_fiche_technique) VALUES (?,?,?,?,?)"),
             {QStringLiteral("Artiste %1").arg(i), title.isEmpty() ? QStringLiteral("Titre %1").arg(i) : title,
              QStringLiteral("Album"), QStringLiteral("3:10"), sheet});
}

// Adds count cues with ordre running from 1 to count, every one carrying the same picture bytes
// and a track name "Piste i".
void addCues(qint64 sheet, int count, const QByteArray &picture = TestPictures::png())
{
    for (int i = 1; i <= count; ++i)
        exec(QStringLiteral("INSERT INTO cues (titre, visuel, repere, lumiere, son, id_fiche_technique, ordre) VALUES "
                            "(?,?,?,?,?,?,?)"),
             {QStringLiteral("Apparition %1").arg(i), picture, QStringLiteral("Entrée côté jardin"),
              QStringLiteral("Douche bleue"), QStringLiteral("Piste %1").arg(i), sheet, i});
}

// One word with no space to break at, for checking that a box wraps or cuts a word wider than
// itself.
QString longWord(int length)
{
    return QString(length, QLatin1Char('W'));
}

} // namespace

// QtTest runs each private slot as a test, with init before and cleanup after each one.
class TestSheetPdf : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init()
    {
        // A new collection per test, so sheets and cues from one test never show up in another's
        // PDF.
        TestSupport::startWithNewCollection(m_dir);
        m_pdf = m_dir.filePath(QStringLiteral("fiche.pdf"));
        QFile::remove(m_pdf);
    }
    void cleanup() { TestSupport::destroyWindows(); }

    void cutToBytes_data();
    void cutToBytes();
    void pageCounts_data();
    void pageCounts();
    void textsAndDocumentInformation();
    void valuesCutTo25Bytes();
    void missingSheetGivesEmptyFirstPage();
    void badInputStaysInsideItsBoxes();
    void previousFileKeptUntilComplete();
    void routineEditorExportsItsSheet();
    void largeCuePicturePrintedWithinBounds();

private:
    // Exports sheet from the current session's database to m_pdf and returns whether
    // SheetPdf::write succeeded.
    bool write(qint64 sheet) { return SheetPdf::write(Session::current().database(), sheet, m_pdf); }

    QTemporaryDir m_dir;
    QString m_pdf;
};

// Each row gives a text, a byte limit and the expected result: cutToBytes keeps only whole
// characters whose UTF-8 bytes fit within the limit.
void TestSheetPdf::cutToBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short") << QStringLiteral("abc") << 25 << QStringLiteral("abc");
    // Thirty one-byte letters against 25 bytes keep exactly 25.
    QTest::newRow("30 letters") << QString(30, QLatin1Char('a')) << 25 << QString(25, QLatin1Char('a'));
    // "é" takes two bytes: a cut through it drops it whole.
    QTest::newRow("accent across") << QString(24, QLatin1Char('a')) + QStringLiteral("éb") << 25
                                   << QString(24, QLatin1Char('a'));
    // 23 letters plus "é" make 23 + 2 = 25 bytes, an exact fit; the "b" would make 26.
    QTest::newRow("accent fits") << QString(23, QLatin1Char('a')) + QStringLiteral("éb") << 25
                                 << QString(23, QLatin1Char('a')) + QStringLiteral("é");
    // "€" takes 3 bytes in UTF-8: nine of them need 27 bytes, eight need 24, so the eighth is the
    // last kept.
    QTest::newRow("euro") << QStringLiteral("€€€€€€€€€") << 25 << QStringLiteral("€€€€€€€€");
    // "abcd" uses 4 of the 7 bytes; a character outside the Basic Multilingual Plane needs 4 more
    // in UTF-8, so 8 > 7 and neither is kept.
    QTest::newRow("outside the plane") << QStringLiteral("abcd") + QString::fromUcs4(U"\U0001F3A9\U0001F3A9") << 7
                                       << QStringLiteral("abcd");
}

void TestSheetPdf::cutToBytes()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(QString, expected);
    QCOMPARE(PdfLayout::cutToBytes(text, bytes), expected);
}

// The expected counts are one general page, then music pages and cue pages: 9 music rows fit on
// one page and the 10th opens a second, 3 cues fit on one page and the 4th opens another, so
// "both" gives 1 + 2 + 2 = 5.
void TestSheetPdf::pageCounts_data()
{
    QTest::addColumn<int>("music");
    QTest::addColumn<int>("cues");
    QTest::addColumn<int>("pages");
    QTest::newRow("nothing") << 0 << 0 << 1;
    QTest::newRow("9 music rows") << 9 << 0 << 2;
    QTest::newRow("10 music rows") << 10 << 0 << 3;
    QTest::newRow("3 cues") << 0 << 3 << 2;
    QTest::newRow("4 cues") << 0 << 4 << 3;
    QTest::newRow("both") << 10 << 4 << 5;
}

void TestSheetPdf::pageCounts()
{
    QFETCH(int, music);
    QFETCH(int, cues);
    QFETCH(int, pages);
    const qint64 sheet = insertSheet(QStringLiteral("Numéro"));
    addMusic(sheet, music);
    addCues(sheet, cues);
    QVERIFY(write(sheet));
    QCOMPARE(PdfReader::pages(m_pdf), pages);
    // With ten rows and no cues the pages run: 1 general, 2 music rows 1 to 9, 3 music row 10, so
    // page 3 is read.
    if (music == 10) {
        // The second music page holds the tenth row and no other.
        const QString second = PdfReader::text(m_pdf, 3);
        QVERIFY(second.contains(QStringLiteral("BANDES-SON UTILISEES")));
        QVERIFY(second.contains(QStringLiteral("Titre 10")));
        QVERIFY(!second.contains(QStringLiteral("Titre 9 ")));
    }
    if (cues == 4) {
        // Pages are numbered from 1, so the page count is also the number of the last page, where
        // cue 4 stands alone.
        const QString last = PdfReader::text(m_pdf, pages);
        QVERIFY(last.contains(QStringLiteral("CONDUITE")));
        QVERIFY(last.contains(QStringLiteral("SEQUENCE #4")));
        QCOMPARE(last.count(QStringLiteral("SEQUENCE #")), 1);
        // Empty bands keep their headings.
        QCOMPARE(last.count(QStringLiteral("LUMIERE ET EFFETS")), 3);
    }
}

// One music row and one cue give three pages: general information, music, and cues, each read back
// separately below.
void TestSheetPdf::textsAndDocumentInformation()
{
    const qint64 sheet = insertSheet(QStringLiteral("Numéro d'été"));
    addMusic(sheet, 1);
    addCues(sheet, 1);
    QVERIFY(write(sheet));

    // The title joins a fixed prefix and the sheet name unchanged; the page size is the 1120 × 791
    // points also passed to the Document in previousFileKeptUntilComplete.
    QCOMPARE(PdfReader::info(m_pdf, QStringLiteral("Title")), QStringLiteral("Fiche technique - Numéro d'été"));
    QCOMPARE(PdfReader::info(m_pdf, QStringLiteral("Creator")), QStringLiteral("Vorelis 1.8.2"));
    QVERIFY(PdfReader::info(m_pdf, QStringLiteral("Page size")).startsWith(QStringLiteral("1120 x 791 pts")));
    const QStringList fonts = PdfReader::fonts(m_pdf);
    QVERIFY(!fonts.isEmpty());
    // Every font listed must be LiberationSans with the Identity-H encoding, followed by "yes" in
    // the next column of the PdfReader listing.
    for (const QString &f : fonts) {
        QVERIFY2(f.contains(QStringLiteral("LiberationSans")), qPrintable(f));
        QVERIFY2(f.contains(QRegularExpression(QStringLiteral("Identity-H\\s+yes\\s"))), qPrintable(f));
    }
    // The viewer is asked for one column of pages.
    QVERIFY(TestSupport::readBytes(m_pdf).contains("/PageLayout /OneColumn"));

    // The sheet name is printed in capitals, accents included, and type 3 prints the text for
    // voice and sound track together.
    const QString first = PdfReader::text(m_pdf, 1);
    for (const QString &expected :
         {QStringLiteral("NUMÉRO D'ÉTÉ"), QStringLiteral("INFORMATIONS GENERALES"),
          QStringLiteral("Durée du numéro : 00:12:30"), QStringLiteral("Temps d'installation : 00:20:00"),
          QStringLiteral("Temps de désinstallation : 00:15:00"),
          QStringLiteral("Chronologie de démarrage du numéro : Rideau / Lumière / Son"),
          QStringLiteral("Type de numéro : Utilisation à la fois de la voix et d'une bande son"),
          QStringLiteral("Contraintes particulières :"), QStringLiteral("Scène de 4 m × 3 m"),
          QStringLiteral("Remarques :"), QStringLiteral("Prévoir une rallonge électrique")})
        QVERIFY2(first.contains(expected), qPrintable(expected));
    const QString music = PdfReader::text(m_pdf, 2);
    for (const QString &expected : {QStringLiteral("ARTISTE"), QStringLiteral("DUREE"), QStringLiteral("Artiste 1")})
        QVERIFY2(music.contains(expected), qPrintable(expected));
    const QString cues = PdfReader::text(m_pdf, 3);
    for (const QString &expected :
         {QStringLiteral("CONDUITE"), QStringLiteral("SEQUENCE #1"), QStringLiteral("TITRE : APPARITION 1"),
          QStringLiteral("EVENEMENT"), QStringLiteral("Entrée côté jardin"), QStringLiteral("Douche bleue")})
        QVERIFY2(cues.contains(expected), qPrintable(expected));
}

// Type 0 prints the sound-track-only text. The 30-letter title is cut to 25 bytes, which for plain
// letters is 25 letters, so it ends at "Y" and "Z" is dropped.
void TestSheetPdf::valuesCutTo25Bytes()
{
    const qint64 sheet = insertSheet(QStringLiteral("Coupe"), 0);
    addMusic(sheet, 1, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd"));
    QVERIFY(write(sheet));
    QVERIFY(
        PdfReader::text(m_pdf, 1).contains(QStringLiteral("Type de numéro : Utilisation d'une bande son uniquement")));
    const QString music = PdfReader::text(m_pdf, 2);
    QVERIFY(music.contains(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY")));
    QVERIFY(!music.contains(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")));
}

void TestSheetPdf::missingSheetGivesEmptyFirstPage()
{
    // The sheet row and all cues are deleted before the export. write still succeeds with a single
    // page that carries the labels but none of the deleted values, such as the remarks starting
    // "Prévoir".
    const qint64 sheet = insertSheet(QStringLiteral("Partie"));
    addCues(sheet, 2);
    exec(QStringLiteral("DELETE FROM fiches_techniques WHERE id=?"), {sheet});
    exec(QStringLiteral("DELETE FROM cues"));
    QVERIFY(write(sheet));
    QCOMPARE(PdfReader::pages(m_pdf), 1);
    const QString first = PdfReader::text(m_pdf, 1);
    QVERIFY(first.contains(QStringLiteral("Durée du numéro :")));
    QVERIFY(!first.contains(QStringLiteral("Prévoir")));
}

// Feeds over-long and odd values into every box: a 200-letter name and word, an essay of at least
// 2000 characters, type_numero 9, and cue picture bytes that are no picture. The export must still
// give three pages, each text inside its box.
void TestSheetPdf::badInputStaysInsideItsBoxes()
{
    QString essay;
    // The essay grows by whole sentences with quotes, "€" and accents until it reaches at least
    // 2000 characters.
    while (essay.size() < 2000)
        essay += QStringLiteral("Le \"grand\" final coûte 20 € l'été, n'est-ce pas ? ");
    const qint64 sheet = exec(
        QStringLiteral("INSERT INTO fiches_techniques (nom, remarques, contraintes, demarrage, type_numero) VALUES "
                       "(?,?,?,?,9)"),
        {longWord(200), essay, longWord(200) + QStringLiteral(" fin"), essay.left(200)});
    addMusic(sheet, 1, essay);
    exec(QStringLiteral("INSERT INTO cues (titre, visuel, repere, lumiere, son, id_fiche_technique, ordre) VALUES "
                        "(?,?,?,?,?,?,1)"),
         {essay.left(80), QByteArray("not a picture"), longWord(200), essay, QStringLiteral("Ça démarre"), sheet});
    QVERIFY(write(sheet));
    QCOMPARE(PdfReader::pages(m_pdf), 3);

    // The constraints box (96, 416; 920 × 112) holds its over-long word; the remarks box
    // (97, 606; 924 × 96) ends with "…" when cut.
    const auto inside = [](const QVector<PdfReader::Word> &words, const QRectF &area, const QRectF &box) {
        // seen counts the words whose centre lies in the wider area. The lambda returns -1 as soon
        // as one of them leaves box, which allows 1 point on each side, 2 above and 3 below; a
        // result above 0 also proves that some text was drawn there.
        int seen = 0;
        for (const auto &w : words) {
            if (!area.contains(w.box.center()))
                continue;
            ++seen;
            if (!box.adjusted(-1, -2, 1, 3).contains(w.box))
                return -1;
        }
        return seen;
    };
    const auto page1 = PdfReader::words(m_pdf, 1);
    QVERIFY(inside(page1, QRectF(76, 400, 964, 144), QRectF(96, 416, 920, 112)) > 0);
    QVERIFY(inside(page1, QRectF(80, 584, 960, 136), QRectF(97, 606, 924, 96)) > 0);
    // U+2026 is the single-character ellipsis that marks the cut remarks.
    QVERIFY(PdfReader::text(m_pdf, 1).contains(QChar(0x2026)));
    // Its lines are 14 points apart, as many as the box holds (96 / 14: 6).
    QVector<double> tops;
    // Collects the distinct word tops in the remarks area: sorted, they should be six lines, each
    // 14 points below the previous one within half a point.
    for (const auto &w : page1)
        if (QRectF(80, 584, 960, 136).contains(w.box.center()) && !tops.contains(w.box.top()))
            tops << w.box.top();
    std::sort(tops.begin(), tops.end());
    QCOMPARE(tops.size(), 6);
    for (int i = 1; i < tops.size(); ++i)
        QVERIFY(qAbs(tops[i] - tops[i - 1] - 14) < 0.5);
    // The title line is cut at its width, never past the page.
    for (const auto &w : page1)
        QVERIFY2(w.box.right() <= 1088, qPrintable(w.text));
    // On the cue page, the event box (214, 177; 276 × 128) and the light box next to it.
    const auto page3 = PdfReader::words(m_pdf, 3);
    // The light box has the event box's size and sits 290 points to its right (504 − 214).
    QVERIFY(inside(page3, QRectF(208, 168, 289, 150), QRectF(214, 177, 276, 128)) > 0);
    QVERIFY(inside(page3, QRectF(497, 168, 289, 150), QRectF(504, 177, 276, 128)) > 0);
    // The short sound value fits, so it is printed whole.
    QVERIFY(PdfReader::text(m_pdf, 3).contains(QStringLiteral("Ça démarre")));
}

void TestSheetPdf::previousFileKeptUntilComplete()
{
    // Fills the target path with other bytes first, so the check can tell whether the new PDF
    // replaced them too early.
    QFile old(m_pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous document");
    old.close();
    // While the pages are drawn, the file still holds the previous document.
    PdfLayout::Document doc({QSizeF(1120, 791), 32, QStringLiteral("t"), SheetPdf::Creator});
    QByteArray during;
    // Inside the drawing callback the file still holds the old bytes. Once write returns it is a
    // one-page PDF, so the target is replaced only after the pages are drawn.
    QVERIFY(doc.write(m_pdf, [&](PdfLayout::Document &d) {
        d.newPage();
        d.label(QRectF(48, 48, 400, 0), PdfLayout::font(12), QStringLiteral("page"));
        during = TestSupport::readBytes(m_pdf);
    }));
    QCOMPARE(during, QByteArray("previous document"));
    QCOMPARE(PdfReader::pages(m_pdf), 1);
    // A file that cannot be created is reported, nothing else is written.
    QString error;
    // The folder "none" does not exist: write returns false and puts a message in error.
    QVERIFY(
        !SheetPdf::write(Session::current().database(), 1, m_dir.filePath(QStringLiteral("none/fiche.pdf")), &error));
    QVERIFY(!error.isEmpty());
}

void TestSheetPdf::routineEditorExportsItsSheet()
{
    // The routine points at the sheet through fiche_technique_interne. The path pushed to
    // FileDialogs::Testing is the answer the next save dialog gives, so no dialog waits for input.
    const qint64 sheet = insertSheet(QStringLiteral("Fiche du tour"));
    addCues(sheet, 1);
    const qint64 routine = exec(QStringLiteral("INSERT INTO routines (nom, fiche_technique_interne) VALUES (?,?)"),
                                {QStringLiteral("Tour"), sheet});
    FileDialogs::Testing::push(m_pdf);
    // Opens the routine editor on the record and clicks its sheetPdf button. reject then closes
    // it, and the PDF is checked once the dialog has returned.
    TestSupport::inDialog(
        Editiontour, [routine] { Editiontour->openRecord(ModeEdit, routine); },
        [] {
            Editiontour->findChild<QToolButton *>(QStringLiteral("sheetPdf"))->click();
            Editiontour->reject();
        });
    QCOMPARE(FileDialogs::Testing::log().last().filter, QStringLiteral("Document PDF|*.PDF"));
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("warning")).message, QStringLiteral("Fiche technique générée !"));
    // One cue and no music give two pages: general information and cues, with no music page.
    QCOMPARE(PdfReader::pages(m_pdf), 2);
    QVERIFY(PdfReader::text(m_pdf, 1).contains(QStringLiteral("FICHE DU TOUR")));
}

// A cue picture of 16,000 × 16,000 pixels in a small file is printed from a picture decoded to the
// size it prints at, not from the whole of it.
void TestSheetPdf::largeCuePicturePrintedWithinBounds()
{
    // insertNamed fills only the name, so the export also meets a sheet whose other columns are
    // empty.
    const qint64 sheet = TestSupport::insertNamed(QStringLiteral("fiches_techniques"), QStringLiteral("Immense"));
    addCues(sheet, 1, TestPictures::bigPng(16000, 16000));
    QVERIFY(write(sheet));
    // pdfimages -list: page, num, type, width, height, ...
    const QStringList rows = PdfReader::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_pdf})
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                 .mid(2);
    // mid(2) drops the two header lines of pdfimages -list. One image row must remain, whose width
    // and height cells (indexes 3 and 4) lie between 1 and 600 pixels.
    QCOMPARE(rows.size(), 1);
    const QStringList cells = rows.first().simplified().split(QLatin1Char(' '));
    QVERIFY2(cells.value(3).toInt() > 0 && cells.value(3).toInt() <= 600, qPrintable(rows.first()));
    QVERIFY2(cells.value(4).toInt() > 0 && cells.value(4).toInt() <= 600, qPrintable(rows.first()));
    // Decoded whole, the picture alone would have taken a gigabyte.
    rusage usage{};
    // On Linux ru_maxrss is counted in kilobytes, so the bound is 400 × 1024 KB, a peak of 400 MB
    // for the whole process.
    QCOMPARE(getrusage(RUSAGE_SELF, &usage), 0);
    QVERIFY2(usage.ru_maxrss < 400 * 1024, qPrintable(QString::number(usage.ru_maxrss)));
}

QTEST_MAIN(TestSheetPdf)
#include "tst_sheetpdf.moc"
