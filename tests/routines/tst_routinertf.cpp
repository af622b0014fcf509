/*
 * Checks the RTF sheet built for a routine. It covers the exact bytes of a whole document, how the
 * line count changes with the creator and with multi-line texts, and the escaping of each kind of
 * character. It also covers reading a routine's fields from the collection, a round trip through
 * the external unrtf reader and the export through the save dialog. Content holds the name,
 * creator, description, preparation, execution and remarks in that order, as readFromTheCollection
 * compares them. Only readFromTheCollection opens a collection, and it destroys its windows
 * itself, since this class has no init or cleanup.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "common/Dialogs.h"
#include "common/FieldActions.h"
#include "common/FileDialogs.h"
#include "routines/RoutineRtf.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>
#include <QtTest>

namespace {

using RoutineRtf::Content;
using TestSupport::exec;

// Splits on line feeds. Every document ends with a line feed, so the split yields an empty last
// element, which is removed here so that " " becomes the last line.
QList<QByteArray> linesOf(const QByteArray &document)
{
    QList<QByteArray> lines = document.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the final line feed
    return lines;
}

// The document as a real RTF reader renders it, as plain text.
QString readBack(const QString &path)
{
    // The reader is required: without it the whole run stops with qFatal instead of skipping the
    // test.
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        qFatal("unrtf is missing: run tools/setup.sh");
    QProcess p;
    // unrtf writes HTML to standard output, which QTextDocument turns into plain text below; the
    // run is given 30 seconds to finish.
    p.start(unrtf, {QStringLiteral("--html"), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("unrtf could not read %s", qPrintable(path));
    QTextDocument html;
    html.setHtml(QString::fromUtf8(p.readAllStandardOutput()));
    // The reader's HTML opens its centring block inside the title's first word and closes its
    // character groups with line breaks: the text is compared without its line breaks.
    QString text = html.toPlainText();
    // Line feeds and both Unicode separator characters are removed, so the checks below find each
    // text wherever the reader broke it.
    text.remove(QLatin1Char('\n')).remove(QChar::LineSeparator).remove(QChar::ParagraphSeparator);
    return text;
}

} // namespace

class TestRoutineRtf : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void wholeDocument();
    void lineCount_data();
    void lineCount();
    void escape_data();
    void escape();
    void multiLineTexts();
    void readFromTheCollection();
    void readBackByAReader();
    void exportThroughTheSaveDialog();

private:
    QTemporaryDir m_dir;
};

void TestRoutineRtf::initTestCase()
{
    TestSupport::initGui();
}

void TestRoutineRtf::wholeDocument()
{
    // The fields are in Content order with the preparation left empty; the braces in the name and
    // the backslash in the remarks test escaping inside a whole document.
    const Content c{QStringLiteral("La carte {ambitieuse}"), QStringLiteral("Dai Vernon"),
                    QStringLiteral("Une carte monte."),      QString(),
                    QStringLiteral("Double lift"),           QStringLiteral("C:\\notes")};
    // The creator gets its own "D'apr\'e8s" line, the empty preparation gives a bare "\b0\par",
    // and the document ends with "}" and then a line holding one space. Counting line feeds gives
    // 23, the "with creator" figure in lineCount_data.
    QCOMPARE(RoutineRtf::document(c),
             QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 "
                        "Arial;}{\\f1\\fnil\\fcharset0 Calibri;}}\n"
                        "\\viewkind4\\uc1 \n"
                        "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\fs32\\lang12 La carte \\{ambitieuse\\}\\par\n"
                        "\\b0\\i\\fs20 \n"
                        "D'apr\\'e8s Dai Vernon\n"
                        "\\par\n"
                        "\\i0\\par\n"
                        "\n"
                        "\\pard\\sa200\\sl276\\slmult1\\par\n"
                        "\\b\\fs24 Effet :\\par\n"
                        "\\b0Une carte monte.\\par\n"
                        "\\par\n"
                        "\\b\\fs24 Pr\\'e9paration :\\par\n"
                        "\\b0\\par\n"
                        "\\par\n"
                        "\\b\\fs24 Execution :\\par\n"
                        "\\b0Double lift\\par\n"
                        "\\par\n"
                        "\\b\\fs24 Remarques :\\par\n"
                        "\\b0C:\\\\notes\\par\n"
                        "\\par\n"
                        "}\n"
                        " \n"));
}

void TestRoutineRtf::lineCount_data()
{
    QTest::addColumn<QString>("creator");
    QTest::addColumn<int>("lines");
    // Without a creator the "D'après" line is gone: 23 line feeds minus one makes 22.
    QTest::newRow("without creator") << QString() << 22;
    QTest::newRow("with creator") << QStringLiteral("Ascanio") << 23;
}

// All four long texts empty: the creator line is the only one that comes and goes.
void TestRoutineRtf::lineCount()
{
    QFETCH(QString, creator);
    QFETCH(int, lines);
    const QByteArray doc = RoutineRtf::document({QStringLiteral("Vide"), creator, {}, {}, {}, {}});
    // The raw bytes must end with the closing brace, a line feed and a line holding a single
    // space.
    QVERIFY(doc.endsWith("}\n \n"));
    QCOMPARE(doc.count('\n'), lines);
    // Each of the four empty texts yields one line that is exactly "\b0\par".
    QCOMPARE(linesOf(doc).count("\\b0\\par"), 4);
    QCOMPARE(doc.contains("D'apr"), !creator.isEmpty());
}

void TestRoutineRtf::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rtf");
    // Every backslash is doubled, including one that starts what reads as \par, so the text stays
    // literal instead of becoming a control word.
    QTest::newRow("backslash, also before a control word") << "a\\b \\par"
                                                           << "a\\\\b \\\\par";
    QTest::newRow("braces") << "{x}"
                            << "\\{x\\}";
    QTest::newRow("braced backslash") << "{\\}"
                                      << "\\{\\\\\\}";
    // Letters of the table are written as \'xx escapes in the 1252 code page that the document
    // header declares.
    QTest::newRow("lower-case accents") << "àâçèéêîôùû"
                                        << "\\'e0\\'e2\\'e7\\'e8\\'e9\\'ea\\'ee\\'f4\\'f9\\'fb";
    // Only È is wrapped in \lang1036 … \lang12 around its escape; Ç, É and Ù are not.
    QTest::newRow("capitals") << "ÇÉÈÙ"
                              << "\\'c7\\'c9\\lang1036\\'c8\\lang12\\'d9";
    // \rquote is a control word, so a space follows it as its delimiter; the space is not part of
    // the text.
    QTest::newRow("right quotation mark") << QString::fromUtf8("l’as") << "l\\rquote as";
    // A line feed becomes \par followed by a line feed, which is how multi-line texts split their
    // lines in the document.
    QTest::newRow("line feeds") << "a\nb\n"
                                << "a\\par\nb\\par\n";
    // The table holds only the lower-case ê, so its capital falls back to a Unicode escape.
    QTest::newRow("case matters") << "Ê"
                                  << "{\\u202?}";
    // Outside the table: Unicode escapes, so that the code page declared does not garble them.
    QTest::newRow("other letters") << QString::fromUtf8("Noël «œ»") << "No{\\u235?}l {\\u171?}{\\u339?}{\\u187?}";
    QTest::newRow("below 32768") << QString::fromUtf8("日") << "{\\u26085?}";
    QTest::newRow("from 32768, negative") << QString::fromUtf8("가") << "{\\u-21504?}";
    QTest::newRow("plain") << "As de pique 1-2 !"
                           << "As de pique 1-2 !";
}

void TestRoutineRtf::escape()
{
    QFETCH(QString, text);
    QFETCH(QString, rtf);
    QCOMPARE(RoutineRtf::escape(text), rtf);
}

// A line feed inside a text splits its line; one at the very end gives a line holding only "\par".
void TestRoutineRtf::multiLineTexts()
{
    // The description and the remarks hold line feeds. The creator is empty, so the base is the 22
    // lines found by lineCount.
    const QList<QByteArray> lines = linesOf(RoutineRtf::document(
        {QStringLiteral("R"), {}, QStringLiteral("première\nseconde"), {}, {}, QStringLiteral("fin\n")}));
    // The base of 22 lines, plus one from the line feed inside the description and one from the
    // trailing line feed of the remarks, gives 24.
    QCOMPARE(lines.size(), 24);
    const int effect = lines.indexOf("\\b\\fs24 Effet :\\par");
    // Only the first line of the text carries "\b0"; the second line has no prefix, and the
    // section's closing "\par" follows it.
    QCOMPARE(lines.mid(effect + 1, 3), (QList<QByteArray>{"\\b0premi\\'e8re\\par", "seconde\\par", "\\par"}));
    const int remarks = lines.indexOf("\\b\\fs24 Remarques :\\par");
    // The trailing line feed gives the bare "\par" after "fin", before the section's own closing
    // "\par".
    QCOMPARE(lines.mid(remarks + 1), (QList<QByteArray>{"\\b0fin\\par", "\\par", "\\par", "}", " "}));
}

void TestRoutineRtf::readFromTheCollection()
{
    TestSupport::startWithNewCollection(m_dir);
    const qint64 author = TestSupport::insertNamed(QStringLiteral("auteurs"), QStringLiteral("Tamariz"));
    const qint64 with = exec(QStringLiteral("INSERT INTO routines (nom, id_createur, description, preparation, modus, "
                                            "remarques) VALUES ('Avec', ?, 'effet', 'prépa', 'modus', 'rem')"),
                             {author});
    // Creator id 99 matches no author, and the long texts are never set.
    const qint64 deleted = exec(QStringLiteral("INSERT INTO routines (nom, id_createur) VALUES ('Orphelin', 99)"));
    Content c;
    // read returns true and fills all six fields; the creator comes through as the author's name,
    // not as its id.
    QVERIFY(RoutineRtf::read(Form1->database(), with, &c));
    QCOMPARE((QStringList{c.name, c.creator, c.description, c.preparation, c.execution, c.remarks}),
             (QStringList{"Avec", "Tamariz", "effet", "prépa", "modus", "rem"}));
    QVERIFY(RoutineRtf::read(Form1->database(), deleted, &c));
    QCOMPARE(c.name, QStringLiteral("Orphelin"));
    QVERIFY(c.creator.isEmpty());
    QVERIFY(c.description.isEmpty());
    // An id with no routine row makes read return false.
    QVERIFY(!RoutineRtf::read(Form1->database(), 12345, &c));
    TestSupport::destroyWindows();
}

// What the user typed comes back from a reader as typed: accents of the table and others,
// braces and backslashes, a text that looks like a control word.
void TestRoutineRtf::readBackByAReader()
{
    const QString path = m_dir.filePath(QStringLiteral("lu.rtf"));
    // The name and the description mix letters of the table with others (œ, ë, ’), braces and a
    // backslash. The preparation looks like a control word and must come back as typed.
    const Content c{QStringLiteral("Élévation {royale} \\ à l’œil"),
                    QStringLiteral("René Lavand"),
                    QStringLiteral("Ça marche à Noël.\nÈve voit où"),
                    QStringLiteral("\\b0 pas gras"),
                    {},
                    {}};
    {
        // The scope closes the file, which flushes it, before unrtf reads it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(RoutineRtf::document(c));
    }
    const QString text = readBack(path);
    // Each piece is searched for in the flattened text, and that text is printed when a check
    // fails.
    for (const char *expected : {"Élévation {royale} \\ à l’œil", "D'après René Lavand", "Effet :", "Ça marche à Noël.",
                                 "Ève voit où", "Préparation :", "\\b0 pas gras", "Execution :", "Remarques :"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
}

// The export convention: the RTF filter, nothing on cancel, the completion message only after a
// complete write, the write-error message otherwise.
void TestRoutineRtf::exportThroughTheSaveDialog()
{
    const QByteArray doc = RoutineRtf::document({QStringLiteral("Routine"), {}, {}, {}, {}, {}});
    const QString path = m_dir.filePath(QStringLiteral("sans extension"));
    Dialogs::Testing::clear();
    FileDialogs::Testing::log().clear();

    // An empty path stands for a cancelled dialog: exportFile returns false and shows no message.
    FileDialogs::Testing::push(QString());
    QVERIFY(!FieldActions::exportFile(RoutineRtf::Filter, doc, RoutineRtf::DoneText));
    QVERIFY(Dialogs::Testing::log().isEmpty());
    QCOMPARE(FileDialogs::Testing::log().last().filter, QStringLiteral("Document Texte|*.rtf"));
    // The save dialog is requested with overwrite confirmation.
    QVERIFY(FileDialogs::Testing::log().last().confirmOverwrite);

    FileDialogs::Testing::push(path);
    // The path has no extension and the file is written at that exact path, with no ".rtf" added.
    // Success is reported through a dialog of kind "warning".
    QVERIFY(FieldActions::exportFile(RoutineRtf::Filter, doc, RoutineRtf::DoneText));
    QCOMPARE(TestSupport::readBytes(path), doc);
    QCOMPARE(Dialogs::Testing::last().kind, QStringLiteral("warning"));
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Export du fichier effectué"));

    Dialogs::Testing::clear();
    // A folder path makes the write fail, which shows exactly one dialog, of kind "error".
    FileDialogs::Testing::push(m_dir.path()); // a folder cannot be written as a file
    QVERIFY(!FieldActions::exportFile(RoutineRtf::Filter, doc, RoutineRtf::DoneText));
    QCOMPARE(Dialogs::Testing::log().size(), 1);
    QCOMPARE(Dialogs::Testing::last().kind, QStringLiteral("error"));
    QCOMPARE(Dialogs::Testing::last().message,
             QStringLiteral("Erreur d'écriture du fichier. Le fichier est peut-être déjà ouvert."));
}

QTEST_MAIN(TestRoutineRtf)
#include "tst_routinertf.moc"
