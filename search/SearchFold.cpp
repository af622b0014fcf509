/*
 * Folds text for the instant search. ASCII is lower-cased and its control blanks become spaces,
 * while every other character goes through foldWide(), whose result is cached per thread by code
 * point. fold() and foldMapped() work on QString, and the latter also keeps, for each folded
 * character, the index of the character it came from. foldUtf8() gives the same result on raw
 * UTF-8 for the database functions. grade() ranks a record by where and how the folded words
 * occur, using find() and its word-bound test. highlight() maps matches in the folded text back
 * through the origin table to mark the original in bold.
 */
#include "search/SearchFold.h"

#include <QHash>

namespace SearchFold {

namespace {

// The folded form of one character outside ASCII.
QString foldWide(char32_t c)
{
    // These letters have no decomposition into a base letter plus a mark, so they are mapped by
    // hand. The upper and lower case of each give the same lower-case result.
    switch (c) {
    case 0x0152: // Œ
    case 0x0153:
        return QStringLiteral("oe");
    case 0x00C6: // Æ
    case 0x00E6:
        return QStringLiteral("ae");
    case 0x00DF: // ß
    case 0x1E9E:
        return QStringLiteral("ss");
    case 0x00D8: // Ø
    case 0x00F8:
        return QStringLiteral("o");
    case 0x0110: // Đ
    case 0x0111:
        return QStringLiteral("d");
    case 0x0141: // Ł
    case 0x0142:
        return QStringLiteral("l");
    case 0x2018: // ‘ ’ ʼ
    case 0x2019:
    case 0x02BC:
        return QStringLiteral("'");
    default:
        break;
    }
    // Built by hand: fromUcs4() takes U+FEFF for a byte-order mark and drops it.
    QString one;
    // Code points above U+FFFF need a surrogate pair in a QString.
    if (QChar::requiresSurrogates(c))
        one = QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c));
    else
        one = QChar(char16_t(c));
    // Any Unicode blank, such as a no-break space, becomes one plain space.
    if (one.at(0).isSpace())
        return QStringLiteral(" ");
    // Compatibility decomposition splits an accented letter into its base and combining marks, and
    // spells out compatibility forms. The marks are then dropped, so é (e plus acute) keeps only
    // e.
    const QString decomposed = one.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (int i = 0; i < decomposed.size(); ++i) {
        const QChar ch = decomposed.at(i);
        const QChar::Category cat = ch.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        out.append(ch);
    }
    // Case folding runs after the marks are gone, so É ends as e.
    out = out.toCaseFolded();
    // A decomposition may bring a character folded otherwise (ligatures within compatibility forms).
    QString again;
    for (const QChar ch : qAsConst(out)) {
        const char16_t u = ch.unicode();
        // Only lower-case forms are tested here, since case folding has already run.
        if (u == 0x0153 || u == 0x00E6 || u == 0x00DF || u == 0x00F8 || u == 0x0111 || u == 0x0142)
            again += foldWide(u);
        else
            again += ch;
    }
    return again;
}

const QString &foldChar(char32_t c)
{
    // Each thread keeps its own table, so the build thread and the interface thread fold without a
    // lock.
    thread_local QHash<char32_t, QString> cache;
    auto it = cache.constFind(c);
    if (it == cache.constEnd())
        it = cache.insert(c, foldWide(c));
    return *it;
}

// The same as UTF-8, for the database functions that fold every text of the collection.
const QByteArray &foldCharUtf8(char32_t c)
{
    thread_local QHash<char32_t, QByteArray> cache;
    auto it = cache.constFind(c);
    // The UTF-8 form is derived from the QString fold, so both forms agree on each character.
    if (it == cache.constEnd())
        it = cache.insert(c, foldChar(c).toUtf8());
    return *it;
}

