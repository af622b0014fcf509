#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <memory>

class QThread;

// The index of the instant search. It lives outside the collection, in a cache database of its
// own (one per collection, in the user's cache folder), attached to the connection while the
// collection is open and kept in step by temporary triggers on the searched tables, so that it
// changes in the same transaction as the data. A cache that does not match the file (edited
// elsewhere, restored, upgraded, compacted by another program, damaged, of another collection)
// is built again on a thread with a connection of its own; meanwhile, and whenever the cache
// cannot be used (read-only, locked, unwritable folder), searches read the tables directly.
class SearchIndex : public QObject
{
    Q_OBJECT
public:
    // The kinds of record found, in the order results list them.
    enum Kind {
        Equipment = 1,
        Documentation,
        Routine,
        Sequence,
        Sheet,
        Cue,
        Technique,
        Contact,
        Supplier,
        Tag,
        Author,
        StoragePlace,
        WebLink,
        KindCount = WebLink
    };
    enum State { Closed, Building, Ready, Direct };

    struct Hit {
        int kind = 0;
        qint64 id = 0;
        QString name;
        QString body;
        QString owner; // a cue's sheet
        qint64 ownerId = 0;
    };
    struct Result {
        QVector<Hit> hits;
        int total = 0; // records matching in all; only those shown while not `counted`
        bool counted = true;
        QStringList words;
    };
    // Where the count of a search's matches stands: it goes through the index by slices of keys,
    // each short enough to keep the interface responsive.
    struct Counting {
        QStringList words;
        int kind = 0;
        qint64 from = 0;
        qint64 last = -1;
        qint64 span = 8192;
        qint64 total = 0;
        bool done = false;
        bool failed = false;
    };

    static SearchIndex &instance();
    ~SearchIndex() override;

    // Where the cache files go; by default the user's cache folder.
    void setCacheFolder(const QString &folder);
    QString cacheFile(const QString &collectionFile) const;

    // Registers the folding and grading functions the statements use on a connection.
    static bool registerFunctions(QSqlDatabase db);

    // The collection `file` was just opened on `db`: the cache is attached when it matches the file,
    // else built anew in the background.
    void attach(QSqlDatabase db, const QString &file);
    // Before the collection closes (and is compacted): the build stops, the cache is detached.
    void closing();
    // Once the connection is closed and the file final: the cache records what file it matches.
    void closed(const QString &file);

    State state() const { return m_state; }
    // Share of the build done, 0 to 100.
    int progress() const { return m_progress; }
    // How long the last build took to be put in place on the interface thread (benchmarks).
    double installMilliseconds() const { return m_installMs; }
    // Waits for a running build to end and be put in place (tests, benchmarks).
    bool waitUntilBuilt(int milliseconds = 60000);

    // A bulk write on the collection's connection `db` (an import): until endDeferred() the
    // triggers only note the records touched, and flushDeferred() indexes them in one pass inside
    // the writer's transaction, before its commit. Per row each write would flush the full-text
    // index's pending terms. False when the index does not follow `db` now.
    bool deferWrites(const QSqlDatabase &db);
    bool flushDeferred(QString *error);
    void endDeferred();

    // Records matching every word of `query`, best first, at most `limit`.
    Result search(const QString &query, int limit = 200);
    // Counts more of the matches of `counting.words` for about `milliseconds`; true once done.
    bool countSome(Counting &counting, int milliseconds);
    // The same, reading the tables without the index: what searches fall back to.
    Result searchTables(const QString &query, int limit = 200);

    // The statements, for the tests: one record kind's searchable text ("key, kind, rid, name,
    // body, owner, ownerid"), and the full-text query of some folded words.
    static QString documentStatement(int kind);
    static QString matchExpression(const QStringList &words);

signals:
    void stateChanged();
    void progressChanged(int percent);

private:
    SearchIndex();
    bool attachReady(const QString &cache);
    bool attachCache(const QString &cache);
    void startBuild();
    void install();
    void closingForRebuild();
    void setState(State state);
    bool triggersIntact();
    void createTriggers(bool direct);
    void dropTriggers();
    Result searchIndexed(const QStringList &words, int limit, bool *ok);
    Result searchDirect(const QStringList &words, int limit);
    void buildOnThread(const QString &collection, const QString &target);

    QString m_folder;
    QString m_file;
    QSqlDatabase m_db;
    State m_state = Closed;
    std::atomic<int> m_progress{0};
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_buildOk{false};
    QThread *m_thread = nullptr;
    bool m_attached = false;
    bool m_deferred = false;
    double m_installMs = 0;
};
