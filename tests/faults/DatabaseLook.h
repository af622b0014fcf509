#pragma once

#include <QString>

#include <sqlite3.h>

// A collection file as another program sees it, through SQLite's own file layer (a journal left
// behind is rolled back first); `vfs` null: the default one.
class DatabaseLook
{
public:
    DatabaseLook(const QString &path, const char *vfs)
    {
        m_ok = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, vfs) == SQLITE_OK;
        sqlite3_busy_timeout(m_db, 1000);
    }
    ~DatabaseLook() { sqlite3_close(m_db); }
    DatabaseLook(const DatabaseLook &) = delete;
    DatabaseLook &operator=(const DatabaseLook &) = delete;

    // The first value of the statement's first row, or "error: ..." when it cannot run.
    QString text(const char *sql, const QString &value = QString())
    {
        if (!m_ok)
            return QStringLiteral("error: cannot open");
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        const QByteArray bound = value.toUtf8();
        if (!value.isNull())
            sqlite3_bind_text(st, 1, bound.constData(), bound.size(), SQLITE_TRANSIENT);
        QString out;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        else if (rc != SQLITE_DONE)
            out = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        return out;
    }
    QString text(const QString &sql, const QString &value = QString()) { return text(sql.toUtf8().constData(), value); }
    int number(const char *sql, const QString &value = QString()) { return text(sql, value).toInt(); }
    int number(const QString &sql, const QString &value = QString()) { return text(sql, value).toInt(); }
    QString integrity() { return text("PRAGMA integrity_check"); }

private:
    sqlite3 *m_db = nullptr;
    bool m_ok = false;
};
