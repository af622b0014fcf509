#pragma once

#include <QSqlDatabase>
#include <QString>

class QWidget;

// The technical sheet as a PDF document for a venue's crew: general information, the music used
// (9 a page) and the cues (3 a page, headed "CONDUITE").
namespace SheetPdf {

extern const QString Filter;   // "Document PDF|*.PDF"
extern const QString DoneText; // "Fiche technique générée !"
extern const QString Creator;  // "Vorelis 1.8.2"
constexpr int CellBytes = 25;  // music cells print at most this many bytes of text

// The printed text of a `type_numero` code (0 reads as 1; unknown codes print nothing).
QString typeText(int code);
// The sheet's name as printed in the page titles.
QString printedName(const QString &name);

// Writes the PDF of sheet `sheetId` to `path` (no widget). A sheet that no longer exists gives the
// first page with empty values. False, with the reason in `error`, when it cannot be written.
bool write(const QSqlDatabase &db, qint64 sheetId, const QString &path, QString *error = nullptr);

// What the editors' PDF buttons do: the save dialog, the document, then "Fiche technique générée !"
// (or the error report when the file cannot be written). True when a document was written.
bool exportForSheet(QWidget *parent, qint64 sheetId);
// The same with the file already chosen (the sheet editor asks first, then saves, then writes).
bool exportToFile(qint64 sheetId, const QString &path);
// The save dialog of the PDF documents; empty when cancelled.
QString choosePdfFile(QWidget *parent);

} // namespace SheetPdf
