/*
 * Checks CSV export at two levels: CsvExport writing a header and rows to exact bytes and
 * reporting failures through an error text, and FieldActions driving a save dialog and a message
 * box around it. FileDialogs::Testing::push sets the answer a later file dialog returns, and
 * Dialogs::Testing records every message request, so the slots read back the requests instead of
 * showing windows. `init` clears the recorded requests before every slot so log sizes count only
 * that slot. A TestSupport::FileSizeLimit held in a block makes writes past 1024 bytes fail, which
 * stands for a full disk.
 */
#include "common/CsvExport.h"
#include "common/Dialogs.h"
#include "common/FieldActions.h"
#include "common/FileDialogs.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestCsvExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init()
    {
        Dialogs::Testing::clear();
        FileDialogs::Testing::enable();
    }

    void lines_data();
    void lines();
    void overwritesShorterAndLonger();
    void writeFailure_data();
    void writeFailure();
    void diskFullKeepsTheOldFile();
    void failureSaysWhichFileAndWhy_data();
    void failureSaysWhichFileAndWhy();

    void exportCancelled();
    void exportWritten();
    void exportFailure();
};

void TestCsvExport::lines_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QVector<QStringList>>("rows");
    QTest::addColumn<QByteArray>("bytes");
    // Every field is followed by ';', so the header line ends "Prix;" before its line feed.
    QTest::newRow("header only") << QStringList{QStringLiteral("Nom"), QStringLiteral("Prix")} << QVector<QStringList>()
                                 << QByteArray("Nom;Prix;\n");
    // With no quoting, a ';' inside a field becomes ','. "Étui" is written as UTF-8 C3 89, an
    // empty field adds just ';', and ";;" then " " give ",,; ;".
    QTest::newRow("semicolons and accents")
        << QStringList{QStringLiteral("Nom"), QStringLiteral("Prete a")}
        << QVector<QStringList>{{QStringLiteral("As;pique"), QStringLiteral("12,5")},
                                {QStringLiteral("Étui"), QString()},
                                {QStringLiteral(";;"), QStringLiteral(" ")}}
        << QByteArray("Nom;Prete a;\nAs,pique;12,5;\n\xC3\x89tui;;\n,,; ;\n");
    // An empty header and one empty row each yield a bare line feed, hence two.
    QTest::newRow("no columns") << QStringList() << QVector<QStringList>{QStringList()} << QByteArray("\n\n");
}

// Exact bytes: UTF-8 without byte-order mark, a line feed after every line, no quoting.
void TestCsvExport::lines()
{
    QFETCH(QStringList, header);
    QFETCH(QVector<QStringList>, rows);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.CSV"));
    QString error;
    QVERIFY2(CsvExport::writeTable(path, header, rows, &error), qPrintable(error));
    QCOMPARE(TestSupport::readBytes(path), bytes);
    // Rebuilding the bytes through headerLine, tableLines and encode checks that those helpers
    // agree with what writeTable put on disk.
    QCOMPARE(CsvExport::encode(CsvExport::tableLines(CsvExport::headerLine(header), rows)), bytes);
}

void TestCsvExport::overwritesShorterAndLonger()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    // The second, shorter write must cut the file: nothing of the longer first content may remain
    // after "a;\n".
    QVERIFY(CsvExport::writeLines(path, {QStringLiteral("une ligne bien plus longue;"), QStringLiteral("b;")}));
    QVERIFY(CsvExport::writeLines(path, {QStringLiteral("a;")}));
    QCOMPARE(TestSupport::readBytes(path), QByteArray("a;\n"));
}

void TestCsvExport::writeFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing folder") << "missing/export.csv";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("no name") << "";
}

void TestCsvExport::writeFailure()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // An empty name passes an empty path, not the test folder's own path.
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    QString error;
    QVERIFY(!CsvExport::writeLines(path, {QStringLiteral("a;")}, &error));
    QVERIFY(!error.isEmpty());
    // A failed write leaves the folder untouched and creates no other entry, not even a temporary
    // file.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"folder"});
}

