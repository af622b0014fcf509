/*
 * Reads and writes technical sheets, their cues and their music rows through Qt SQL. Each
 * statement goes through run, which binds values by name, and each write goes through inUnit,
 * which runs the statements of one action inside a WriteUnit and commits only when all of them
 * succeed. The cues of a sheet are ranked 1 to n in the ordre column: shiftCuesAbove opens or
 * closes a slot, while deleteCueAt and closeRankGaps call renumber to restore the sequence.
 * newSheetId picks an id above both the stored sheets and the ids still named by leftover cue or
 * music rows.
 */
#include "sheets/Sheets.h"

#include "common/Inventory.h"
#include "common/SqlText.h"
#include "common/StoreMessages.h"
#include "store/WriteUnit.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

namespace Sheets {

const QString DuplicateText = QStringLiteral("Une fiche portant ce nom existe déjà !");
const QString LastCueText = QStringLiteral("La fiche technique doit comporter au moins une séquence !");

namespace {

// Shared placeholder; it is bound to the sheet id in most statements and to a cue id in renumber.
const QString Id = QStringLiteral(":id");

// Runs a prepared statement with its values bound by name; the query keeps why it failed.
bool run(QSqlQuery &q, const QString &sql, const QVector<QPair<QString, QVariant>> &values)
{
    if (!q.prepare(sql))
        return false;
    for (const auto &v : values)
        q.bindValue(v.first, v.second);
    return q.exec();
}

// One write of the user's action, kept whole or not at all; a failure leaves the driver's text in
// `error`.
bool inUnit(const QSqlDatabase &db, const std::function<bool(QSqlQuery &)> &writes, QString *error)
{
    // The unit is opened before any statement, so every write of `writes` belongs to it; if it
    // cannot start, nothing runs.
    WriteUnit unit(db);
    if (!unit.started())
        return StoreMessages::fail(error, unit.error());
    {
        QSqlQuery q(db);
        if (!writes(q))
            return StoreMessages::fail(error, q);
    }
    // The commit is attempted only after every write has succeeded.
    return unit.commit() || StoreMessages::fail(error, unit.error());
}

QString text(const QVariant &value)
{
    // A null string becomes an empty one, so the bound value is empty text rather than NULL; e.g.
    // a missing cell read with QStringList::value is stored as "".
    const QString s = value.toString();
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

const RecordKind::Kind &kind()
{
    using RecordKind::Type;
    // Built once on the first call and shared; nom and demarrage are limited to TitleLimit
    // characters, and type_numero is a reference.
    static const RecordKind::Kind k{QStringLiteral("fiches_techniques"),
                                    {{QStringLiteral("nom"), Type::Text, TitleLimit},
                                     {QStringLiteral("remarques"), Type::Text},
                                     {QStringLiteral("contraintes"), Type::Text},
                                     {QStringLiteral("temps_installation"), Type::Text},
                                     {QStringLiteral("temps_desinstallation"), Type::Text},
                                     {QStringLiteral("duree_numero"), Type::Text},
                                     {QStringLiteral("type_numero"), Type::Reference},
                                     {QStringLiteral("demarrage"), Type::Text, TitleLimit}},
                                    {},
                                    true};
    return k;
}

bool list(QSqlQuery &query, const QString &filter)
{
    return SqlText::search(query, QStringLiteral("SELECT id,nom from fiches_techniques ORDER By nom"),
                           QStringLiteral("SELECT id,nom from fiches_techniques WHERE (nom LIKE :clausewhere)  "
                                          "ORDER By nom"),
                           filter);
}

QString countText(int count, bool searching)
{
    return Inventory::countText({QStringLiteral(" fiche(s)  "), QStringLiteral(" fiche(s) enregistrée(s)  ")}, count,
                                searching);
}

bool remove(const QSqlDatabase &db, qint64 sheetId, QString *error)
{
    // Cue and music rows go first, then routines and sequences are pointed to 0, and the sheet row
    // goes last; each statement binds :id to sheetId.
    const Inventory::DeleteCascade cascade{
        {},
        {{QStringLiteral("DELETE FROM musiques WHERE id_fiche_technique=:id"), Id},
         {QStringLiteral("DELETE FROM cues WHERE id_fiche_technique=:id"), Id},
         {QStringLiteral("UPDATE routines SET fiche_technique_interne=0 WHERE fiche_technique_interne=:id"), Id},
         {QStringLiteral("UPDATE enchainements SET fiche_technique_interne=0 WHERE fiche_technique_interne=:id"), Id},
         {QStringLiteral("DELETE FROM fiches_techniques WHERE id=:id"), Id}}};
    return Inventory::remove(db, cascade, sheetId, error);
}

int cueCount(const QSqlDatabase &db, qint64 sheetId)
{
    QSqlQuery q(db);
    // A failure to run or to fetch the single COUNT row yields -1, which callers treat as fewer
    // than one cue.
    if (!run(q, QStringLiteral("SELECT COUNT(id) as nb from cues WHERE id_fiche_technique=:id"), {{Id, sheetId}}) ||
        !q.next())
        return -1;
    return q.value(0).toInt();
}

bool cueAt(const QSqlDatabase &db, qint64 sheetId, int rank, Cue *cue, QString *error)
{
    QSqlQuery q(db);
    if (!run(q,
             QStringLiteral("SELECT id,titre, visuel,repere,lumiere,son, ordre from cues WHERE id_fiche_technique=:id "
                            "AND ordre=:ordre ORDER By ordre ASC"),
             {{Id, sheetId}, {QStringLiteral(":ordre"), rank}}))
        return StoreMessages::fail(error, q);
    // No row and no driver error means the rank is empty: false is returned with `error`
    // untouched, so a caller tells a missing cue from a failed read by checking `error`.
    if (!q.next())
        return q.lastError().isValid() ? StoreMessages::fail(error, q) : false;
    cue->id = q.value(0).toLongLong();
    cue->title = q.value(1).toString();
    cue->picture = q.value(2).toByteArray();
    cue->event = q.value(3).toString();
    cue->light = q.value(4).toString();
    cue->sound = q.value(5).toString();
    return true;
}

bool saveCue(const QSqlDatabase &db, qint64 sheetId, int rank, Cue *cue, QString *error)
{
    // A positive id means the row exists and is updated in place; otherwise a row is inserted
    // under the sheet id.
    const bool stored = cue->id > 0;
    qint64 inserted = 0;
    const bool ok = inUnit(
        db,
        [&](QSqlQuery &q) {
            const QVector<QPair<QString, QVariant>> values{
                {QStringLiteral(":titre"), cue->title},  {QStringLiteral(":visuel"), cue->picture},
                {QStringLiteral(":repere"), cue->event}, {QStringLiteral(":lumiere"), cue->light},
                {QStringLiteral(":son"), cue->sound},    {QStringLiteral(":ordre"), rank}};
            // The update also rewrites ordre, so saving a stored cue at another rank moves it
            // there.
            if (stored)
                return run(q,
                           QStringLiteral("UPDATE cues SET titre=:titre, visuel=:visuel ,  repere=:repere, "
                                          "lumiere=:lumiere, son=:son , ordre=:ordre WHERE id=:id_cue"),
                           values + QVector<QPair<QString, QVariant>>{{QStringLiteral(":id_cue"), cue->id}});
            if (!run(q,
                     QStringLiteral(
                         "INSERT INTO cues (titre, visuel ,  repere, lumiere, son , id_fiche_technique, ordre) "
                         "VALUES (:titre, :visuel , :repere, :lumiere, :son , :id_fiche_technique, :ordre)"),
                     values + QVector<QPair<QString, QVariant>>{{QStringLiteral(":id_fiche_technique"), sheetId}}))
                return false;
            // lastInsertId is read on the same query right after the insert; a value of 0 or less
            // fails the unit, so the insert is not committed.
            inserted = q.lastInsertId().toLongLong();
            return inserted > 0;
        },
        error);
    // cue->id changes only after the commit, so a failed save leaves a new cue marked as unstored.
    if (ok && !stored)
        cue->id = inserted;
    return ok;
}

bool shiftCuesAbove(const QSqlDatabase &db, qint64 sheetId, int rank, int step, QString *error)
{
    return inUnit(
        db,
        [&](QSqlQuery &q) {
            // Example: ranks 1 to 4 with rank 2 and step 1 turn 3 and 4 into 4 and 5, freeing rank
            // 3; step -1 moves them back.
            return run(
                q, QStringLiteral("UPDATE cues SET ordre=ordre+:step WHERE id_fiche_technique=:id and ordre>:curcue"),
                {{QStringLiteral(":step"), step}, {Id, sheetId}, {QStringLiteral(":curcue"), rank}});
        },
        error);
}

namespace {
// The k-th cue of the sheet in rank order gets the rank k.
bool renumber(QSqlQuery &q, qint64 sheetId)
{
    // Ties on ordre are broken by id, so a repeated rank gets a stable order.
    if (!run(q, QStringLiteral("SELECT id,ordre from cues WHERE id_fiche_technique=:id ORDER By ordre ASC, id ASC"),
             {{Id, sheetId}}))
        return false;
    QVector<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    // finish releases the SELECT result before the same query is reused for the updates.
    q.finish();
    // Example: ranks 1, 3, 3, 7 on ids 5, 2, 9, 4 become 1, 2, 3, 4 for ids 5, 2, 9, 4.
    for (int k = 0; k < ids.size(); ++k)
        if (!run(q, QStringLiteral("UPDATE cues SET ordre=:ordre WHERE id=:id"),
                 {{QStringLiteral(":ordre"), k + 1}, {Id, ids[k]}}))
            return false;
    return true;
}
} // namespace

bool deleteCueAt(const QSqlDatabase &db, qint64 sheetId, int rank, QString *error)
{
    return inUnit(
        db,
        [&](QSqlQuery &q) {
            // The delete and the renumbering share one unit, so the gap at `rank` closes in the
            // same commit.
            if (!run(q, QStringLiteral("DELETE FROM cues WHERE id_fiche_technique=:id AND ordre=:ordre"),
                     {{Id, sheetId}, {QStringLiteral(":ordre"), rank}}))
                return false;
            return renumber(q, sheetId);
        },
        error);
}

bool closeRankGaps(const QSqlDatabase &db, qint64 sheetId)
{
    {
        QSqlQuery q(db);
        // One aggregate row tells whether the ranks are already 1 to n: count, min, max, distinct
        // count and the number of ranks whose SQLite type is not integer.
        if (!run(q,
                 QStringLiteral("SELECT COUNT(*), MIN(ordre), MAX(ordre), COUNT(DISTINCT ordre), "
                                "SUM(typeof(ordre)<>'integer') FROM cues WHERE id_fiche_technique=:id"),
                 {{Id, sheetId}}) ||
            !q.next())
            return false;
        const qint64 count = q.value(0).toLongLong();
        // Example: ranks 1, 2, 3 give 3, 1, 3, 3, 0 and nothing is written; ranks 1, 2, 2 give
        // only 2 distinct values and lead to a renumber. A sheet without cues returns true.
        if (count == 0 || (q.value(1).toLongLong() == 1 && q.value(2).toLongLong() == count &&
                           q.value(3).toLongLong() == count && q.value(4).toLongLong() == 0))
            return true;
    }
    return inUnit(
        db, [&](QSqlQuery &q) { return renumber(q, sheetId); }, nullptr);
}

qint64 newSheetId(const QSqlDatabase &db, QString *error)
{
    const qint64 sheets = RecordKind::newId(db, kind(), error);
    if (sheets == 0)
        return 0;
    QSqlQuery q(db);
    if (!run(q,
             QStringLiteral("SELECT MAX(CAST(id_fiche_technique AS INTEGER)) FROM (SELECT id_fiche_technique FROM cues "
                            "UNION ALL SELECT id_fiche_technique FROM musiques)"),
             {}) ||
        !q.next()) {
        StoreMessages::fail(error, q);
        return 0;
    }
    // Example: newId gives 8 while a cue row still names sheet 11, so 12 is used; with no cue or
    // music rows MAX is NULL, read as 0, and the sheet value wins.
    return qMax(sheets, q.value(0).toLongLong() + 1);
}

bool deleteCues(const QSqlDatabase &db, qint64 sheetId, QString *error)
{
    return inUnit(
        db,
        [&](QSqlQuery &q) {
            return run(q, QStringLiteral("DELETE FROM cues WHERE id_fiche_technique=:id"), {{Id, sheetId}});
        },
        error);
}

QVector<QStringList> music(const QSqlDatabase &db, qint64 sheetId, bool *ok)
{
    QVector<QStringList> rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool ran = run(q,
                         QStringLiteral("SELECT id,artiste , titre , album , duree FROM musiques WHERE "
                                        "id_fiche_technique=:id_fiche ORDER By id ASC"),
                         {{QStringLiteral(":id_fiche"), sheetId}});
    // `ok` reports only whether the statement ran; a failure returns an empty list.
    if (ok)
        *ok = ran;
    while (ran && q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString()});
    return rows;
}

bool saveMusic(const QSqlDatabase &db, qint64 sheetId, const QVector<QStringList> &rows, QString *error)
{
    return inUnit(
        db,
        [&](QSqlQuery &q) {
            // Replacing means deleting every stored row of the sheet, then inserting the grid rows
            // in order, all in one unit.
            if (!run(q, QStringLiteral("DELETE FROM musiques WHERE id_fiche_technique=:id"), {{Id, sheetId}}))
                return false;
            for (const QStringList &row : rows) {
                // value() gives a null string for a missing cell, so a shorter row counts as blank
                // in those cells.
                const QString cell[4] = {row.value(0), row.value(1), row.value(2), row.value(3)};
                if (cell[0].isEmpty() && cell[1].isEmpty() && cell[2].isEmpty() && cell[3].isEmpty())
                    continue;
                if (!run(
                        q,
                        QStringLiteral("INSERT INTO musiques (artiste, titre, album, duree, id_fiche_technique) VALUES "
                                       "(:artiste, :titre, :album, :duree, :id_fiche_technique)"),
                        {{QStringLiteral(":artiste"), text(cell[0])},
                         {QStringLiteral(":titre"), text(cell[1])},
                         {QStringLiteral(":album"), text(cell[2])},
                         {QStringLiteral(":duree"), text(cell[3])},
                         {QStringLiteral(":id_fiche_technique"), sheetId}}))
                    return false;
            }
            return true;
        },
        error);
}

} // namespace Sheets
