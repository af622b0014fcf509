/*
 * Tracks the live Session in one file-scope pointer, which its constructor sets after asserting
 * none exists and its destructor clears only if the pointer still refers to it; SharedQuery
 * finishes the session's shared query both on construction and on destruction.
 */
#include "store/Session.h"

namespace {
Session *g_current = nullptr;
} // namespace

Session::Session()
{
    Q_ASSERT_X(!g_current, "Session", "one session at a time");
    g_current = this;
}

Session::~Session()
{
    if (g_current == this)
        g_current = nullptr;
}

Session &Session::current()
{
    Q_ASSERT_X(g_current, "Session::current", "no session");
    return *g_current;
}

bool Session::exists()
{
    return g_current != nullptr;
}

SharedQuery::SharedQuery() : m_query(Session::current().query())
{
    m_query.finish();
}

SharedQuery::~SharedQuery()
{
    m_query.finish();
}
