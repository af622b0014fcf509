#include "exchange/XmlReader.h"

#include "exchange/ImportRules.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

namespace {
constexpr qint64 ChunkBytes = 256 * 1024;
const char PictureStartTag[] = "<image";
const char PictureEndTag[] = "</image>";
const char CommentStart[] = "<!--";
const char CDataStart[] = "<![CDATA[";
} // namespace

// The Base64 text of the pictures is most of an export's bytes. Parsed as XML it would become
// UTF-16 text one character at a time, only to be made bytes again for its checksum and decoding.
// This filter, between the file and the XML reader, takes out of what the reader sees the text of
// each `<image>` element that holds Base64 and blanks alone, and keeps it as the file's bytes. It
// follows the markup only as far as it must to know a `<image>` to be a start tag in element
// content (not in a comment, a CDATA section, an instruction or another tag), and stands aside for
// the whole file when it is not declared in UTF-8 or holds a document type declaration. The reader
// still sees every tag: well-formedness and the limits are checked as before.
class XmlReader::PictureTexts
{
public:
    // Appends to `out` what the reader is to see of the next bytes of the file.
    void filter(const char *data, qint64 size, QByteArray *out);
    // At the end of the file: what is still held goes to the reader as it is.
    void finish(QByteArray *out)
    {
        if (m_state == Picture || m_state == PictureEnd) {
            giveBack(out);
            out->append(PictureEndTag, m_endSeen);
        } else {
            out->append(m_held);
        }
        m_held.clear();
        m_state = Aside;
    }
    // The text taken from the start tag named "image" of rank `number` (from 0), if one was.
    bool take(qint64 number, QByteArray *text)
    {
        while (!m_texts.empty() && m_texts.front().first < number)
            m_texts.pop_front();
        if (m_texts.empty() || m_texts.front().first != number)
            return false;
        *text = std::move(m_texts.front().second);
        m_texts.pop_front();
        return true;
    }

private:
    enum State { Declaration, Content, Markup, Tag, Comment, CData, Instruction, Picture, PictureEnd, Aside };
    // Whether the declaration held so far lets the filter work; false to stand aside, and
    // `*decided` false while it is not complete yet.
    bool declarationAllows(bool *decided) const;
    // Ends a picture's text that is not plain Base64: it goes to the reader as it is.
    void giveBack(QByteArray *out);

    State m_state = Declaration;
    QByteArray m_held; // not yet given to the reader: the start of a markup, or a picture's text
    char m_quote = 0;  // in a tag, the quote of the attribute value it is in
    int m_ending = 0;  // how many characters of the end of a comment, section or instruction were seen
    int m_endSeen = 0; // characters of "</image>" seen after a picture's text
    qint64 m_images = 0;
    qint64 m_picture = -1;    // the rank of the picture being held
    qint64 m_lastPicture = 0; // the size of the last picture's text
    std::deque<std::pair<qint64, QByteArray>> m_texts;
};

