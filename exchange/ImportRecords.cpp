#include "exchange/ImportRecords.h"

#include <QSqlError>
#include <QVariant>

namespace ImportRecords {

namespace {
// A null text would be bound as NULL; the columns receive empty texts.
QVariant text(const QString &s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}
} // namespace

Writer::Writer(QSqlDatabase db)
    : m_mediaNamed(db), m_mediaFile(db), m_equipmentNamed(db), m_insertMedia(db), m_insertEquipment(db)
{
    m_mediaNamed.prepare(QStringLiteral("SELECT COUNT(*) as nb from medias WHERE nom=:nom COLLATE NOCASE"));
    m_mediaFile.prepare(
        QStringLiteral("SELECT COUNT(*) as nb from medias WHERE nom_fichier=:nom_fichier COLLATE NOCASE"));
    m_equipmentNamed.prepare(QStringLiteral("SELECT COUNT(*) as nb from materiels WHERE nom=:nom COLLATE NOCASE"));
    m_insertMedia.prepare(QStringLiteral(
        "INSERT INTO medias (id,nom,description,commentaire,isLivre,isEbook,isDVD,isStreaming,isK7,isVideo, "
        "isNotice,nom_fichier,url,date_achat,valeur_achat,annee_publication,id_fournisseur,id_rangement,id_auteur,"
        "contenu,id_pret,visuel,isFichier,isNotes,iSimport) VALUES (:id,:nom,:description,:commentaire,:isLivre,"
        ":isEbook,:isDVD,:isStreaming,:isK7,:isVideo,:isNotice,:nom_fichier,:url,:date_achat,:valeur_achat,"
        ":annee_publication,:id_fournisseur,:id_rangement,:id_auteur,:contenu,:id_pret,:visuel,:isFichier,:isNotes,"
        ":iSimport)"));
    m_insertEquipment.prepare(QStringLiteral(
        "INSERT INTO materiels (nom,designation,isAcommander,isHS,isMaintenance,isConsommable,quantite,date_achat,"
        "valeur_achat,id_fournisseur,id_rangement,description,id_pret,url,visuel, isImport) VALUES (:nom,"
        ":designation,:isacommander,:ishs,:ismaintenance,:isconsommable,:quantite,:date_achat,:valeur_achat,"
        ":id_fournisseur,:id_rangement,:description,:id_pret,:url,:visuel,:isImport)"));
}

bool Writer::run(QSqlQuery &query)
{
    const bool ok = query.exec();
    if (!ok)
        m_error = query.lastError().text();
    query.finish();
    return ok;
}

bool Writer::count(QSqlQuery &query, const QString &parameter, const QString &value, bool *exists)
{
    query.bindValue(parameter, text(value));
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    *exists = query.next() && query.value(0).toLongLong() != 0;
    query.finish();
    return true;
}

bool Writer::mediaNamed(const QString &name, bool *exists)
{
    return count(m_mediaNamed, QStringLiteral(":nom"), name, exists);
}

bool Writer::mediaWithFile(const QString &storedPath, bool *exists)
{
    return count(m_mediaFile, QStringLiteral(":nom_fichier"), storedPath, exists);
}

bool Writer::equipmentNamed(const QString &name, bool *exists)
{
    return count(m_equipmentNamed, QStringLiteral(":nom"), name, exists);
}

bool Writer::insert(const MediaRow &r)
{
    QSqlQuery &q = m_insertMedia;
    // :id stays NULL: the database numbers the row.
    q.bindValue(QStringLiteral(":id"), QVariant());
    const QList<QPair<const char *, const QString *>> texts{
        {":nom", &r.nom},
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
    for (const auto &t : texts)
        q.bindValue(QLatin1String(t.first), text(*t.second));
    q.bindValue(QStringLiteral(":id_fournisseur"), 0);
    q.bindValue(QStringLiteral(":id_rangement"), 0);
    q.bindValue(QStringLiteral(":id_pret"), 0);
    q.bindValue(QStringLiteral(":id_auteur"), r.id_auteur);
    q.bindValue(QStringLiteral(":visuel"), r.visuel);
    return run(q);
}

bool Writer::insert(const EquipmentRow &r)
{
    QSqlQuery &q = m_insertEquipment;
    const QList<QPair<const char *, const QString *>> texts{
        {":nom", &r.nom},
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
    for (const auto &t : texts)
        q.bindValue(QLatin1String(t.first), text(*t.second));
    q.bindValue(QStringLiteral(":id_fournisseur"), 0);
    q.bindValue(QStringLiteral(":id_rangement"), 0);
    q.bindValue(QStringLiteral(":id_pret"), 0);
    q.bindValue(QStringLiteral(":visuel"), r.visuel);
    return run(q);
}

} // namespace ImportRecords
