#pragma once

#include "common/RecordKind.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

class QSqlQuery;

// Technical sheets with their cues and music: listing, reading, writing and deleting. No widget.
namespace Sheets {

extern const QString DuplicateText; // "Une fiche portant ce nom existe déjà !"
extern const QString LastCueText;   // "La fiche technique doit comporter au moins une séquence !"
constexpr int MaxMusicRows = 49;    // music rows of a sheet
constexpr int TitleLimit = 200;     // sheet title and start chronology, typed
constexpr int CueTitleLimit = 80;   // cue name, typed

// The sheet's own columns (ids chosen by the editor).
const RecordKind::Kind &kind();

// The list, or the sheets whose name contains `filter`.
bool list(QSqlQuery &query, const QString &filter);
QString countText(int count, bool searching);

// Removes the sheet with its music and cues, and points the routines and sequences that used it
// to none; all or nothing.
bool remove(const QSqlDatabase &db, qint64 sheetId, QString *error = nullptr);

// The writes below are all or nothing; a failure leaves the driver's text in `error`.

// ---- Cues: ranked 1 … n without gaps ---------------------------------------------------------

// A null text is a NULL column, read and written as such.
struct Cue {
    qint64 id = 0; // 0 while not stored
    QString title;
    QByteArray picture;
    QString event; // repere
    QString light; // lumiere
    QString sound; // son
};

// The number of stored cues of a sheet; -1 when it cannot be read.
int cueCount(const QSqlDatabase &db, qint64 sheetId);
// The cue at `rank`; false when there is none, or when it cannot be read (`error` then says why).
bool cueAt(const QSqlDatabase &db, qint64 sheetId, int rank, Cue *cue, QString *error = nullptr);
// Writes the cue at `rank`: an update of cue->id, or an insert that sets cue->id.
bool saveCue(const QSqlDatabase &db, qint64 sheetId, int rank, Cue *cue, QString *error = nullptr);
// Moves every stored cue ranked above `rank` by `step` (1 to make room, -1 to close a gap).
bool shiftCuesAbove(const QSqlDatabase &db, qint64 sheetId, int rank, int step, QString *error = nullptr);
// Removes the cue at `rank` and numbers the others 1, 2, 3 … again.
bool deleteCueAt(const QSqlDatabase &db, qint64 sheetId, int rank, QString *error = nullptr);
// Removes every cue of the sheet.
bool deleteCues(const QSqlDatabase &db, qint64 sheetId, QString *error = nullptr);
// Numbers the cues 1 … n again, in their order, when their ranks hold a gap or a repeat (left by a
// session that ended between making room for a cue and storing it). False on a failure.
bool closeRankGaps(const QSqlDatabase &db, qint64 sheetId);

// The id a new sheet takes: above every sheet, and above every id that cue or music rows still
// name (rows left by a new sheet never saved must not come back with the next one). 0 on a failure.
qint64 newSheetId(const QSqlDatabase &db, QString *error = nullptr);

// ---- Music -------------------------------------------------------------------------------------

// id, artiste, titre, album, duree of each music of the sheet, in the order of their ids.
QVector<QStringList> music(const QSqlDatabase &db, qint64 sheetId, bool *ok = nullptr);
// Replaces the sheet's music with `rows` (artiste, titre, album, duree), top to bottom; rows whose
// four cells are empty are dropped.
bool saveMusic(const QSqlDatabase &db, qint64 sheetId, const QVector<QStringList> &rows, QString *error = nullptr);

} // namespace Sheets
