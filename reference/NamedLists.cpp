/*
 * NamedLists holds the statements for the storage-place, tag and author tables and the steps that
 * add, delete and rename their rows by name. Each table is described by a static Spec built on
 * first use. add, remove and renameAuthor take a Spec and run its statements through a single
 * QSqlQuery, in turn. Adding and renaming compare names without regard to letter case, through
 * COLLATE NOCASE. Deleting first clears whatever refers to the row's id, then deletes by name.
 */
#include "reference/NamedLists.h"

#include "common/RecordKinds.h"
#include "common/SqlText.h"
#include "common/Text.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace NamedLists {

const Spec &storagePlaces()
{
    // Storage places have a description, so the insert binds :description too. Deleting one sets
    // id_rangement to 0 in both materiels and medias.
    static const Spec s{
        QStringLiteral("rangement"),
        QStringLiteral("SELECT nom, description from rangement ORDER By nom"),
        QStringLiteral("SELECT nom, description from rangement WHERE (nom LIKE :clausewhere) "
                       "OR (description LIKE :clausewhere) ORDER By nom"),
        QStringLiteral("SELECT COUNT(*) as nb from rangement WHERE nom=:nom COLLATE NOCASE"),
        QStringLiteral("INSERT INTO rangement ( nom , description ) VALUES ( :nom , :description )"),
        true,
        QStringLiteral("SELECT id FROM rangement WHERE nom=:nom "),
        {{QStringLiteral("UPDATE materiels set id_rangement=0 WHERE id_rangement=:id_rangement"),
          QStringLiteral(":id_rangement")},
         {QStringLiteral("UPDATE medias set id_rangement=0 WHERE id_rangement=:id_rangement"),
          QStringLiteral(":id_rangement")}},
        QStringLiteral("DELETE FROM rangement WHERE nom=:nom "),
    };
    return s;
}

const Spec &tags()
{
    // A tag's links are removed rather than zeroed: deleting "X" removes every lnk_categories row
    // that pointed at X's id.
    static const Spec s{
        QStringLiteral("categorie"),
        QStringLiteral("SELECT nom from categorie ORDER By nom"),
        QStringLiteral("SELECT nom from categorie WHERE (nom LIKE :clausewhere) ORDER By nom"),
        QStringLiteral("SELECT COUNT(*) as nb from categorie WHERE nom=:nom COLLATE NOCASE"),
        QStringLiteral("INSERT INTO categorie ( nom ) VALUES ( :nom )"),
        false,
        QStringLiteral("SELECT id FROM categorie WHERE nom=:nom "),
        {{QStringLiteral("DELETE FROM lnk_categories WHERE id_categorie=:id_categorie"),
          QStringLiteral(":id_categorie")}},
        QStringLiteral("DELETE FROM categorie WHERE nom=:nom "),
    };
    return s;
}

const Spec &authors()
{
    // The author insert statement is built from the authors record kind, not written out here.
    static const Spec s{
        QStringLiteral("auteurs"),
        QStringLiteral("SELECT id,nom from auteurs ORDER By nom"),
        QStringLiteral("SELECT id,nom from auteurs  WHERE (nom LIKE :clausewhere) ORDER By nom"),
        QStringLiteral("SELECT COUNT(*) as nb from auteurs WHERE nom=:nom COLLATE NOCASE"),
        RecordKind::insertStatement(RecordKinds::authors()),
        false,
        QStringLiteral("SELECT id FROM auteurs WHERE nom=:nom "),
        // Techniques keep the id of a deleted author.
        {{QStringLiteral("UPDATE medias set id_auteur=0 WHERE id_auteur=:id_auteur"), QStringLiteral(":id_auteur")},
         {QStringLiteral("UPDATE routines set id_createur=0 WHERE id_createur=:id_auteur"),
          QStringLiteral(":id_auteur")}},
        QStringLiteral("DELETE FROM auteurs WHERE nom=:nom "),
    };
    return s;
}

