#include "exchange/CsvReader.h"

namespace CsvReader {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unassigned bytes keep their
// C1 code points, as browsers read them.
constexpr char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b <= 0x9F ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QString text = QString::fromUtf8(body);
    // Invalid sequences come out as replacement characters: only valid UTF-8 encodes back the same.
    if (text.toUtf8() == body)
        return text;
    return fromWindows1252(body);
}

Document parse(const QString &text, QChar separator)
{
    Document doc;
    const QChar quote = QLatin1Char('"');
    const QChar cr = QLatin1Char('\r');
    const QChar lf = QLatin1Char('\n');
    const int n = text.size();
    const QChar *s = text.constData();
    QStringList row;
    QString field;
    bool rowOpen = false;
    const auto endRow = [&] {
        row.append(field);
        field.clear();
        doc.widest = qMax(doc.widest, int(row.size()));
        doc.rows.append(row);
        row.clear();
        rowOpen = false;
    };
    int i = 0;
    while (i < n) {
        rowOpen = true;
        if (s[i] == quote && field.isEmpty()) {
            // A quoted field: up to the quote that is not doubled.
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                const int next = text.indexOf(quote, j);
                if (next < 0)
                    break;
                field.append(s + j, next - j);
                if (next + 1 < n && s[next + 1] == quote) {
                    field.append(quote);
                    j = next + 2;
                    continue;
                }
                j = next + 1;
                closed = true;
                break;
            }
            if (!closed) {
                doc.status = Status::UnterminatedQuote;
                doc.rows.clear();
                doc.widest = 0;
                return doc;
            }
            i = j;
            continue;
        }
        const QChar c = s[i];
        if (c == separator) {
            row.append(field);
            field.clear();
            ++i;
        } else if (c == cr || c == lf) {
            endRow();
            i += (c == cr && i + 1 < n && s[i + 1] == lf) ? 2 : 1;
        } else {
            // Plain characters up to the next special one, in one append (long lines stay linear).
            int j = i + 1;
            while (j < n && s[j] != separator && s[j] != cr && s[j] != lf)
                ++j;
            field.append(s + i, j - i);
            i = j;
        }
    }
    if (rowOpen)
        endRow();
    return doc;
}

Document read(const QByteArray &bytes)
{
    if (bytes.contains('\0')) {
        Document doc;
        doc.status = Status::Binary;
        return doc;
    }
    return parse(decode(bytes));
}

} // namespace CsvReader
