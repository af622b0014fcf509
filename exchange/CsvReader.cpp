/*
 * Turns CSV bytes into rows of text fields. Each line, its break included, is decoded on its own
 * as UTF-8, or failing that as Windows-1252, and fed to Parser, whose state carries quoted fields
 * across lines and calls. Stream reads a device in chunks, cuts out one line at a time, feeds it
 * to Parser and hands out the finished rows one by one. It fails on NUL bytes, an unclosed quote
 * or a record over MaxRecordBytes. parse and read apply the parser or the stream to a whole input.
 */
#include "exchange/CsvReader.h"

#include <QBuffer>
#include <QIODevice>

namespace CsvReader {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unassigned bytes keep their
// C1 code points, as browsers read them.
constexpr char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Maps each byte to one character, so the text has as many characters as there are bytes; only
// 0x80-0x9F go through the table.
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

// A leading Bom is skipped by decode and by the first call of Stream::next.
const QByteArray Bom("\xEF\xBB\xBF");

// CR and LF each end a line, so a CRLF pair splits into a line ending in CR and a one-byte LF
// line, which Parser's m_skipLf drops.
bool isBreak(char c)
{
    return c == '\n' || c == '\r';
}

} // namespace

// Decoding line by line lets one file mix encodings. Example: a line holding a lone byte 0xE9 is
// not valid UTF-8, so only that line is read as Windows-1252.
QString decodeLine(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Invalid sequences come out as replacement characters: only valid UTF-8 encodes back the same.
    if (!text.contains(QChar::ReplacementCharacter) || text.toUtf8() == bytes)
        return text;
    return fromWindows1252(bytes);
}

QString decode(const QByteArray &bytes)
{
    // Each line keeps its break when passed to decodeLine; whatever follows the last break is
    // decoded as a final piece, possibly empty.
    const int start = bytes.startsWith(Bom) ? Bom.size() : 0;
    QString text;
    int from = start;
    for (int i = start; i < bytes.size(); ++i) {
        if (isBreak(bytes.at(i))) {
            text += decodeLine(bytes.mid(from, i + 1 - from));
            from = i + 1;
        }
    }
    return text + decodeLine(bytes.mid(from));
}

// ---- Parser --------------------------------------------------------------------------------

void Parser::endRow(QVector<QStringList> *rows)
{
    // The current field always joins the row, so an empty line still gives a row with one empty
    // field.
    m_row.append(m_field);
    m_field.clear();
    rows->append(m_row);
    m_row.clear();
    m_rowOpen = false;
    m_rowChars = 0;
}

// m_state, m_field, m_row and m_skipLf survive between calls, so a quoted field or a CRLF pair may
// be split across two feeds.
void Parser::feed(const QChar *s, int n, QVector<QStringList> *rows)
{
    const QChar quote = QLatin1Char('"');
    const QChar cr = QLatin1Char('\r');
    const QChar lf = QLatin1Char('\n');
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (m_skipLf) {
            m_skipLf = false;
            if (c == lf) {
                ++i;
                continue;
            }
        }
        m_rowOpen = true;
        // After a closing quote, a second quote is a literal quote; any other character ends the
        // quoted part and is handled below as plain text. Example: "a""b" gives a"b, and "ab"cd
        // gives abcd.
        if (m_state == State::QuoteSeen) {
            if (c == quote) {
                // A doubled quote inside a quoted field.
                m_field.append(quote);
                ++m_rowChars;
                m_state = State::Quoted;
                ++i;
                continue;
            }
            // The quoted part is closed; what follows is read as plain text.
            m_state = State::Plain;
        }
        // Inside quotes, everything up to the next quote is copied in one step, separators and
        // line breaks included; a chunk without a quote leaves the field open for the next feed.
        if (m_state == State::Quoted) {
            int j = i;
            while (j < n && s[j] != quote)
                ++j;
            m_field.append(s + i, j - i);
            m_rowChars += j - i;
            if (j < n)
                m_state = State::QuoteSeen;
            i = j < n ? j + 1 : n;
            continue;
        }
        // A quote opens a quoted field only as its first character; later quotes are copied as
        // plain text.
        if (c == quote && m_field.isEmpty()) {
            m_state = State::Quoted;
            ++i;
        } else if (c == m_separator) {
            m_row.append(m_field);
            m_field.clear();
            ++i;
        } else if (c == cr || c == lf) {
            // A CR ends the row at once and sets m_skipLf, so an LF right after it, even in the
            // next feed, makes no empty row.
            endRow(rows);
            m_skipLf = c == cr;
            ++i;
        } else {
            // Plain characters up to the next special one, in one append (long lines stay linear).
            int j = i + 1;
            while (j < n && s[j] != m_separator && s[j] != cr && s[j] != lf)
                ++j;
            m_field.append(s + i, j - i);
            m_rowChars += j - i;
            i = j;
        }
    }
}

bool Parser::finish(QVector<QStringList> *rows)
{
    // Unclosed quotes make finish fail; a field left in QuoteSeen counts as closed.
    if (m_state == State::Quoted)
        return false;
    m_state = State::Plain;
    // A last line without a break is ended here; after a final break m_rowOpen is false, so no
    // empty row is added.
    if (m_rowOpen)
        endRow(rows);
    return true;
}

