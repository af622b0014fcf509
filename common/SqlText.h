#pragma once

#include <QString>

class QSqlQuery;

// Search texts in LIKE comparisons. What the user types is bound as a value, never pasted into
// the statement, and keeps its LIKE meaning: "%" and "_" stay wildcards.
namespace SqlText {

// "%" + text + "%".
QString likeContains(const QString &text);

// Runs `all` when `filter` is empty, otherwise `filtered` with `parameter` bound to
// likeContains(filter). The searches of every list go through here.
bool search(QSqlQuery &query, const QString &all, const QString &filtered, const QString &filter,
            const QString &parameter = QStringLiteral(":clausewhere"));

} // namespace SqlText
