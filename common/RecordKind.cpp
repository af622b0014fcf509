/*
 * Builds SQL text for a Kind from its column declaration and runs the read and the save of single
 * records with bound values. The statement builders only format the table and column names taken
 * from the Kind; values always go through named placeholders such as :id, :nom and one per column.
 * read fills a Values hash by column name. save trims the name, counts case-insensitive
 * duplicates, then prepares an insert or an update on the same query and binds each column through
 * bound, which turns whatever a field holds into the stored type. newId hands count and
 * descending-id statements for the kind's table to nextRecordId.
 */
#include "common/RecordKind.h"

#include "common/FieldRules.h"
#include "common/RecordIds.h"
#include "common/StoreMessages.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>

namespace RecordKind {

// Linear search; the pointer refers into the Kind's own columns vector, and nullptr means no
// column has that name.
const Column *Kind::column(const QString &name) const
{
    for (const Column &c : columns)
        if (c.name == name)
            return &c;
    return nullptr;
}

QString readStatement(const Kind &kind)
{
    return QStringLiteral("SELECT * from %1 WHERE id=:id").arg(kind.table);
}

QString duplicateStatement(const Kind &kind, bool isNew)
{
    // NOCASE belongs to the name comparison, not to the id.
    const QString sql =
        QStringLiteral("SELECT COUNT(*) as nb from %1 WHERE %2=:nom COLLATE NOCASE").arg(kind.table, kind.nameColumn);
    // On an edit the record itself is excluded, so keeping its own name is not counted as a
    // duplicate: the text then ends "WHERE nom=:nom COLLATE NOCASE AND id<>:id".
    return isNew ? sql : sql + QStringLiteral(" AND id<>:id");
}

QString insertStatement(const Kind &kind)
{
    QStringList names, values;
    // Without editorIds the database assigns the id, so neither the id column nor its placeholder
    // appears.
    if (kind.editorIds) {
        names << QStringLiteral("id");
        values << QStringLiteral(":id");
    }
    for (const Column &c : kind.columns) {
        names << c.name;
        values << QLatin1Char(':') + c.name;
    }
    // The second member of a fixed pair is inserted as literal SQL text, not bound, so it must
    // itself be valid SQL, such as "0".
    for (const auto &f : kind.fixed) {
        names << f.first;
        values << f.second;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(kind.table, names.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

QString updateStatement(const Kind &kind)
{
    QStringList sets;
    for (const Column &c : kind.columns)
        sets << c.name + QStringLiteral("=:") + c.name;
    for (const auto &f : kind.fixed)
        sets << f.first + QLatin1Char('=') + f.second;
    // The id is never in the SET list, so an update cannot change it.
    return QStringLiteral("UPDATE %1 SET %2 WHERE id=:id").arg(kind.table, sets.join(QLatin1Char(',')));
}

QString importStatement(const Kind &kind)
{
    QStringList names;
    // Columns marked Import::None are left out, so an imported row keeps NULL there; every other
    // column, Blank ones included, gets a placeholder the import must bind.
    for (const Column &c : kind.columns)
        if (c.import != Import::None)
            names << c.name;
    // Unlike insertStatement, fixed columns get a placeholder here, so the import binds its own
    // marker instead of the literal.
    for (const auto &f : kind.fixed)
        names << f.first;
    QStringList values;
    for (const QString &n : names)
        values << QLatin1Char(':') + n;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(kind.table, names.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

QVector<const Column *> exportedColumns(const Kind &kind)
{
    QVector<const Column *> out;
    for (const Column &c : kind.columns)
        if (c.exportRank > 0)
            out << &c;
    // std::sort is not stable, so the order is fixed only by distinct exportRank values.
    std::sort(out.begin(), out.end(), [](const Column *a, const Column *b) { return a->exportRank < b->exportRank; });
    return out;
}

QString exportStatement(const Kind &kind)
{
    QStringList selected;
    QString join;
    for (const Column *c : exportedColumns(kind)) {
        // The LEFT OUTER JOIN keeps a record whose author id matches no author, with a NULL name
        // in that element.
        if (c->import == Import::Author) {
            selected << QStringLiteral("auteurs.nom AS ") + c->element;
            join = QStringLiteral(" LEFT OUTER JOIN auteurs ON (%1.%2=auteurs.id)").arg(kind.table, c->name);
        } else {
            selected << QStringLiteral("%1.%2 AS %3").arg(kind.table, c->name, c->element);
        }
    }
    // Pictures have no rank, so they follow the ranked columns under their own name, for example
    // "materiels.visuel AS visuel".
    for (const Column &c : kind.columns)
        if (c.type == Type::Picture)
            selected << QStringLiteral("%1.%2 AS %2").arg(kind.table, c.name);
    // The name column is qualified by the table so that auteurs.nom from the join cannot make
    // ORDER BY ambiguous.
    return QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %2.%4")
        .arg(selected.join(QLatin1Char(',')), kind.table, join, kind.nameColumn);
}

QVariant blankValue(const Column &column)
{
    // An invalid QVariant yields "" for Text and Amount, the unset flag text for Flag, 0 for
    // Switch and Reference, and an empty byte array for Picture.
    return bound(column, QVariant());
}

namespace {
// A check box's state, or a flag as stored ("1").
bool isSet(const QVariant &value)
{
    // A Bool comes from a check box; any other value is judged as stored.
    return value.userType() == QMetaType::Bool ? value.toBool() : FieldRules::flagIsSet(value);
}
} // namespace

QVariant bound(const Column &column, const QVariant &value)
{
    switch (column.type) {
    case Type::Text:
    case Type::Amount: {
        const QString text = value.toString();
        // toString on an invalid QVariant gives a null QString, which would be bound as NULL;
        // replacing it with "" keeps the promise of Type::Text.
        return QVariant(text.isNull() ? QStringLiteral("") : text);
    }
    case Type::Flag:
        return FieldRules::flagText(isSet(value));
    case Type::Switch:
        return isSet(value) ? 1 : 0;
    case Type::Reference:
        // An empty or non-numeric value converts to 0, the "none" reference.
        return value.toLongLong();
    case Type::Picture:
        return value.toByteArray();
    }
    return value;
}

bool read(const QSqlDatabase &db, const Kind &kind, qint64 id, Values *values, bool *failed)
{
    values->clear();
    QSqlQuery q(db);
    // The comma operator runs bindValue only after a successful prepare; ran is false when either
    // prepare or exec fails.
    const bool ran = q.prepare(readStatement(kind)) && (q.bindValue(QStringLiteral(":id"), id), q.exec());
    if (failed)
        *failed = !ran;
    if (!ran)
        StoreMessages::noteFailure(q);
    // A statement that runs but returns no row leaves failed false, so a caller can tell a missing
    // record from an unreadable one.
    if (!ran || !q.next())
        return false;
    const QSqlRecord row = q.record();
    // Only declared columns are copied; a declared column absent from the row gives an invalid
    // QVariant.
    for (const Column &c : kind.columns)
        values->insert(c.name, row.value(c.name));
    return true;
}

qint64 newId(const QSqlDatabase &db, const Kind &kind)
{
    // A count of 0 gives 1; ids 3, 10 and 7 give 11; a failed statement gives 0, which save
    // refuses for a kind with editorIds.
    return nextRecordId(db, QStringLiteral("SELECT COUNT(id) as nb from %1").arg(kind.table),
                        QStringLiteral("SELECT id from %1 ORDER By id DESC").arg(kind.table));
}

SaveResult save(const QSqlDatabase &db, const Kind &kind, bool isNew, qint64 id, Values &values)
{
    // The trimmed name is written back, so both the bound value and the caller's values hold it.
    const QString name = FieldRules::trimName(values.value(kind.nameColumn).toString());
    values.insert(kind.nameColumn, name);
    if (name.isEmpty())
        return SaveResult::Empty;
    // No id could be chosen: nothing is written under a made-up one.
    if (kind.editorIds && id < 1)
        return SaveResult::Failed;
    QSqlQuery q(db);
    if (!q.prepare(duplicateStatement(kind, isNew)))
        return StoreMessages::noteFailure(q), SaveResult::Failed;
    q.bindValue(QStringLiteral(":nom"), name);
    if (!isNew)
        q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec() || !q.next())
        return StoreMessages::noteFailure(q), SaveResult::Failed;
    const qint64 taken = q.value(0).toLongLong();
    // The count must be finished before the same query is prepared again for the write.
    q.finish();
    if (taken != 0)
        return SaveResult::Duplicate;
    if (!q.prepare(isNew ? insertStatement(kind) : updateStatement(kind)))
        return StoreMessages::noteFailure(q), SaveResult::Failed;
    // An update always needs :id for its WHERE clause; an insert binds it only when the editor
    // chose the id.
    if (!isNew || kind.editorIds)
        q.bindValue(QStringLiteral(":id"), id);
    for (const Column &c : kind.columns)
        q.bindValue(QLatin1Char(':') + c.name, bound(c, values.value(c.name)));
    const bool ok = q.exec();
    if (!ok)
        StoreMessages::noteFailure(q);
    q.finish();
    return ok ? SaveResult::Saved : SaveResult::Failed;
}

} // namespace RecordKind
