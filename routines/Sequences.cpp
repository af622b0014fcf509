/*
 * Database statements and text helpers behind the sequence windows. A sequence's routines are
 * lnk_enchainements rows ordered by position: routines reads them, saveRoutines replaces them all,
 * and assign and test compare them with lnk_spectateurs to record or show which contact has seen
 * which routine. durationSeconds, totalText and csvLines work on texts alone and touch no
 * database. routines and routine build their statements from RoutineColumns and CreatorJoin, so
 * routineOf reads both results by the same column indices.
 */
#include "routines/Sequences.h"

#include "common/SqlText.h"
#include "common/StoreMessages.h"
#include "store/WriteUnit.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace Sequences {

const QString DuplicateText = QStringLiteral("Un enchainement portant ce nom existe déjà !");
const QString AssignedText = QStringLiteral("Affectation effectuée !");
const QString NotSeenMark = QStringLiteral(" [ OK ] ");
const QString SeenMark = QStringLiteral("*** DEJA VU ***");

namespace {
// The creator comes from a join on the author's primary key, so each routine stays one row; a
// creator id below 1 or of a deleted author gives an empty name.
const QString RoutineColumns =
    QStringLiteral("SELECT routines.id as id_routine,routines.nom as nom,auteurs.nom as nom_createur, routines.duree "
                   "as duree from ");
const QString CreatorJoin =
    QStringLiteral(" LEFT OUTER JOIN auteurs ON routines.id_createur=auteurs.id AND routines.id_createur>=1");

// Reads the four columns of RoutineColumns in their order: id, name, creator, duration. A NULL
// creator gives an empty name.
Routine routineOf(const QSqlQuery &q)
{
    return {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}
} // namespace

// Both the full and the filtered statement are handed to SqlText::search together with the search
// text.
bool list(QSqlQuery &query, const QString &search)
{
    return SqlText::search(query, QStringLiteral("SELECT id,nom from enchainements ORDER By nom"),
                           QStringLiteral("SELECT id,nom from enchainements WHERE (nom LIKE :clausewhere) OR "
                                          "(description LIKE :clausewhere)  ORDER By nom"),
                           search);
}

const Inventory::CountTexts &countTexts()
{
    static const Inventory::CountTexts t{QStringLiteral(" enchainement(s)  "),
                                         QStringLiteral(" enchainement(s) enregistré(s)  ")};
    return t;
}

QString deleteQuestion(const QString &name)
{
    return QStringLiteral("Voulez-vous supprimer l'enchainement ") + name + QStringLiteral(" ?");
}

// The links are deleted before the sequence row, so no link is left pointing at a sequence id that
// no longer exists.
const Inventory::DeleteCascade &deleteCascade()
{
    static const QString param = QStringLiteral(":id");
    static const Inventory::DeleteCascade c{
        {},
        {
            {QStringLiteral("DELETE FROM lnk_enchainements WHERE id_enchainement=:id"), param},
            {QStringLiteral("DELETE FROM enchainements WHERE id=:id"), param},
        },
    };
    return c;
}

const RecordKind::Kind &kind()
{
    using RecordKind::Type;
    static const RecordKind::Kind k{
        QStringLiteral("enchainements"),
        {
            {QStringLiteral("nom"), Type::Text, 255},
            {QStringLiteral("description"), Type::Text, 255},
            {QStringLiteral("fiche_technique_interne"), Type::Reference},
        },
        {},
        true,
    };
    return k;
}

// rows is emptied first and filled only after exec succeeds, so a failing statement leaves it
// empty. The INNER JOIN drops links whose routine no longer exists, while the LEFT join on auteurs
// keeps routines without a creator. The query is forward only because the rows are read once, in
// order.
bool routines(const QSqlDatabase &db, qint64 id, QVector<Routine> *rows, QString *error)
{
    rows->clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The link's own id breaks ties between equal positions, so the order is the same each time.
    if (!q.prepare(RoutineColumns +
                   QStringLiteral("lnk_enchainements INNER JOIN routines ON "
                                  "routines.id=lnk_enchainements.id_routine") +
                   CreatorJoin +
                   QStringLiteral(" WHERE lnk_enchainements.id_enchainement=:id ORDER By lnk_enchainements.position "
                                  "ASC, lnk_enchainements.id ASC")))
        return StoreMessages::fail(error, q);
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec())
        return StoreMessages::fail(error, q);
    while (q.next())
        rows->append(routineOf(q));
    return true;
}

