/*
 * Turns the field rules into what the user sees. A field's text is resolved by FieldRules into a
 * link, an existing file or a missing file; the first two are handed to the desktop, and a missing
 * file gives a warning. Every export goes through the same save dialog, a write of the bytes, and
 * then a completion message or an error dialog; the CSV variants only build the lines and bytes
 * first.
 */
#include "common/FieldActions.h"

#include <QLineEdit>

#include "common/CsvExport.h"
#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "common/FieldRules.h"
#include "common/FileDialogs.h"

namespace FieldActions {

bool openFieldTarget(const QString &text, const QString &databasePath)
{
    const FieldRules::FieldTarget target = FieldRules::resolveFieldTarget(text, databasePath);
    switch (target.kind) {
    case FieldRules::FieldTarget::Link:
        return Desktop::openUrl(target.url);
    case FieldRules::FieldTarget::File:
        return Desktop::openFile(target.path);
    case FieldRules::FieldTarget::MissingFile:
        break;
    }
    // Only MissingFile reaches here, through the break; the two other kinds return from inside the
    // switch.
    Dialogs::warning(FieldRules::FileNotFoundText);
    return false;
}

bool openLink(const QString &text)
{
    return Desktop::openUrl(FieldRules::linkUrl(text));
}

bool exportCsvLines(const QStringList &lines)
{
    return exportFile(CsvExport::Filter, CsvExport::encode(lines), CsvExport::DoneText);
}

bool exportFile(const QString &filter, const QByteArray &bytes, const QString &doneText)
{
    FileDialogs::Options options;
    options.filter = filter;
    options.confirmOverwrite = true;
    options.directoryMustExist = true;
    const QString path = FileDialogs::saveFile(options);
    // An empty path from the dialog ends the export with no file written and no message shown.
    if (path.isEmpty())
        return false;
    QString error;
    if (!CsvExport::writeBytes(path, bytes, &error)) {
        Dialogs::error(CsvExport::FailureText, error);
        return false;
    }
    Dialogs::warning(doneText);
    return true;
}

bool exportCsv(const QString &headerLine, const QVector<QStringList> &rows)
{
    return exportCsvLines(CsvExport::tableLines(headerLine, rows));
}

void showStoredText(QLineEdit *field, const QString &text, int designedLimit)
{
    field->setMaxLength(qMax(designedLimit, text.size()));
    field->setText(text);
}

} // namespace FieldActions
