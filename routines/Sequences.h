#pragma once

#include "common/Inventory.h"
#include "common/RecordKind.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

class QSqlQuery;

// Sequences of routines, and which contact has seen which routine: statements, the total
// duration, the CSV text. No widget; the sequence windows are built on these.
namespace Sequences {

extern const QString DuplicateText; // "Un enchainement portant ce nom existe déjà !"
extern const QString AssignedText;  // "Affectation effectuée !"
extern const QString NotSeenMark;   // " [ OK ] "
extern const QString SeenMark;      // "*** DEJA VU ***"

// ---- The sequence list -------------------------------------------------------------------

// Runs the listing on `query`: every sequence by name, or those whose name or description holds
// `search`.
bool list(QSqlQuery &query, const QString &search);
const Inventory::CountTexts &countTexts();
QString deleteQuestion(const QString &name);
// The sequence's routine list, then the sequence; routines and technical sheet stay.
const Inventory::DeleteCascade &deleteCascade();

// ---- The editor --------------------------------------------------------------------------

// The sequence as its editor reads and writes it; the editor chooses ids.
const RecordKind::Kind &kind();

// One routine of a sequence as the editor and the test show it.
struct Routine {
    qint64 id = 0;
    QString name;
    QString creator;  // empty without a creator or when the author no longer exists
    QString duration; // as stored
};

// The routines of sequence `id` in their stored order; routines that no longer exist are left
// out. False when the statement fails.
bool routines(const QSqlDatabase &db, qint64 id, QVector<Routine> *rows, QString *error = nullptr);
// One routine by id; false when there is none or the statement fails.
bool routine(const QSqlDatabase &db, qint64 id, Routine *row, QString *error = nullptr);

// What the routine selection dialog lists, with each creator in the column "auteur".
QString routineCandidates();
QString filteredRoutineCandidates();

// Replaces the routine list of sequence `id` by `routineIds`, positions 1, 2, 3... in that order.
// Call inside a write unit: on failure the caller's unit undoes what was written.
bool saveRoutines(const QSqlDatabase &db, qint64 id, const QVector<qint64> &routineIds, QString *error = nullptr);

// A duration "hh:nn:ss" (hours may pass 23) in seconds; an empty or unreadable text counts as 0.
qint64 durationSeconds(const QString &duration);
// The total of durations in the form "[hh]:nn:ss": hours without wrap at 24, at least two digits.
QString totalText(const QStringList &durations);

// The lines of the sequence's CSV export; cells are written as they are, ";" included.
// The "Ordre" of each routine is its place, 1 for the first.
QStringList csvLines(const QString &name, const QString &description, const QVector<Routine> &rows);

// ---- Audiences ---------------------------------------------------------------------------

enum class AssignResult { Assigned, Failed };
// Records that contact `contactId` has seen every routine of sequence `sequenceId`, adding no
// pair already stored; all the new pairs are written or none. `added` counts them.
AssignResult assign(const QSqlDatabase &db, qint64 sequenceId, qint64 contactId, int *added = nullptr,
                    QString *error = nullptr);

// One line of the test: the routine and its mark.
struct TestLine {
    Routine routine;
    QString mark; // NotSeenMark or SeenMark
};
// The routines of the sequence, each marked as seen or not by the contact. False when a
// statement fails.
bool test(const QSqlDatabase &db, qint64 sequenceId, qint64 contactId, QVector<TestLine> *lines,
          QString *error = nullptr);

} // namespace Sequences
