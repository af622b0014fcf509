/*
 * Checks the amount helpers through row tables: normalising a stored text to a given decimal
 * separator, the "or zero" variant, summing and formatting totals, the per-key filter with the
 * whole-text check, and the overload that takes its separator from the default locale. Each
 * `_data` slot fills columns that the slot of the same name fetches row by row.
 */
#include "common/Amounts.h"

#include <QLocale>
#include <QtTest>

class TestAmounts : public QObject
{
    Q_OBJECT
private slots:
    void normalise_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("orZero");
        QTest::newRow("comma") << "12,50"
                               << "12,50"
                               << "12,50";
        QTest::newRow("point") << "7.5"
                               << "7,5"
                               << "7,5";
        QTest::newRow("euro sign") << "12,50 €"
                                   << "12,50"
                                   << "12,50";
        // The point is turned into the separator, so "1.234,5" shows as "1,234,5". With two
        // separators it no longer reads as one amount, so the or-zero variant falls back to "0".
        QTest::newRow("thousands point") << "1.234,5"
                                         << "1,234,5"
                                         << "0";
        // Letters are dropped outright, leaving an empty shown text, and the or-zero variant gives
        // "0" for it as for the empty row.
        QTest::newRow("letters") << "abc"
                                 << ""
                                 << "0";
        QTest::newRow("empty") << ""
                               << ""
                               << "0";
        // A lone separator survives normalising but holds no digit, so it is replaced by "0". The
        // trailing and leading separator rows keep their digits and are kept as shown.
        QTest::newRow("separator alone") << ","
                                         << ","
                                         << "0";
        QTest::newRow("trailing separator") << "12."
                                            << "12,"
                                            << "12,";
        QTest::newRow("leading separator") << ".5"
                                           << ",5"
                                           << ",5";
    }
    void normalise()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, orZero);
        QCOMPARE(Amounts::NormaliseAmount(stored, QLatin1Char(',')), shown);
        QCOMPARE(Amounts::NormaliseAmountOrZero(stored, QLatin1Char(',')), orZero);
    }

    void totals_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("total");
        // 12,50 + 7,5 = 20: a whole total is printed with no decimal part at all, not as "20,00".
        QTest::newRow("whole") << QStringList{"12,50", "7,5"} << QChar(',') << "20";
        QTest::newRow("decimals") << QStringList{"12,25", "7,5"} << QChar(',') << "19,75";
        QTest::newRow("point locale") << QStringList{"12.25", "7.5"} << QChar('.') << "19.75";
        QTest::newRow("none") << QStringList{} << QChar(',') << "0";
        QTest::newRow("zeros") << QStringList{"0", "0"} << QChar(',') << "0";
        // The row expects exactly "0,3", so any rounding inside the sum must not show in the
        // formatted total.
        QTest::newRow("tenths stay exact") << QStringList{"0,1", "0,2"} << QChar(',') << "0,3";
        // Twelve whole digits plus a half must come out in full, with no exponent or lost digits.
        QTest::newRow("large") << QStringList{"123456789012", "0,5"} << QChar(',') << "123456789012,5";
    }
    void totals()
    {
        QFETCH(QStringList, values);
        QFETCH(QChar, separator);
        QFETCH(QString, total);
        QCOMPARE(Amounts::formatTotal(Amounts::sum(values, separator), separator), total);
    }

    void keyFilterAndCheck()
    {
        for (QChar c : QStringLiteral("0123456789,."))
            QVERIFY(Amounts::acceptsCharacter(c, QLatin1Char(',')));
        // The filter takes digits and both separators whatever the locale one is, and refuses the
        // space, euro sign, signs and the exponent letter.
        for (QChar c : QStringLiteral("a €-+e "))
            QVERIFY(!Amounts::acceptsCharacter(c, QLatin1Char(',')));
        QVERIFY(Amounts::readsAsAmount(QStringLiteral("12.5"), QLatin1Char(',')));
        // Once its point becomes a comma, "1.2,3" holds two separators and is refused.
        QVERIFY(!Amounts::readsAsAmount(QStringLiteral("1.2,3"), QLatin1Char(',')));
        QVERIFY(!Amounts::readsAsAmount(QString(), QLatin1Char(',')));
    }

    void defaultLocale()
    {
        // Without a separator argument the default locale decides: French gives a comma, the C
        // locale a point.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(Amounts::NormaliseAmount(QStringLiteral("7.5")), QStringLiteral("7,5"));
        // Restoring the C locale also leaves later slots in this run with a point separator.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(Amounts::NormaliseAmount(QStringLiteral("7,5")), QStringLiteral("7.5"));
    }
};

QTEST_GUILESS_MAIN(TestAmounts)
#include "tst_amounts.moc"