namespace {

bool isXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether `held` is the beginning of `text`.
bool begins(const QByteArray &held, const char *text)
{
    const size_t n = size_t(held.size());
    return n <= std::strlen(text) && std::memcmp(held.constData(), text, n) == 0;
}

// Base64 and the blanks an export may wrap it in; a carriage return is not among them, as the
// reader would change it into a line feed.
struct Base64Bytes {
    bool table[256] = {};
    Base64Bytes()
    {
        for (const char *c = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/= \t\n"; *c; ++c)
            table[uchar(*c)] = true;
    }
};
const Base64Bytes base64Bytes;
} // namespace

bool XmlReader::PictureTexts::declarationAllows(bool *decided) const
{
    *decided = true;
    QByteArray held = m_held;
    const char bom[] = "\xEF\xBB\xBF";
    if (begins(held, bom)) {
        *decided = false;
        return false;
    }
    if (held.startsWith(bom))
        held.remove(0, 3);
    const char start[] = "<?xml";
    if (!begins(held.left(5), start))
        return false;
    const int end = held.indexOf("?>");
    if (end < 0) {
        *decided = held.size() > 512;
        return false;
    }
    const QByteArray declaration = held.left(end);
    int at = declaration.indexOf("encoding");
    if (at < 0)
        return true;
    at += 8;
    while (at < declaration.size() && (isXmlBlank(declaration.at(at)) || declaration.at(at) == '='))
        ++at;
    if (at >= declaration.size())
        return false;
    const char quote = declaration.at(at);
    const int close = declaration.indexOf(quote, at + 1);
    const QByteArray name = declaration.mid(at + 1, close - at - 1).toLower();
    return close > at && (name == "utf-8" || name == "utf8");
}

void XmlReader::PictureTexts::giveBack(QByteArray *out)
{
    out->append(PictureStartTag);
    out->append('>');
    out->append(m_held);
    m_held.clear();
    m_state = Content;
}

void XmlReader::PictureTexts::filter(const char *data, qint64 size, QByteArray *out)
{
    qint64 i = 0;
    // Copies the bytes from `from` to where the scan is.
    const auto give = [&](qint64 from) { out->append(data + from, int(i - from)); };
    while (i < size) {
        switch (m_state) {
        case Declaration: {
            m_held.append(data[i++]);
            bool decided = false;
            const bool allows = declarationAllows(&decided);
            if (decided) {
                out->append(m_held);
                m_held.clear();
                m_state = allows ? Content : Aside;
            }
            break;
        }
        case Aside: {
            const qint64 from = i;
            i = size;
            give(from);
            break;
        }
        case Content: {
            const void *lt = std::memchr(data + i, '<', size_t(size - i));
            const qint64 from = i;
            i = lt ? static_cast<const char *>(lt) - data : size;
            give(from);
            if (lt) {
                m_held = QByteArray(1, '<');
                ++i;
                m_state = Markup;
            }
            break;
        }
        case Markup: {
            // The character after what is held decides, or is held too while it may.
            const char c = data[i];
            const QByteArray next = m_held + c;
            if (m_held.size() == 1 && (c == '?' || c == '/')) {
                out->append(next);
                m_held.clear();
                ++i;
                m_state = c == '?' ? Instruction : Tag;
                m_ending = 0;
                m_quote = 0;
            } else if (begins(next, CommentStart) || begins(next, CDataStart) || begins(next, PictureStartTag)) {
                m_held = next;
                ++i;
                if (m_held == CommentStart || m_held == CDataStart) {
                    out->append(m_held);
                    m_state = m_held == CommentStart ? Comment : CData;
                    m_held.clear();
                    m_ending = 0;
                }
            } else if (m_held.startsWith("<!")) {
                // A document type declaration: its markup is more than this filter follows.
                out->append(m_held);
                m_held.clear();
                m_state = Aside;
            } else if (m_held == PictureStartTag && c == '>') {
                // The start tag waits with the text: the reader must not reach it before the
                // text is taken.
                m_held.clear();
                // Room for a text the size of the last one, rather than growing it a piece at a time.
                m_held.reserve(int(qMin<qint64>(m_lastPicture + m_lastPicture / 8, MaxRecordBytes)));
                ++i;
                m_picture = m_images++;
                m_endSeen = 0;
                m_state = Picture;
            } else {
                // Another tag; the character is the tag's.
                if (m_held == PictureStartTag && (isXmlBlank(c) || c == '/'))
                    ++m_images;
                out->append(m_held);
                m_held.clear();
                m_state = Tag;
                m_quote = 0;
            }
            break;
        }
        case Tag: {
            const qint64 from = i;
            while (i < size && m_state == Tag) {
                const char c = data[i++];
                if (m_quote)
                    m_quote = c == m_quote ? 0 : m_quote;
                else if (c == '"' || c == '\'')
                    m_quote = c;
                else if (c == '>')
                    m_state = Content;
            }
            give(from);
            break;
        }
        case Comment:
        case CData:
        case Instruction: {
            const char mark = m_state == Comment ? '-' : m_state == CData ? ']' : '?';
            const int marks = m_state == Instruction ? 1 : 2;
            const qint64 from = i;
            while (i < size && m_state != Content) {
                const char c = data[i++];
                if (c == '>' && m_ending >= marks)
                    m_state = Content;
                else
                    m_ending = c == mark ? qMin(m_ending + 1, marks) : 0;
            }
            give(from);
            break;
        }
        case Picture: {
            const qint64 from = i;
            while (i < size && base64Bytes.table[uchar(data[i])])
                ++i;
            m_held.append(data + from, int(i - from));
            if (m_held.size() > MaxRecordBytes) {
                giveBack(out);
            } else if (i < size) {
                if (data[i] == '<') {
                    m_state = PictureEnd;
                    m_endSeen = 0;
                } else {
                    giveBack(out);
                }
            }
            break;
        }
        case PictureEnd: {
            const char c = data[i];
            if (c == PictureEndTag[m_endSeen]) {
                ++i;
                if (++m_endSeen == int(sizeof(PictureEndTag)) - 1) {
                    m_lastPicture = m_held.size();
                    if (!m_held.isEmpty())
                        m_texts.emplace_back(m_picture, std::move(m_held));
                    m_held = QByteArray();
                    out->append(PictureStartTag);
                    out->append('>');
                    out->append(PictureEndTag);
                    m_state = Content;
                }
            } else {
                // Some other markup inside the element: its text goes to the reader as it is, and
                // the markup begun is looked at again.
                giveBack(out);
                m_held = QByteArray(PictureEndTag, m_endSeen);
                if (m_endSeen == 1) {
                    m_state = Markup;
                } else {
                    out->append(m_held);
                    m_held.clear();
                    m_state = Tag;
                    m_quote = 0;
                }
            }
            break;
        }
        }
    }
}

const QStringList &XmlReader::sectionNames()
{
    static const QStringList names{QStringLiteral("materiels"), QStringLiteral("medias"), QStringLiteral("routines")};
    return names;
}

const QStringList &XmlReader::recordNames()
{
    static const QStringList names{QStringLiteral("materiel"), QStringLiteral("media"), QStringLiteral("routine")};
    return names;
}

QString XmlReader::lowered(const QString &name)
{
    return ImportRules::nocaseKey(name);
}

XmlReader::Status XmlReader::fail(const QString &error)
{
    m_error = error;
    return Unreadable;
}

bool XmlReader::refuse(const QString &error)
{
    fail(error);
    return false;
}

XmlReader::Status XmlReader::read(QIODevice *device, const QVector<Section> &wanted, const RecordHandler &handler)
{
    m_error.clear();
    const qint64 start = device->pos();
    QVector<Section> remaining = wanted;
    bool deferred = true;
    if (remaining.isEmpty())
        return pass(device, start, &remaining, &deferred, handler);
    // Each pass takes at least one of the sections that came too early in the one before.
    while (!remaining.isEmpty() && deferred) {
        deferred = false;
        const Status status = pass(device, start, &remaining, &deferred, handler);
        if (status != Ok)
            return status;
    }
    return Ok;
}

// What one pass over the file knows at each token.
struct XmlReader::Pass {
    QXmlStreamReader xml;
    QVector<Section> *remaining = nullptr;
    bool *deferred = nullptr;
    bool checkOnly = false;
    qint64 bytesWithoutToken = 0;
    int depth = 0;
    bool isExport = false;
    int active = -1; // the section being read
    bool recordsStarted = false;
    bool inRecord = false;
    bool capturing = false; // inside the first child of its name
    QString key;
    QString text;
    qint64 recordBytes = 0;
    Record record;
    QVector<Section> seen;
    PictureTexts pictures;
    bool fileEnded = false;
    qint64 images = 0; // start tags named "image" so far
};

XmlReader::Status XmlReader::pass(QIODevice *device, qint64 start, QVector<Section> *remaining, bool *deferred,
                                  const RecordHandler &handler)
{
    if (!device->seek(start))
        return fail(device->errorString());
    Pass p;
    p.remaining = remaining;
    p.deferred = deferred;
    p.checkOnly = remaining->isEmpty();
    for (;;) {
        const QXmlStreamReader::TokenType token = p.xml.readNext();
        if (token == QXmlStreamReader::Invalid) {
            if (!feed(p, device))
                return Unreadable;
            continue;
        }
        p.bytesWithoutToken = 0;
        switch (token) {
        case QXmlStreamReader::DTD:
            // Entities are no part of an export: refused before anything refers to them.
            if (!p.xml.entityDeclarations().isEmpty() || p.xml.text().contains(QLatin1String("<!ENTITY")))
                return fail(QStringLiteral("entity declarations"));
            break;
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("entity reference"));
        case QXmlStreamReader::StartElement:
            if (!startElement(p))
                return Unreadable;
            break;
        case QXmlStreamReader::Characters:
            if (p.capturing && p.depth >= 4) {
                p.recordBytes += p.xml.text().size();
                if (p.recordBytes > MaxRecordBytes)
                    return fail(QStringLiteral("record too large"));
                p.text.append(p.xml.text());
            }
            break;
        case QXmlStreamReader::EndElement: {
            bool done = false;
            const Status status = endElement(p, handler, &done);
            if (status != Ok || done)
                return status;
            break;
        }
        case QXmlStreamReader::EndDocument:
            return endDocument(p);
        default:
            break;
        }
    }
}

