/*
 * Checks that SqlText::likeContains only wraps the text in percent signs: a percent, underscore,
 * backslash or single quote inside it is neither escaped nor doubled.
 */
#include "common/SqlText.h"

#include <QtTest>

class TestSqlText : public QObject
{
    Q_OBJECT
private slots:
    void likeContains_data();
    void likeContains();
};

void TestSqlText::likeContains_data()
{
    // Each row pairs a typed text with the exact pattern expected back.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("plain") << "valise"
                           << "%valise%";
    // Typed wildcards keep their LIKE meaning; the escape character is an ordinary one.
    QTest::newRow("percent") << "100%"
                             << "%100%%";
    QTest::newRow("underscore") << "a_b"
                                << "%a_b%";
    QTest::newRow("backslash") << "C:\\x"
                               << "%C:\\x%";
    QTest::newRow("quote kept") << "l'as"
                                << "%l'as%";
}

void TestSqlText::likeContains()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QCOMPARE(SqlText::likeContains(text), pattern);
}

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
