#pragma once

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <optional>

// The rules every import applies to what it reads (the XML, CSV and folder imports share them):
// flags, amounts, durations, paths, the placeholder picture, the import marker, pictures read
// from an exchange file and the resolution of author names.
namespace ImportRules {

// "1" stays "1"; any other text, empty included, is "0".
QString flag(const QString &text);

// Digits, "," and "." kept, each "," and "." becoming `separator`; "0" when that is no number.
QString amount(const QString &text, QChar separator);
QString amount(const QString &text);

// "hh:nn:ss" after trimming and cutting to 8 characters, else "00:00:00".
QString duration(const QString &text);

// A path beginning with the collection's folder is stored relative to it, behind the prefix;
// any other path, and every path when no folder is known, is kept as it is.
QString path(const QString &path, const QString &databasePath);

// What a record imported without a picture of its own stores.
QByteArray placeholderPicture();

// The value of `isImport` for records of an import: "1" while they are to be greyed.
QString marker(bool grey);

// A name as the collection compares names (COLLATE NOCASE): A-Z lowered, nothing else changed.
QString nocaseKey(const QString &name);

// "Prénom Nom" -> "Nom Prénom" for a name holding exactly one space; empty otherwise.
QString swappedName(const QString &name);

// ---- Pictures of the exchange file ---------------------------------------------------------

extern const QString InvalidPictureLine; // "L'image contenue dans le fichier est invalide"

// The bytes of a Base64 text, as QByteArray::fromBase64Encoding decodes it when aborting on
// errors; nothing for a text it refuses.
std::optional<QByteArray> decodeBase64(const QByteArray &text);

// MD5 of the Base64 text, in 32 lower-case hexadecimal digits.
QString pictureChecksum(const QByteArray &base64);

// Whether bytes can be stored as a record's picture: the editors' rule (FieldRules::isAcceptablePicture).
bool isStorablePicture(const QByteArray &bytes);

struct Picture {
    QByteArray bytes;     // what `visuel` receives
    bool invalid = false; // the file's picture was refused: log InvalidPictureLine
};

// The picture of a record read from an exchange file: the placeholder unless both texts are
// present; refused when the checksum differs, the Base64 text holds anything but Base64 and
// blanks, or the decoded bytes are no storable picture.
Picture xmlPicture(const QString &image, const QString &checksum);
// The same with the placeholder given: safe to call from another thread.
Picture xmlPicture(const QString &image, const QString &checksum, const QByteArray &placeholder);
// The same from the `image` text's UTF-8 bytes.
Picture xmlPicture(const QByteArray &image, const QString &checksum, const QByteArray &placeholder);

// ---- Authors -------------------------------------------------------------------------------

// Finds an author by name, whatever the case, then by the swapped name, and creates it when
// neither exists. The names are read once for a whole import: looking each one up in a table
// that no index orders without regard to case would read the whole table every time.
class AuthorResolver
{
public:
    explicit AuthorResolver(QSqlDatabase db);

    // The id for a trimmed name: 0 for an empty one. False on a database failure, with error().
    // `beforeCreating`, when given, runs before a new author is written; false from it stops.
    bool resolve(const QString &name, qint64 *id, const std::function<bool()> &beforeCreating = {});
    QString error() const { return m_error; }

private:
    bool fail(const QSqlQuery &query);

    QSqlDatabase m_db;
    QSqlQuery m_insert;
    bool m_loaded = false;
    QHash<QString, qint64> m_ids; // by nocaseKey, the first (lowest) id of each name
    QString m_error;
};

} // namespace ImportRules
