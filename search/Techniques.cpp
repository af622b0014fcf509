/*
 * Gives the store access for techniques: listing them by name with an optional filter, describing
 * the table's fields, finding the documentation or routines linked to one technique, reading an
 * author's name, and deleting a technique. Each function takes its database handle or query from
 * the caller and keeps no state between calls. Deletion runs inside a WriteUnit, removing the link
 * rows before the technique row.
 */
#include "search/Techniques.h"

#include "common/SqlText.h"
#include "common/StoreMessages.h"
#include "store/WriteUnit.h"

#include <QSqlQuery>
#include <QVariant>

namespace Techniques {

const QString DuplicateText = QStringLiteral("Cette technique existe déjà !");

namespace {

// SqlText::search receives both this statement and the filtered one along with the filter, and
// picks which to run.
const QString ListStatement = QStringLiteral("SELECT id,nom from techniques ORDER By nom");
const QString FilteredStatement =
    QStringLiteral("SELECT id,nom from techniques  WHERE nom LIKE :clausewhere ORDER By nom");

// The records of one kind using a technique, with their author's name. The author is looked up
// only for ids of 1 and more, and a missing author leaves the name empty.
QString linkedStatement(int kind)
{
    // Kind 3 selects the routines table and its id_createur column; any other kind reads medias
    // with id_auteur. For kind 3 the statement joins routines on lnk_techniques.id_dest and keeps
    // only links whose dest is 3.
    const bool routines = kind == 3;
    const QString table = routines ? QStringLiteral("routines") : QStringLiteral("medias");
    const QString author = routines ? QStringLiteral("id_createur") : QStringLiteral("id_auteur");
    return QStringLiteral("SELECT %1.id as id,%1.nom as nom,auteurs.nom as auteur FROM lnk_techniques "
                          "INNER JOIN %1 ON lnk_techniques.id_dest=%1.id "
                          "LEFT OUTER JOIN auteurs ON %1.%2>=1 AND auteurs.id=%1.%2 "
                          "WHERE lnk_techniques.id_technique=:id AND lnk_techniques.dest=:dest ORDER BY %1.nom")
        .arg(table, author);
}

} // namespace

bool list(QSqlQuery &query, const QString &filter)
{
    return SqlText::search(query, ListStatement, FilteredStatement, filter);
}

const RecordKind::Kind &kind()
{
    // Built once on the first call and shared by every later call; the fields are nom, id_auteur
    // and description.
    static const RecordKind::Kind k{QStringLiteral("techniques"),
                                    {{QStringLiteral("nom"), RecordKind::Type::Text, 255},
                                     {QStringLiteral("id_auteur"), RecordKind::Type::Reference},
                                     {QStringLiteral("description"), RecordKind::Type::Text}},
                                    {},
                                    false};
    return k;
}

QVector<LinkedRecord> linked(const QSqlDatabase &db, qint64 techniqueId, int kind)
{
    QVector<LinkedRecord> records;
    QSqlQuery q(db);
    // Forward-only is enough, since the rows are read once in order.
    q.setForwardOnly(true);
    q.prepare(linkedStatement(kind));
    q.bindValue(QStringLiteral(":id"), techniqueId);
    // The kind also filters lnk_techniques.dest, so the technique's links to other kinds are left
    // out.
    q.bindValue(QStringLiteral(":dest"), kind);
    // A failed query returns an empty vector, which looks the same as a technique with no links.
    if (!q.exec())
        return records;
    while (q.next())
        records.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return records;
}

QString authorName(const QSqlDatabase &db, qint64 authorId)
{
    // Zero means no author and skips the query; an id with no matching row also yields an empty
    // name.
    if (authorId == 0)
        return QString();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT nom from auteurs WHERE id=:id"));
    q.bindValue(QStringLiteral(":id"), authorId);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

bool remove(const QSqlDatabase &db, qint64 id, QString *error)
{
    // The links and the technique go together: a failure leaves everything as it was.
    WriteUnit unit(db);
    // If the write unit cannot start, nothing is deleted and its error is passed to the caller.
    if (!unit.started())
        return StoreMessages::fail(error, unit.error());
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM lnk_techniques WHERE id_technique=:id_categorie"));
    // The placeholder is named :id_categorie but carries the technique id.
    q.bindValue(QStringLiteral(":id_categorie"), id);
    if (!q.exec())
        return StoreMessages::fail(error, q);
    q.prepare(QStringLiteral("DELETE FROM techniques WHERE id=:id "));
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec())
        return StoreMessages::fail(error, q);
    // finish releases the query's active statement before the commit.
    q.finish();
    // When the commit fails, the result of StoreMessages::fail with the unit's error becomes the
    // return value.
    return unit.commit() || StoreMessages::fail(error, unit.error());
}

} // namespace Techniques
