/*
 * Exercises the mass import end to end: splitting file names into author and title, the folder
 * walk and its order, the import window's log, the records it writes and the progress it reports.
 * Helpers in the anonymous namespace drive the window the way a user would, answering the folder
 * dialog through FileDialogs::Testing and reading the log widget back line by line. Every test
 * except the pure `names` one gets a fresh collection in init and has its windows destroyed in
 * cleanup, so database counts start from an empty collection each time. Expected log texts are
 * built with `line` and the two warning constants, so they must match the window's wording
 * exactly.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "exchange/MassImport.h"
#include "exchange/TImportdemasse.h"
#include "store/Session.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

using TestSupport::count;
using TestSupport::exec;
using TestSupport::scalar;

namespace {

void touch(const QString &path)
{
    // QFile::open does not create missing folders, so nested paths such as "B/z/Cartes.PDF" need
    // their folders made first; a failure stops the whole run through qFatal, since every later
    // count would then be wrong for a reason unrelated to the import.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
}

// An empty log gives an empty list, where QString::split would give one empty string, so tests can
// compare the result against an empty expectation.
QStringList logLines()
{
    const QString text = Importdemasse->log()->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Chooses the folder and imports it, as the buttons do. Returns the log.
QStringList importFolder(const QString &folder)
{
    // Stays empty when a check inside the lambda fails, since QVERIFY only returns from the
    // lambda; QtTest still records the failure.
    QStringList lines;
    TestSupport::whileShown(Importdemasse, [&] {
        // Queues the folder as the answer of the next folder dialog, so clicking the choose button
        // picks it without a real dialog.
        FileDialogs::Testing::push(folder);
        QTest::mouseClick(Importdemasse->chooseButton(), Qt::LeftButton);
        // Choosing an existing folder enables the import, and running it disables the button again
        // until another folder is chosen.
        QVERIFY(Importdemasse->importButton()->isEnabled());
        QTest::mouseClick(Importdemasse->importButton(), Qt::LeftButton);
        QVERIFY(!Importdemasse->importButton()->isEnabled());
        lines = logLines();
    });
    return lines;
}

// An empty author still leaves "AUTEUR : " followed by the four spaces: line("", "Cartes") gives
// "Import de AUTEUR :     TITRE : Cartes", five spaces in all before "TITRE".
QString line(const QString &author, const QString &title)
{
    return QStringLiteral("Import de AUTEUR : ") + author + QStringLiteral("    TITRE : ") + title;
}

// Logged right after a file's own line when a record with a similar title already exists, so that
// file is skipped.
const QString TitleExists =
    QStringLiteral("[ ATTENTION ] Une routine avec un nom similaire existe déjà, ce fichier ne sera pas importé");
// Logged instead when a record already points at the same file, whatever its title.
const QString FileExists =
    QStringLiteral("[ ATTENTION ] Une routine référençant ce fichier existe déjà, ce fichier ne sera pas importé");

} // namespace

// The `names` cases call a pure function and need no collection or window, so init and cleanup
// skip their work for that test function only.
class TestMassImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init()
    {
        // Matched by the test function's name: renaming `names` without changing these two strings
        // would make it build and tear down a collection it does not use.
        if (QByteArray(QTest::currentTestFunction()) != "names")
            m_path = TestSupport::startWithNewCollection(m_dir);
    }
    void cleanup()
    {
        if (QByteArray(QTest::currentTestFunction()) != "names")
            TestSupport::destroyWindows();
    }

    void names_data();
    void names();
    void importsSortedWithKindsDuplicatesAndPaths();
    void secondImportCreatesNothing();
    void walkEndsOnLinkLoopsAndLogsWhatItSkips();
    void walkOrderIsCompareWithoutCase();
    void progressAndAnsweringWindow();
    void windowAndMenu();

private:
    // Holds the collection created for each test; m_path keeps the path startWithNewCollection
    // returns.
    QTemporaryDir m_dir;
    QString m_path;
};

// The rows pin the splitting rules: a spaced " - " splits author from title before any "by" or
// "par" is looked at; otherwise the last "by" (any case) or "par" splits; underscores become
// spaces and runs of spaces shrink to one; bracketed parts of all three kinds, nested or not, are
// dropped; the folder and the last extension are removed.
void TestMassImport::names_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("title");
    QTest::newRow("hyphen, brackets") << "Nom Auteur - Titre du livre (1998) [scan].pdf"
                                      << "Nom Auteur"
                                      << "Titre du livre";
    QTest::newRow("by, underscores") << "Le_grand_tour_by_Nom_Auteur.mp4"
                                     << "Nom Auteur"
                                     << "Le grand tour";
    QTest::newRow("par") << "Cours par Nom Auteur.odt"
                         << "Nom Auteur"
                         << "Cours";
    // A single unspaced hyphen splits too, the left part taken as author: "Tour-Nom.avi" gives
    // author "Tour" and title "Nom", the case the folder import below relies on; two hyphens do
    // not split.
    QTest::newRow("one hyphen") << "Tour-Nom.avi"
                                << "Tour"
                                << "Nom";
    QTest::newRow("plain") << "Cartes.epub"
                           << ""
                           << "Cartes";
    // Removing the bracketed part would leave no title, so here the brackets stay and the title is
    // "(1998)".
    QTest::newRow("only a bracketed part") << "(1998).pdf"
                                           << ""
                                           << "(1998)";
    QTest::newRow("two hyphens") << "Jeu-de-cartes.pdf"
                                 << ""
                                 << "Jeu-de-cartes";
    QTest::newRow("underscores and runs of spaces") << "Un__titre___long.pdf"
                                                    << ""
                                                    << "Un titre long";
    QTest::newRow("last by, whatever the case") << "Stand by me BY Nom.pdf"
                                                << "Nom"
                                                << "Stand by me";
    QTest::newRow("hyphen first wins over by") << "A - B by C.pdf"
                                               << "A"
                                               << "B by C";
    QTest::newRow("leading separator is no author") << " - Titre.pdf"
                                                    << ""
                                                    << "Titre";
    QTest::newRow("nested brackets") << "Titre {a (b [c] d) e} fin.pdf"
                                     << ""
                                     << "Titre fin";
    QTest::newRow("brackets of each kind") << "X [a] (b) {c} Y.pdf"
                                           << ""
                                           << "X Y";
    QTest::newRow("opening bracket without closing one stays") << "Titre (v2.pdf"
                                                               << ""
                                                               << "Titre (v2";
    // A stray closing bracket makes the row keep the whole name, even the "(b)" pair before it,
    // while in the next row an unmatched opening bracket only keeps itself.
    QTest::newRow("opening after the last closing stays") << "A (b) c) d (e.pdf"
                                                          << ""
                                                          << "A (b) c) d (e";
    QTest::newRow("removable pair before an unmatched one") << "A [b] c (d.pdf"
                                                            << ""
                                                            << "A c (d";
    // When nothing is left for the title, the full file name with its extension becomes the title,
    // while the author found before the hyphen is still kept.
    QTest::newRow("no title keeps the file name") << "Auteur - .pdf"
                                                  << "Auteur"
                                                  << "Auteur - .pdf";
    QTest::newRow("blank name keeps the file name") << "_.pdf"
                                                    << ""
                                                    << "_.pdf";
    QTest::newRow("folder and dots") << "/a/b.c/Livre.v2.pdf"
                                     << ""
                                     << "Livre.v2";
}

// Checks nameParts alone, with no database or window involved.
void TestMassImport::names()
{
    QFETCH(QString, file);
    QFETCH(QString, author);
    QFETCH(QString, title);
    const MassImport::Name name = MassImport::nameParts(file);
    QCOMPARE(name.author, author);
    QCOMPARE(name.title, title);
}

// Imports a tree under the collection's own folder holding two files of one title, files of
// several kinds, a file already referenced and capital extensions, then checks the log order and
// the rows written.
void TestMassImport::importsSortedWithKindsDuplicatesAndPaths()
{
    const QString base = QDir(Session::current().DatabasePath).filePath(QStringLiteral("docs"));
    // "b" and "B" are distinct folders on a case-sensitive file system, so their files are walked
    // separately.
    touch(base + QStringLiteral("/b/Tour-Nom.AVI"));
    touch(base + QStringLiteral("/B/z/Cartes.PDF"));
    touch(base + QStringLiteral("/a/Cartes.epub"));
    // A .txt file gets no log line at all: only the extensions the import takes are listed.
    touch(base + QStringLiteral("/a/notes.txt"));
    touch(base + QStringLiteral("/déjà.pdf"));
    touch(base + QStringLiteral("/Cours par Nom Auteur.odt"));
    // A resource already holds one of the files, under another title.
    exec(QStringLiteral("INSERT INTO medias (nom, nom_fichier) VALUES ('Autre', ?)"),
         {QStringLiteral("%%DATABASE_PATH%%\\docs/déjà.pdf")});
    const QStringList lines = importFolder(base);
    QCOMPARE(Dialogs::Testing::log().size(), 0);
    // The order matches sorting whole paths without case: "a/Cartes.epub", then "b/Tour-Nom.AVI"
    // before "B/z/Cartes.PDF" because 't' comes before 'z', then "Cours…" and "déjà.pdf" at the
    // top. The second Cartes is refused by title, déjà.pdf by its file.
    QCOMPARE(lines, (QStringList{line("", "Cartes"), line("Tour", "Nom"), line("", "Cartes"), TitleExists,
                                 line("Nom Auteur", "Cours"), line("", QStringLiteral("déjà")), FileExists}));
    // Three new records (Cartes, Nom, Cours) plus the "Autre" row inserted above; notes.txt, the
    // second Cartes and déjà.pdf add none.
    QCOMPARE(count(QStringLiteral("medias")), 4);
    // Reads each listed column of the record with the given title as text; titles are unique here
    // because the duplicates were refused.
    const auto row = [](const QString &title) {
        QStringList cells;
        for (const char *c : {"isVideo", "isEbook", "isFichier", "isImport", "isLivre", "nom_fichier"})
            cells << scalar(QStringLiteral("SELECT %1 FROM medias WHERE nom=?").arg(QLatin1String(c)), {title})
                         .toString();
        return cells;
    };
    // An .epub is an e-book and an .AVI a video; both are marked as files and as imported, and a
    // path under the collection folder is stored in the same collection-relative form as the row
    // inserted above, which is why that row was found as the same file.
    QCOMPARE(row(QStringLiteral("Cartes")),
             (QStringList{"0", "1", "1", "1", "0", "%%DATABASE_PATH%%\\docs/a/Cartes.epub"}));
    QCOMPARE(row(QStringLiteral("Nom")),
             (QStringList{"1", "0", "1", "1", "0", "%%DATABASE_PATH%%\\docs/b/Tour-Nom.AVI"}));
    // The author parsed from "… par Nom Auteur" is created in auteurs and linked through
    // id_auteur.
    QCOMPARE(scalar(QStringLiteral(
                        "SELECT auteurs.nom FROM medias JOIN auteurs ON auteurs.id=id_auteur WHERE medias.nom='Cours'"))
                 .toString(),
             QStringLiteral("Nom Auteur"));

    // Elsewhere than under the collection, and a capital extension gets isEbook.
    QTemporaryDir other;
    // Outside the collection folder the path is stored as is, absolute.
    touch(other.filePath(QStringLiteral("Tours.PDF")));
    importFolder(other.path());
    QCOMPARE(scalar(QStringLiteral("SELECT nom_fichier FROM medias WHERE nom='Tours'")).toString(),
             other.filePath(QStringLiteral("Tours.PDF")));
    QCOMPARE(scalar(QStringLiteral("SELECT isEbook FROM medias WHERE nom='Tours'")).toString(), QStringLiteral("1"));
}

// A second import of the same folder must refuse every file by title and must not create authors
// again, such as "X" from "X - Trois.mobi".
void TestMassImport::secondImportCreatesNothing()
{
    QTemporaryDir folder;
    for (const char *name : {"Un.pdf", "sous/Deux.mkv", "sous/X - Trois.mobi"})
        touch(folder.filePath(QLatin1String(name)));
    importFolder(folder.path());
    QCOMPARE(count(QStringLiteral("medias")), 3);
    const int authors = count(QStringLiteral("auteurs"));
    const QStringList lines = importFolder(folder.path());
    QCOMPARE(count(QStringLiteral("medias")), 3);
    QCOMPARE(count(QStringLiteral("auteurs")), authors);
    // "sous/Deux.mkv" and "sous/X - Trois.mobi" sort before "Un.pdf" because 's' comes before 'u'.
    QCOMPARE(lines, (QStringList{line("", "Deux"), TitleExists, line("X", "Trois"), TitleExists, line("", "Un"),
                                 TitleExists}));
}

// Builds 3000 names from awkward pieces and requires sortedWithoutCase to give the same order as
// QString::compare without case, ties broken by plain code-unit order.
void TestMassImport::walkOrderIsCompareWithoutCase()
{
    // Letters whose folding is not their lower case, characters beyond 16 bits (upper and lower),
    // names equal but for case.
    const QStringList pieces{QStringLiteral("a"),
                             QStringLiteral("A"),
                             QStringLiteral("é"),
                             QStringLiteral("É"),
                             QStringLiteral("ß"),
                             QStringLiteral("SS"),
                             QStringLiteral("ss"),
                             QStringLiteral("\u212A"),
                             QStringLiteral("k"),
                             QStringLiteral("ſ"),
                             QStringLiteral("S"),
                             QStringLiteral("Σ"),
                             QStringLiteral("ς"),
                             QStringLiteral("σ"),
                             QStringLiteral("ǅ"),
                             QStringLiteral("Ǆ"),
                             QStringLiteral("ǆ"),
                             QString::fromUcs4(U"\U00010400"),
                             QString::fromUcs4(U"\U00010428"),
                             QString::fromUcs4(U"\U0001D400"),
                             QStringLiteral(" "),
                             QStringLiteral("0"),
                             QStringLiteral("_")};
    QStringList names;
    // A fixed seed makes the names, and so any failure, the same on every run.
    quint32 seed = 20261213;
    const auto next = [&seed](int range) {
        // One linear congruential step, wrapping modulo 2^32 on the unsigned type.
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat with short periods, so they are shifted away
        // before taking the remainder; the result lies in [0, range).
        return int((seed >> 8) % quint32(range));
    };
    for (int i = 0; i < 3000; ++i) {
        QString name;
        // Each name has 1 to 4 pieces, since next(4) gives 0 to 3.
        for (int n = next(4) + 1; n > 0; --n)
            name += pieces.at(next(pieces.size()));
        names << name;
    }
    QStringList expected = names;
    // Names equal without case, such as "A" and "a", fall back to code-unit order, so "A" (0x41)
    // comes first; this makes the expected order unique.
    std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    QCOMPARE(MassImport::sortedWithoutCase(names), expected);
}

// Builds a folder with a link looping back to its root, a link to a file, links to missing targets
// and a name in raw bytes, and checks what the walk logs.
void TestMassImport::walkEndsOnLinkLoopsAndLogsWhatItSkips()
{
    QTemporaryDir folder;
    touch(folder.filePath(QStringLiteral("a/Livre.pdf")));
    // a/boucle points at the folder that contains it, so following it would walk the same tree
    // forever.
    QVERIFY(QFile::link(folder.path(), folder.filePath(QStringLiteral("a/boucle"))));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("a/Livre.pdf")), folder.filePath(QStringLiteral("Lien.pdf"))));
    // Links whose target is gone: said when the mask takes their name, like a file gone.
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("a/parti.pdf")), folder.filePath(QStringLiteral("Perdu.pdf"))));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("a/parti.txt")), folder.filePath(QStringLiteral("Perdu.txt"))));
    // A name in bytes that are not UTF-8: skipped and said when it cannot be found again.
    const QByteArray raw = QFile::encodeName(folder.path()) + "/Nom\xE9\xFF.pdf";
    // creat takes raw bytes where QFile takes a QString; if creation fails creat returns -1,
    // close(-1) fails too and rawMade is false, so file systems that refuse such names skip the
    // last check.
    const bool rawMade = ::close(::creat(raw.constData(), 0644)) == 0;
    const QStringList lines = importFolder(folder.path());
    QVERIFY2(lines.contains(QStringLiteral("[ ATTENTION ] Lien vers un répertoire, il ne sera pas parcouru : ") +
                            folder.filePath(QStringLiteral("a/boucle"))),
             qPrintable(lines.join(QLatin1Char('\n'))));
    // The linked file is imported under the link's own name, "Lien", besides its target "Livre".
    QVERIFY(lines.contains(line("", "Livre")));
    QVERIFY(lines.contains(line("", "Lien")));
    QVERIFY2(lines.contains(QStringLiteral("[ ATTENTION ] Fichier introuvable, il ne sera pas importé : ") +
                            folder.filePath(QStringLiteral("Perdu.pdf"))),
             qPrintable(lines.join(QLatin1Char('\n'))));
    // A missing target whose extension the import does not take is not mentioned at all.
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("Perdu.txt")));
    if (rawMade)
        QVERIFY2(lines.contains(QStringLiteral("[ ATTENTION ] Nom de fichier illisible, il ne sera pas importé : ") +
                                QFile::decodeName(raw)),
                 qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(Dialogs::Testing::log().size(), 0);

    // A folder that is gone: nothing walked, said in the log.
    const MassImport::Walk gone = MassImport::walk(folder.filePath(QStringLiteral("nulle-part")));
    QVERIFY(gone.files.isEmpty());
    QCOMPARE(gone.skipped.size(), 1);
}

// Runs the import function directly to check its progress calls, then through the window to check
// that the window keeps handling events while it imports.
void TestMassImport::progressAndAnsweringWindow()
{
    QTemporaryDir folder;
    const int files = 400;
    // 400 files spread over 7 folders d0…d6, with 13 author names.
    for (int i = 0; i < files; ++i)
        touch(folder.filePath(QStringLiteral("d%1/Auteur %2 - Titre %3.pdf").arg(i % 7).arg(i % 13).arg(i)));
    // The walk is told of each entry (of a total it does not know), then each file of the known total.
    QVector<QPair<qint64, qint64>> calls;
    const MassImport::Result result =
        MassImport::run(Session::current().database(), folder.path(), Session::current().DatabasePath, {},
                        ImportBatch::DefaultRecords, [&calls](qint64 done, qint64 total) {
                            calls.append({done, total});
                        });
    QVERIFY(result.ok);
    QCOMPARE(count(QStringLiteral("medias")), files);
    // The walk reports 400 files plus 7 folders, 407 calls, then the import reports 400 more: 807
    // in all.
    QCOMPARE(calls.size(), (files + 7) + files);
    // While walking, done runs 1, 2, … 407 with total 0, since the size is not yet known.
    for (int i = 0; i < files + 7; ++i)
        QCOMPARE(calls.at(i), qMakePair(qint64(i + 1), qint64(0)));
    // While importing, done is the number of files finished before each one, 0 … 399, against the
    // known total 400.
    for (int i = 0; i < files; ++i)
        QCOMPARE(calls.at(files + 7 + i), qMakePair(qint64(i), qint64(files)));

    // In the window, a timer of its thread ticks while the import runs, with the bar shown.
    exec(QStringLiteral("DELETE FROM medias"));
    // The documents were deleted just above so the window's import is not refused by title for
    // every file; shownDuring keeps the log as seen at each tick while the bar is shown.
    QStringList shownDuring;
    QTimer timer;
    // A zero interval fires whenever the event loop runs, so any tick recorded shows that events
    // were processed during ImportFiles.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&shownDuring] {
        if (Importdemasse->progressBar()->isVisible())
            shownDuring << Importdemasse->log()->toPlainText();
    });
    TestSupport::whileShown(Importdemasse, [&] {
        FileDialogs::Testing::push(folder.path());
        Importdemasse->Choose();
        timer.start();
        // Called directly; it returns only when the import is over, with the bar hidden again.
        Importdemasse->ImportFiles();
        timer.stop();
        QVERIFY(!Importdemasse->progressBar()->isVisible());
    });
    QCOMPARE(count(QStringLiteral("medias")), files);
    QVERIFY(!shownDuring.isEmpty());
}

// Checks the window's fixed texts and geometry and that reopening it from the main menu resets
// what the previous import left.
void TestMassImport::windowAndMenu()
{
    QCOMPARE(Importdemasse->windowTitle(), QStringLiteral("Import de Masse"));
    // The notice label holds four lines of text.
    QCOMPARE(Importdemasse->notice()->text().split(QLatin1Char('\n')).size(), 4);
    QTemporaryDir folder;
    touch(folder.filePath(QStringLiteral("Un.pdf")));
    // Fills the folder field and the log, so that the reset on the next showing can be seen.
    importFolder(folder.path());
    bool shown = false;
    // onNextShowing runs the checks when the window is next shown; `shown` proves the menu action
    // did show it.
    TestSupport::onNextShowing(Importdemasse, [&] {
        shown = true;
        // Showing empties the field and the log and disables the import.
        QVERIFY(Importdemasse->folderField()->text().isEmpty());
        QVERIFY(Importdemasse->log()->toPlainText().isEmpty());
        QVERIFY(!Importdemasse->importButton()->isEnabled());
        // Fixed layout: the field starts at 224 or further right and is 568 wide.
        QVERIFY(Importdemasse->folderField()->x() >= 224);
        QCOMPARE(Importdemasse->folderField()->width(), 568);
        // A folder that does not exist leaves the import disabled.
        FileDialogs::Testing::push(folder.filePath(QStringLiteral("absent")));
        Importdemasse->Choose();
        QVERIFY(!Importdemasse->importButton()->isEnabled());
    });
    // actImportMasse is the main window's action that opens the mass import.
    Form1->findChild<QAction *>(QStringLiteral("actImportMasse"))->trigger();
    QVERIFY(shown);
}

QTEST_MAIN(TestMassImport)
#include "tst_massimport.moc"
