/*
 * Tests for CommandLine: parse() turns an argument list into a Request with a kind, a file, output
 * text and an exit code, and answersAlone() decides from the raw argv whether a request can be
 * answered before the application object exists. The data functions feed one row per case into the
 * matching test slot. A separate slot checks that every text is the program's French wording and
 * not the English of Qt's own parser.
 */
#include "app/CommandLine.h"

#include <QtTest>

using CommandLine::Request;

// QTEST_APPLESS_MAIN runs these slots without creating any application object, which answersAlone
// is meant to work without.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void answeredBeforeTheApplication_data();
    void answeredBeforeTheApplication();
    void textsAreFrench();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");

    // No arguments means a plain run with an empty file name.
    QTest::newRow("nothing") << QStringList() << int(Request::Run) << QString();
    QTest::newRow("a file") << QStringList{QStringLiteral("magie.vrl")} << int(Request::Run)
                            << QStringLiteral("magie.vrl");
    // Only the first positional argument is kept; "b.vrl" is dropped.
    QTest::newRow("the first of two files") << QStringList{QStringLiteral("a.vrl"), QStringLiteral("b.vrl")}
                                            << int(Request::Run) << QStringLiteral("a.vrl");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << int(Request::Help) << QString();
    // A help option wins over a file given before it, and the file is then empty.
    QTest::newRow("-h after a file") << QStringList{QStringLiteral("a.vrl"), QStringLiteral("-h")} << int(Request::Help)
                                     << QString();
    QTest::newRow("-?") << QStringList{QStringLiteral("-?")} << int(Request::Help) << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << int(Request::Version) << QString();
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << int(Request::Version) << QString();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--aide")} << int(Request::Error) << QString();
    // After "--", "-v" is a file name, not the version option.
    QTest::newRow("a file named like an option, after --")
        << QStringList{QStringLiteral("--"), QStringLiteral("-v")} << int(Request::Run) << QStringLiteral("-v");
    QTest::newRow("a lone dash is a name")
        << QStringList{QStringLiteral("-")} << int(Request::Run) << QStringLiteral("-");
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(QString, file);
    const Request r = CommandLine::parse(arguments);
    QCOMPARE(int(r.kind), kind);
    QCOMPARE(r.file, file);
    // Only Error exits with 1; Run, Help and Version all exit with 0.
    QCOMPARE(r.exitCode(), kind == Request::Error ? 1 : 0);
    // Help, Version and Error requests all carry a text ending in a newline; a Run carries none to
    // check.
    if (kind != Request::Run)
        QVERIFY(r.output.endsWith(QLatin1Char('\n')));
}

void TestCommandLine::answeredBeforeTheApplication_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("kind");

    QTest::newRow("none") << QByteArrayList{"vorelis"} << false << 0;
    QTest::newRow("a file") << QByteArrayList{"vorelis", "a.vrl"} << false << 0;
    QTest::newRow("--help") << QByteArrayList{"vorelis", "--help"} << true << int(Request::Help);
    QTest::newRow("Qt's options around --version")
        << QByteArrayList{"vorelis", "-platform", "offscreen", "--version"} << true << int(Request::Version);
    // After "--", "-h" is a file name, so nothing is answered early.
    QTest::newRow("-h after --") << QByteArrayList{"vorelis", "--", "-h"} << false << 0;
    // Left to the parse after Qt has taken its own options.
    QTest::newRow("Qt's own option") << QByteArrayList{"vorelis", "-style", "fusion"} << false << 0;
}

void TestCommandLine::answeredBeforeTheApplication()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, answered);
    QFETCH(int, kind);
    QVector<char *> argv;
    // A non-const reference is needed because data() on it gives the writable char * that argv
    // expects; the list must outlive argv since the pointers point into its arrays.
    for (QByteArray &a : arguments)
        argv << a.data();
    // r is only read when answersAlone reports an answer.
    Request r;
    QCOMPARE(CommandLine::answersAlone(argv.size(), argv.data(), &r), answered);
    if (answered)
        QCOMPARE(int(r.kind), kind);
}

// Qt's own parser answers in English ("Usage:", "Options:", "Displays this help").
void TestCommandLine::textsAreFrench()
{
    const QString help = CommandLine::parse({QStringLiteral("--help")}).output;
    QVERIFY(help.startsWith(QStringLiteral("Utilisation : vorelis [fichier]\n")));
    // Each English word from Qt's parser is passed as the failure message, so a failure names the
    // word found.
    for (const char *english : {"Usage", "Options:", "Displays", "Arguments:", "help-all"})
        QVERIFY2(!help.contains(QLatin1String(english)), english);
    QCOMPARE(CommandLine::parse({QStringLiteral("--version")}).output, QStringLiteral("Vorelis 1.8.2\n"));
    const QString error = CommandLine::parse({QStringLiteral("--aide")}).output;
    QVERIFY(error.contains(QStringLiteral("option inconnue « --aide »")));
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
