#pragma once

#include "common/RecordKind.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

class QSqlQuery;

// The techniques: listing, reading, saving and deleting. No widget here.
namespace Techniques {

extern const QString DuplicateText; // "Cette technique existe déjà !"

// A technique's columns: name, creator (id_auteur, 0 for none) and description; ids chosen by
// the database.
const RecordKind::Kind &kind();

// A documentation record or routine that uses a technique.
struct LinkedRecord {
    QString id;
    QString title;
    QString author; // empty when none or when the author no longer exists
};

// Runs the list statement on `query`, or the filtered one (name containing `filter`) when the
// filter is not empty.
bool list(QSqlQuery &query, const QString &filter);

// The documentation (kind 2) or routines (kind 3) linked to a technique, by title.
QVector<LinkedRecord> linked(const QSqlDatabase &db, qint64 techniqueId, int kind);

// The name of an author; empty for 0 or a missing author.
QString authorName(const QSqlDatabase &db, qint64 authorId);

// Removes the technique's links, then the technique, all or nothing. Records that used it stay.
bool remove(const QSqlDatabase &db, qint64 id, QString *error = nullptr);

} // namespace Techniques