inline char asciiFold(char c)
{
    // Only ASCII capitals and the five control blanks change. Every other byte below 0x80 passes
    // unchanged.
    if (c >= 'A' && c <= 'Z')
        return char(c + ('a' - 'A'));
    if (c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
        return ' ';
    return c;
}

// Letters, digits and what joins a word ("marie-thérèse", "l'as"): a word's bounds are the rest.
inline bool inWord(unsigned char b)
{
    // Any byte of 0x80 or above is part of a multibyte character and counts as inside a word.
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b >= 0x80 || b == '-' ||
           b == '\'';
}

// Whether `word` occurs in `text`, and whether once as a whole word.
void find(const QByteArray &text, const QByteArray &word, bool *found, bool *whole)
{
    *found = *whole = false;
    // Occurrences are tried in turn until one has a non-word byte, or an end of the text, on both
    // sides. found is set at the first occurrence. Example: "as" in "vase as" fails at 1 (after v)
    // and is whole at 5.
    int from = 0;
    for (;;) {
        const int at = text.indexOf(word, from);
        if (at < 0)
            return;
        *found = true;
        const int end = at + word.size();
        if ((at == 0 || !inWord(uchar(text.at(at - 1)))) && (end == text.size() || !inWord(uchar(text.at(end))))) {
            *whole = true;
            return;
        }
        // The search restarts one byte on rather than after the word, so overlapping occurrences
        // are tried too.
        from = at + 1;
    }
}

void appendEscaped(QString &out, QChar ch, bool *lastBlank)
{
    // A run of blanks gives one space, and lastBlank carries that state from one call to the next.
    if (ch.isSpace()) {
        if (!*lastBlank)
            out += QLatin1Char(' ');
        *lastBlank = true;
        return;
    }
    *lastBlank = false;
    // The four characters that rich text would read as markup are escaped, so the original text
    // cannot open tags of its own.
    if (ch == QLatin1Char('<'))
        out += QStringLiteral("&lt;");
    else if (ch == QLatin1Char('>'))
        out += QStringLiteral("&gt;");
    else if (ch == QLatin1Char('&'))
        out += QStringLiteral("&amp;");
    else if (ch == QLatin1Char('"'))
        out += QStringLiteral("&quot;");
    else
        out += ch;
}

} // namespace

// Gives the same folding as foldMapped(), keeping only the text.
QString fold(const QString &text)
{
    return foldMapped(text).text;
}

QByteArray foldUtf8(const char *data, int size)
{
    QByteArray out;
    out.reserve(size);
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    int i = 0;
    while (i < size) {
        const unsigned char b = p[i];
        // ASCII bytes are folded in place without the cache lookup.
        if (b < 0x80) {
            out.append(asciiFold(char(b)));
            ++i;
            continue;
        }
        int len = 0;
        char32_t c = 0;
        // The lead byte gives the length and its payload bits: 110xxxxx for two bytes, 1110xxxx
        // for three, 11110xxx for four. A stray continuation byte or a byte of 0xF8 and above
        // leaves len at 0.
        if ((b & 0xE0) == 0xC0) {
            len = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            c = b & 0x07;
        }
        // The sequence is taken only when it fits in the data and each following byte is 10xxxxxx,
        // each adding six bits. Example: C3 A9 gives (0x03<<6)|0x29 = 0xE9, which is é and folds
        // to e.
        bool valid = len > 0 && i + len <= size;
        for (int k = 1; valid && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (p[i + k] & 0x3F);
        }
        if (!valid) {
            // Not UTF-8: kept as it is, byte by byte.
            out.append(char(b));
            ++i;
            continue;
        }
        out.append(foldCharUtf8(c));
        i += len;
    }
    return out;
}

Mapped foldMapped(const QString &text)
{
    Mapped m;
    m.text.reserve(text.size());
    // There is one origin entry per folded character plus a final one holding the original's
    // length, so an end position can be looked up as well.
    m.origin.reserve(text.size() + 1);
    for (int i = 0; i < text.size();) {
        const QChar ch = text.at(i);
        if (ch.unicode() < 0x80) {
            m.text.append(QLatin1Char(asciiFold(char(ch.unicode()))));
            m.origin.append(i);
            ++i;
            continue;
        }
        char32_t c = ch.unicode();
        int len = 1;
        // A paired surrogate is one code point. An unpaired surrogate goes through foldChar() on
        // its own.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(ch, text.at(i + 1));
            len = 2;
        }
        const QString &piece = foldChar(c);
        m.text.append(piece);
        // Each character of a multi-character fold points back to the same source: œ at index 3
        // gives "oe" with origin 3 twice.
        for (int k = 0; k < piece.size(); ++k)
            m.origin.append(i);
        i += len;
    }
    m.origin.append(text.size());
    return m;
}

