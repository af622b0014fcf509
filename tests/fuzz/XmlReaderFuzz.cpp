#include "XmlReaderFuzz.h"

#include "exchange/ImportRules.h"
#include "exchange/XmlReader.h"

#include <QBuffer>
#include <QByteArray>

int fuzzXmlReader(const uint8_t *data, size_t size)
{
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