// Takes already decoded text and can fail only on an unclosed quote, which empties the rows.
Document parse(const QString &text, QChar separator)
{
    Document doc;
    Parser parser(separator);
    parser.feed(text.constData(), text.size(), &doc.rows);
    if (!parser.finish(&doc.rows)) {
        doc.status = Status::UnterminatedQuote;
        doc.rows.clear();
        return doc;
    }
    for (const QStringList &row : doc.rows)
        doc.widest = qMax(doc.widest, int(row.size()));
    return doc;
}

// ---- Stream --------------------------------------------------------------------------------

Stream::Stream(QIODevice *device, QChar separator) : m_device(device), m_parser(separator) {}

QString Stream::errorString() const
{
    switch (m_status) {
    case Status::Ok:
        return QString();
    case Status::Binary:
        return QStringLiteral("not a text file");
    case Status::UnterminatedQuote:
        return QStringLiteral("unterminated quote");
    case Status::TooLong:
        return QStringLiteral("record too long");
    case Status::Unreadable:
        break;
    }
    return m_device->errorString();
}

// Dropping pending rows makes every later next() return false, even for rows parsed before the
// failure.
bool Stream::fail(Status status)
{
    m_status = status;
    m_rows.clear();
    m_taken = 0;
    return false;
}

bool Stream::readMore()
{
    // Bytes before m_pos are consumed; removing them keeps the buffer from growing with lines
    // already handed out.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const int before = m_buffer.size();
    m_buffer.resize(before + ChunkBytes);
    const qint64 got = m_device->read(m_buffer.data() + before, ChunkBytes);
    m_buffer.resize(before + int(qMax<qint64>(got, 0)));
    if (got < 0)
        return fail(Status::Unreadable);
    if (got == 0)
        m_atEnd = true;
    m_read += got;
    // Only the new bytes are checked, so a NUL anywhere in the device fails the stream as Binary
    // when its chunk arrives.
    if (m_buffer.indexOf('\0', before) >= 0)
        return fail(Status::Binary);
    return true;
}

bool Stream::next(QStringList *row)
{
    for (;;) {
        // Rows parsed from one line are handed out first, one per call by move; the vector is
        // reset once all are taken.
        if (m_taken < m_rows.size()) {
            *row = std::move(m_rows[m_taken++]);
            if (m_taken == m_rows.size()) {
                m_rows.clear();
                m_taken = 0;
            }
            return true;
        }
        if (m_finished || m_status != Status::Ok)
            return false;
        if (!m_started) {
            // Enough bytes are read to compare with Bom before skipping it, or fewer when the
            // device ends first.
            while (m_buffer.size() < Bom.size() && !m_atEnd)
                if (!readMore())
                    return false;
            if (m_buffer.startsWith(Bom))
                m_pos = Bom.size();
            m_started = true;
        }
        // The next line, its line break included.
        int end = -1;
        // The scan resumes where it stopped. Example: with 100 bytes buffered, m_pos 40 and no
        // break, from becomes 60; readMore then drops the 40 consumed bytes, so the scanned bytes
        // sit at 0-59 and the scan goes on at 60 over the new chunk.
        for (int from = m_pos;;) {
            const char *data = m_buffer.constData();
            for (int i = from; i < m_buffer.size(); ++i) {
                if (isBreak(data[i])) {
                    end = i + 1;
                    break;
                }
            }
            if (end >= 0 || m_atEnd)
                break;
            // A line still without a break after more than MaxRecordBytes bytes fails before more
            // is read.
            if (m_buffer.size() - m_pos > MaxRecordBytes)
                return fail(Status::TooLong);
            from = m_buffer.size() - m_pos;
            if (!readMore())
                return false;
        }
        if (end < 0)
            end = m_buffer.size();
        // No bytes left: the parser closes the last row, which the next turn of the loop hands
        // out.
        if (end == m_pos) {
            m_finished = true;
            if (!m_parser.finish(&m_rows))
                return fail(Status::UnterminatedQuote);
            continue;
        }
        // The line's bytes are decoded without copying, before m_pos moves past them.
        const QString line = decodeLine(QByteArray::fromRawData(m_buffer.constData() + m_pos, end - m_pos));
        m_pos = end;
        m_parser.feed(line.constData(), line.size(), &m_rows);
        // held estimates the memory in use, counting two bytes per character for the line and for
        // what the parser holds; m_peak keeps the highest value seen.
        const qint64 held = m_buffer.size() + 2 * (line.size() + m_parser.heldChars());
        m_peak = qMax(m_peak, held);
        // The character limit also catches a quoted record spread over many short lines, which the
        // per-line byte check does not.
        if (2 * m_parser.heldChars() > MaxRecordBytes)
            return fail(Status::TooLong);
    }
}

Document read(const QByteArray &bytes)
{
    // QBuffer needs a non-const array, so the input is copied first.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    Stream stream(&buffer);
    Document doc;
    QStringList row;
    while (stream.next(&row)) {
        doc.widest = qMax(doc.widest, int(row.size()));
        doc.rows.append(row);
    }
    doc.status = stream.status();
    // Any stream failure leaves an empty document carrying only the status.
    if (doc.status != Status::Ok) {
        doc.rows.clear();
        doc.widest = 0;
    }
    return doc;
}

} // namespace CsvReader
