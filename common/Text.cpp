/*
 * Trims blanks and control characters, lowers ASCII capitals only, and converts texts to and from
 * bytes by XOR with a key byte that depends on position.
 */
#include "common/Text.h"

#include <algorithm>

namespace Text {

QString trimBlanksAndControls(const QString &text)
{
    int begin = 0;
    int end = text.size();
    // Any code unit at or below 32 counts, so tabs, newlines and NUL go with spaces; an all-blank
    // text gives an empty string.
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString foldAsciiCase(const QString &text)
{
    const auto upper = [](QChar c) { return c.unicode() >= 'A' && c.unicode() <= 'Z'; };
    // Most texts have no capital to lower: they are shared, not copied.
    if (std::none_of(text.cbegin(), text.cend(), upper))
        return text;
    QString folded = text;
    for (QChar &c : folded)
        if (upper(c))
            c = QChar(c.unicode() + ('a' - 'A'));
    return folded;
}

// The key byte for position i, wrapped to 0–255; XOR with the same byte is its own inverse, so
// scramble and unscramble mirror each other over the UTF-8 bytes.
static char key(int i)
{
    return char((0x5A + i * 7) & 0xFF);
}

QString unscramble(const QByteArray &scrambled)
{
    QByteArray plain = scrambled;
    for (int i = 0; i < plain.size(); ++i)
        plain[i] = char(plain[i] ^ key(i));
    return QString::fromUtf8(plain);
}

QByteArray scramble(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ key(i));
    return bytes;
}

} // namespace Text
