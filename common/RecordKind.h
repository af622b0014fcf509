#pragma once

#include <QHash>
#include <QMetaType>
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

struct Column {
    QString name;
    Type type = Type::Text;
    int limit = 0; // the longest text the field accepts; 0 for none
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

// A value written back exactly as it was read, storage class included (an integer in a text
// column, NULL, a zero-length BLOB), whatever its column's type.
struct Stored {
    QVariant value;
};
QVariant stored(const QVariant &read);

// The value bound for `column` from what a field holds, or from a Stored value.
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

Q_DECLARE_METATYPE(RecordKind::Stored)
