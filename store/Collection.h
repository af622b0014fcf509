#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <memory>

// The one connection to the open collection file, with its shared query.
// Statements run in autocommit mode, so every write is committed at once; writes that belong
// together go through a WriteUnit.
class Collection
{
public:
    explicit Collection(const QString &connectionName = QStringLiteral("vorelis"));
    ~Collection();
    Collection(const Collection &) = delete;
    Collection &operator=(const Collection &) = delete;

    // Points the connection at an existing file and opens it. A read-only connection refuses every
    // write, whoever runs the program.
    bool open(const QString &path, QString *error = nullptr, bool readOnly = false);
    bool isReadOnly() const { return m_readOnly; }
    // Finishes the shared query and closes the connection.
    void close();
    bool isOpen() const;
    QString fileName() const;

    QSqlDatabase database() const;
    QSqlQuery &query();
    // A fresh query on the shared connection, for windows that need their own.
    QSqlQuery newQuery() const;

    // Rows written through this connection are counted from here on (after the opening work).
    void markUnchanged();
    // Whether anything was written since markUnchanged(), or the file has free pages; never for a
    // read-only collection.
    bool needsCompaction() const;

private:
    QString m_connection;
    std::unique_ptr<QSqlQuery> m_query;
    qint64 m_changesAtMark = 0;
    bool m_readOnly = false;
};
