#include "exchange/XmlExport.h"

#include "app/UpdateChecker.h"
#include "common/FieldRules.h"
#include "common/RecordKinds.h"
#include "exchange/ImportRules.h"
#include "exchange/XmlReader.h"

#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QXmlStreamWriter>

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

bool writeSection(QSqlDatabase db, QXmlStreamWriter &xml, const Section &s, const Options &options, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(RecordKind::exportStatement(s.kind))) {
        *error = q.lastError().text();
        return false;
    }
    // Column positions once, not a name look-up per value.
    const QVector<const RecordKind::Column *> children = RecordKind::exportedColumns(s.kind);
    QVector<int> columns;
    for (const RecordKind::Column *c : children)
        columns.append(q.record().indexOf(c->element));
    const int visuel = q.record().indexOf(QStringLiteral("visuel"));
    const QByteArray placeholder = ImportRules::placeholderPicture();

    xml.writeStartElement(s.name);
    int rank = 0;
    while (q.next()) {
        xml.writeStartElement(s.record);
        xml.writeAttribute(QStringLiteral("id"), QString::number(++rank));
        for (int i = 0; i < children.size(); ++i) {
            const QVariant value = q.value(columns.at(i));
            const QString text = value.isNull() ? QString() : value.toString();
            xml.writeTextElement(children.at(i)->element, children.at(i)->import == RecordKind::Import::Path
                                                              ? exportedPath(text, options.databasePath)
                                                              : valueText(text));
        }
        if (options.pictures) {
            const QByteArray bytes = q.value(visuel).toByteArray();
            // The same bytes have the same checksum: most records hold the placeholder.
            if (!bytes.isEmpty() && bytes != placeholder) {
                const QByteArray base64 = bytes.toBase64();
                const QString checksum = ImportRules::pictureChecksum(base64);
                if (checksum != placeholderChecksum()) {
                    // Base64 needs no escaping: its bytes go to the file as they are, which spares
                    // the writer's character-by-character work on the bulk of the file.
                    xml.writeStartElement(QStringLiteral("image"));
                    xml.writeCharacters(QString());
                    xml.device()->write(base64);
                    xml.writeEndElement();
                    xml.writeTextElement(QStringLiteral("image_checksum"), checksum);
                }
            }
        }
        xml.writeEndElement();
        if (xml.hasError())
            break;
    }
    xml.writeEndElement();
    if (q.lastError().isValid()) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

} // namespace

bool write(QSqlDatabase db, const QString &target, const Options &options, QString *error)
{
    QString localError;
    QString &err = error ? *error : localError;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        err = file.errorString();
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("vorelis"));
    xml.writeAttribute(QStringLiteral("version"), QLatin1String(UpdateChecker::VersionText));
    const bool chosen[] = {options.equipment, options.documentation, options.routines};
    for (int i = 0; i < 3; ++i) {
        if (chosen[i] && !writeSection(db, xml, section(i), options, &err))
            return false; // the save file is discarded: the target stays as it was
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError()) {
        err = file.errorString();
        return false;
    }
    if (!file.commit()) {
        err = file.errorString();
        return false;
    }
    return true;
}

} // namespace XmlExport