QStringList words(const QString &query)
{
    // The split comes after folding, so tabs and other blanks are already spaces. Runs of spaces
    // leave empty pieces, and those are dropped.
    return fold(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

int grade(const QByteArray &name, const QByteArray &body, const QList<QByteArray> &words)
{
    // A word not whole in the name is looked for in the body only to learn whether it is whole
    // there. The header states that the words are already known to be in the record.
    bool allInName = true, allWholeInName = true, allWhole = true;
    for (const QByteArray &w : words) {
        bool found = false, whole = false;
        find(name, w, &found, &whole);
        allInName = allInName && found;
        allWholeInName = allWholeInName && whole;
        if (!whole) {
            bool inBody = false, wholeInBody = false;
            find(body, w, &inBody, &wholeInBody);
            whole = wholeInBody;
        }
        allWhole = allWhole && whole;
    }
    // Example with the words "grand" and "bal": the name "grand bal" gives 0 and the name "grande
    // balade" gives 1. The name "le bal" with "grand" in the body gives 2.
    if (allInName)
        return allWholeInName ? 0 : 1;
    return allWhole ? 2 : 3;
}

QString highlight(const QString &original, const QStringList &words, int context)
{
    const Mapped m = foldMapped(original);
    // Marked characters of the original.
    QVector<bool> bold(original.size(), false);
    int first = -1, firstEnd = -1;
    for (const QString &w : words) {
        if (w.isEmpty())
            continue;
        // Each occurrence in the folded text is marked, overlapping ones included, and its
        // positions are mapped back to the original through origin.
        for (int at = m.text.indexOf(w); at >= 0; at = m.text.indexOf(w, at + 1)) {
            const int start = m.origin.at(at);
            // The last folded character of the match gives the last source character. A high
            // surrogate there means that character spans two code units.
            const int last = m.origin.at(at + w.size() - 1);
            const int end = last + (original.at(last).isHighSurrogate() ? 2 : 1);
            for (int k = start; k < end; ++k)
                bold[k] = true;
            // The earliest match in the original is the one the excerpt is cut around.
            if (first < 0 || start < first) {
                first = start;
                firstEnd = end;
            }
        }
    }
    if (first < 0)
        return QString();
    int from = 0, to = original.size();
    if (context > 0) {
        // Example: with context 20 and the first match at 100 to 105, the window runs from 80 to
        // 125 before it is moved to blanks.
        from = qMax(0, first - context);
        to = qMin(original.size(), firstEnd + context);
        // Cut at a blank where one is near, not inside a word.
        const int blankAfter = original.lastIndexOf(QLatin1Char(' '), from);
        // blankAfter is the last blank at or before from. The start moves just past it when it
        // lies before the match and within context + 12 of it, so the excerpt begins on a word.
        if (from > 0 && blankAfter >= 0 && blankAfter < first && first - blankAfter <= context + 12)
            from = blankAfter + 1;
        // In the same way, the first blank at or after to ends the excerpt when it lies within
        // context + 12 of the match's end.
        const int blankBefore = original.indexOf(QLatin1Char(' '), to);
        if (to < original.size() && blankBefore >= 0 && blankBefore - firstEnd <= context + 12)
            to = blankBefore;
        // A cut never falls between the two halves of a surrogate pair.
        if (from > 0 && original.at(from).isLowSurrogate())
            --from;
        if (to < original.size() && original.at(to).isLowSurrogate())
            ++to;
    }
    QString out;
    bool lastBlank = false, inBold = false;
    if (from > 0)
        out += QStringLiteral("…");
    for (int k = from; k < to; ++k) {
        // A tag is opened or closed only where the marking changes, so a run of marked characters
        // gets a single <b>.
        if (bold.at(k) != inBold) {
            out += bold.at(k) ? QStringLiteral("<b>") : QStringLiteral("</b>");
            inBold = bold.at(k);
        }
        appendEscaped(out, original.at(k), &lastBlank);
    }
    if (inBold)
        out += QStringLiteral("</b>");
    if (to < original.size())
        out += QStringLiteral("…");
    // trimmed() removes a space that blank collapsing left at either end.
    return out.trimmed();
}

} // namespace SearchFold
