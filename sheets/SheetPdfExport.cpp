/*
 * Asks the user for a PDF path and writes the sheet there through SheetPdf::write with the
 * session's database, then reports success or failure in a dialog. exportForSheet chains the two
 * steps and stops when no sheet is set or no path is chosen.
 */
#include "sheets/SheetPdf.h"

#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "store/Session.h"

// The dialogs around the document: kept apart so that the document itself needs no widget.
namespace SheetPdf {

QString choosePdfFile(QWidget *parent)
{
    Q_UNUSED(parent)
    FileDialogs::Options options;
    options.filter = Filter;
    options.confirmOverwrite = true;
    options.directoryMustExist = true;
    return FileDialogs::saveFile(options);
}

bool exportToFile(qint64 sheetId, const QString &path)
{
    QString error;
    if (!write(Session::current().database(), sheetId, path, &error)) {
        Dialogs::failure(QStringLiteral("La fiche technique n'a pas été générée."), error);
        return false;
    }
    Dialogs::warning(DoneText);
    return true;
}

bool exportForSheet(QWidget *parent, qint64 sheetId)
{
    // An id of 0 means no sheet is set, so no file dialog opens.
    if (sheetId == 0)
        return false;
    const QString path = choosePdfFile(parent);
    return !path.isEmpty() && exportToFile(sheetId, path);
}

} // namespace SheetPdf
