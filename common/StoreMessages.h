#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// What a window says when the collection cannot be read or written. The driver's text of a
// failure travels with the call that failed (a `QString *error` out-parameter), never through a
// shared place that another failure could overwrite meanwhile.
namespace StoreMessages {

// The new-collection wizard's fixed text.
inline const QString WriteError = QStringLiteral("Impossibilité d'écrire dans le fichier Vorelis choisi !!");

// What was not done, said before the driver's text in the error report.
inline const QString NotSaved =
    QStringLiteral("La fiche n'a pas été enregistrée : la collection n'a pas pu être écrite.");
inline const QString NotDeleted = QStringLiteral("Rien n'a été supprimé : la collection n'a pas pu être écrite.");
inline const QString NotWritten =
    QStringLiteral("La modification n'a pas été enregistrée : la collection n'a pas pu être écrite.");
inline const QString NotRead = QStringLiteral("La collection n'a pas pu être lue.");
inline const QString NotListed = QStringLiteral("La liste n'a pas pu être lue dans la collection.");
inline const QString NotSearched = QStringLiteral("La recherche n'a pas pu être faite dans la collection.");

// Hands the text to the caller when it asked for it; false, so that a failing path can end with it.
inline bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The same with why `query` failed.
inline bool fail(QString *error, const QSqlQuery &query)
{
    return fail(error, query.lastError().text());
}

} // namespace StoreMessages
