#pragma once

#include "exchange/ImportBatch.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Adds the records of an exchange file to a collection: the equipment, documentation and
// routines whose names are new, with their authors, pictures and paths made relative to the
// collection again. No widget: the import window shows what it says.
namespace XmlImport {

extern const QString ReadErrorText;   // "Erreur de lecture du fichier XML !"
extern const QString NotExportText;   // "Ce fichier n'est pas un export XML provenant de Vorelis !"
extern const QString ImportErrorText; // "Erreur d'import du fichier XML !"
extern const QString EndLine;         // "--------- FIN DE L'IMPORTATION ---------"

enum class FileCheck { Ok, NotExport, Unreadable };

// What a check found, for an import of the file as it was then.
struct Checked {
    QString stamp;         // the file's size and time when checked
    QVector<int> sections; // the sections it holds (XmlReader::Section)
};

// Reads the whole file: refused when it is not a well-formed export within the reader's limits.
// `progress` is told how many of the file's bytes are read.
FileCheck check(const QString &path, Checked *checked = nullptr, const ImportBatch::Progress &progress = {});
// The file's size and time of last change.
QString stamp(const QString &path);

struct Options {
    bool equipment = true;
    bool documentation = true;
    bool routines = true;
    bool grey = true;     // the records are marked as imported
    QString databasePath; // the collection's folder, for relative paths
    // The check made when the file was chosen: a file unchanged since is read once, not twice.
    Checked checked;
    // Batch limits of the commits; tests make them small.
    int batchRecords = 0;       // 0: the default
    int batchMilliseconds = -1; // -1: the default
    // Told how far in the file the import is, in bytes; also called while the writes wait for
    // the reading.
    ImportBatch::Progress progress;
};

enum class Outcome {
    Done,
    Missing,    // the file is gone
    Unreadable, // the file cannot be read as an export: nothing imported
    Failed,     // stopped part-way; the records before stay, whole
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString error;   // the reader's or database's text
    int records = 0; // records read and committed (skipped ones included)
    int commits = 0;
};

// Imports `path`. `log` receives the lines of the records once they are committed, and the end
// line when the import is done.
Result run(QSqlDatabase db, const QString &path, const Options &options,
           const std::function<void(const QStringList &lines)> &log);

} // namespace XmlImport
