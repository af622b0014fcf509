#pragma once

#include "exchange/ImportBatch.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The mass import of documentation files, without its window: the walk of a folder, the kind
// by extension, author and title from the file name, one resource a file.
namespace MassImport {

// The files taken, patterns separated by ";".
extern const QString Mask;

enum class Kind { Other, Video, Document };
// By the extension, whatever its case.
Kind kindOf(const QString &fileName);

// Bracketed parts removed, innermost last pair first, in passes. A pass that removes nothing
// ends them: an opening bracket with no closing one after it stays as it is.
QString withoutBrackets(QString text);

struct Name {
    QString author, title;
};
// Author and title from a file name (a folder in front is ignored). The title is never empty:
// a name that gives none keeps the file's whole name.
Name nameParts(const QString &fileName);

struct Walk {
    QStringList files;   // matching files, sorted by path whatever the case
    QStringList skipped; // log lines of what could not be walked
};
// Every file under `folder` that the mask matches, whatever the case of its name. Folders
// that cannot be read and links to folders are not entered, and are listed in `skipped` with
// the links the mask matches whose target is gone. `progress` is told of each entry seen.
Walk walk(const QString &folder);
Walk walk(const QString &folder, const ImportBatch::Progress &progress);
// The walk's order: by QString::compare() without regard to case, then with it.
QStringList sortedWithoutCase(const QStringList &names);

struct Result {
    bool ok = true;
    QString error;
};

// Imports every file of the walk; `log` receives the lines of what is committed, `progress` the
// entries walked (of an unknown total), then the files imported. A batch ends after `batchRecords`
// records or `batchMilliseconds`, whichever comes first.
Result run(QSqlDatabase db, const QString &folder, const QString &databasePath, const ImportBatch::Publish &log,
           int batchRecords = ImportBatch::DefaultRecords, const ImportBatch::Progress &progress = {},
           int batchMilliseconds = ImportBatch::DefaultMilliseconds);

} // namespace MassImport
