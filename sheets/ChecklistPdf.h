#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// The checklist of a sequence: each routine in performance order with its creator, each piece
// of equipment it needs and where that is stored, with a box to tick. No widget.
namespace ChecklistPdf {

extern const QString DoneText;   // "Checklist générée !"
extern const QString EmptyText;  // a sequence without routines: nothing to list
constexpr int LinesPerPage = 14; // under the header row of each page
constexpr int CellBytes = 25;

// The lines (routine, creator, equipment, storage place) of sequence `sequenceId`, identical lines
// once; NULL values are empty texts.
QVector<QStringList> lines(const QSqlDatabase &db, qint64 sequenceId, bool *ok = nullptr, QString *error = nullptr);
// The sequence's name; empty when there is none.
QString sequenceName(const QSqlDatabase &db, qint64 sequenceId);

// Writes the checklist to `path`, 14 lines a page. False, with the reason in `error`, when it
// cannot be written.
bool write(const QString &path, const QString &sequenceName, const QVector<QStringList> &lines,
           QString *error = nullptr);

} // namespace ChecklistPdf
