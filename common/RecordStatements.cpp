/*
 * Runs the read and the save of a named record from statements and bindings the caller supplies.
 * readRow binds only :id and separates a missing row from a failed statement; save first counts
 * records having the name, then prepares the insert or the update on the same query.
 */
#include "common/RecordStatements.h"

#include "common/StoreMessages.h"

#include <QSqlQuery>

namespace RecordStatements {

QVariant text(const QString &value)
{
    // A null QString would be bound as NULL; an empty text is stored as '' instead.
    return QVariant(value.isNull() ? QStringLiteral("") : value);
}

bool readRow(QSqlDatabase db, const QString &sql, qint64 id, QSqlRecord *row, bool *failed)
{
    QSqlQuery q(db);
    const bool ran = q.prepare(sql) && (q.bindValue(QStringLiteral(":id"), id), q.exec());
    if (failed)
        *failed = !ran;
    // failed is true only when the statement could not run; a run with no row returns false with
    // failed false.
    if (!ran)
        StoreMessages::noteFailure(q);
    if (!ran || !q.next())
        return false;
    *row = q.record();
    return true;
}

SaveResult save(QSqlDatabase db, const NamedRecord &statements, bool isNew, qint64 id, const QString &name,
                const Bindings &values)
{
    QSqlQuery q(db);
    // The caller's name is compared as given: no trimming and no empty check happen here.
    if (!q.prepare(isNew ? statements.duplicateNew : statements.duplicateEdit))
        return SaveResult::Failed;
    q.bindValue(QStringLiteral(":nom"), name);
    if (!isNew)
        q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec() || !q.next())
        return SaveResult::Failed;
    if (q.value(0).toLongLong() != 0)
        return SaveResult::Duplicate;
    q.finish();
    if (!q.prepare(isNew ? statements.insert : statements.update))
        return SaveResult::Failed;
    // Bindings are applied exactly as supplied, so an update's :id must be among them.
    for (const Binding &b : values)
        q.bindValue(b.parameter, b.value);
    if (!q.exec())
        return SaveResult::Failed;
    q.finish();
    return SaveResult::Saved;
}

} // namespace RecordStatements