// The disk fills up while the file is written: the previous file stays, the failure is told.
void TestCsvExport::diskFullKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    QVERIFY(CsvExport::writeLines(path, {QStringLiteral("ancien;")}));
    QString error;
    bool written = true;
    {
        // 200 lines of "ligne;\n" are 7 bytes each, 1400 bytes in all, so the write passes the
        // 1024-byte limit partway through.
        const TestSupport::FileSizeLimit limit(1024);
        // The block ends the limit before the checks below read the file back.
        written =
            CsvExport::writeLines(path, QStringList(QVector<QString>(200, QStringLiteral("ligne;")).toList()), &error);
    }
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    // The earlier content survives whole, and the listing below shows that no leftover file sits
    // beside it.
    QCOMPARE(TestSupport::readBytes(path), QByteArray("ancien;\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"export.csv"});
}

void TestCsvExport::failureSaysWhichFileAndWhy_data()
{
    QTest::addColumn<QString>("name"); // under the test folder, or absolute
    QTest::addColumn<QString>("reason");
    // Refused to everyone, root included.
    QTest::newRow("folder refused") << "/sys/vorelis-export.csv"
                                    << "le dossier refuse l'écriture";
    QTest::newRow("missing folder") << "missing/export.csv"
                                    << "son dossier n'existe pas";
    QTest::newRow("a folder") << "folder"
                              << "ce nom est celui d'un dossier";
    // 400 lines of 7 bytes make 2800 bytes, past the 1024 limit. The last check of the slot makes
    // sure no partial big.csv is left. The other rows fail for their own reason before any size
    // matters.
    QTest::newRow("file too large") << "big.csv"
                                    << "le fichier dépasse la taille permise";
}

void TestCsvExport::failureSaysWhichFileAndWhy()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // Absolute names are used as they stand; any other name is placed under the temporary folder.
    const QString path = name.startsWith(QLatin1Char('/')) ? name : dir.filePath(name);
    FileDialogs::Testing::push(path);
    bool written = true;
    {
        const TestSupport::FileSizeLimit limit(1024);
        written = FieldActions::exportCsvLines(QStringList(QVector<QString>(400, QStringLiteral("ligne;")).toList()));
    }
    QVERIFY(!written);
    const Dialogs::Request r = Dialogs::Testing::last();
    QCOMPARE(r.kind, QStringLiteral("error"));
    QCOMPARE(r.message, QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert."));
    // The detail must quote the path between « » with the platform's separators, followed by the
    // reason for the row.
    QVERIFY2(r.detail.contains(QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(path))), qPrintable(r.detail));
    QVERIFY2(r.detail.contains(reason), qPrintable(r.detail));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("big.csv"))));
}

void TestCsvExport::exportCancelled()
{
    // An empty answer stands for a cancelled dialog: one file dialog is asked, and no message box
    // follows.
    FileDialogs::Testing::push(QString());
    QVERIFY(!FieldActions::exportCsv(QStringLiteral("Nom;"), {{QStringLiteral("a")}}));
    QCOMPARE(FileDialogs::Testing::log().size(), 1);
    QVERIFY(Dialogs::Testing::log().isEmpty());
}

void TestCsvExport::exportWritten()
{
    QTemporaryDir dir;
    // The name is used as typed: no extension is added.
    const QString path = dir.filePath(QStringLiteral("rapport"));
    FileDialogs::Testing::push(path);
    // The header is passed as one text already ending in ';'. In the row, "Dupont; Jean" becomes
    // "Dupont, Jean" and each field gets its ';'.
    QVERIFY(FieldActions::exportCsv(QStringLiteral("Nom;Email;Tel;Adresse;Adresse (suite); Code postal; Ville; Pays;"),
                                    {{QStringLiteral("Dupont; Jean"), QStringLiteral("j@x.fr")}}));
    QCOMPARE(TestSupport::readBytes(path),
             QByteArray("Nom;Email;Tel;Adresse;Adresse (suite); Code postal; Ville; Pays;\nDupont, Jean;j@x.fr;\n"));

    // The last file dialog's options are read back: an empty default suffix is why "rapport" is
    // saved without an extension.
    const FileDialogs::Options options = FileDialogs::Testing::log().constLast();
    QVERIFY(options.save);
    QCOMPARE(options.filter, QStringLiteral("Fichier CSV|*.CSV"));
    QVERIFY(options.confirmOverwrite);
    QVERIFY(options.directoryMustExist);
    QVERIFY(options.defaultSuffix.isEmpty());

    QCOMPARE(Dialogs::Testing::log().size(), 1);
    // A successful export is reported with a message of kind "warning", and it is the only
    // message.
    QCOMPARE(Dialogs::Testing::last().kind, QStringLiteral("warning"));
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Export CSV effectué"));
}

void TestCsvExport::exportFailure()
{
    QTemporaryDir dir;
    // The missing subfolder makes the write fail, so exactly one error message is expected with
    // the open-file hint.
    FileDialogs::Testing::push(dir.filePath(QStringLiteral("missing/rapport.csv")));
    QVERIFY(!FieldActions::exportCsvLines({QStringLiteral("Nom;")}));
    QCOMPARE(Dialogs::Testing::log().size(), 1);
    QCOMPARE(Dialogs::Testing::last().kind, QStringLiteral("error"));
    QCOMPARE(Dialogs::Testing::last().message,
             QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert."));
}

QTEST_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
