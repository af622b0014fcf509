#include "exchange/ImportRecords.h"

#include "common/Text.h"

#include <QSqlError>
#include <QVariant>

namespace ImportRecords {

namespace {
// A null text would be bound as NULL; the columns receive empty texts.
QVariant text(const QString &s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

using Texts = QList<QPair<const char *, const QString *>>;

// The texts of a row, and what every imported row holds: no supplier, place or borrower.
void bindRow(QSqlQuery &q, const Texts &texts, const QByteArray &picture)
{
    for (const auto &t : texts)
        q.bindValue(QLatin1String(t.first), text(*t.second));
    q.bindValue(QStringLiteral(":id_fournisseur"), 0);
    q.bindValue(QStringLiteral(":id_rangement"), 0);
    q.bindValue(QStringLiteral(":id_pret"), 0);
    q.bindValue(QStringLiteral(":visuel"), picture);
}

} // namespace

const QString InsertMedia = QStringLiteral(
    "INSERT INTO medias (id,nom,description,commentaire,isLivre,isEbook,isDVD,isStreaming,isK7,isVideo, "
    "isNotice,nom_fichier,url,date_achat,valeur_achat,annee_publication,id_fournisseur,id_rangement,id_auteur,"
    "contenu,id_pret,visuel,isFichier,isNotes,iSimport) VALUES (:id,:nom,:description,:commentaire,:isLivre,"
    ":isEbook,:isDVD,:isStreaming,:isK7,:isVideo,:isNotice,:nom_fichier,:url,:date_achat,:valeur_achat,"
    ":annee_publication,:id_fournisseur,:id_rangement,:id_auteur,:contenu,:id_pret,:visuel,:isFichier,:isNotes,"
    ":iSimport)");
const QString InsertEquipment = QStringLiteral(
    "INSERT INTO materiels (nom,designation,isAcommander,isHS,isMaintenance,isConsommable,quantite,date_achat,"
    "valeur_achat,id_fournisseur,id_rangement,description,id_pret,url,visuel, isImport) VALUES (:nom,"
    ":designation,:isacommander,:ishs,:ismaintenance,:isconsommable,:quantite,:date_achat,:valeur_achat,"
    ":id_fournisseur,:id_rangement,:description,:id_pret,:url,:visuel,:isImport)");

Writer::Writer(QSqlDatabase db) : m_db(db), m_insertMedia(db), m_insertEquipment(db)
{
    m_insertMedia.prepare(InsertMedia);
    m_insertEquipment.prepare(InsertEquipment);
}

bool Writer::run(QSqlQuery &query)
{
    const bool ok = query.exec();
    if (!ok)
        m_error = query.lastError().text();
    query.finish();
    return ok;
}

bool Writer::loadMedia()
{
    if (m_mediaLoaded)
        return true;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT nom, nom_fichier FROM medias"))) {
        m_error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        if (!q.isNull(0))
            m_mediaNames.insert(Text::foldAsciiCase(q.value(0).toString()));
        if (!q.isNull(1))
            m_mediaFiles.insert(Text::foldAsciiCase(q.value(1).toString()));
    }
    m_mediaLoaded = true;
    return true;
}

bool Writer::loadEquipment()
{
    if (m_equipmentLoaded)
        return true;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT nom FROM materiels"))) {
        m_error = q.lastError().text();
        return false;
    }
    while (q.next())
        if (!q.isNull(0))
            m_equipmentNames.insert(Text::foldAsciiCase(q.value(0).toString()));
    m_equipmentLoaded = true;
    return true;
}

bool Writer::mediaNamed(const QString &name, bool *exists)
{
    if (!loadMedia())
        return false;
    *exists = m_mediaNames.contains(Text::foldAsciiCase(name));
    return true;
}

bool Writer::mediaWithFile(const QString &storedPath, bool *exists)
{
    if (!loadMedia())
        return false;
    *exists = m_mediaFiles.contains(Text::foldAsciiCase(storedPath));
    return true;
}

bool Writer::equipmentNamed(const QString &name, bool *exists)
{
    if (!loadEquipment())
        return false;
    *exists = m_equipmentNames.contains(Text::foldAsciiCase(name));
    return true;
}

bool Writer::insert(const MediaRow &r)
{
    QSqlQuery &q = m_insertMedia;
    // :id stays NULL: the database numbers the row.
    q.bindValue(QStringLiteral(":id"), QVariant());
    const Texts texts{{":nom", &r.nom},
                      {":description", &r.description},
                      {":commentaire", &r.commentaire},
                      {":isLivre", &r.isLivre},
                      {":isEbook", &r.isEbook},
                      {":isDVD", &r.isDVD},
                      {":isStreaming", &r.isStreaming},
                      {":isK7", &r.isK7},
                      {":isVideo", &r.isVideo},
                      {":isNotice", &r.isNotice},
                      {":nom_fichier", &r.nom_fichier},
                      {":url", &r.url},
                      {":date_achat", &r.date_achat},
                      {":valeur_achat", &r.valeur_achat},
                      {":annee_publication", &r.annee_publication},
                      {":contenu", &r.contenu},
                      {":isFichier", &r.isFichier},
                      {":isNotes", &r.isNotes},
                      {":iSimport", &r.isImport}};
    bindRow(q, texts, r.visuel);
    q.bindValue(QStringLiteral(":id_auteur"), r.id_auteur);
    if (!run(q))
        return false;
    if (m_mediaLoaded) {
        m_mediaNames.insert(Text::foldAsciiCase(r.nom));
        m_mediaFiles.insert(Text::foldAsciiCase(r.nom_fichier));
    }
    return true;
}

bool Writer::insert(const EquipmentRow &r)
{
    QSqlQuery &q = m_insertEquipment;
    const Texts texts{{":nom", &r.nom},
                      {":designation", &r.designation},
                      {":isacommander", &r.isAcommander},
                      {":ishs", &r.isHS},
                      {":ismaintenance", &r.isMaintenance},
                      {":isconsommable", &r.isConsommable},
                      {":quantite", &r.quantite},
                      {":date_achat", &r.date_achat},
                      {":valeur_achat", &r.valeur_achat},
                      {":description", &r.description},
                      {":url", &r.url},
                      {":isImport", &r.isImport}};
    bindRow(q, texts, r.visuel);
    if (!run(q))
        return false;
    if (m_equipmentLoaded)
        m_equipmentNames.insert(Text::foldAsciiCase(r.nom));
    return true;
}

} // namespace ImportRecords
