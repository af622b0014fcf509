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

XmlReader::Status XmlReader::pass(QIODevice *device, qint64 start, QVector<Section> *remaining, bool *deferred,
                                  const RecordHandler &handler)
{
    if (!device->seek(start))
        return fail(device->errorString());
    const bool checkOnly = remaining->isEmpty();
    QXmlStreamReader xml;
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

    for (;;) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Invalid) {
            if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                return fail(xml.errorString());
            const QByteArray chunk = device->read(ChunkBytes);
            if (chunk.isEmpty())
                return fail(device->atEnd() ? xml.errorString() : device->errorString());
            // One token larger than any record is refused before it fills the memory.
            bytesWithoutToken += chunk.size();
            if (bytesWithoutToken > MaxRecordBytes + ChunkBytes)
                return fail(QStringLiteral("value too large"));
            xml.addData(chunk);
            if (m_progress)
                m_progress(device->pos());
            continue;
        }
        bytesWithoutToken = 0;
        switch (token) {
        case QXmlStreamReader::DTD:
            // Entities are no part of an export: refused before anything refers to them.
            if (!xml.entityDeclarations().isEmpty() || xml.text().contains(QLatin1String("<!ENTITY")))
                return fail(QStringLiteral("entity declarations"));
            break;
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("entity reference"));
        case QXmlStreamReader::StartElement: {
            if (++depth > MaxDepth)
                return fail(QStringLiteral("nesting too deep"));
            const QString name = xml.name().toString();
            if (depth == 1) {
                isExport = lowered(name) == QLatin1String("vorelis");
            } else if (depth == 2 && isExport) {
                const int section = sectionNames().indexOf(name);
                if (section >= 0 && !seen.contains(Section(section)))
                    seen.append(Section(section));
                if (section >= 0 && !checkOnly && remaining->contains(Section(section))) {
                    if (remaining->first() == Section(section)) {
                        active = section;
                        recordsStarted = false;
                    } else {
                        *deferred = true;
                    }
                }
            } else if (depth == 3 && active >= 0) {
                // Records start at the first of their name; every later sibling is one too.
                recordsStarted = recordsStarted || name == recordNames().at(active);
                if (recordsStarted) {
                    inRecord = true;
                    record.values.clear();
                    recordBytes = 0;
                }
            } else if (depth == 4 && inRecord) {
                key = lowered(name.trimmed());
                capturing = !record.values.contains(key);
                text.clear();
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (capturing && depth >= 4) {
                recordBytes += xml.text().size();
                if (recordBytes > MaxRecordBytes)
                    return fail(QStringLiteral("record too large"));
                text.append(xml.text());
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 4 && capturing) {
                record.values.insert(key, text);
                capturing = false;
            } else if (depth == 3 && inRecord) {
                inRecord = false;
                if (handler && !handler(Section(active), record))
                    return Stopped;
            } else if (depth == 2 && active >= 0) {
                active = -1;
                remaining->removeFirst();
                // The file was checked before: what follows is not needed.
                if (remaining->isEmpty())
                    return Ok;
            }
            --depth;
            break;
        case QXmlStreamReader::EndDocument:
            // Sections the file does not hold are not looked for again.
            remaining->erase(
                std::remove_if(remaining->begin(), remaining->end(), [&seen](Section s) { return !seen.contains(s); }),
                remaining->end());
            m_present = seen;
            return isExport ? Ok : NotExport;
        default:
            break;
        }
    }
}