// Same columns and join as routines, for a single routine; when the id matches nothing, false is
// returned with row and error untouched.
bool routine(const QSqlDatabase &db, qint64 id, Routine *row, QString *error)
{
    QSqlQuery q(db);
    if (!q.prepare(RoutineColumns + QStringLiteral("routines") + CreatorJoin +
                   QStringLiteral(" WHERE routines.id=:id")))
        return StoreMessages::fail(error, q);
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec())
        return StoreMessages::fail(error, q);
    if (!q.next())
        return false;
    *row = routineOf(q);
    return true;
}

QString routineCandidates()
{
    return QStringLiteral("select routines.id as id,routines.nom as nom,auteurs.nom as auteur from routines LEFT OUTER "
                          "JOIN auteurs ON routines.id_createur=auteurs.id");
}

QString filteredRoutineCandidates()
{
    // The one :recherche placeholder stands in both conditions, so the same text is looked for in
    // the author's name and in the routine's name.
    return routineCandidates() + QStringLiteral(" WHERE auteurs.nom LIKE :recherche OR routines.nom LIKE :recherche");
}

// Delete, then insert, on the same query object, which is prepared again between the two.
// Positions follow the vector: ids {7, 4} store 7 at position 1 and 4 at position 2. An empty
// vector leaves the sequence with no routines; a repeated id is inserted once for each time it
// appears.
bool saveRoutines(const QSqlDatabase &db, qint64 id, const QVector<qint64> &routineIds, QString *error)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("DELETE FROM lnk_enchainements WHERE id_enchainement=:id")))
        return StoreMessages::fail(error, q);
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec())
        return StoreMessages::fail(error, q);
    if (!q.prepare(QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES "
                                  "(:id_routine,:id_enchainement,:position)")))
        return StoreMessages::fail(error, q);
    for (int i = 0; i < routineIds.size(); ++i) {
        q.bindValue(QStringLiteral(":id_routine"), routineIds[i]);
        q.bindValue(QStringLiteral(":id_enchainement"), id);
        q.bindValue(QStringLiteral(":position"), i + 1);
        if (!q.exec())
            return StoreMessages::fail(error, q);
    }
    return true;
}

// The expression accepts 1 to 9 hour digits, then minutes and optional seconds of one or two
// digits from 0 to 59, with spaces around. "25:30" gives 25*3600 + 30*60 = 91800; "1:02:03" gives
// 3723; "1:75:00" and "" do not match and give 0. A missing seconds group captures an empty text,
// which toInt reads as 0.
qint64 durationSeconds(const QString &duration)
{
    // Hours may pass 23 in what an import brought; seconds may be missing.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,9}):([0-5]?\\d)(?::([0-5]?\\d))?\\s*$"));
    const QRegularExpressionMatch m = form.match(duration);
    if (!m.hasMatch())
        return 0;
    return m.captured(1).toLongLong() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
}

// Sums in seconds, then splits back: "01:30:00" and "00:45:30" total 8130 s, that is 2 h, 15 min
// and 30 s, written "02:15:30". Each part is padded to two digits but never cut, so 360000 s gives
// "100:00:00"; an empty list gives "00:00:00".
QString totalText(const QStringList &durations)
{
    qint64 total = 0;
    for (const QString &d : durations)
        total += durationSeconds(d);
    const QChar zero(QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600, 2, 10, zero)
        .arg(total / 60 % 60, 2, 10, zero)
        .arg(total % 60, 2, 10, zero);
}

// Four heading lines, then one line per routine; every line has five cells, counting the trailing
// ";". The id of each Routine is not written.
QStringList csvLines(const QString &name, const QString &description, const QVector<Routine> &rows)
{
    QStringList lines;
    lines.reserve(rows.size() + 4);
    lines << QStringLiteral("Enchainement;") + name + QStringLiteral(";;;")
          << QStringLiteral("Description;") + description + QStringLiteral(";;;") << QStringLiteral(";;;;")
          << QStringLiteral("Nom de la routine;Createur;Duree;Ordre;");
    const QChar sep(QLatin1Char(';'));
    // Ordre comes from the vector index, not from a stored position.
    for (int i = 0; i < rows.size(); ++i) {
        const Routine &r = rows[i];
        lines << r.name + sep + r.creator + sep + r.duration + sep + QString::number(i + 1) + sep;
    }
    return lines;
}

