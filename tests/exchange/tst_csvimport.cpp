/*
 * Tests the CSV reader and the two import windows, one for documents and one for equipment. The
 * read cases pass bytes straight to CsvReader::read and compare the status, the rows and the
 * widest row. The import tests write a file into a temporary folder, pick it through the queued
 * file dialog and click import, then query the collection database and the window's log. init
 * gives every test not named "read…" a new collection in m_dir, and cleanup destroys the windows
 * afterwards, so each such test starts from empty tables. Dialogs::Testing and
 * FileDialogs::Testing record or queue dialog traffic, so errors are checked by their message.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/FieldRules.h"
#include "common/FileDialogs.h"
#include "exchange/CsvImport.h"
#include "exchange/CsvReader.h"
#include "exchange/ImportLog.h"
#include "exchange/TImportCSV.h"
#include "exchange/TImportCSVMateriel.h"
#include "store/Session.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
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

using TestSupport::count;
using TestSupport::exec;
using TestSupport::scalar;

// Registered so that addColumn and QFETCH can carry these types through the data rows of read.
Q_DECLARE_METATYPE(QVector<QStringList>)
Q_DECLARE_METATYPE(CsvReader::Status)

namespace {

// Writes bytes to name inside dir and returns the full path; a failed open or a short write stops
// the whole run through qFatal. Tests that call it twice with the default name overwrite the same
// file.
QString write(const QTemporaryDir &dir, const QByteArray &bytes, const QString &name = QStringLiteral("in.csv"))
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// An empty log gives an empty list rather than the one empty string split would return, so a
// window that logged nothing compares equal to QStringList().
QStringList logLines(CsvImportWindow *w)
{
    const QString text = w->log()->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Chooses `path` in the window and runs its import, as the buttons do. Returns the log as it
// stands before the window closes ("Fermer" empties it).
QStringList importFile(CsvImportWindow *w, const QString &path, bool grey = true)
{
    QStringList lines;
    // A failed QVERIFY inside the lambda returns only from the lambda; QTest still records the
    // failure, and lines then stays empty.
    TestSupport::whileShown(w, [&] {
        // Queues path as the next answer of the file dialog, so the click on choose picks it
        // without a real dialog.
        FileDialogs::Testing::push(path);
        QTest::mouseClick(w->chooseButton(), Qt::LeftButton);
        // Set after choosing, while the window is shown; windowsAndNotices shows that showing the
        // window ticks the box again.
        w->markerBox()->setChecked(grey);
        QVERIFY(w->importButton()->isEnabled());
        QTest::mouseClick(w->importButton(), Qt::LeftButton);
        // Once the click returns, the import has finished: the import button is off and the other
        // controls are back on.
        QVERIFY(!w->importButton()->isEnabled());
        QVERIFY(w->closeButton()->isEnabled() && w->chooseButton()->isEnabled() && w->markerBox()->isEnabled());
        lines = logLines(w);
    });
    return lines;
}

// "column=value" lines, so that a difference shows in the failure.
QStringList cells(const QVariantMap &map)
{
    // QVariantMap iterates in key order, so the expected and actual lists line up cell by cell.
    QStringList out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out << it.key() + QLatin1Char('=') + it.value().toString();
    return out;
}

// One query per flag column of the media named title; the author comes through a LEFT JOIN, so a
// media without an author still yields a row, with a null name.
QVariantMap media(const QString &title)
{
    QVariantMap m;
    for (const char *c :
         {"isLivre", "isVideo", "isEbook", "isFichier", "nom_fichier", "description", "isImport", "url", "isDVD"})
        m[QLatin1String(c)] =
            scalar(QStringLiteral("SELECT %1 FROM medias WHERE nom=?").arg(QLatin1String(c)), {title});
    m[QStringLiteral("auteur")] = scalar(
        QStringLiteral(
            "SELECT auteurs.nom FROM medias LEFT JOIN auteurs ON auteurs.id=medias.id_auteur WHERE medias.nom=?"),
        {title});
    return m;
}

} // namespace

class TestCsvImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    // The read tests need no database, so they skip the new collection; the others get a fresh
    // one, and its path goes into m_path.
    void init()
    {
        if (QByteArray(QTest::currentTestFunction()).startsWith("read"))
            return;
        m_path = TestSupport::startWithNewCollection(m_dir);
    }
    void cleanup()
    {
        // Mirrors init: the windows exist only for the tests that opened a collection.
        if (!QByteArray(QTest::currentTestFunction()).startsWith("read"))
            TestSupport::destroyWindows();
    }

    void read_data();
    void read();
    void readLongLine();
    void streamHoldsABoundedWindow();

    void documentation_data();
    void documentation();
    void equipment_data();
    void equipment();
    void duplicatesAreLoggedAndAuthorsStillCreated();
    void longFieldStoredWholeAndCutInLog();
    void refusedFiles_data();
    void refusedFiles();
    void failureKeepsEarlierLinesAndTheirLogOnly();
    void strayByteKeepsAccentsAndAuthors();
    void progressCoversBothReadings();
    void windowAnswersWhileImporting();
    void windowsAndNotices();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestCsvImport::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<CsvReader::Status>("status");
    QTest::addColumn<QVector<QStringList>>("rows");
    using R = QVector<QStringList>;
    const auto ok = CsvReader::Status::Ok;
    QTest::newRow("BOM dropped") << QByteArray("\xEF\xBB\xBF"
                                               "a;b\n")
                                 << ok << R{{"a", "b"}};
    // A lone CR also ends a line, and the last line counts without any terminator, which makes
    // four rows.
    QTest::newRow("CRLF, LF and CR") << QByteArray("a;b\r\nc\nd;e;f\rg") << ok
                                     << R{{"a", "b"}, {"c"}, {"d", "e", "f"}, {"g"}};
    // Inside quotes, the separator, a doubled quote (kept as one quote) and a CRLF all stay in the
    // field's content.
    QTest::newRow("quoted separator, doubled quote, line break")
        << QByteArray("\"x;y\";\"il dit \"\"oui\"\"\";\"deux\r\nlignes\"\n") << ok
        << R{{"x;y", "il dit \"oui\"", "deux\r\nlignes"}};
    QTest::newRow("quote inside a plain field kept") << QByteArray("ab\"c;d") << ok << R{{"ab\"c", "d"}};
    // After the closing quote, the text goes on in the same field: "ab" followed by cd gives abcd.
    QTest::newRow("text after a closing quote kept") << QByteArray("\"ab\"cd;e") << ok << R{{"abcd", "e"}};
    // ";;" gives three empty fields, and the final ";" with no newline gives two.
    QTest::newRow("empty fields") << QByteArray(";;\n;") << ok << R{{"", "", ""}, {"", ""}};
    // An unterminated quote drops every row, even the complete first line.
    QTest::newRow("unterminated quote refuses the file")
        << QByteArray("a;b\n\"c;d\ne;f\n") << CsvReader::Status::UnterminatedQuote << R{};
    QTest::newRow("Latin-1 bytes read as Windows-1252")
        << QByteArray("\xC9t\xE9;c\x9Cur \x80\n") << ok << R{{QStringLiteral("Été"), QStringLiteral("cœur €")}};
    // The encoding is chosen line by line: the UTF-8 lines and the one Windows-1252 line each come
    // out as the expected text.
    QTest::newRow("a stray Windows-1252 byte garbles only its own line")
        << QByteArray("\xC3\x89t\xC3\xA9;c\xC5\x93ur\r\nD\xE9j\xE0;\x80\n\"G\xC3\xA9rard\";x") << ok
        << R{{QStringLiteral("Été"), QStringLiteral("cœur")},
             {QStringLiteral("Déjà"), QStringLiteral("€")},
             {QStringLiteral("Gérard"), QStringLiteral("x")}};
    QTest::newRow("UTF-8 accents") << QByteArray("Été;cœur €") << ok
                                   << R{{QStringLiteral("Été"), QStringLiteral("cœur €")}};
    QTest::newRow("ragged rows") << QByteArray("a\nb;c;d;e\nf;g") << ok << R{{"a"}, {"b", "c", "d", "e"}, {"f", "g"}};
    QTest::newRow("empty file") << QByteArray() << ok << R{};
    // Each blank line gives one row holding one empty field, so widest is 1.
    QTest::newRow("only blank lines") << QByteArray("\n\r\n\n") << ok << R{{""}, {""}, {""}};
    // The size is passed explicitly because the literal holds NUL bytes, where the char-pointer
    // constructor would stop.
    QTest::newRow("binary file") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << CsvReader::Status::Binary << R{};
}

void TestCsvImport::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(CsvReader::Status, status);
    QFETCH(QVector<QStringList>, rows);
    const CsvReader::Document doc = CsvReader::read(bytes);
    QCOMPARE(doc.status, status);
    QCOMPARE(doc.rows, rows);
    // The expected widest is the largest field count among the rows; with no rows it stays 0.
    int widest = 0;
    for (const QStringList &r : rows)
        widest = qMax(widest, int(r.size()));
    QCOMPARE(doc.widest, widest);
}

void TestCsvImport::readLongLine()
{
    // A 10 MB line, with a quoted 10 MB field behind it.
    const QByteArray big(10 * 1024 * 1024, 'x');
    const CsvReader::Document doc = CsvReader::read("a;" + big + "\n\"" + big + "\"\"\";b\n");
    QCOMPARE(doc.status, CsvReader::Status::Ok);
    QCOMPARE(doc.rows.size(), 2);
    QCOMPARE(doc.rows.at(0).at(1).size(), big.size());
    // The field ends in a doubled quote, which collapses to one quote, so it is one character
    // longer than big.
    QCOMPARE(doc.rows.at(1).at(0).size(), big.size() + 1);
    QCOMPARE(doc.widest, 2);
}

void TestCsvImport::streamHoldsABoundedWindow()
{
    // About 6 MB of lines, a few of them in Windows-1252: what the reader holds stays within a
    // couple of chunks, however long the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    const int lines = 100000;
    for (int i = 0; i < lines; ++i)
        out.write(QByteArray::number(i) + (i % 1000 == 0 ? ";Auteur \xE9;" : ";Auteur \xC3\xA9;") +
                  QByteArray(40, 'd') + ";livre\r\n");
    out.close();
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    CsvReader::Stream stream(&in);
    QStringList row;
    int rows = 0;
    while (stream.next(&row)) {
        if (row.value(1) != QStringLiteral("Auteur é"))
            QFAIL(qPrintable(QStringLiteral("row %1: %2").arg(rows).arg(row.join(QLatin1Char('|')))));
        ++rows;
    }
    QCOMPARE(stream.status(), CsvReader::Status::Ok);
    QCOMPARE(rows, lines);
    // A position equal to the file size shows that the stream consumed the whole file.
    QCOMPARE(stream.position(), in.size());
    QVERIFY2(stream.peakHeld() <= 3 * CsvReader::Stream::ChunkBytes, qPrintable(QString::number(stream.peakHeld())));

    // A record beyond any spreadsheet's refuses the file, without holding more than that.
    const QByteArray part(CsvReader::MaxRecordBytes / 4, 'x');
    // One quoted record made of four quarters of MaxRecordBytes, plus the leading a;" and three
    // newlines inside the quotes, so it is bigger than MaxRecordBytes.
    QByteArray huge = "a;\"" + part + "\n" + part + "\n" + part + "\n" + part + "\"\n";
    QBuffer buffer(&huge);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    CsvReader::Stream refused(&buffer);
    // Drains the stream; next returns false once the record is refused, and the status then tells
    // why.
    while (refused.next(&row)) {
    }
    QCOMPARE(refused.status(), CsvReader::Status::TooLong);
    QVERIFY(refused.peakHeld() < 3 * CsvReader::MaxRecordBytes);
}

void TestCsvImport::documentation_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QVariantMap>("expected");
    // Builds the expected row from defaults: every flag "0", the text columns empty and isImport
    // "1". Each given pair overrides its column, and "auteur" is added only when given.
    const auto m = [](std::initializer_list<std::pair<const char *, QVariant>> pairs) {
        QVariantMap out{{"isLivre", "0"},   {"isVideo", "0"},    {"isEbook", "0"},
                        {"isFichier", "0"}, {"nom_fichier", ""}, {"description", ""},
                        {"isImport", "1"},  {"url", ""},         {"isDVD", "0"}};
        for (const auto &p : pairs)
            out[QLatin1String(p.first)] = p.second;
        return out;
    };
    // Here the widest line has two fields, so even the second line's trailing separator brings no
    // description or type.
    QTest::newRow("widest line of 2 fields: author and title only")
        << QByteArray("Jean Dupont;Titre A\n;Titre B;\n") << "Titre A" << m({{"auteur", "Jean Dupont"}});
    // The type is recognised with its surrounding spaces, and its field stays out of the
    // description.
    QTest::newRow("\" LIVRES \" sets isLivre") << QByteArray("A;Titre;Desc; LIVRES \n") << "Titre"
                                               << m({{"isLivre", "1"}, {"description", "Desc"}, {"auteur", "A"}});
    // A fichier type with a blank fifth field sets no flag at all.
    QTest::newRow("fichier with an empty fifth field")
        << QByteArray("A;Titre;;fichier;  \n") << "Titre" << m({{"auteur", "A"}});
    QTest::newRow("video with a fifth field: field ignored")
        << QByteArray("A;Titre;;video;/tmp/x.mp4\n") << "Titre" << m({{"isVideo", "1"}, {"auteur", "A"}});
    // A path outside the collection is stored exactly as written, and sets both isEbook and
    // isFichier.
    QTest::newRow("file elsewhere stays absolute") << QByteArray("A;Titre;d;Fichiers;/ailleurs/x.pdf\n") << "Titre"
                                                   << m({{"isEbook", "1"},
                                                         {"isFichier", "1"},
                                                         {"nom_fichier", "/ailleurs/x.pdf"},
                                                         {"description", "d"},
                                                         {"auteur", "A"}});
    // documentation() replaces '@' with the collection's DatabasePath, so this path lies under the
    // collection and is stored as the %%DATABASE_PATH%% marker, a backslash and the rest.
    QTest::newRow("path under the collection folder")
        << QByteArray("A;Titre;;fichier;@sub/x.pdf\n") << "Titre"
        << m({{"isEbook", "1"}, {"isFichier", "1"}, {"nom_fichier", "%%DATABASE_PATH%%\\sub/x.pdf"}, {"auteur", "A"}});
    // No header row is skipped: the column names themselves become a media.
    QTest::newRow("the first line is imported") << QByteArray("auteur;titre;description;type\n") << "titre"
                                                << m({{"auteur", "auteur"}, {"description", "description"}});
    // "Dupont Jean" matches the "Jean Dupont" inserted before the import, and the authors count
    // checked at the end stays 1.
    QTest::newRow("author with two words found in the other order")
        << QByteArray("Dupont Jean;Titre\n") << "Titre" << m({{"auteur", "Jean Dupont"}});
}

void TestCsvImport::documentation()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, title);
    QFETCH(QVariantMap, expected);
    exec(QStringLiteral("INSERT INTO auteurs (nom) VALUES ('Jean Dupont')"));
    // QFile::encodeName turns the collection path into the file's bytes so it can replace the '@'
    // marker.
    csv.replace('@', QFile::encodeName(Session::current().DatabasePath));
    importFile(ImportCSV, write(m_dir, csv));
    QCOMPARE(Dialogs::Testing::log().size(), 0);
    QVariantMap got = media(title);
    // Rows that name no author leave the author unchecked.
    if (!expected.contains(QStringLiteral("auteur")))
        got.remove(QStringLiteral("auteur"));
    QCOMPARE(cells(got), cells(expected));
    if (csv.contains("Dupont Jean"))
        QCOMPARE(count(QStringLiteral("auteurs")), 1);
    // Every imported media gets the placeholder image bytes in visuel.
    QCOMPARE(scalar(QStringLiteral("SELECT visuel FROM medias WHERE nom=?"), {title}).toByteArray(),
             FieldRules::placeholderBytes());
}

void TestCsvImport::equipment_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("expected"); // nom, designation, valeur_achat, isImport
    QTest::newRow("2 fields: name only") << QByteArray("Foulard;Soie rouge\n") << QStringList{"Foulard", "", "", "1"};
    // "15 €" is stored as 15: the space and the currency sign are dropped.
    QTest::newRow("15 € gives 15") << QByteArray("Foulard;Soie;15 \xE2\x82\xAC\n")
                                   << QStringList{"Foulard", "Soie", "15", "1"};
    // An empty value is stored as 0; the line X;;; is imported too, but only Foulard is checked.
    QTest::newRow("empty value gives 0") << QByteArray("Foulard;Soie;\nX;;;\n")
                                         << QStringList{"Foulard", "Soie", "0", "1"};
    QTest::newRow("names are trimmed, the first line imported")
        << QByteArray("  Foulard ;designation;valeur\n") << QStringList{"Foulard", "designation", "0", "1"};
}

void TestCsvImport::equipment()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, expected);
    const QStringList lines = importFile(ImportCSVMateriel, write(m_dir, csv));
    QCOMPARE(Dialogs::Testing::log().size(), 0);
    // The row is found by the expected name, which checks the trimming as well.
    const QVariant id = scalar(QStringLiteral("SELECT id FROM materiels WHERE nom=?"), {expected.first()});
    QVERIFY(id.isValid());
    QStringList got;
    for (const char *c : {"nom", "designation", "valeur_achat", "isImport"})
        got << scalar(QStringLiteral("SELECT %1 FROM materiels WHERE id=?").arg(QLatin1String(c)), {id}).toString();
    QCOMPARE(got, expected);
    // The log's first line names the first item imported.
    QCOMPARE(lines.value(0), QStringLiteral("Import de : ") + expected.first());
}

void TestCsvImport::duplicatesAreLoggedAndAuthorsStillCreated()
{
    exec(QStringLiteral("INSERT INTO medias (nom) VALUES ('Le Livre')"));
    exec(QStringLiteral("INSERT INTO materiels (nom) VALUES ('Foulard')"));
    // 'le livre' matches 'Le Livre' without regard to case, so it is logged as skipped, yet its
    // author is still created. The ";" line logs nothing, and with the box unticked, Autre gets
    // isImport 0.
    QCOMPARE(importFile(ImportCSV, write(m_dir, "Nouvel Auteur;le livre\n;\nA;Autre\n"), false),
             (QStringList{
                 "Import de AUTEUR : Nouvel Auteur    TITRE : le livre",
                 QStringLiteral("[ ATTENTION ] Un document avec un nom similaire existe déjà, il ne sera pas importé"),
                 "Import de AUTEUR : A    TITRE : Autre"}));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM auteurs WHERE nom='Nouvel Auteur'")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT isImport FROM medias WHERE nom='Autre'")).toString(), QStringLiteral("0"));
    QCOMPARE(count(QStringLiteral("medias")), 2);

    // Names are compared as the database compares them without regard to case: A to Z only.
    const QString exists =
        QStringLiteral("[ ATTENTION ] Un materiel avec un nom similaire existe déjà, il ne sera pas importé");
    // FOULARD and the trimmed "foulard " match Foulard; CORDE matches the Corde imported just
    // before; Étui and étui are both kept. That leaves four items: Foulard, Corde, Étui and étui.
    QCOMPARE(importFile(ImportCSVMateriel,
                        write(m_dir, "FOULARD;x\nfoulard ;y\nCorde;z\nCORDE;w\n\xC3\x89tui;\n\xC3\xA9tui;\n")),
             (QStringList{"Import de : FOULARD", exists, "Import de : foulard", exists, "Import de : Corde",
                          "Import de : CORDE", exists, QStringLiteral("Import de : Étui"),
                          QStringLiteral("Import de : étui")}));
    QCOMPARE(count(QStringLiteral("materiels")), 4);
}

void TestCsvImport::longFieldStoredWholeAndCutInLog()
{
    const QString title(100000, QLatin1Char('t'));
    const QStringList lines = importFile(ImportCSV, write(m_dir, "A;" + title.toLatin1() + "\n"));
    QCOMPARE(scalar(QStringLiteral("SELECT length(nom) FROM medias")).toInt(), title.size());
    QCOMPARE(lines.size(), 1);
    // The stored title keeps all 100000 characters, while the log line is cut to MaxShownLine
    // characters plus one ellipsis.
    QCOMPARE(lines.first().size(), ImportLog::MaxShownLine + 1);
    QVERIFY(lines.first().endsWith(QChar(0x2026)));
}

void TestCsvImport::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");
    const QString columns = QStringLiteral("Le fichier ne contient pas suffisamment de colonnes ...");
    const QString error = QStringLiteral("Erreur d'importation du fichier CSV ...");
    // "c;d" is quoted, so it is one field, and no line reaches two fields.
    QTest::newRow("one field a line") << QByteArray("a\nb\n\"c;d\"\n") << columns;
    QTest::newRow("empty file") << QByteArray() << columns;
    QTest::newRow("only blank lines") << QByteArray("\r\n\r\n\n") << columns;
    QTest::newRow("unterminated quote") << QByteArray("a;b\n\"c;d\n") << error;
    // The size is given because of the NUL bytes; a binary file gets the general error, not the
    // columns message.
    QTest::newRow("binary renamed .csv") << QByteArray("\x7F"
                                                       "ELF\x02\x01\x01\0\0\0;\n",
                                                       14)
                                         << error;
}

void TestCsvImport::refusedFiles()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    // Each bad file goes through both windows; each one must log nothing and raise the expected
    // error.
    for (CsvImportWindow *w :
         {static_cast<CsvImportWindow *>(ImportCSV), static_cast<CsvImportWindow *>(ImportCSVMateriel)}) {
        Dialogs::Testing::clear();
        QCOMPARE(importFile(w, write(m_dir, csv)), QStringList());
        QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message, message);
    }
    // Neither window inserted anything, not even authors.
    QCOMPARE(count(QStringLiteral("medias")) + count(QStringLiteral("materiels")) + count(QStringLiteral("auteurs")),
             0);

    // A file gone between the choice and the import.
    Dialogs::Testing::clear();
    const QString gone = write(m_dir, "a;b\n", QStringLiteral("gone.csv"));
    // Choose and ImportFile are called directly, so the file can be removed between the choice and
    // the import.
    TestSupport::whileShown(ImportCSV, [&] {
        FileDialogs::Testing::push(gone);
        ImportCSV->Choose();
        QFile::remove(gone);
        ImportCSV->ImportFile();
    });
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message, QStringLiteral("Fichier introuvable !"));
}

void TestCsvImport::failureKeepsEarlierLinesAndTheirLogOnly()
{
    // The trigger aborts only the insert of 'Boum', which makes the third line fail.
    exec(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON materiels WHEN NEW.nom='Boum' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList lines = importFile(ImportCSVMateriel, write(m_dir, "Un;a\nDeux;b\nBoum;c\nTrois;d\n"));
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message,
             QStringLiteral("Erreur d'importation du fichier CSV ..."));
    // The lines before the failure stay in the table and Trois is never reached; the log lists
    // only the two kept lines.
    QCOMPARE(
        scalar(QStringLiteral("SELECT group_concat(nom, ',') FROM (SELECT nom FROM materiels ORDER BY id)")).toString(),
        QStringLiteral("Un,Deux"));
    QCOMPARE(lines, (QStringList{"Import de : Un", "Import de : Deux"}));
}

void TestCsvImport::strayByteKeepsAccentsAndAuthors()
{
    // Inserted beforehand so that all three lines, including the reversed name, match one author.
    exec(QStringLiteral("INSERT INTO auteurs (nom) VALUES (?)"), {QStringLiteral("Gérard Majax")});
    // UTF-8 but for one line saved by another program in Windows-1252.
    importFile(ImportCSV, write(m_dir, "G\xC3\xA9rard Majax;L'\xC3\xA9t\xC3\xA9\n"
                                       "G\xC3\xA9rard Majax;No\xC3\xAB"
                                       "l\n"
                                       "Majax G\xE9"
                                       "rard;Ann\xE9"
                                       "e\n"));
    QCOMPARE(Dialogs::Testing::log().size(), 0);
    QCOMPARE(
        scalar(QStringLiteral("SELECT group_concat(nom, '|') FROM (SELECT nom FROM medias ORDER BY id)")).toString(),
        QStringLiteral("L'été|Noël|Année"));
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(nom, '|') FROM auteurs")).toString(),
             QStringLiteral("Gérard Majax"));
}

void TestCsvImport::progressCoversBothReadings()
{
    QByteArray csv;
    for (int i = 0; i < 3000; ++i)
        csv += "Objet " + QByteArray::number(i) + ";designation;12\n";
    const QString path = write(m_dir, csv);
    QVector<QPair<qint64, qint64>> calls;
    CsvImport::Options options;
    options.kind = CsvImport::Kind::Equipment;
    // Records each (done, total) progress call.
    options.progress = [&calls](qint64 done, qint64 total) { calls.append({done, total}); };
    // Runs the import directly, without a window.
    const CsvImport::Result result = CsvImport::run(Session::current().database(), path, options, {});
    QCOMPARE(result.outcome, CsvImport::Outcome::Done);
    QCOMPARE(count(QStringLiteral("materiels")), 3000);
    // Told of every line in both readings, in order, from the start to the whole of both.
    QCOMPARE(calls.size(), 2 * 3000);
    // Progress covers two readings of the file, so the total is twice its size. After the first
    // 3000 calls, done equals one file size; after the last, both.
    const qint64 total = 2 * csv.size();
    for (int i = 0; i < calls.size(); ++i) {
        QCOMPARE(calls.at(i).second, total);
        // done strictly increases, from above zero on the first call.
        QVERIFY(calls.at(i).first > (i == 0 ? 0 : calls.at(i - 1).first));
    }
    QCOMPARE(calls.at(2999).first, total / 2);
    QCOMPARE(calls.last().first, total);
}

void TestCsvImport::windowAnswersWhileImporting()
{
    QByteArray csv;
    for (int i = 0; i < 20000; ++i)
        csv += "Auteur " + QByteArray::number(i % 50) + ";Titre " + QByteArray::number(i) + ";d;livre\n";
    const QString path = write(m_dir, csv);
    // A timer of the window's thread: it ticks only when the import lets the events through.
    QVector<int> seen;
    // Interval 0: the slot runs whenever the import lets events through, and records the progress
    // bar's value.
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&seen] {
        // Ticks before the bar is shown, or after it is hidden, are ignored.
        if (!ImportCSV->progressBar()->isVisible())
            return;
        seen.append(ImportCSV->progressBar()->value());
        if (seen.size() == 1)
            QTest::keyClick(ImportCSV, Qt::Key_Escape);
    });
    TestSupport::whileShown(ImportCSV, [&] {
        FileDialogs::Testing::push(path);
        ImportCSV->Choose();
        QVERIFY(!ImportCSV->progressBar()->isVisible());
        timer.start();
        ImportCSV->ImportFile();
        timer.stop();
        QVERIFY(!ImportCSV->progressBar()->isVisible());
        // Escape while it ran did not close it.
        QVERIFY(ImportCSV->isVisible());
    });
    QCOMPARE(count(QStringLiteral("medias")), 20000);
    const int max = ImportCSV->progressBar()->maximum();
    // At least one value strictly between 0 and the maximum proves progress was shown mid-run; on
    // failure the message gives the number of ticks seen.
    QVERIFY2(std::any_of(seen.cbegin(), seen.cend(), [max](int v) { return v > 0 && v < max; }),
             qPrintable(QString::number(seen.size())));
}

void TestCsvImport::windowsAndNotices()
{
    QCOMPARE(ImportCSV->windowTitle(), QStringLiteral("Import depuis CSV"));
    QCOMPARE(ImportCSVMateriel->windowTitle(), QStringLiteral("Import depuis CSV"));
    QCOMPARE(ImportCSV->importButton()->text(), QStringLiteral("Importer en tant que média"));
    QCOMPARE(ImportCSVMateriel->importButton()->text(), QStringLiteral("Importer en tant que matériel"));
    const QStringList doc = ImportCSV->notice()->text().split(QLatin1Char('\n'));
    const QStringList mat = ImportCSVMateriel->notice()->text().split(QLatin1Char('\n'));
    // The document notice has 12 lines and the equipment one 8; their first five lines are the
    // same.
    QCOMPARE(doc.size(), 12);
    QCOMPARE(mat.size(), 8);
    QCOMPARE(mat.mid(0, 5), doc.mid(0, 5));
    QCOMPARE(doc.at(8), QStringLiteral("auteur (optionnel); titre, description (optionnelle); type (optionnel); chemin "
                                       "vers le fichier (optionnel);"));
    QCOMPARE(mat.at(7), QStringLiteral("nom_du_materiel; designation (optionnelle);  valeur d'achat (optionnel);"));

    // Showing empties the file, ticks the box and disables the import.
    QCOMPARE(importFile(ImportCSVMateriel, write(m_dir, "A;b\n"), false), QStringList{"Import de : A"});
    TestSupport::whileShown(ImportCSVMateriel, [] {
        QVERIFY(ImportCSVMateriel->fileField()->text().isEmpty());
        QVERIFY(ImportCSVMateriel->markerBox()->isChecked());
        QVERIFY(!ImportCSVMateriel->importButton()->isEnabled());
        // A cancelled choice leaves the import disabled.
        FileDialogs::Testing::push(QString());
        ImportCSVMateriel->Choose();
        QVERIFY(!ImportCSVMateriel->importButton()->isEnabled());
        // The file dialog is asked for .csv files with this filter.
        QCOMPARE(FileDialogs::Testing::log().last().filter, QStringLiteral("Fichiers CSV|*.csv"));
        QTest::mouseClick(ImportCSVMateriel->closeButton(), Qt::LeftButton);
    });
    QVERIFY(!ImportCSVMateriel->isVisible());

    // The menus open them.
    for (const auto &item : {std::make_pair("actImportCsvDocs", static_cast<QDialog *>(ImportCSV)),
                             std::make_pair("actImportCsvMateriel", static_cast<QDialog *>(ImportCSVMateriel))}) {
        bool shown = false;
        TestSupport::onNextShowing(item.second, [&] { shown = item.second->isVisible(); });
        Form1->findChild<QAction *>(QLatin1String(item.first))->trigger();
        QVERIFY(shown);
    }
}

QTEST_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
