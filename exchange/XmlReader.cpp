#include "exchange/XmlReader.h"

#include "exchange/ImportRules.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace {
constexpr qint64 ChunkBytes = 256 * 1024;
} // namespace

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
    const QByteArray chunk = device->read(ChunkBytes);
    if (chunk.isEmpty())
        return refuse(device->atEnd() ? p.xml.errorString() : device->errorString());
    // One token larger than any record is refused before it fills the memory.
    p.bytesWithoutToken += chunk.size();
    if (p.bytesWithoutToken > MaxRecordBytes + ChunkBytes)
        return refuse(QStringLiteral("value too large"));
    p.xml.addData(chunk);
    if (m_progress)
        m_progress(device->pos());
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
            p.recordBytes = 0;
        }
    } else if (p.depth == 4 && p.inRecord) {
        p.key = lowered(name.trimmed());
        p.capturing = !p.record.values.contains(p.key);
        p.text.clear();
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
