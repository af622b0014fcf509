/*
 * Converts amount texts between their stored, typed and numeric forms. toPlainNumber is the one
 * parser: readsAsAmount, value and NormaliseAmountOrZero all go through it, so a text one of them
 * accepts is read the same way by the others. Each function takes the decimal separator to use as
 * a parameter.
 */
#include "common/Amounts.h"

#include <QLocale>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace Amounts {

QChar decimalSeparator()
{
    // A QChar in Qt 5, a QString in Qt 6.
    return QString(QLocale().decimalPoint()).at(0);
}

QString NormaliseAmount(const QString &stored, QChar separator)
{
    // Keeps only digits and turns each ',' or '.' into `separator`. Every other character is
    // dropped, and several separators may remain.
    QString out;
    out.reserve(stored.size());
    for (QChar c : stored) {
        if (c.unicode() >= '0' && c.unicode() <= '9')
            out.append(c);
        else if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            out.append(separator);
    }
    return out;
}

namespace {
// Digits with at most one decimal separator and at least one digit, as a C-locale number text.
bool toPlainNumber(const QString &text, QChar separator, QByteArray *plain)
{
    QByteArray out;
    bool separatorSeen = false;
    bool digitSeen = false;
    for (QChar c : text) {
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            out.append(char(c.unicode()));
            digitSeen = true;
        } else if (c == separator || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (separatorSeen)
                return false;
            separatorSeen = true;
            out.append('.');
        } else {
            return false;
        }
    }
    if (!digitSeen)
        return false;
    if (plain)
        *plain = out;
    return true;
}
} // namespace

bool readsAsAmount(const QString &text, QChar separator)
{
    return toPlainNumber(text, separator, nullptr);
}

long double value(const QString &text, QChar separator)
{
    QByteArray plain;
    if (!toPlainNumber(text, separator, &plain))
        return 0;
    return std::strtold(plain.constData(), nullptr);
}

QString NormaliseAmountOrZero(const QString &stored, QChar separator)
{
    // With ',' as separator, "1.234,5" normalises to "1,234,5". That text has two separators, so
    // the result is "0".
    const QString shown = NormaliseAmount(stored, separator);
    return readsAsAmount(shown, separator) ? shown : QStringLiteral("0");
}

bool acceptsCharacter(QChar c, QChar separator)
{
    return (c.unicode() >= '0' && c.unicode() <= '9') || c == QLatin1Char(',') || c == QLatin1Char('.') ||
           c == separator;
}

QString formatTotal(long double total, QChar separator)
{
    if (total == 0)
        return QStringLiteral("0");
    char buffer[64];
    // Up to 15 significant digits, and then '.' is swapped for the separator: 12.5 with ',' gives
    // "12,5".
    std::snprintf(buffer, sizeof buffer, "%.15Lg", total);
    QString text = QString::fromLatin1(buffer);
    text.replace(QLatin1Char('.'), separator);
    return text;
}

long double sum(const QStringList &texts, QChar separator)
{
    long double total = 0;
    // A text that does not read as an amount adds 0.
    for (const QString &t : texts)
        total += value(t, separator);
    return total;
}

} // namespace Amounts
