/*
 * Builds and runs the inventory listing statements, formats the count label, and reads the import
 * marker. It also counts a record's uses and deletes the record with its dependent rows inside one
 * write unit.
 */
#include "common/Inventory.h"

#include "common/SqlText.h"
#include "common/StoreMessages.h"
#include "store/WriteUnit.h"

#include <QSqlQuery>
#include <QVariant>

namespace Inventory {

QString statementFor(const Listing &listing, const ListRequest &request)
{
    // With no search text the plain statement is used; otherwise the wide or narrow search form.
    // The sort key and limit are appended: a wide search sorted by date with the default limit
    // ends in "id DESC LIMIT 10000".
    const QString &base =
        request.searchText.isEmpty() ? listing.all : (request.searchWide ? listing.wide : listing.narrow);
    return base + (request.byDateAdded ? QStringLiteral("id DESC") : QStringLiteral("nom")) +
           QStringLiteral(" LIMIT ") + QString::number(listing.limit);
}

bool list(QSqlQuery &query, const Listing &listing, const ListRequest &request)
{
    const QString sql = statementFor(listing, request);
    return SqlText::search(query, sql, sql, request.searchText);
}

QString countText(const CountTexts &texts, int count, bool searching)
{
    return searching ? QStringLiteral("Résultat de la recherche : ") + QString::number(count) + texts.searchSuffix
                     : QString::number(count) + texts.allSuffix;
}

bool isImported(const QString &cell)
{
    // Blanks around the cell are ignored, and text that is not a number reads as 0, so it is not
    // imported.
    return cell.trimmed().toLongLong() == 1;
}

qint64 usageCount(QSqlDatabase db, const DeleteCascade &cascade, qint64 id, QString *error)
{
    if (cascade.usage.sql.isEmpty())
        return 0;
    QSqlQuery q(db);
    // A statement that returns no row counts as a failure, the same as a prepare or exec error.
    if (!q.prepare(cascade.usage.sql) || (q.bindValue(cascade.usage.parameter, id), !q.exec()) || !q.next())
        return StoreMessages::fail(error, q), -1;
    return q.value(0).toLongLong();
}

bool remove(QSqlDatabase db, const DeleteCascade &cascade, qint64 id, QString *error)
{
    WriteUnit unit(db);
    if (!unit.started())
        return StoreMessages::fail(error, unit.error());
    QSqlQuery q(db);
    // The statements run in the cascade's order, each with the id bound to its own parameter. The
    // first failure returns without committing.
    for (const Statement &s : cascade.statements) {
        if (!q.prepare(s.sql))
            return StoreMessages::fail(error, q);
        q.bindValue(s.parameter, id);
        if (!q.exec())
            return StoreMessages::fail(error, q);
    }
    // Releases the last statement's result before the commit.
    q.finish();
    return unit.commit() || StoreMessages::fail(error, unit.error());
}

} // namespace Inventory
