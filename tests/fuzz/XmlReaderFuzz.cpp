#include "XmlReaderFuzz.h"

#include "exchange/ImportRules.h"
#include "exchange/XmlReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QVector>

#include <cstdlib>

namespace {

// What one reading gave: its outcome and every record, the picture's text put back among the values.
struct Reading {
    XmlReader::Status status = XmlReader::Ok;
    QVector<QPair<int, QHash<QString, QString>>> records;
};

Reading readAll(const QByteArray &bytes, bool pictureFilter)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    XmlReader reader;
    reader.setPictureFilter(pictureFilter);
    Reading out;
    out.status =
        reader.read(&buffer, {XmlReader::Equipment, XmlReader::Documentation, XmlReader::Routines},
                    [&out](XmlReader::Section section, XmlReader::Record &record) {
                        if (!record.pictureText.isNull())
                            record.values.insert(QStringLiteral("image"), QString::fromLatin1(record.pictureText));
                        out.records.append({int(section), record.values});
                        return true;
                    });
    return out;
}

} // namespace

int fuzzXmlReader(const uint8_t *data, size_t size)
{
    // Taking the pictures' text apart from the XML must change nothing of what is read.
    {
        const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
        const Reading filtered = readAll(bytes, true);
        const Reading plain = readAll(bytes, false);
        if (filtered.status != plain.status || (plain.status == XmlReader::Ok && filtered.records != plain.records))
            abort();
    }
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    XmlReader reader;
    reader.read(&buffer);
    buffer.seek(0);
    // The sections in an order of their own, so that the passes over the file are tried too.
    reader.read(&buffer, {XmlReader::Routines, XmlReader::Equipment, XmlReader::Documentation},
                [](XmlReader::Section, const XmlReader::Record &record) {
                    ImportRules::xmlPicture(record.value(QStringLiteral("image")),
                                            record.value(QStringLiteral("image_checksum")));
                    ImportRules::duration(record.value(QStringLiteral("duree")));
                    ImportRules::amount(record.value(QStringLiteral("valeur_achat")), QLatin1Char(','));
                    return true;
                });
    return 0;
}
