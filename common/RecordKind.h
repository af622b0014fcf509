#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

// A kind of named record (equipment, supplier, link, technique...) declared once by its columns;
// its read, duplicate-name test, INSERT and UPDATE are derived from the declaration, values always
// bound. No widget.
namespace RecordKind {

enum class Type {
    Text,      // a text; an empty field is stored as '' rather than NULL
    Amount,    // a text as typed, shown normalised
    Flag,      // the texts "0" and "1"
    Switch,    // the integers 0 and 1
    Reference, // the integer id of another record, 0 for none
    Picture,   // the bytes as they are
};

// How the imports fill a column from what they read (the XML import reads `element`).
enum class Import {
    Blank,    // not read: an empty text, "0" for a flag, 0 for a reference
    AsRead,   // the text as read
    Trimmed,  // blanks and control characters removed at both ends
    Flag,     // "1" stays "1"; any other text is "0"
    Amount,   // digits, "," and "." kept, as a number; else "0"
    Duration, // "hh:nn:ss", else "00:00:00"
    Path,     // relative to the collection's folder when below it (and exported made absolute)
    Author,   // the id of the author of that name, created when missing (exported as the name)
    Mark,     // a whole number as read; NULL when empty
    HasFile,  // "1" when the record's file (`nom_fichier`) is not empty, else "0"
    Picture,  // the picture of the exchange file, else the placeholder
    None,     // never written by an import: stays NULL
};

struct Column {
    QString name;
    Type type = Type::Text;
    int limit = 0; // the longest text the field accepts; 0 for none
    // The element of the exchange file; empty for a column that is not exchanged.
    QString element{};
    Import import = Import::Blank;
    // Place of the element among a record's in an export, from 1; 0: not exported.
    int exportRank = 0;
};

struct Kind {
    QString table;
    QVector<Column> columns; // the name among them
    // Columns set to a literal at every save ("isImport" to "0").
    QVector<QPair<QString, QString>> fixed;
    // Ids chosen by the editor (largest plus 1), else by the database.
    bool editorIds = false;
    QString nameColumn = QStringLiteral("nom");

    const Column *column(const QString &name) const;
};

// Column -> value, as read or to be written.
using Values = QHash<QString, QVariant>;

QString readStatement(const Kind &kind);                  // binds :id
QString duplicateStatement(const Kind &kind, bool isNew); // binds :nom, and :id unless isNew
QString insertStatement(const Kind &kind);                // binds :id when editorIds, and each column
QString updateStatement(const Kind &kind);                // binds :id and each column
// The row an import creates: ids chosen by the database; binds each column an import writes
// and each `fixed` column, which receives the import's marker.
QString importStatement(const Kind &kind);
// The exported columns of every row, ordered by name, each under the name of its element (an
// author's name for an author column), and the picture under its column's name.
QString exportStatement(const Kind &kind);
// The exported columns in the order of their elements.
QVector<const Column *> exportedColumns(const Kind &kind);
// The value an import stores for a column it was given nothing for.
QVariant blankValue(const Column &column);

// The value bound for `column` from what a field holds.
QVariant bound(const Column &column, const QVariant &value);

// The record `id`; false when there is none or it cannot be read (`failed` tells which, and the
// reason is noted for the error report).
bool read(const QSqlDatabase &db, const Kind &kind, qint64 id, Values *values, bool *failed = nullptr);

// For a kind whose editor chooses ids: 1 in an empty table, else the largest id plus 1; 0 when
// the table cannot be read.
qint64 newId(const QSqlDatabase &db, const Kind &kind);

enum class SaveResult { Saved, Empty, Duplicate, Failed };

// Trims the name in `values` (blanks and control characters at both ends), refuses an empty one
// or one another record has without regard to case, then inserts (isNew) or updates record `id`.
// A kind whose editor chooses ids writes nothing without one.
SaveResult save(const QSqlDatabase &db, const Kind &kind, bool isNew, qint64 id, Values &values);

} // namespace RecordKind
