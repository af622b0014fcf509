#include "exchange/XmlExport.h"

#include "Version.h"
#include "common/FieldRules.h"
#include "common/OutputFile.h"
#include "common/RecordKinds.h"
#include "exchange/ImportRules.h"
#include "exchange/PoolTask.h"
#include "exchange/XmlReader.h"
#include "store/SqliteDirect.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <QThreadPool>
#include <QVariant>

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <future>

namespace XmlExport {

const QString DoneText = QStringLiteral("Export XML effectué");

QString valueText(const QString &value)
{
    QString text = value;
    text.remove(QStringLiteral("</"));
    // XML 1.0 holds no other control character and no lone surrogate: a reader refuses them.
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        bool allowed = c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
        if (c == 0xFFFE || c == 0xFFFF)
            allowed = false;
        if (QChar::isHighSurrogate(c))
            allowed = i + 1 < text.size() && text.at(i + 1).isLowSurrogate() && (++i, true);
        else if (QChar::isLowSurrogate(c))
            allowed = false;
        if (!allowed) {
            text.remove(i, 1);
            --i;
        }
    }
    return text;
}

QString exportedPath(const QString &stored, const QString &databasePath)
{
    QString path = valueText(stored);
    const int prefix = path.indexOf(FieldRules::RelativePathPrefix);
    if (prefix >= 0)
        path.replace(prefix, FieldRules::RelativePathPrefix.size(), databasePath);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString placeholderChecksum()
{
    static const QString checksum = ImportRules::pictureChecksum(ImportRules::placeholderPicture().toBase64());
    return checksum;
}

namespace {

struct Section {
    QString name;   // the section's element, named as its table
    QString record; // the element of each record
    const RecordKind::Kind &kind;
};

const Section &section(int index)
{
    static const Section sections[] = {
        {RecordKinds::equipment().table, XmlReader::recordNames().at(XmlReader::Equipment), RecordKinds::equipment()},
        {RecordKinds::documentation().table, XmlReader::recordNames().at(XmlReader::Documentation),
         RecordKinds::documentation()},
        {RecordKinds::routines().table, XmlReader::recordNames().at(XmlReader::Routines), RecordKinds::routines()},
    };
    return sections[index];
}

// Standard Base64 with its padding, written at the end of `out`.
void appendBase64(const QByteArray &bytes, QByteArray *out)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const int size = bytes.size();
    const int start = out->size();
    out->resize(start + (size + 2) / 3 * 4);
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    char *o = out->data() + start;
    int i = 0;
    for (; i + 3 <= size; i += 3) {
        const quint32 n = quint32(in[i]) << 16 | quint32(in[i + 1]) << 8 | in[i + 2];
        *o++ = alphabet[n >> 18];
        *o++ = alphabet[(n >> 12) & 63];
        *o++ = alphabet[(n >> 6) & 63];
        *o++ = alphabet[n & 63];
    }
    if (i < size) {
        const quint32 n = quint32(in[i]) << 16 | (i + 1 < size ? quint32(in[i + 1]) << 8 : 0);
        *o++ = alphabet[n >> 18];
        *o++ = alphabet[(n >> 12) & 63];
        *o++ = i + 1 < size ? alphabet[(n >> 6) & 63] : '=';
        *o++ = '=';
    }
}

// A picture's elements at record depth, its Base64 text and that text's checksum; nothing when the
// checksum is the placeholder's, whose records are exported without a picture.
QByteArray pictureElements(const QByteArray &bytes, const QByteArray &placeholderSum)
{
    // The text is made in place, between its tags.
    QByteArray out;
    out.reserve((bytes.size() + 2) / 3 * 4 + 96);
    out.append("\n   <image>");
    const int start = out.size();
    appendBase64(bytes, &out);
    const QByteArray checksum =
        QCryptographicHash::hash(QByteArray::fromRawData(out.constData() + start, out.size() - start),
                                 QCryptographicHash::Md5)
            .toHex();
    if (checksum == placeholderSum)
        return QByteArray();
    out.append("</image>\n   <image_checksum>");
    out.append(checksum);
    out.append("</image_checksum>");
    return out;
}

// The exchange file as UTF-8 bytes, indented one blank a level with each element on a line of its
// own, as Qt's XML writer lays it out; gathered in a buffer written a megabyte at a time, which
// spares the writer's conversion and device call for each element. The pictures' text, most of
// the bytes, is made on other threads while the rows after are read: pieces to come take their
// place in order, and the writing waits for a piece only when too many are in flight.
class Output
{
public:
    explicit Output(QIODevice *device) : m_device(device) { m_buffer.reserve(BufferBytes + 64 * 1024); }

    bool failed() const { return m_failed; }
    void raw(const char *text) { m_buffer.append(text); }
    void raw(const QByteArray &bytes) { m_buffer.append(bytes); }
    // A new line indented to `depth`, then the start tag (left open when `open`).
    void start(int depth, const QByteArray &name, bool open = false)
    {
        newLine(depth);
        m_buffer.append('<');
        m_buffer.append(name);
        if (!open)
            m_buffer.append('>');
    }
    void end(const QByteArray &name)
    {
        m_buffer.append("</");
        m_buffer.append(name);
        m_buffer.append('>');
    }
    void endOnNewLine(int depth, const QByteArray &name)
    {
        newLine(depth);
        end(name);
    }
    void newLine(int depth)
    {
        static const char blanks[] = "\n        ";
        m_buffer.append(blanks, 1 + qMin(depth, int(sizeof(blanks)) - 2));
    }
    // Text with the characters markup uses escaped.
    void text(const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        utf8Text(utf8.constData(), utf8.size());
    }
    // The same from UTF-8 bytes.
    void utf8Text(const char *p, int size)
    {
        const char *const end = p + size;
        const char *from = p;
        for (; p < end; ++p) {
            const char *entity = nullptr;
            switch (*p) {
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '&':
                entity = "&amp;";
                break;
            case '"':
                entity = "&quot;";
                break;
            default:
                continue;
            }
            m_buffer.append(from, int(p - from));
            m_buffer.append(entity);
            from = p + 1;
        }
        m_buffer.append(from, int(end - from));
    }
    // Bytes being made elsewhere, to come here; `weight` bounds what is in flight.
    void later(std::future<QByteArray> piece, qint64 weight)
    {
        m_pending.push_back({std::move(m_buffer), std::move(piece), weight});
        m_buffer = QByteArray();
        m_pendingBytes += weight;
        while (int(m_pending.size()) > MaxPending || m_pendingBytes > MaxPendingBytes)
            takeOldest();
    }
    void flushIfFull()
    {
        while (!m_pending.empty() &&
               m_pending.front().piece.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            takeOldest();
        if (m_buffer.size() >= BufferBytes)
            flush();
    }
    void flush()
    {
        while (!m_pending.empty())
            takeOldest();
        writeOut(m_ready);
        writeOut(m_buffer);
    }

private:
    static constexpr int BufferBytes = 1024 * 1024;
    static constexpr int LargePiece = 64 * 1024;
    static constexpr int MaxPending = 32;
    static constexpr qint64 MaxPendingBytes = 4 * 1024 * 1024;

    struct Pending {
        QByteArray before; // what comes before the piece
        std::future<QByteArray> piece;
        qint64 weight;
    };

    void takeOldest()
    {
        Pending &p = m_pending.front();
        m_ready.append(p.before);
        QByteArray piece = p.piece.get();
        m_pendingBytes -= p.weight;
        m_pending.pop_front();
        // A large piece goes to the device as it is rather than copied once more.
        if (piece.size() >= LargePiece) {
            writeOut(m_ready);
            writeOut(piece);
        } else {
            m_ready.append(piece);
            if (m_ready.size() >= BufferBytes)
                writeOut(m_ready);
        }
    }
    void writeOut(QByteArray &bytes)
    {
        if (!m_failed && !bytes.isEmpty() && m_device->write(bytes) != bytes.size())
            m_failed = true;
        bytes.resize(0);
    }

    QIODevice *m_device;
    QByteArray m_ready; // whole, in order, before every pending piece
    std::deque<Pending> m_pending;
    qint64 m_pendingBytes = 0;
    QByteArray m_buffer; // after the last pending piece
    bool m_failed = false;
};

// Whether UTF-8 bytes are well-formed and hold nothing valueText() would change (no "<", no
// control character but tab and line ends, no U+FFFE or U+FFFF): they are then exported as they
// are, as made into text and back they would come out the same.
bool isPlainText(const char *bytes, int size)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes);
    const uchar *const end = p + size;
    const auto continuation = [&end](const uchar *at, int count) {
        if (end - at < count)
            return false;
        for (int i = 0; i < count; ++i)
            if ((at[i] & 0xC0) != 0x80)
                return false;
        return true;
    };
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == '<')
                return false;
            ++p;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!continuation(p + 1, 1))
                return false;
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (!continuation(p + 1, 2) || (c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F) ||
                (c == 0xEF && p[1] == 0xBF && p[2] >= 0xBE))
                return false;
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (!continuation(p + 1, 3) || (c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F))
                return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