bool XmlReader::feed(Pass &p, QIODevice *device)
{
    if (p.xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return refuse(p.xml.errorString());
    QByteArray given;
    // A piece of the file may be all of a picture's text, which the reader does not see.
    while (given.isEmpty()) {
        const QByteArray chunk = device->read(ChunkBytes);
        if (chunk.isEmpty()) {
            if (!device->atEnd())
                return refuse(device->errorString());
            if (p.fileEnded)
                return refuse(p.xml.errorString());
            p.fileEnded = true;
            if (m_pictureFilter)
                p.pictures.finish(&given);
            if (given.isEmpty())
                return refuse(p.xml.errorString());
        } else if (m_pictureFilter) {
            p.pictures.filter(chunk.constData(), chunk.size(), &given);
        } else {
            given = chunk;
        }
        if (m_progress)
            m_progress(device->pos());
    }
    // One token larger than any record is refused before it fills the memory.
    p.bytesWithoutToken += given.size();
    if (p.bytesWithoutToken > MaxRecordBytes + ChunkBytes)
        return refuse(QStringLiteral("value too large"));
    p.xml.addData(given);
    return true;
}

bool XmlReader::startElement(Pass &p)
{
    if (++p.depth > MaxDepth)
        return refuse(QStringLiteral("nesting too deep"));
    const QString name = p.xml.name().toString();
    if (p.depth == 1) {
        p.isExport = lowered(name) == QLatin1String("vorelis");
    } else if (p.depth == 2 && p.isExport) {
        const int section = sectionNames().indexOf(name);
        if (section >= 0 && !p.seen.contains(Section(section)))
            p.seen.append(Section(section));
        if (section >= 0 && !p.checkOnly && p.remaining->contains(Section(section))) {
            if (p.remaining->first() == Section(section)) {
                p.active = section;
                p.recordsStarted = false;
            } else {
                *p.deferred = true;
            }
        }
    } else if (p.depth == 3 && p.active >= 0) {
        // Records start at the first of their name; every later sibling is one too.
        p.recordsStarted = p.recordsStarted || name == recordNames().at(p.active);
        if (p.recordsStarted) {
            p.inRecord = true;
            p.record.values.clear();
            p.record.pictureText.clear();
            p.recordBytes = 0;
        }
    } else if (p.depth == 4 && p.inRecord) {
        p.key = lowered(name.trimmed());
        p.capturing = !p.record.values.contains(p.key);
        p.text.clear();
    }
    // The text the filter took out is this element's whole content, as the reader would have had it.
    QByteArray picture;
    if (p.xml.qualifiedName() == QLatin1String("image") && p.pictures.take(p.images++, &picture) && p.capturing &&
        p.depth >= 4) {
        p.recordBytes += picture.size();
        if (p.recordBytes > MaxRecordBytes)
            return refuse(QStringLiteral("record too large"));
        if (p.depth == 4 && p.key == QLatin1String("image"))
            p.record.pictureText = std::move(picture);
        else
            p.text.append(QLatin1String(picture));
    }
    return true;
}

XmlReader::Status XmlReader::endElement(Pass &p, const RecordHandler &handler, bool *done)
{
    if (p.depth == 4 && p.capturing) {
        p.record.values.insert(p.key, p.text);
        p.capturing = false;
    } else if (p.depth == 3 && p.inRecord) {
        p.inRecord = false;
        if (handler && !handler(Section(p.active), p.record))
            return Stopped;
    } else if (p.depth == 2 && p.active >= 0) {
        p.active = -1;
        p.remaining->removeFirst();
        // The file was checked before: what follows is not needed.
        if (p.remaining->isEmpty()) {
            *done = true;
            return Ok;
        }
    }
    --p.depth;
    return Ok;
}

XmlReader::Status XmlReader::endDocument(Pass &p)
{
    // Sections the file does not hold are not looked for again.
    const QVector<Section> &seen = p.seen;
    p.remaining->erase(
        std::remove_if(p.remaining->begin(), p.remaining->end(), [&seen](Section s) { return !seen.contains(s); }),
        p.remaining->end());
    m_present = seen;
    return p.isExport ? Ok : NotExport;
}
