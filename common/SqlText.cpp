/*
 * Wraps a search text in LIKE wildcards and runs either the unfiltered statement or the filtered
 * one with that text bound, on a query the caller reuses.
 */
#include "common/SqlText.h"

#include <QSqlQuery>
#include <QVariant>

namespace SqlText {

QString likeContains(const QString &text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

bool search(QSqlQuery &query, const QString &all, const QString &filtered, const QString &filter,
            const QString &parameter)
{
    // Releases any previous result so the same query can be run again.
    query.finish();
    if (filter.isEmpty())
        return query.exec(all);
    if (!query.prepare(filtered))
        return false;
    query.bindValue(parameter, likeContains(filter));
    return query.exec();
}

} // namespace SqlText