bool writeSection(sqlite3 *db, Output &out, QThreadPool &pool, const Section &s, const Options &options, QString *error)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, RecordKind::exportStatement(s.kind).toUtf8().constData(), -1, &st, nullptr) !=
        SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        return false;
    }
    const auto finalize = qScopeGuard([st] { sqlite3_finalize(st); });
    // Column positions once, not a name look-up per value.
    const QVector<const RecordKind::Column *> children = RecordKind::exportedColumns(s.kind);
    QVector<int> columns;
    // Each column's tags made once, not a piece at a time for every value.
    QVector<QByteArray> opens, closes;
    for (const RecordKind::Column *c : children) {
        columns.append(SqliteDirect::column(st, c->element));
        const QByteArray name = c->element.toUtf8();
        opens.append("\n   <" + name + '>');
        closes.append("</" + name + '>');
    }
    const int visuel = SqliteDirect::column(st, QStringLiteral("visuel"));
    const QByteArray placeholder = ImportRules::placeholderPicture();
    const QByteArray placeholderSum = placeholderChecksum().toLatin1();
    const QByteArray section = s.name.toUtf8();
    const QByteArray record = s.record.toUtf8();

    out.start(1, section, true);
    int rank = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(st)) == SQLITE_ROW) {
        if (rank == 0)
            out.raw(">");
        out.start(2, record, true);
        out.raw(" id=\"");
        out.raw(QByteArray::number(++rank));
        out.raw("\">");
        for (int i = 0; i < children.size(); ++i) {
            const int column = columns.at(i);
            out.raw(opens.at(i));
            const bool path = children.at(i)->import == RecordKind::Import::Path;
            const char *utf8 = !path && sqlite3_column_type(st, column) == SQLITE_TEXT
                                   ? reinterpret_cast<const char *>(sqlite3_column_text(st, column))
                                   : nullptr;
            const int size = utf8 ? sqlite3_column_bytes(st, column) : 0;
            if (utf8 && isPlainText(utf8, size)) {
                out.utf8Text(utf8, size);
            } else {
                const QString text = SqliteDirect::text(st, column);
                out.text(path ? exportedPath(text, options.databasePath) : valueText(text));
            }
            out.raw(closes.at(i));
        }
        if (options.pictures) {
            // Most records hold the placeholder: compared where SQLite holds it, not copied.
            const bool blob = sqlite3_column_type(st, visuel) == SQLITE_BLOB;
            const auto *stored = blob ? static_cast<const char *>(sqlite3_column_blob(st, visuel)) : nullptr;
            const int size = blob ? sqlite3_column_bytes(st, visuel) : 0;
            const bool isPlaceholder =
                blob && size == placeholder.size() && std::memcmp(stored, placeholder.constData(), size_t(size)) == 0;
            const QByteArray bytes = !isPlaceholder ? SqliteDirect::value(st, visuel).toByteArray() : QByteArray();
            // The same bytes have the same checksum.
            if (!bytes.isEmpty() && bytes != placeholder)
                out.later(runOnPool(pool, [bytes, placeholderSum] { return pictureElements(bytes, placeholderSum); }),
                          bytes.size());
        }
        out.endOnNewLine(2, record);
        out.flushIfFull();
        if (out.failed())
            break;
    }
    if (rank == 0)
        out.raw("/>");
    else
        out.endOnNewLine(1, section);
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

} // namespace

bool write(QSqlDatabase db, const QString &target, const Options &options, QString *error)
{
    QString localError;
    QString &err = error ? *error : localError;
    OutputFile::Writer file(target);
    if (!file.open()) {
        err = file.failure().text();
        return false;
    }
    sqlite3 *handle = SqliteDirect::handle(db);
    if (!handle) {
        err = QStringLiteral("no open connection");
        return false;
    }
    QThreadPool pool;
    Output out(file.device());
    out.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vorelis version=\"");
    out.text(QLatin1String(Version::Text));
    out.raw("\"");
    const bool chosen[] = {options.equipment, options.documentation, options.routines};
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        if (!chosen[i])
            continue;
        if (!any)
            out.raw(">");
        any = true;
        if (!writeSection(handle, out, pool, section(i), options, &err))
            return false; // the save file is discarded: the target stays as it was
    }
    out.raw(any ? "\n</vorelis>\n" : "/>\n");
    out.flush();
    if (out.failed())
        file.noteWriteFailure();
    if (!file.commit()) {
        err = file.failure().text();
        return false;
    }
    return true;
}

} // namespace XmlExport
