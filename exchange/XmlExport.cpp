#include "exchange/XmlExport.h"

#include "Version.h"
#include "common/FieldRules.h"
#include "common/OutputFile.h"
#include "exchange/ImportRules.h"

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

enum Kind { Text, Path };

struct Child {
    const char *element;
    const char *column;
    Kind kind;
};

struct Section {
    const char *name;
    const char *record;
    const char *sql;
    QVector<Child> children;
};

const Section &section(int index)
{
    static const Section sections[] = {
        {"materiels",
         "materiel",
         "select nom,description,designation,isConsommable,isAcommander,isMaintenance,isHS,quantite,url,valeur_achat,"
         "date_achat,visuel FROM materiels ORDER BY nom;",
         {{"nom", "nom", Text},
          {"designation", "designation", Text},
          {"description", "description", Text},
          {"consommable", "isConsommable", Text},
          {"a_commander", "isAcommander", Text},
          {"en_maintenance", "isMaintenance", Text},
          {"hors_service", "isHS", Text},
          {"quantite", "quantite", Text},
          {"url", "url", Text},
          {"valeur_achat", "valeur_achat", Text},
          {"date_achat", "date_achat", Text}}},
        {"medias",
         "media",
         "select medias.annee_publication as annee_publication,medias.commentaire as commentaire,medias.contenu as "
         "contenu,medias.date_achat as date_achat,medias.description as description,auteurs.nom as "
         "nom_auteur,medias.isDVD as isDVD, medias.isEbook as isEbook,medias.isFichier as isFichier,medias.isImport as "
         "isImport,medias.isK7 as isK7,medias.isLivre as isLivre,medias.isNotes as isNotes,medias.isNotice as "
         "isNotice,medias.isStreaming as isStreaming,medias.isVideo as isVideo,medias.nom as nom,medias.nom_fichier as "
         "nom_fichier,medias.url as url,medias.valeur_achat as valeur_achat,medias.visuel as visuel FROM medias LEFT "
         "OUTER JOIN auteurs ON (medias.id_auteur=auteurs.id) ORDER BY medias.nom",
         {{"nom", "nom", Text},
          {"nom_auteur", "nom_auteur", Text},
          {"description", "description", Text},
          {"contenu", "contenu", Text},
          {"valeur_achat", "valeur_achat", Text},
          {"annee_publication", "annee_publication", Text},
          {"commentaire", "commentaire", Text},
          {"date_achat", "date_achat", Text},
          {"dvd", "isDVD", Text},
          {"ebook", "isEbook", Text},
          {"fichier", "isFichier", Text},
          {"k7", "isK7", Text},
          {"livre", "isLivre", Text},
          {"notes_de_conf", "isNotes", Text},
          {"notice", "isNotice", Text},
          {"streaming", "isStreaming", Text},
          {"video", "isVideo", Text},
          {"nom_fichier", "nom_fichier", Path},
          {"url", "url", Text}}},
        {"routines",
         "routine",
         "SELECT routines.visuel as visuel, routines.url as url, routines.remarques as remarques, "
         "routines.preparation as preparation, routines.nom_fichier as nom_fichier, routines.nom as nom, "
         "routines.modus as modus, routines.isMaitrise as isMaitrise, routines.isIdee as isIdee, routines.isCulture "
         "as isCulture, routines.isAtravailler as isAtravailler, routines.isAbandon as isAbandon, auteurs.nom as "
         "nom_auteur, routines.fiche_technique as fiche_technique, routines.evaluation as evaluation, routines.duree "
         "as duree, routines.difficulte as difficulte, routines.description as description, routines.bande_son as "
         "bande_son from routines  LEFT OUTER JOIN auteurs ON (routines.id_createur=auteurs.id) ORDER by "
         "routines.nom",
         {{"nom", "nom", Text},
          {"nom_auteur", "nom_auteur", Text},
          {"description", "description", Text},
          {"preparation", "preparation", Text},
          {"modus", "modus", Text},
          {"remarques", "remarques", Text},
          {"maitrise", "isMaitrise", Text},
          {"idee", "isIdee", Text},
          {"culture", "isCulture", Text},
          {"a_travailler", "isAtravailler", Text},
          {"abandon", "isAbandon", Text},
          {"url", "url", Text},
          {"evaluation", "evaluation", Text},
          {"difficulte", "difficulte", Text},
          {"duree", "duree", Text},
          {"nom_fichier", "nom_fichier", Path},
          {"fiche_technique", "fiche_technique", Path},
          {"bande_son", "bande_son", Path}}},
    };
    return sections[index];
}

bool writeSection(QSqlDatabase db, QXmlStreamWriter &xml, const Section &s, const Options &options, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(s.sql))) {
        *error = q.lastError().text();
        return false;
    }
    // Column positions once, not a name look-up per value.
    QVector<int> columns;
    for (const Child &c : s.children)
        columns.append(q.record().indexOf(QLatin1String(c.column)));
    const int visuel = q.record().indexOf(QStringLiteral("visuel"));
    const QByteArray placeholder = ImportRules::placeholderPicture();

    xml.writeStartElement(QLatin1String(s.name));
    int rank = 0;
    while (q.next()) {
        xml.writeStartElement(QLatin1String(s.record));
        xml.writeAttribute(QStringLiteral("id"), QString::number(++rank));
        for (int i = 0; i < s.children.size(); ++i) {
            const QVariant value = q.value(columns.at(i));
            const QString text = value.isNull() ? QString() : value.toString();
            xml.writeTextElement(QLatin1String(s.children.at(i).element), s.children.at(i).kind == Path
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
    OutputFile::Writer file(target);
    if (!file.open()) {
        err = file.failure().text();
        return false;
    }
    QXmlStreamWriter xml(file.device());
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("vorelis"));
    xml.writeAttribute(QStringLiteral("version"), QLatin1String(Version::Text));
    const bool chosen[] = {options.equipment, options.documentation, options.routines};
    for (int i = 0; i < 3; ++i) {
        if (chosen[i] && !writeSection(db, xml, section(i), options, &err))
            return false; // the save file is discarded: the target stays as it was
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError())
        file.noteWriteFailure();
    if (!file.commit()) {
        err = file.failure().text();
        return false;
    }
    return true;
}

} // namespace XmlExport
