#pragma once

#include "exchange/CsvReader.h"
#include "exchange/ImportBatch.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The CSV imports of documentation and equipment, without their windows: the file read as a
// stream twice (once for its widest line, once for its records), one record a line through the
// batched commits of the imports.
namespace CsvImport {

enum class Kind { Documentation, Equipment };

struct DocumentationLine {
    QString author, title, description, path;
    bool livre = false, video = false; // a path marks a file (isEbook and isFichier)
};
// Fields 3 and 4 are read only when the widest line has more than 2 fields, field 5 when it has
// more than 3 and the type is a file.
DocumentationLine documentationLine(const QStringList &fields, int widest);

struct EquipmentLine {
    QString name, designation, value; // value after the amount rule; empty when not read
};
EquipmentLine equipmentLine(const QStringList &fields, int widest);

enum class Outcome {
    Done,
    Missing,      // "Fichier introuvable !"
    TooFewFields, // "Le fichier ne contient pas suffisamment de colonnes ..."
    Failed        // "Erreur d'importation du fichier CSV ..."
};

struct Result {
    Outcome outcome = Outcome::Done;
    QString error; // what failed, for Failed
};

struct Options {
    Kind kind = Kind::Documentation;
    bool grey = true;     // the import marker
    QString databasePath; // the collection's folder, for the path rule
    int batchRecords = ImportBatch::DefaultRecords;
    ImportBatch::Progress progress; // in bytes of the two readings
};

// The message of an outcome; empty for Done.
QString message(Outcome outcome);

// Imports `file` into `db`; `log` receives the lines of the committed lines of the file.
Result run(QSqlDatabase db, const QString &file, const Options &options, const ImportBatch::Publish &log);

} // namespace CsvImport
