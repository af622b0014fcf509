#pragma once

#include "store/Collection.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// The open collection as every window sees it: the connection with its shared query and
// transactions, and where the file lies. The main window creates and owns the one session;
// the windows reach it through Session::current() without knowing the main window.
class Session
{
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // The session of the run; there is always one while windows exist.
    static Session &current();
    static bool exists();

    Collection &collection() { return m_collection; }
    QSqlDatabase database() const { return m_collection.database(); }
    // The one shared query; prefer SharedQuery, which leaves it closed.
    QSqlQuery &query() { return m_collection.query(); }

    // Full path of the open collection file; empty when none is open.
    QString DatabaseFile;
    // Its folder, ending with the separator: what relative file paths are resolved against.
    QString DatabasePath;

private:
    Collection m_collection;
};

// The shared query for one statement or one walk through rows: closed again when the guard
// goes, whatever way the caller leaves.
class SharedQuery
{
public:
    SharedQuery();
    ~SharedQuery();
    SharedQuery(const SharedQuery &) = delete;
    SharedQuery &operator=(const SharedQuery &) = delete;

    QSqlQuery &operator*() { return m_query; }
    QSqlQuery *operator->() { return &m_query; }
    QSqlQuery &get() { return m_query; }

    // Leaves the shared query closed now: a caller may have left it busy on the rows it walked.
    static void close() { SharedQuery(); }

private:
    QSqlQuery &m_query;
};