qint64 count(QSqlQuery &q)
{
    // The query must already be prepared and bound. A failed exec or an empty result both give -1,
    // which callers treat as a failure, distinct from a count of 0.
    if (!q.exec() || !q.next())
        return -1;
    const qint64 n = q.value(0).toLongLong();
    // finish() releases the result so the same query object can be prepared again by the caller.
    q.finish();
    return n;
}

AddResult add(QSqlDatabase db, const Spec &spec, const QString &name, const QString &description, QString *trimmedName)
{
    const QString trimmed = Text::trimBlanksAndControls(name);
    // The trimmed name is handed back before the empty test, so the caller sees it even when the
    // result is Empty.
    if (trimmedName)
        *trimmedName = trimmed;
    if (trimmed.isEmpty())
        return AddResult::Empty;
    QSqlQuery q(db);
    // The duplicate test uses COLLATE NOCASE. Adding "cave" when "Cave" exists counts 1 and
    // returns Duplicate.
    q.prepare(spec.duplicateTest);
    q.bindValue(QStringLiteral(":nom"), trimmed);
    const qint64 n = count(q);
    if (n < 0)
        return AddResult::Failed;
    if (n > 0)
        return AddResult::Duplicate;
    q.prepare(spec.insertStatement);
    q.bindValue(QStringLiteral(":nom"), trimmed);
    // The description is bound only for specs that have one, so insert statements without
    // :description are not given an unknown parameter.
    if (spec.hasDescription)
        q.bindValue(QStringLiteral(":description"), description);
    if (!q.exec())
        return AddResult::Failed;
    q.finish();
    return AddResult::Added;
}

bool remove(QSqlDatabase db, const Spec &spec, const QString &name)
{
    QSqlQuery q(db);
    q.prepare(spec.idStatement);
    q.bindValue(QStringLiteral(":nom"), name);
    // When no row has the name, the loop below does nothing and the delete still runs. It then
    // affects no row and returns true if it executes.
    if (!q.exec())
        return false;
    // Every row of that name loses its references, not only the first.
    QStringList ids;
    while (q.next())
        ids << QString::number(q.value(0).toLongLong());
    // All ids are read before any update, because the same query object is re-prepared for the
    // reference statements.
    q.finish();
    for (const QString &id : ids) {
        for (const Reference &r : spec.references) {
            q.prepare(r.statement);
            // The id is bound as decimal text, as the Reference parameter expects.
            q.bindValue(r.parameter, id);
            if (!q.exec())
                return false;
            q.finish();
        }
    }
    q.prepare(spec.deleteStatement);
    q.bindValue(QStringLiteral(":nom"), name);
    const bool ok = q.exec();
    q.finish();
    return ok;
}

RenameResult renameAuthor(QSqlDatabase db, qint64 id, const QString &currentName, const QString &newName)
{
    const QString name = Text::trimBlanksAndControls(newName);
    // Only an exact match counts as unchanged. Changing "victor hugo" to "Victor Hugo" goes on to
    // the duplicate test.
    if (name.isEmpty() || name == currentName)
        return RenameResult::Unchanged;
    QSqlQuery q(db);
    // NOCASE on the name itself: another author's name in other letter case is taken too.
    q.prepare(QStringLiteral("SELECT COUNT(*) as nb from auteurs WHERE nom=:nom COLLATE NOCASE AND id<>:id"));
    q.bindValue(QStringLiteral(":nom"), name);
    q.bindValue(QStringLiteral(":id"), id);
    const qint64 n = count(q);
    if (n < 0)
        return RenameResult::Failed;
    if (n > 0)
        return RenameResult::Duplicate;
    q.prepare(QStringLiteral("UPDATE auteurs SET nom=:nom WHERE id=:id"));
    q.bindValue(QStringLiteral(":nom"), name);
    q.bindValue(QStringLiteral(":id"), id);
    const bool ok = q.exec();
    q.finish();
    return ok ? RenameResult::Renamed : RenameResult::Failed;
}

bool list(QSqlQuery &query, const Spec &spec, const QString &filter)
{
    // SqlText::search chooses between the two statements by the filter and binds it.
    return SqlText::search(query, spec.listStatement, spec.filteredStatement, filter);
}

} // namespace NamedLists
