/*
 * Holds the statements and text rules of links and search engines. Each Spec is a function-local
 * static built on first call, with list, filtered, wider-filtered and delete SQL plus a record
 * kind giving field names, types and lengths. list chooses among the statements, remove runs the
 * delete bound to an id, and the rest are pure text rules for the editors and the link status
 * line.
 */
#include "reference/WebRecords.h"

#include "common/FieldRules.h"
#include "common/SqlText.h"
#include "common/StoreMessages.h"
#include "common/Text.h"

#include <QSqlError>
#include <QVariant>

namespace WebRecords {

const Spec &links()
{
    // The narrow search matches name or URL, and the wider one adds the description.
    static const Spec s{
        QStringLiteral("SELECT id,nom,url from bookmarks ORDER By nom"),
        QStringLiteral("SELECT id,nom,url from bookmarks WHERE (nom LIKE :clausewhere) OR "
                       "(url LIKE :clausewhere)  ORDER By nom"),
        QStringLiteral("SELECT id,nom,url from bookmarks WHERE (nom LIKE :clausewhere) OR "
                       "(url LIKE :clausewhere) OR (description LIKE :clausewhere)  ORDER By nom"),
        QStringLiteral("DELETE FROM bookmarks WHERE id=:id "),
        {QStringLiteral("bookmarks"),
         {{QStringLiteral("nom"), RecordKind::Type::Text, LinkNameMaxLength},
          {QStringLiteral("url"), RecordKind::Type::Text, AddressMaxLength},
          {QStringLiteral("description"), RecordKind::Type::Text}},
         {},
         true},
    };
    return s;
}

const Spec &engines()
{
    // For engines the narrow search matches the name only, and the wider one adds the URL.
    static const Spec s{
        QStringLiteral("SELECT id,nom,actif from moteurs ORDER By nom"),
        QStringLiteral("SELECT id,nom,actif from moteurs WHERE (nom LIKE :clausewhere)  ORDER By nom"),
        QStringLiteral("SELECT id,nom,actif from moteurs WHERE (nom LIKE :clausewhere) OR "
                       "(url LIKE :clausewhere)  ORDER By nom"),
        QStringLiteral("DELETE FROM moteurs WHERE id=:id "),
        {QStringLiteral("moteurs"),
         {{QStringLiteral("nom"), RecordKind::Type::Text, EngineNameMaxLength},
          {QStringLiteral("url"), RecordKind::Type::Text, AddressMaxLength},
          {QStringLiteral("actif"), RecordKind::Type::Switch}},
         {},
         true},
    };
    return s;
}

bool list(QSqlQuery &query, const Spec &spec, const QString &filter, bool wider)
{
    // With a non-empty filter and wider set, for links this searches the description too.
    return SqlText::search(query, spec.listStatement, wider ? spec.widerFilteredStatement : spec.filteredStatement,
                           filter);
}

bool remove(const QSqlDatabase &db, const Spec &spec, qint64 id, QString *error)
{
    QSqlQuery q(db);
    q.prepare(spec.deleteStatement);
    q.bindValue(QStringLiteral(":id"), id);
    // The query's error is passed on through StoreMessages::fail, whose result is returned.
    if (!q.exec())
        return StoreMessages::fail(error, q);
    q.finish();
    return true;
}

bool linkAcceptable(const QString &name, const QString &address)
{
    return !name.isEmpty() && !address.isEmpty();
}

bool engineAcceptable(const QString &name, const QString &address)
{
    return !name.isEmpty() && address.size() > 7 && FieldRules::isLink(address);
}

QString engineStoredAddress(const QString &address)
{
    QString stored = Text::trimBlanksAndControls(address);
    stored.replace(QLatin1Char(' '), QLatin1String("%20"));
    return stored;
}

QString linkStatus(int count, bool filtered)
{
    // Both texts end with two spaces.
    return filtered ? QStringLiteral("Résultat de la recherche : %1 lien(s)  ").arg(count)
                    : QStringLiteral("%1 lien(s) enregistré(s)  ").arg(count);
}

} // namespace WebRecords