// Every routine of the sequence gets one count and at most one insert, all through the WriteUnit
// started here; commit is reached only when every statement succeeded, and added is set only after
// it. Each failing branch calls StoreMessages::fail for its effect on error, then the comma
// operator returns Failed.
AssignResult assign(const QSqlDatabase &db, qint64 sequenceId, qint64 contactId, int *added, QString *error)
{
    if (added)
        *added = 0;
    // All the new pairs or none: a half-recorded show cannot be told from a whole one.
    WriteUnit unit(db);
    if (!unit.started())
        return StoreMessages::fail(error, unit.error()), AssignResult::Failed;
    // A link to a routine that no longer exists is left alone: its id may come back with a new routine.
    QSqlQuery routinesQuery(db);
    routinesQuery.setForwardOnly(true);
    if (!routinesQuery.prepare(QStringLiteral("SELECT lnk_enchainements.id_routine FROM lnk_enchainements,routines "
                                              "WHERE lnk_enchainements.id_enchainement=:id AND "
                                              "routines.id=lnk_enchainements.id_routine")))
        return StoreMessages::fail(error, routinesQuery), AssignResult::Failed;
    routinesQuery.bindValue(QStringLiteral(":id"), sequenceId);
    if (!routinesQuery.exec())
        return StoreMessages::fail(error, routinesQuery), AssignResult::Failed;
    QVector<qint64> ids;
    while (routinesQuery.next())
        ids << routinesQuery.value(0).toLongLong();
    // finish releases this result before the other statements run on the same connection.
    routinesQuery.finish();

    QSqlQuery seen(db);
    QSqlQuery insert(db);
    if (!seen.prepare(QStringLiteral("SELECT COUNT(id) as nb from lnk_spectateurs WHERE id_dest=:id_routine AND "
                                     "id_spectateur=:id_spectateur")))
        return StoreMessages::fail(error, seen), AssignResult::Failed;
    if (!insert.prepare(QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (:idcat,:iddest)")))
        return StoreMessages::fail(error, insert), AssignResult::Failed;
    int count = 0;
    for (qint64 routineId : qAsConst(ids)) {
        seen.bindValue(QStringLiteral(":id_routine"), routineId);
        seen.bindValue(QStringLiteral(":id_spectateur"), contactId);
        if (!seen.exec() || !seen.next())
            return StoreMessages::fail(error, seen), AssignResult::Failed;
        const qint64 nb = seen.value(0).toLongLong();
        // finish frees the count before the insert and before the next exec of seen.
        seen.finish();
        // A routine listed twice in the sequence is inserted once: the second count runs on the
        // same connection after the first insert and sees it.
        if (nb != 0)
            continue;
        insert.bindValue(QStringLiteral(":idcat"), contactId);
        insert.bindValue(QStringLiteral(":iddest"), routineId);
        if (!insert.exec())
            return StoreMessages::fail(error, insert), AssignResult::Failed;
        ++count;
    }
    if (!unit.commit())
        return StoreMessages::fail(error, unit.error()), AssignResult::Failed;
    if (added)
        *added = count;
    return AssignResult::Assigned;
}

// Built on routines, so the lines follow the sequence's stored order and routines that no longer
// exist are absent. A count below 1 gives NotSeenMark, any other count SeenMark. lines is cleared
// first; when a count fails midway, the lines already added stay.
bool test(const QSqlDatabase &db, qint64 sequenceId, qint64 contactId, QVector<TestLine> *lines, QString *error)
{
    lines->clear();
    QVector<Routine> rows;
    if (!routines(db, sequenceId, &rows, error))
        return false;
    QSqlQuery seen(db);
    if (!seen.prepare(QStringLiteral(
            "SELECT COUNT(*) as nb from lnk_spectateurs WHERE id_spectateur=:id_contact AND id_dest=:id_routine")))
        return StoreMessages::fail(error, seen);
    lines->reserve(rows.size());
    for (const Routine &r : qAsConst(rows)) {
        seen.bindValue(QStringLiteral(":id_contact"), contactId);
        seen.bindValue(QStringLiteral(":id_routine"), r.id);
        if (!seen.exec() || !seen.next())
            return StoreMessages::fail(error, seen);
        lines->append({r, seen.value(0).toLongLong() < 1 ? NotSeenMark : SeenMark});
        seen.finish();
    }
    return true;
}

} // namespace Sequences
