/*
 * Builds and runs the statements for links between a record and the rows of another table through
 * a link table, plus small look-ups of names by id. A LinkSpec names the target table, the link
 * table and its target-id column, and an optional dest code; when dest is not None every statement
 * adds a dest condition or value, so one link table serves several kinds of record. load and save
 * share runForRecord to prepare and bind :id and :dest. save deletes and reinserts within one
 * WriteUnit, committed only after every insert has run.
 */
#include "common/RecordLinks.h"

#include "common/StoreMessages.h"
#include "store/WriteUnit.h"

#include <QSqlQuery>
#include <QVariant>

namespace RecordLinks {

LinkSpec tags(int dest)
{
    // The dest passed in tells which kind of record carries the link in lnk_categories; equipment,
    // documentation and audiences use None since their tables have no dest column.
    return {QStringLiteral("categorie"), QStringLiteral("lnk_categories"), QStringLiteral("id_categorie"), dest};
}

LinkSpec techniques(int dest)
{
    return {QStringLiteral("techniques"), QStringLiteral("lnk_techniques"), QStringLiteral("id_technique"), dest};
}

LinkSpec equipment()
{
    return {QStringLiteral("materiels"), QStringLiteral("lnk_materiels"), QStringLiteral("id_materiel"), None};
}

LinkSpec documentation()
{
    return {QStringLiteral("medias"), QStringLiteral("lnk_medias"), QStringLiteral("id_media"), None};
}

LinkSpec audiences()
{
    return {QStringLiteral("contacts"), QStringLiteral("lnk_spectateurs"), QStringLiteral("id_spectateur"), None};
}

QString candidatesStatement(const QString &table)
{
    // The table name is spliced into the text, so only a table name fits here; the search text of
    // the filtered form goes through :recherche instead.
    return QStringLiteral("select id,nom from ") + table;
}

QString filteredCandidatesStatement(const QString &table)
{
    // The value bound to :recherche is used as the LIKE pattern as given, so any % or _ must
    // already be in it.
    return candidatesStatement(table) + QStringLiteral(" WHERE nom LIKE :recherche");
}

QString rowStatement(const QString &table)
{
    return QStringLiteral("SELECT id,nom from ") + table + QStringLiteral(" WHERE id=:id");
}

namespace {
// Table and column names come from the specs above, never from what the user typed.
QString loadStatement(const LinkSpec &s)
{
    const QString t = s.target;
    const QString l = s.linkTable;
    // The join in the WHERE clause drops a link whose target row no longer exists, so such links
    // are not loaded.
    QString sql = QStringLiteral("SELECT %1.id as id,%1.nom as nom from %1,%2 WHERE ").arg(t, l);
    if (s.dest != None)
        sql += l + QStringLiteral(".dest=:dest AND ");
    sql += QStringLiteral("%2.id_dest=:id AND %1.id=%2.%3 ORDER By %1.nom").arg(t, l, s.linkColumn);
    return sql;
}

QString deleteStatement(const LinkSpec &s)
{
    // With a dest the delete also matches the kind of record, so the links of another kind's
    // record with the same id are kept.
    return QStringLiteral("DELETE FROM ") + s.linkTable +
           (s.dest != None ? QStringLiteral(" WHERE dest=:dest AND id_dest=:id")
                           : QStringLiteral(" WHERE id_dest=:id"));
}

QString insertStatement(const LinkSpec &s)
{
    // :idcat holds the target id for every spec, not only for tags.
    return s.dest != None
               ? QStringLiteral("INSERT INTO %1 (%2,dest,id_dest) VALUES (:idcat,:dest,:iddest)")
                     .arg(s.linkTable, s.linkColumn)
               : QStringLiteral("INSERT INTO %1 (%2,id_dest) VALUES (:idcat,:iddest)").arg(s.linkTable, s.linkColumn);
}

// Runs a statement about the links of one record (:id, and :dest when the table has it).
bool runForRecord(QSqlQuery &q, const QString &sql, const LinkSpec &spec, qint64 id)
{
    // save reuses one QSqlQuery, and each prepare replaces the statement it held before.
    if (!q.prepare(sql))
        return false;
    if (spec.dest != None)
        q.bindValue(QStringLiteral(":dest"), spec.dest);
    q.bindValue(QStringLiteral(":id"), id);
    return q.exec();
}
} // namespace

bool load(QSqlDatabase db, const LinkSpec &spec, qint64 id, QVector<Linked> *rows, QString *error)
{
    // Cleared first, so after a failure rows is empty.
    rows->clear();
    QSqlQuery q(db);
    if (!runForRecord(q, loadStatement(spec), spec, id))
        return StoreMessages::fail(error, q);
    while (q.next())
        rows->append({q.value(0).toLongLong(), q.value(1).toString()});
    return true;
}

bool save(QSqlDatabase db, const LinkSpec &spec, qint64 id, const QVector<qint64> &targetIds, QString *error)
{
    // The old links go only together with the new ones being written.
    WriteUnit unit(db);
    if (!unit.started())
        return StoreMessages::fail(error, unit.error());
    QSqlQuery q(db);
    if (!runForRecord(q, deleteStatement(spec), spec, id))
        return StoreMessages::fail(error, q);
    // Prepared once, then rebound and run for each target.
    if (!q.prepare(insertStatement(spec)))
        return StoreMessages::fail(error, q);
    // Each entry gives one insert, repeats included; an empty targetIds only removes the existing
    // links.
    for (qint64 target : targetIds) {
        q.bindValue(QStringLiteral(":idcat"), target);
        if (spec.dest != None)
            q.bindValue(QStringLiteral(":dest"), spec.dest);
        q.bindValue(QStringLiteral(":iddest"), id);
        if (!q.exec())
            return StoreMessages::fail(error, q);
    }
    // Releases the statement before the unit commits.
    q.finish();
    return unit.commit() || StoreMessages::fail(error, unit.error());
}

bool fetch(QSqlDatabase db, const QString &table, qint64 id, Linked *row)
{
    QSqlQuery q(db);
    if (!q.prepare(rowStatement(table)))
        return false;
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec() || !q.next())
        return false;
    *row = {q.value(0).toLongLong(), q.value(1).toString()};
    return true;
}

QString nameOf(QSqlDatabase db, const QString &table, qint64 id)
{
    // 0 is the "none" reference and is answered without a query.
    if (id == 0)
        return QString();
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SELECT nom from ") + table + QStringLiteral(" WHERE id=:id")))
        return QString();
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec() || !q.next())
        return QString();
    return q.value(0).toString();
}

bool storagePlaceInfo(QSqlDatabase db, qint64 id, QString *text)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SELECT nom,description FROM rangement WHERE id=:id")))
        return false;
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec() || !q.next())
        return false;
    *text = q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString();
    return true;
}

} // namespace RecordLinks
