#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// What a window says when the collection cannot be read or written.
namespace StoreMessages {

inline const QString WriteError = QStringLiteral("Impossibilité d'écrire dans le fichier Vorelis choisi !!");

// The driver's text of the last statement that failed, kept for the error report that shows it.
inline QString &lastFailure()
{
    static QString text;
    return text;
}

// Notes why `query` failed; returns false so that a failing path can end with it.
inline bool noteFailure(const QSqlQuery &query)
{
    lastFailure() = query.lastError().text();
    return false;
}

} // namespace StoreMessages
