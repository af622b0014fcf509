#pragma once

#include <QByteArray>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The documentation and equipment rows the imports create, and the look-ups that find what
// exists already. Statements stay prepared for a whole import; the names and files that exist
// are read once and kept, since no index serves a comparison without regard to case and a
// count per record would read the whole table each time.
namespace ImportRecords {

// The statements creating a resource and an item, the same for every import.
extern const QString InsertMedia;
extern const QString InsertEquipment;

// Flags hold "1" or "0"; every text not set is stored as an empty text, not NULL.
struct MediaRow {
    QString nom, description, commentaire, contenu, url, date_achat, valeur_achat, annee_publication, nom_fichier;
    QString isLivre = QStringLiteral("0"), isEbook = QStringLiteral("0"), isDVD = QStringLiteral("0"),
            isStreaming = QStringLiteral("0"), isK7 = QStringLiteral("0"), isVideo = QStringLiteral("0"),
            isNotice = QStringLiteral("0"), isFichier = QStringLiteral("0"), isNotes = QStringLiteral("0"),
            isImport = QStringLiteral("0");
    qint64 id_auteur = 0;
    QByteArray visuel;
};

struct EquipmentRow {
    QString nom, designation, quantite, date_achat, valeur_achat, description, url;
    QString isAcommander = QStringLiteral("0"), isHS = QStringLiteral("0"), isMaintenance = QStringLiteral("0"),
            isConsommable = QStringLiteral("0"), isImport = QStringLiteral("0");
    QByteArray visuel;
};

class Writer
{
public:
    explicit Writer(QSqlDatabase db);

    // Whether a row of that name (whatever the case), or a resource of that stored file, exists.
    // False on a database failure, with error().
    bool mediaNamed(const QString &name, bool *exists);
    bool mediaWithFile(const QString &storedPath, bool *exists);
    bool equipmentNamed(const QString &name, bool *exists);

    bool insert(const MediaRow &row);
    bool insert(const EquipmentRow &row);

    QString error() const { return m_error; }

private:
    bool loadMedia();
    bool loadEquipment();
    bool run(QSqlQuery &query);

    QSqlDatabase m_db;
    QSqlQuery m_insertMedia, m_insertEquipment;
    bool m_mediaLoaded = false, m_equipmentLoaded = false;
    QSet<QString> m_mediaNames, m_mediaFiles, m_equipmentNames; // folded as SQLite's NOCASE folds
    QString m_error;
};

} // namespace ImportRecords
