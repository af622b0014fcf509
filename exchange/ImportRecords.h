#pragma once

#include "common/RecordKind.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The rows the imports create, their statement derived from the record kind's declaration, and
// the look-ups that find what exists already. The statement stays prepared for a whole import;
// the names and files that exist are read once and kept, since no index serves a comparison
// without regard to case and a count per record would read the whole table each time.
namespace ImportRecords {

class Writer
{
public:
    // Rows of `kind`, marked with `marker` ("1" while they are to be greyed).
    Writer(QSqlDatabase db, const RecordKind::Kind &kind, const QString &marker);

    const RecordKind::Kind &kind() const { return m_kind; }

    // Whether a row of that name (whatever the case), or of that stored file, exists.
    // False on a database failure, with error().
    bool named(const QString &name, bool *exists);
    bool withFile(const QString &storedPath, bool *exists);

    // Inserts a row: the columns given in `values` as they are (a null text as an empty one),
    // every other column the import writes with its blank value.
    bool insert(const RecordKind::Values &values);

    QString error() const { return m_error; }

private:
    bool load(const QString &column, QSet<QString> *set, bool *loaded);

    QSqlDatabase m_db;
    const RecordKind::Kind &m_kind;
    QString m_marker;
    QSqlQuery m_insert;
    bool m_namesLoaded = false, m_filesLoaded = false;
    QSet<QString> m_names, m_files; // folded as SQLite's NOCASE folds
    QString m_error;
};

} // namespace ImportRecords
