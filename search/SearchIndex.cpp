/*
 * Keeps a full-text cache of the collection's searchable text in a separate SQLite file attached
 * to the program's connection, and answers instant searches from it or straight from the tables.
 * attach() reuses a cache whose recorded format, path, fingerprint and clean mark match the file.
 * Otherwise startBuild() fills a new file on a worker thread while temporary triggers note the
 * records changed meanwhile, and install() redoes those, renames the file into place and attaches
 * it. Once the cache is attached, temporary triggers on the collection's tables rewrite the
 * affected cache rows inside each write. During bulk writes the triggers only note records, and
 * flushDeferred() rewrites them kind by kind. search() uses the cache in state Ready and otherwise
 * searchDirect(), which folds every table at query time.
 */
#include "search/SearchIndex.h"

#include "search/SearchFold.h"
#include "store/BulkWrites.h"
#include "store/SqliteDirect.h"
#include "store/WriteUnit.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

namespace {

// Raised whenever what the cache holds or how it is laid out changes: older caches are rebuilt.
const int FormatVersion = 2;
// This is the schema name the cache file gets on the program's connection.
const char *const AttachName = "vsearch";
// Chunk is the number of ids per insert while the docs table is built. Sixteen times it is the
// slice of keys fed to the full-text index.
const int Chunk = 2000;
// A record's key in the index: its kind in the high bits, so that each kind is one range of keys
// the full-text index can be asked for alone.
const int KindShift = 40;

qint64 keyBase(int kind)
{
    // Example: kind 3 gives 3 << 40 = 3298534883328, so record 17 of that kind has key
    // 3298534883345. Ids have to stay below 2^40 to stay within their kind's range.
    return qint64(kind) << KindShift;
}

// ---- Functions registered on the connections ---------------------------------------------

void foldFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // NULL gives NULL, so coalesce and comparisons behave as they do on the raw column.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    const QByteArray folded = SearchFold::foldUtf8(text, size);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since folded is freed on return.
    sqlite3_result_text(ctx, folded.constData(), folded.size(), SQLITE_TRANSIENT);
}

QByteArray valueBytes(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return QByteArray();
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    // fromRawData does not copy, so the array is valid only as long as the value is, which is
    // within this call.
    return QByteArray::fromRawData(text, sqlite3_value_bytes(v));
}

void deleteWords(void *words)
{
    delete static_cast<QList<QByteArray> *>(words);
}

void gradeFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The words are the same for every row of a statement: split once, kept with the statement.
    auto *kept = static_cast<QList<QByteArray> *>(sqlite3_get_auxdata(ctx, 2));
    if (!kept) {
        // A copy: the list outlives this call, the value's bytes may not.
        const QByteArray words(valueBytes(argv[2]).constData(), sqlite3_value_bytes(argv[2]));
        kept = new QList<QByteArray>;
        for (const QByteArray &w : words.split(' '))
            if (!w.isEmpty())
                kept->append(w);
        // From here SQLite owns the list and frees it with deleteWords, possibly at once. Reading
        // it back tells whether it was kept.
        sqlite3_set_auxdata(ctx, 2, kept, deleteWords);
        kept = static_cast<QList<QByteArray> *>(sqlite3_get_auxdata(ctx, 2));
        if (!kept) {
            // A list that was not kept has already been freed, and that is reported as out of
            // memory.
            sqlite3_result_error_nomem(ctx);
            return;
        }
    }
    // Argument 0 is the folded name and 1 the folded body, which is empty for a name-only grade.
    // Argument 2 is the folded query words joined by spaces.
    sqlite3_result_int(ctx, SearchFold::grade(valueBytes(argv[0]), valueBytes(argv[1]), *kept));
}

// ---- What each kind of record is searched by -----------------------------------------------

QString tagsOf(int dest)
{
    // Gives every tag name of the record, one per line. dest picks which kind of record the link
    // row points at: 1 for equipment, 2 for documentation and 3 for routines, as used below.
    return QStringLiteral("(SELECT group_concat(c.nom, char(10)) FROM lnk_categories l JOIN categorie c ON "
                          "c.id=l.id_categorie WHERE l.dest=%1 AND l.id_dest=t.id)")
        .arg(dest);
}

QString techniquesOf(int dest)
{
    return QStringLiteral("(SELECT group_concat(c.nom, char(10)) FROM lnk_techniques l JOIN techniques c ON "
                          "c.id=l.id_technique WHERE l.dest=%1 AND l.id_dest=t.id)")
        .arg(dest);
}

QString authorOf(const QString &column)
{
    return QStringLiteral("(SELECT a.nom FROM auteurs a WHERE a.id=t.%1)").arg(column);
}

// Describes one searchable kind: its table, the expression of its name, and the expressions joined
// into its body. For records shown under another record, it also holds that owner's name and id;
// by default there is no owner and the owner id is 0.
struct KindText {
    int kind;
    QString table;
    QString name;
    QStringList body;
    QString owner = QStringLiteral("NULL");
    QString ownerId = QStringLiteral("0");
};

const QVector<KindText> &kindTexts()
{
    // The list is built once on first use. Its order is the order in which the build fills the
    // cache and in which kindRanges() lists ranges.
    static const QVector<KindText> texts = [] {
        QVector<KindText> t;
        const auto cols = [](std::initializer_list<const char *> names) {
            QStringList out;
            for (const char *n : names)
                out << QStringLiteral("t.") + QLatin1String(n);
            return out;
        };
        // Equipment also carries the names of the routines linked to it, so a routine's name finds
        // its equipment too.
        t.append({SearchIndex::Equipment, QStringLiteral("materiels"), QStringLiteral("t.nom"),
                  cols({"designation", "description", "url"})
                      << tagsOf(1)
                      << QStringLiteral("(SELECT group_concat(r.nom, char(10)) FROM lnk_materiels l JOIN routines r ON "
                                        "r.id=l.id_dest WHERE l.id_materiel=t.id)")});
        t.append({SearchIndex::Documentation, QStringLiteral("medias"), QStringLiteral("t.nom"),
                  cols({"description", "commentaire", "contenu", "url"})
                      << authorOf(QStringLiteral("id_auteur")) << tagsOf(2) << techniquesOf(2)
                      << QStringLiteral("(SELECT group_concat(r.nom, char(10)) FROM lnk_medias l JOIN routines r ON "
                                        "r.id=l.id_dest WHERE l.id_media=t.id)")});
        t.append({SearchIndex::Routine, QStringLiteral("routines"), QStringLiteral("t.nom"),
                  cols({"description", "preparation", "modus", "remarques", "url"})
                      << authorOf(QStringLiteral("id_createur")) << tagsOf(3) << techniquesOf(3)});
        t.append(
            {SearchIndex::Sequence, QStringLiteral("enchainements"), QStringLiteral("t.nom"), cols({"description"})});
        t.append({SearchIndex::Sheet, QStringLiteral("fiches_techniques"), QStringLiteral("t.nom"),
                  cols({"remarques", "contraintes", "demarrage"})
                      << QStringLiteral("(SELECT group_concat(coalesce(m.artiste,'')||' '||coalesce(m.titre,'')||' '||"
                                        "coalesce(m.album,''), char(10)) FROM musiques m WHERE "
                                        "m.id_fiche_technique=t.id)")});
        // Cues are named by their title and shown under their technical sheet, which supplies the
        // owner's name and id.
        t.append({SearchIndex::Cue, QStringLiteral("cues"), QStringLiteral("t.titre"),
                  cols({"repere", "lumiere", "son"}),
                  QStringLiteral("(SELECT f.nom FROM fiches_techniques f WHERE f.id=t.id_fiche_technique)"),
                  QStringLiteral("t.id_fiche_technique")});
        t.append({SearchIndex::Technique, QStringLiteral("techniques"), QStringLiteral("t.nom"),
                  cols({"description"}) << authorOf(QStringLiteral("id_auteur"))});
        t.append({SearchIndex::Contact, QStringLiteral("contacts"), QStringLiteral("t.nom"),
                  cols({"adresse", "adresse_suite", "codepostal", "ville", "pays", "tel", "fax", "email", "site",
                        "commentaire", "siret"})});
        t.append(
            {SearchIndex::Supplier, QStringLiteral("fournisseurs"), QStringLiteral("t.nom"),
             cols({"nom_contact", "adresse", "adresse_suite", "codepostal", "ville", "pays", "tel", "email", "site"})});
        // Tags and authors are found by name only, and their body is an empty string.
        t.append({SearchIndex::Tag, QStringLiteral("categorie"), QStringLiteral("t.nom"), {}});
        t.append({SearchIndex::Author, QStringLiteral("auteurs"), QStringLiteral("t.nom"), {}});
        t.append(
            {SearchIndex::StoragePlace, QStringLiteral("rangement"), QStringLiteral("t.nom"), cols({"description"})});
        t.append(
            {SearchIndex::WebLink, QStringLiteral("bookmarks"), QStringLiteral("t.nom"), cols({"description", "url"})});
        return t;
    }();
    return texts;
}

// Which records' text a change of a table's row touches: the kind, and a statement giving their ids
// as `v`, with %R standing for the row (NEW or OLD).
struct Dependency {
    int kind;
    QString ids;
};

struct TableDependencies {
    QString table;
    bool movesLinks; // an update can move the row to other records: both old and new are redone
    QVector<Dependency> deps;
};

const QVector<TableDependencies> &dependencies()
{
    // Lists each table whose rows feed some record's text, with statements naming the records to
    // redo. createTriggers() makes three triggers per entry, and triggersIntact() counts on that
    // number.
    static const QVector<TableDependencies> list = [] {
        const QString self = QStringLiteral("SELECT %R.id AS v");
        const auto linked = [](const char *table, int dest, const char *column) {
            // For a tag or technique row, this gives the records linked to it through the given
            // link table and dest.
            return QStringLiteral("SELECT id_dest AS v FROM %1 WHERE dest=%2 AND %3=%R.id")
                .arg(QLatin1String(table))
                .arg(dest)
                .arg(QLatin1String(column));
        };
        QVector<TableDependencies> l;
        l.append({QStringLiteral("materiels"), false, {{SearchIndex::Equipment, self}}});
        l.append({QStringLiteral("medias"), false, {{SearchIndex::Documentation, self}}});
        l.append({QStringLiteral("routines"),
                  false,
                  {{SearchIndex::Routine, self},
                   {SearchIndex::Equipment,
                    QStringLiteral("SELECT id_materiel AS v FROM lnk_materiels WHERE id_dest=%R.id")},
                   {SearchIndex::Documentation,
                    QStringLiteral("SELECT id_media AS v FROM lnk_medias WHERE id_dest=%R.id")}}});
        l.append({QStringLiteral("enchainements"), false, {{SearchIndex::Sequence, self}}});
        l.append({QStringLiteral("fiches_techniques"),
                  false,
                  {{SearchIndex::Sheet, self},
                   {SearchIndex::Cue, QStringLiteral("SELECT id AS v FROM cues WHERE id_fiche_technique=%R.id")}}});
        l.append({QStringLiteral("cues"), false, {{SearchIndex::Cue, self}}});
        // A music row belongs to one sheet, and moving it to another sheet changes the text of
        // both sheets, hence movesLinks.
        l.append({QStringLiteral("musiques"),
                  true,
                  {{SearchIndex::Sheet, QStringLiteral("SELECT %R.id_fiche_technique AS v")}}});
        l.append({QStringLiteral("techniques"),
                  false,
                  {{SearchIndex::Technique, self},
                   {SearchIndex::Documentation, linked("lnk_techniques", 2, "id_technique")},
                   {SearchIndex::Routine, linked("lnk_techniques", 3, "id_technique")}}});
        l.append({QStringLiteral("contacts"), false, {{SearchIndex::Contact, self}}});
        l.append({QStringLiteral("fournisseurs"), false, {{SearchIndex::Supplier, self}}});
        l.append({QStringLiteral("categorie"),
                  false,
                  {{SearchIndex::Tag, self},
                   {SearchIndex::Equipment, linked("lnk_categories", 1, "id_categorie")},
                   {SearchIndex::Documentation, linked("lnk_categories", 2, "id_categorie")},
                   {SearchIndex::Routine, linked("lnk_categories", 3, "id_categorie")}}});
        l.append({QStringLiteral("auteurs"),
                  false,
                  {{SearchIndex::Author, self},
                   {SearchIndex::Documentation, QStringLiteral("SELECT id AS v FROM medias WHERE id_auteur=%R.id")},
                   {SearchIndex::Routine, QStringLiteral("SELECT id AS v FROM routines WHERE id_createur=%R.id")},
                   {SearchIndex::Technique, QStringLiteral("SELECT id AS v FROM techniques WHERE id_auteur=%R.id")}}});
        l.append({QStringLiteral("rangement"), false, {{SearchIndex::StoragePlace, self}}});
        l.append({QStringLiteral("bookmarks"), false, {{SearchIndex::WebLink, self}}});
        const auto byDest = [](int dest) {
            // A link row touches only the record it points at, and only for the matching dest.
            // Without a FROM, the WHERE yields no row otherwise.
            return QStringLiteral("SELECT %R.id_dest AS v WHERE %R.dest=%1").arg(dest);
        };
        l.append({QStringLiteral("lnk_categories"),
                  true,
                  {{SearchIndex::Equipment, byDest(1)},
                   {SearchIndex::Documentation, byDest(2)},
                   {SearchIndex::Routine, byDest(3)}}});
        l.append({QStringLiteral("lnk_techniques"),
                  true,
                  {{SearchIndex::Documentation, byDest(2)}, {SearchIndex::Routine, byDest(3)}}});
        l.append({QStringLiteral("lnk_materiels"),
                  true,
                  {{SearchIndex::Equipment, QStringLiteral("SELECT %R.id_materiel AS v")}}});
        l.append({QStringLiteral("lnk_medias"),
                  true,
                  {{SearchIndex::Documentation, QStringLiteral("SELECT %R.id_media AS v")}}});
        return l;
    }();
    return list;
}

const QString Docs = QStringLiteral("vorelis_search_docs");
const QString Fts = QStringLiteral("vorelis_search_fts");
const QString Meta = QStringLiteral("vorelis_search_meta");
const QString Dirty = QStringLiteral("vorelis_search_dirty");
const QString TriggerPrefix = QStringLiteral("vorelis_search_t");

// Deletes the records of `kind` whose ids `ids` gives, then writes their text again from the tables.
QString reindexStatements(int kind, const QString &ids)
{
    // The ids statement runs twice: once to delete by key, once to pick rows by id. The delete
    // fires the cache triggers that remove full-text entries, and the insert fires those that add
    // them. With kind 3 and "SELECT 17 AS v", key 3298534883345 is deleted, then that routine is
    // written again if it still exists.
    return QStringLiteral("DELETE FROM %1 WHERE key IN (SELECT v+%2 FROM (%3)); "
                          "INSERT INTO %1(key,kind,rid,name,body,owner,ownerid,fname,fbody) "
                          "SELECT key,kind,rid,name,body,owner,ownerid,vorelis_fold(name),vorelis_fold(body) "
                          "FROM (%4 WHERE t.id IN (SELECT v FROM (%3)));")
        .arg(Docs)
        .arg(keyBase(kind))
        .arg(ids, SearchIndex::documentStatement(kind));
}

QStringList cacheSchema(const QString &schema)
{
    // An empty schema targets the connection's main database, as the build does on its own file.
    const QString p = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    // The full-text table uses the docs table as its external content, keyed by key. It is
    // case-sensitive because the texts are folded already.
    return {QStringLiteral("CREATE TABLE %1%2(key TEXT PRIMARY KEY, value TEXT)").arg(p, Meta),
            QStringLiteral("CREATE TABLE %1%2(key INTEGER PRIMARY KEY, kind INTEGER, rid INTEGER, fname TEXT, name "
                           "TEXT, ownerid INTEGER, owner TEXT, fbody TEXT, body TEXT)")
                .arg(p, Docs),
            QStringLiteral("CREATE VIRTUAL TABLE %1%2 USING fts5(fname, fbody, content='%3', content_rowid='key', "
                           "tokenize='trigram case_sensitive 1')")
                .arg(p, Fts, Docs)};
}

QStringList cacheTriggers(const QString &schema)
{
    const QString p = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    // The index and triggers are made after the bulk fill, which feeds the full-text index by
    // slices instead. From then on the triggers keep that index in step with every change of the
    // docs table.
    return {QStringLiteral("CREATE INDEX %1%2_fname ON %2(fname)").arg(p, Docs),
            QStringLiteral("CREATE TRIGGER %1%2_ai AFTER INSERT ON %2 BEGIN INSERT INTO %3(rowid, fname, fbody) "
                           "VALUES (new.key, new.fname, new.fbody); END")
                .arg(p, Docs, Fts),
            QStringLiteral("CREATE TRIGGER %1%2_ad AFTER DELETE ON %2 BEGIN INSERT INTO %3(%3, rowid, fname, fbody) "
                           "VALUES ('delete', old.key, old.fname, old.fbody); END")
                .arg(p, Docs, Fts),
            QStringLiteral("CREATE TRIGGER %1%2_au AFTER UPDATE ON %2 BEGIN INSERT INTO %3(%3, rowid, fname, fbody) "
                           "VALUES ('delete', old.key, old.fname, old.fbody); INSERT INTO %3(rowid, fname, fbody) "
                           "VALUES (new.key, new.fname, new.fbody); END")
                .arg(p, Docs, Fts)};
}

// What the cache must have recorded to be used with the file as it is now: the file's size,
// time and header (the header's change counter moves with every commit), and its place.
QString fingerprint(const QString &file)
{
    const QFileInfo info(file);
    QFile f(file);
    QByteArray header;
    if (f.open(QIODevice::ReadOnly))
        header = f.read(100);
    // A write-ahead log not yet folded into the file holds changes the header does not show.
    const QFileInfo wal(file + QStringLiteral("-wal"));
    // Example: the size in bytes, the time in milliseconds, 200 hex digits of header, then -1 when
    // there is no log file.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(QString::fromLatin1(header.toHex()))
        .arg(wal.exists() ? wal.size() : -1);
}

QString canonical(const QString &file)
{
    // Links are resolved so that two paths to one file share a cache. canonicalFilePath is empty
    // for a missing file, so the absolute path is used then.
    const QString c = QFileInfo(file).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(file).absoluteFilePath() : c;
}

// A connection of its own to a cache file, removed when it goes.
class OwnConnection
{
public:
    explicit OwnConnection(const QString &file, const QString &options = QString())
        : m_name(QStringLiteral("vorelis_search_") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(file);
        m_db.setConnectOptions(options);
        // The fold and grade functions are needed on this connection too, for the build's inserts
        // and the rewrite of noted records.
        m_ok = m_db.open() && SearchIndex::registerFunctions(m_db);
    }
    ~OwnConnection()
    {
        m_db.close();
        // The handle is released before removeDatabase, which otherwise reports the connection as
        // still in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool ok() const { return m_ok; }
    QSqlDatabase db() const { return m_db; }
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(m_db);
        if (!q.prepare(sql))
            return false;
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q.exec();
    }

private:
    QString m_name;
    QSqlDatabase m_db;
    bool m_ok = false;
};

QString readMeta(QSqlDatabase db, const QString &key, bool *ok)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT value FROM %1 WHERE key=?").arg(Meta));
    q.addBindValue(key);
    // A failed query clears ok, and the caller starts it at true. A missing key reads as an empty
    // string.
    if (!q.exec()) {
        *ok = false;
        return QString();
    }
    return q.next() ? q.value(0).toString() : QString();
}

bool writeMeta(OwnConnection &c, const QString &key, const QString &value)
{
    return c.exec(QStringLiteral("INSERT OR REPLACE INTO %1(key, value) VALUES (?, ?)").arg(Meta), {key, value});
}

} // namespace

// ---- The index ---------------------------------------------------------------------------------

SearchIndex &SearchIndex::instance()
{
    // A function-local static gives one index for the program, made on first call.
    static SearchIndex index;
    return index;
}

SearchIndex::SearchIndex()
{
    // A build still running when the application goes is stopped while Qt is still there.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QObject::destroyed, this, [this] { closing(); });
    // The index follows BulkWrites: deferWrites() when a bulk write starts, flushDeferred() before
    // its commit, and endDeferred() once it ends.
    BulkWrites::setFollower({[this](const QSqlDatabase &db) { return deferWrites(db); },
                             [this](QString *error) { return flushDeferred(error); }, [this] { endDeferred(); }});
}

SearchIndex::~SearchIndex()
{
    // The hooks are removed first, so no bulk write calls into an index being destroyed.
    BulkWrites::setFollower({});
    // A running build sees m_cancel between chunks, and the wait lasts until it stops.
    m_cancel = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void SearchIndex::setCacheFolder(const QString &folder)
{
    m_folder = folder;
}

QString SearchIndex::cacheFile(const QString &collectionFile) const
{
    QString folder = m_folder;
    // With no folder set, the platform's cache location is used.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/search");
    // The name is the first 24 hex digits of the SHA-1 of the canonical path, giving one cache per
    // collection file whatever path opened it.
    const QByteArray key = QCryptographicHash::hash(canonical(collectionFile).toUtf8(), QCryptographicHash::Sha1);
    return folder + QLatin1Char('/') + QString::fromLatin1(key.toHex().left(24)) + QStringLiteral(".db");
}

bool SearchIndex::registerFunctions(QSqlDatabase db)
{
    sqlite3 *handle = SqliteDirect::handle(db);
    if (!handle)
        return false;
    // SQLITE_DETERMINISTIC declares that equal arguments give equal results, so SQLite may use the
    // functions in index expressions and reuse their results.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function_v2(handle, "vorelis_fold", 1, flags, nullptr, foldFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(handle, "vorelis_grade", 3, flags, nullptr, gradeFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

QString SearchIndex::documentStatement(int kind)
{
    for (const KindText &k : kindTexts()) {
        if (k.kind != kind)
            continue;
        QStringList body;
        for (const QString &b : k.body)
            body << QStringLiteral("coalesce(%1,'')").arg(b);
        // Body parts are joined by newlines. Each NULL becomes an empty string, so a single
        // missing column does not turn the whole body NULL.
        const QString bodyExpr = body.isEmpty() ? QStringLiteral("''") : body.join(QStringLiteral("||char(10)||"));
        // The key adds the kind's base to the id. Callers append their own conditions on t.id
        // after the FROM.
        return QStringLiteral("SELECT t.id+%7 AS key, %1 AS kind, t.id AS rid, %2 AS name, %3 AS body, %4 AS owner, "
                              "%5 AS ownerid FROM %6 t")
            .arg(kind)
            .arg(k.name, bodyExpr, k.owner, k.ownerId, k.table)
            .arg(keyBase(kind));
    }
    // An unknown kind gives an empty statement.
    return QString();
}

QString SearchIndex::matchExpression(const QStringList &words)
{
    QStringList phrases;
    for (QString w : words) {
        // Each word becomes a quoted phrase with inner quotes doubled, so operators typed in a
        // query are taken as text. Phrases side by side must all match: "grand" and "bal" give
        // "grand" "bal".
        w.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        phrases << QLatin1Char('"') + w + QLatin1Char('"');
    }
    return phrases.join(QLatin1Char(' '));
}

void SearchIndex::setState(State state)
{
    // No signal is emitted when the state does not change.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void SearchIndex::attach(QSqlDatabase db, const QString &file)
{
    // Whatever was followed before is let go first, a running build included.
    closing();
    m_db = db;
    m_file = file;
    m_attached = false;
    // Without the functions no cache is tried.
    if (!registerFunctions(db)) {
        setState(Direct);
        return;
    }
    // Temporary triggers go with the temporary storage when its setting changes: set it once,
    // to what the imports ask for, so that they leave it and the triggers alone.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
    const QString cache = cacheFile(file);
    // A matching cache is attached at once; otherwise a new one is built.
    if (attachReady(cache))
        return;
    startBuild();
}

bool SearchIndex::attachReady(const QString &cache)
{
    if (!QFileInfo::exists(cache))
        return false;
    {
        OwnConnection c(cache);
        if (!c.ok())
            return false;
        bool ok = true;
        // ok turns false only on a query error. A missing key compares unequal as an empty string.
        const bool matches = readMeta(c.db(), QStringLiteral("format"), &ok) == QString::number(FormatVersion) &&
                             readMeta(c.db(), QStringLiteral("collection"), &ok) == canonical(m_file) &&
                             readMeta(c.db(), QStringLiteral("fingerprint"), &ok) == fingerprint(m_file) &&
                             readMeta(c.db(), QStringLiteral("clean"), &ok) == QLatin1String("1");
        // Marked in use before it is used: a session that ends without closing leaves it to be rebuilt.
        // Also proves the cache can be written, as every save will write it.
        if (!ok || !matches || !writeMeta(c, QStringLiteral("clean"), QStringLiteral("0")))
            return false;
    }
    // The block's own connection is closed before the file is attached to the program's
    // connection.
    return attachCache(cache);
}

bool SearchIndex::attachCache(const QString &cache)
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(QLatin1String(AttachName)));
    q.addBindValue(cache);
    if (!q.exec())
        return false;
    m_attached = true;
    // These are the direct triggers: every write to a followed table rewrites the affected cache
    // rows within the same statement.
    createTriggers(true);
    // Creation errors are not checked one by one. Counting the triggers afterwards catches any
    // that failed.
    if (!triggersIntact()) {
        dropTriggers();
        QSqlQuery(m_db).exec(QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(AttachName)));
        m_attached = false;
        return false;
    }
    m_progress = 100;
    setState(Ready);
    return true;
}

void SearchIndex::createTriggers(bool direct)
{
    QSqlQuery q(m_db);
    // One transaction for the lot: the temporary schema changes once, not at each trigger.
    q.exec(QStringLiteral("SAVEPOINT vorelis_search_triggers"));
    // The guard releases the savepoint on every way out.
    const auto release = qScopeGuard([&q] { q.exec(QStringLiteral("RELEASE vorelis_search_triggers")); });
    // The dirty table has one row per kind and record, so a record noted many times is redone
    // once.
    if (!direct)
        q.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1(kind INTEGER, rid INTEGER, PRIMARY KEY(kind, rid))")
                   .arg(Dirty));
    int n = 0;
    for (const TableDependencies &t : dependencies()) {
        const auto body = [&](const QString &row) {
            QString sql;
            for (const Dependency &d : t.deps) {
                // %R becomes NEW or OLD. An insert trigger has only NEW and a delete trigger has
                // only OLD.
                const QString ids = QString(d.ids).replace(QStringLiteral("%R"), row);
                sql += direct ? reindexStatements(d.kind, ids)
                              : QStringLiteral("INSERT OR IGNORE INTO %1(kind, rid) SELECT %2, v FROM (%3);")
                                    .arg(Dirty)
                                    .arg(d.kind)
                                    .arg(ids);
            }
            return sql;
        };
        const QString newRow = body(QStringLiteral("NEW"));
        const QString oldRow = body(QStringLiteral("OLD"));
        // An update of a row that can move between records redoes both the old and the new owners.
        // Any other row keeps its owners, and NEW is enough.
        const QString update = t.movesLinks ? oldRow + newRow : newRow;
        const QString make = QStringLiteral("CREATE TEMP TRIGGER %1%2 AFTER %3 ON main.%4 BEGIN %5 END");
        // The triggers are numbered in creation order under the shared prefix, which
        // dropTriggers() and triggersIntact() look for.
        q.exec(make.arg(TriggerPrefix).arg(++n).arg(QStringLiteral("INSERT"), t.table, newRow));
        q.exec(make.arg(TriggerPrefix).arg(++n).arg(QStringLiteral("UPDATE"), t.table, update));
        q.exec(make.arg(TriggerPrefix).arg(++n).arg(QStringLiteral("DELETE"), t.table, oldRow));
    }
}

void SearchIndex::dropTriggers()
{
    if (!m_db.isOpen())
        return;
    QSqlQuery q(m_db);
    QStringList names;
    // The names are collected and the query finished before dropping, so nothing is dropped while
    // the schema table is still being read.
    if (q.exec(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type='trigger' AND name LIKE '%1%'")
                   .arg(TriggerPrefix)))
        while (q.next())
            names << q.value(0).toString();
    q.finish();
    q.exec(QStringLiteral("SAVEPOINT vorelis_search_triggers"));
    for (const QString &name : qAsConst(names))
        q.exec(QStringLiteral("DROP TRIGGER temp.%1").arg(name));
    // The dirty table goes with the triggers, and createTriggers(false) makes it again.
    q.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(Dirty));
    q.exec(QStringLiteral("RELEASE vorelis_search_triggers"));
}

bool SearchIndex::triggersIntact()
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE type='trigger' AND name LIKE '%1%'")
                    .arg(TriggerPrefix)) ||
        !q.next())
        return false;
    // There are three triggers per dependency entry. Any other count means some were lost or never
    // made.
    return q.value(0).toInt() == dependencies().size() * 3;
}

void SearchIndex::startBuild()
{
    m_progress = 0;
    m_cancel = false;
    m_buildOk = false;
    // The noting triggers go in before the thread starts, so no write made during the build is
    // missed.
    createTriggers(false);
    if (!triggersIntact()) {
        dropTriggers();
        setState(Direct);
        return;
    }
    setState(Building);
    emit progressChanged(0);
    // The build writes to a .new file beside the final name.
    const QString target = cacheFile(m_file) + QStringLiteral(".new");
    const QString collection = m_file;
    // The thread receives copies of the paths and opens its own connections. It shares m_progress,
    // m_cancel and m_buildOk with this object.
    QThread *thread = QThread::create([this, collection, target] { buildOnThread(collection, target); });
    m_thread = thread;
    // Only the build still wanted is put in place: one stopped by a closing may still report.
    connect(thread, &QThread::finished, this, [this, thread] {
        if (m_thread == thread && m_state == Building)
            install();
    });
    // Low priority keeps the build from competing with the interface thread.
    m_thread->start(QThread::LowPriority);
}

namespace {

// The extent of each kind's ids in the attached collection, and their number in all, for the progress.
bool kindRanges(OwnConnection &c, QVector<QPair<qint64, qint64>> *ranges, qint64 *total)
{
    for (const KindText &k : kindTexts()) {
        QSqlQuery q(c.db());
        // For an empty table, min and max are NULL and read as 0, so the range 0 to 0 runs one
        // insert that finds nothing.
        if (!q.exec(QStringLiteral("SELECT min(id), max(id), count(*) FROM src.%1").arg(k.table)) || !q.next())
            return false;
        ranges->append({q.value(0).toLongLong(), q.value(1).toLongLong()});
        *total += q.value(2).toLongLong();
    }
    return true;
}

} // namespace

void SearchIndex::buildOnThread(const QString &collection, const QString &target)
{
    // The cache folder may not exist yet.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    // The stale cache goes here rather than when the new one is put in place: freeing a large
    // file can take a while, and that is on the interface thread.
    QFile::remove(target.chopped(4));
    OwnConnection c(target);
    bool ok = c.ok();
    // The file is put in place only once complete: nothing is lost if the machine stops meanwhile.
    ok = ok && c.exec(QStringLiteral("PRAGMA journal_mode=OFF")) && c.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    for (const QString &sql : cacheSchema(QString()))
        ok = ok && c.exec(sql);
    // The collection is read through this connection's own attachment rather than the program's
    // connection.
    ok = ok && c.exec(QStringLiteral("ATTACH DATABASE ? AS src"), {collection});
    QVector<QPair<qint64, qint64>> ranges;
    qint64 total = 0;
    ok = ok && kindRanges(c, &ranges, &total);
    // Reading the collection in short transactions lets the program's own writes through meanwhile;
    // what they change is noted by the temporary triggers and redone once the build is in place.
    qint64 done = 0;
    // Each record counts twice, once when written to docs and once when fed to the full-text
    // index, and the minimum of 1 avoids dividing by zero. Example: 1000 records give 2000 steps,
    // and the docs fill alone reaches 50%.
    const qint64 steps = qMax<qint64>(1, total * 2);
    for (int i = 0; ok && i < kindTexts().size(); ++i) {
        const KindText &k = kindTexts().at(i);
        QSqlQuery insert(c.db());
        ok = insert.prepare(QStringLiteral("INSERT INTO %1(key,kind,rid,name,body,owner,ownerid,fname,fbody) "
                                           "SELECT key,kind,rid,name,body,owner,ownerid,vorelis_fold(name),"
                                           "vorelis_fold(body) FROM (%2 WHERE t.id >= ? AND t.id < ?)")
                                .arg(Docs, documentStatement(k.kind)));
        // Ids go in steps of Chunk from the kind's smallest to its largest. Ids 1 to 4500 give
        // [1,2001), [2001,4001) and [4001,6001).
        for (qint64 from = ranges.at(i).first; ok && from <= ranges.at(i).second; from += Chunk) {
            // closing() or the destructor sets m_cancel from the interface thread, and it is
            // checked between chunks.
            if (m_cancel) {
                ok = false;
                break;
            }
            insert.addBindValue(from);
            insert.addBindValue(from + Chunk);
            ok = insert.exec();
            done += insert.numRowsAffected();
            // The signal is emitted from the worker thread, so a receiver living on the interface
            // thread gets it queued.
            m_progress = int(done * 100 / steps);
            emit progressChanged(m_progress);
        }
    }
    // The full-text index over the folded texts, by slices of keys.
    QSqlQuery fill(c.db());
    ok = ok && fill.prepare(QStringLiteral("INSERT INTO %1(rowid, fname, fbody) SELECT key, fname, fbody FROM %2 "
                                           "WHERE key >= ? AND key < ?")
                                .arg(Fts, Docs));
    const qint64 slice = qint64(Chunk) * 16;
    // The full-text fill runs in one transaction, unlike the docs inserts, which commit one by
    // one.
    ok = ok && c.exec(QStringLiteral("BEGIN"));
    for (int i = 0; ok && i < kindTexts().size(); ++i) {
        const qint64 base = keyBase(kindTexts().at(i).kind);
        for (qint64 from = ranges.at(i).first; ok && from <= ranges.at(i).second; from += slice) {
            if (m_cancel) {
                ok = false;
                break;
            }
            // The slices of keys cover this kind's range, starting at the base plus its smallest
            // id.
            fill.addBindValue(base + from);
            fill.addBindValue(base + from + slice);
            ok = fill.exec();
            done += fill.numRowsAffected();
            // Progress is capped at 99 here, and 100 is set only when the cache is attached.
            const int percent = int(qMin<qint64>(99, done * 100 / steps));
            if (percent != m_progress) {
                m_progress = percent;
                emit progressChanged(percent);
            }
        }
    }
    fill.finish();
    ok = ok && c.exec(QStringLiteral("COMMIT"));
    // The triggers and index on docs come only after the bulk fill.
    for (const QString &sql : cacheTriggers(QString()))
        ok = ok && c.exec(sql);
    ok = ok && c.exec(QStringLiteral("DETACH DATABASE src"));
    // The clean mark is 0 and no fingerprint is written, so only closed(), after a session that
    // followed the file, can make this cache reusable.
    ok = ok && writeMeta(c, QStringLiteral("format"), QString::number(FormatVersion)) &&
         writeMeta(c, QStringLiteral("collection"), canonical(collection)) &&
         writeMeta(c, QStringLiteral("clean"), QStringLiteral("0"));
    // Once in place the cache is written in the program's transactions, with a journal.
    ok = ok && c.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    // On failure, an open full-text transaction is rolled back and m_buildOk stays false.
    if (!ok)
        c.exec(QStringLiteral("ROLLBACK"));
    m_buildOk = ok;
}

void SearchIndex::install()
{
    QElapsedTimer timer;
    timer.start();
    // The install time is recorded on every way out.
    const auto timed = qScopeGuard([&] { m_installMs = timer.nsecsElapsed() / 1e6; });
    QThread *thread = m_thread;
    m_thread = nullptr;
    if (thread) {
        // The thread has already finished; the wait makes sure of it before the deferred deletion.
        thread->wait();
        thread->deleteLater();
    }
    const QString cache = cacheFile(m_file);
    const QString built = cache + QStringLiteral(".new");
    // A failed or cancelled build, or a collection already closed, removes the partial file and
    // falls back to the tables.
    if (!m_buildOk || !m_db.isOpen()) {
        QFile::remove(built);
        dropTriggers();
        setState(m_db.isOpen() ? Direct : Closed);
        return;
    }
    // Attaching waits for a moment without a transaction; the triggers keep noting changes meanwhile.
    if (WriteUnit::inTransaction(m_db)) {
        m_thread = nullptr;
        // The install is retried every 100 ms while this build is still wanted. closing() changes
        // the state and so ends the retries.
        QTimer::singleShot(100, this, [this] {
            if (m_state == Building)
                install();
        });
        return;
    }
    // The records changed while the build read the collection are written again.
    QVector<QPair<int, qint64>> dirty;
    {
        QSqlQuery q(m_db);
        // The noted records are read before the noting triggers are dropped below.
        if (q.exec(QStringLiteral("SELECT kind, rid FROM temp.%1").arg(Dirty)))
            while (q.next())
                dirty.append({q.value(0).toInt(), q.value(1).toLongLong()});
    }
    bool ok = true;
    if (!dirty.isEmpty()) {
        // The new file is updated through its own connection, with the collection attached again
        // as the source.
        OwnConnection c(built);
        ok = c.ok() && c.exec(QStringLiteral("ATTACH DATABASE ? AS src"), {m_file}) && c.exec(QStringLiteral("BEGIN"));
        for (const auto &d : qAsConst(dirty)) {
            // The statements are split at semicolons because a query runs only one statement at a
            // time.
            const QStringList statements = reindexStatements(d.first, QStringLiteral("SELECT %1 AS v").arg(d.second))
                                               .split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const QString &s : statements)
                if (ok && !s.trimmed().isEmpty())
                    ok = c.exec(s);
        }
        ok = ok && c.exec(QStringLiteral("COMMIT")) && c.exec(QStringLiteral("DETACH DATABASE src"));
    }
    // The old cache goes first, as QFile::rename does not overwrite an existing file.
    QFile::remove(cache);
    ok = ok && QFile::rename(built, cache);
    // The noting triggers go whatever the outcome. attachCache() makes the direct ones when it
    // succeeds.
    dropTriggers();
    if (!ok) {
        QFile::remove(built);
        setState(Direct);
        return;
    }
    if (!attachCache(cache))
        setState(Direct);
}

void SearchIndex::closing()
{
    // m_cancel stops a running build at its next chunk, and the wait holds until it has.
    m_cancel = true;
    if (m_thread) {
        QThread *thread = m_thread;
        m_thread = nullptr;
        thread->wait();
        delete thread;
    }
    // A build cut short leaves a partial .new file, which is removed here.
    if (m_state == Building && !m_file.isEmpty())
        QFile::remove(cacheFile(m_file) + QStringLiteral(".new"));
    dropTriggers();
    if (m_attached && m_db.isOpen())
        QSqlQuery(m_db).exec(QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(AttachName)));
    setState(Closed);
}

void SearchIndex::closed(const QString &file)
{
    // Only a cache that followed the whole session may say it matches the file.
    if (m_attached && !file.isEmpty()) {
        // The fingerprint is written before the clean mark. If it fails, the mark is skipped and
        // the next open rebuilds.
        OwnConnection c(cacheFile(file));
        if (c.ok())
            writeMeta(c, QStringLiteral("fingerprint"), fingerprint(file)) &&
                writeMeta(c, QStringLiteral("clean"), QStringLiteral("1"));
    }
    m_attached = false;
    // The connection handle is dropped so the collection can be closed.
    m_db = QSqlDatabase();
    m_file.clear();
}

bool SearchIndex::deferWrites(const QSqlDatabase &db)
{
    // Writes are deferred only on the followed connection, with the cache Ready, not already
    // deferring, and outside any transaction, since the triggers are swapped here.
    if (m_state != Ready || m_deferred || !m_db.isOpen() || db.connectionName() != m_db.connectionName() ||
        WriteUnit::inTransaction(m_db))
        return false;
    // The triggers of a build: they note each record touched in a temporary table.
    dropTriggers();
    createTriggers(false);
    if (!triggersIntact()) {
        dropTriggers();
        // The direct triggers are put back. If even those cannot be made, the cache is left and
        // rebuilt.
        createTriggers(true);
        if (!triggersIntact())
            closingForRebuild();
        // On false the bulk write runs with the direct triggers, or with none during a rebuild.
        return false;
    }
    m_deferred = true;
    return true;
}

bool SearchIndex::flushDeferred(QString *error)
{
    if (!m_deferred)
        return true;
    QSqlQuery q(m_db);
    QVector<int> kinds;
    if (q.exec(QStringLiteral("SELECT DISTINCT kind FROM temp.%1").arg(Dirty)))
        while (q.next())
            kinds << q.value(0).toInt();
    // A failed read of the noted kinds makes the whole flush fail.
    bool ok = !q.lastError().isValid();
    q.finish();
    // Each kind's records in one statement: the full-text index takes them in one go.
    for (int kind : qAsConst(kinds)) {
        const QString ids = QStringLiteral("SELECT rid AS v FROM temp.%1 WHERE kind=%2").arg(Dirty).arg(kind);
        // The ids come from the dirty table inside the statement, so one delete and one insert
        // cover all noted records of a kind.
        for (const QString &s : reindexStatements(kind, ids).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (ok && !s.trimmed().isEmpty())
                ok = q.exec(s);
    }
    // The notes are cleared once written, so endDeferred() finds the table empty.
    ok = ok && q.exec(QStringLiteral("DELETE FROM temp.%1").arg(Dirty));
    if (!ok && error)
        *error = q.lastError().text();
    return ok;
}

void SearchIndex::endDeferred()
{
    if (!m_deferred)
        return;
    m_deferred = false;
    // Each transaction flushed before its commit or took its notes with it when rolled back; notes
    // left over mean writes the index missed, and it is built again.
    QSqlQuery q(m_db);
    // A failed count also counts as not clean.
    const bool clean =
        q.exec(QStringLiteral("SELECT count(*) FROM temp.%1").arg(Dirty)) && q.next() && q.value(0).toInt() == 0;
    q.finish();
    dropTriggers();
    createTriggers(true);
    // The direct triggers are back in place. Leftover notes or missing triggers mean the cache no
    // longer matches, and it is rebuilt.
    if (!clean || !triggersIntact())
        closingForRebuild();
}

bool SearchIndex::waitUntilBuilt(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // The wait goes in short steps on the thread and the event loop, so the finished signal and
    // install() run within this loop.
    while (m_state == Building && timer.elapsed() < milliseconds) {
        if (m_thread)
            m_thread->wait(20);
        // Posted events are sent first so the queued finished connection is delivered.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Returns true only once the cache is attached; a build that failed ends in Direct and gives
    // false.
    return m_state == Ready;
}

SearchIndex::Result SearchIndex::search(const QString &query, int limit)
{
    Result r;
    r.words = SearchFold::words(query);
    // With no words, or nothing open, the result carries only the words.
    if (r.words.isEmpty() || m_state == Closed || !m_db.isOpen())
        return r;
    if (m_state == Ready) {
        // A change of the temporary storage drops the triggers: the cache no longer follows the data.
        if (!triggersIntact()) {
            closingForRebuild();
            return searchDirect(r.words, limit);
        }
        bool ok = true;
        Result indexed = searchIndexed(r.words, limit, &ok);
        if (ok)
            return indexed;
        // A cache that cannot be read is left aside for the session.
        dropTriggers();
        QSqlQuery(m_db).exec(QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(AttachName)));
        m_attached = false;
        setState(Direct);
    }
    return searchDirect(r.words, limit);
}

// Searches the tables whatever the state, splitting the query into words as search() does.
SearchIndex::Result SearchIndex::searchTables(const QString &query, int limit)
{
    const QStringList words = SearchFold::words(query);
    if (words.isEmpty() || !m_db.isOpen())
        return Result();
    return searchDirect(words, limit);
}

// Leaves the cache and starts a new build, so searches go to the tables until the new cache is in
// place.
void SearchIndex::closingForRebuild()
{
    dropTriggers();
    QSqlQuery(m_db).exec(QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(AttachName)));
    m_attached = false;
    startBuild();
}

namespace {

// The part of a query the trigram index can serve: words of three characters or more.
void splitWords(const QStringList &words, QStringList *indexed, QStringList *others)
{
    // A trigram needs three characters, so shorter words cannot be matched through the index.
    for (const QString &w : words)
        (w.size() >= 3 ? indexed : others)->append(w);
}

// count(*) OVER () gives each row the number of matches before LIMIT applies.
const QString Columns = QStringLiteral("d.kind, d.rid, d.name, d.body, d.owner, d.ownerid, count(*) OVER () AS total");
// Ordering is by grade, then kind, name regardless of case, and id, so equal names keep a fixed
// order.
const QString Order = QStringLiteral(" ORDER BY g, d.kind, d.name COLLATE NOCASE, d.rid LIMIT ?");

// A found record read from its kind's column on: kind, id, name, body, owner, owner id.
SearchIndex::Hit hitAt(const QSqlQuery &q, int first)
{
    SearchIndex::Hit h;
    h.kind = q.value(first).toInt();
    h.id = q.value(first + 1).toLongLong();
    h.name = q.value(first + 2).toString();
    h.body = q.value(first + 3).toString();
    h.owner = q.value(first + 4).toString();
    h.ownerId = q.value(first + 5).toLongLong();
    return h;
}

SearchIndex::Result readHits(QSqlQuery &q, const QStringList &words)
{
    SearchIndex::Result r;
    r.words = words;
    while (q.next()) {
        // Every row carries the same total, so the last one read is enough.
        r.total = q.value(6).toInt();
        r.hits.append(hitAt(q, 0));
    }
    return r;
}

// The statement's filter and its values, after the part that selects the candidates: every word
// must be in the record; the words the index cannot serve are looked for in its folded text.
QString wordFilters(const QStringList &words, QVariantList *values)
{
    QString sql;
    for (const QString &w : words) {
        // A word may be in the name or the body, so each word is bound twice, once per column.
        sql += QStringLiteral(" AND (instr(d.fname, ?) > 0 OR instr(d.fbody, ?) > 0)");
        *values << w << w;
    }
    return sql;
}

} // namespace

namespace {

// Runs a statement whose first column is a key (and second, when `grades` is given, a grade).
bool readKeys(QSqlDatabase db, const QString &sql, const QVariantList &values, QVector<qint64> *keys,
              QVector<int> *grades = nullptr)
{
    QSqlQuery q(db);
    // Forward only: the keys are read once, in order.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return false;
    while (q.next()) {
        keys->append(q.value(0).toLongLong());
        if (grades)
            grades->append(q.value(1).toInt());
    }
    return true;
}

int kindOfKey(qint64 key)
{
    // Shifting back gives the kind: key 3298534883345 gives 3.
    return int(key >> KindShift);
}

} // namespace

// The best matches are found in tiers, each stopping once the list is full, so that a common word
// costs about what the rows shown cost: first the records with every word in their name (ordered
// by grade, kind, name), then the others kind by kind, whole words before pieces of words. Only
// when fewer than `limit` match is the count known at once; otherwise `countSome` finishes it.
SearchIndex::Result SearchIndex::searchIndexed(const QStringList &words, int limit, bool *ok)
{
    QStringList indexed, others;
    splitWords(words, &indexed, &others);
    // joined becomes the grade function's third argument, which splits it at spaces again.
    const QString joined = words.join(QLatin1Char(' '));
    const QString order = QStringLiteral(" ORDER BY g, d.kind, d.name COLLATE NOCASE, d.rid LIMIT ?");
    Result r;
    r.words = words;
    QVector<qint64> keys;
    if (indexed.isEmpty()) {
        // Too short for the index: names that start with what is typed.
        const QString range =
            QStringLiteral(" FROM %1 d WHERE d.fname >= ? AND d.fname < ? || char(1114111)").arg(Docs);
        // Every name starting with joined sorts between joined and joined followed by the highest
        // code point, so the index on fname serves this prefix test. Example: "ab" finds "abri".
        if (!readKeys(m_db, QStringLiteral("SELECT d.key, vorelis_grade(d.fname, '', ?) AS g") + range + order,
                      {joined, joined, joined, limit}, &keys)) {
            *ok = false;
            return r;
        }
        // Fewer rows than limit is the full count. At the limit, a count over the same range is
        // run.
        r.total = keys.size();
        if (keys.size() >= limit) {
            QSqlQuery q(m_db);
            q.prepare(QStringLiteral("SELECT count(*)") + range);
            q.addBindValue(joined);
            q.addBindValue(joined);
            if (q.exec() && q.next())
                r.total = q.value(0).toInt();
        }
    } else {
        const QString matched =
            QStringLiteral("(SELECT rowid AS k FROM %1 WHERE %1 MATCH ?%2) m JOIN %3 d ON d.key = m.k")
                .arg(Fts, QStringLiteral("%1"), Docs);
        // Every word in the name: the whole index is asked, but only for the names.
        QVariantList values{joined, QStringLiteral("fname : (") + matchExpression(indexed) + QLatin1Char(')')};
        // The %1 left open in matched takes a key-range clause on the full-text rowid in the
        // per-kind query. The words too short for the index are tested in the folded name.
        QString sql = QStringLiteral("SELECT d.key, vorelis_grade(d.fname, '', ?) AS g FROM ") +
                      matched.arg(QString()) + QStringLiteral(" WHERE 1");
        for (const QString &w : qAsConst(others)) {
            sql += QStringLiteral(" AND instr(d.fname, ?) > 0");
            values << w;
        }
        // This counts, per kind, how many of its records the name query found. qBound keeps
        // out-of-range kinds inside the vector.
        QVector<int> inName(KindCount + 1, 0);
        if (!readKeys(m_db, sql + order, values << limit, &keys)) {
            *ok = false;
            return r;
        }
        for (qint64 key : qAsConst(keys))
            ++inName[qBound(0, kindOfKey(key), int(KindCount))];
        if (keys.size() < limit) {
            // The rest, kind by kind, each kind one range of keys. A kind's name matches come first in
            // its order and are skipped; whole words (grade 2) of every kind come before pieces.
            const int need = limit - keys.size();
            QVector<qint64> whole, pieces;
            QVariantList base{joined, matchExpression(indexed)};
            sql = QStringLiteral("SELECT d.key, vorelis_grade(d.fname, d.fbody, ?) AS g FROM ") +
                  matched.arg(QStringLiteral(" AND rowid >= ? AND rowid < ?")) + QStringLiteral(" WHERE 1");
            QVariantList filters;
            sql += wordFilters(others, &filters);
            sql += QStringLiteral(" ORDER BY g, d.name COLLATE NOCASE, d.rid LIMIT ?");
            // Kinds are visited from 1 until enough whole-word matches are found. Matches on
            // pieces alone do not end the loop.
            for (int kind = 1; kind <= KindCount && whole.size() < need; ++kind) {
                QVector<qint64> found;
                QVector<int> grades;
                QVariantList values = base;
                values << keyBase(kind) << keyBase(kind + 1);
                // The per-kind limit covers the kind's name matches, which sort first and are
                // dropped, plus what is still needed. Example: limit 50 with 12 name matches, 4 of
                // them of this kind, and 10 whole so far asks for 4 + 38 - 10 = 32.
                values << filters << inName.at(kind) + need - whole.size();
                if (!readKeys(m_db, sql, values, &found, &grades)) {
                    *ok = false;
                    return r;
                }
                // Grades 0 and 1 are this kind's name matches, which are already listed.
                for (int i = 0; i < found.size(); ++i)
                    if (grades.at(i) >= 2)
                        (grades.at(i) == 2 ? whole : pieces).append(found.at(i));
            }
            // Whole-word matches of all kinds come before any pieces, then the list is cut to
            // limit.
            keys << whole << pieces;
            keys.resize(qMin(keys.size(), limit));
        }
        r.total = keys.size();
        // The count is exact only when the list did not fill.
        r.counted = keys.size() < limit;
    }
    if (keys.isEmpty())
        return r;
    // The texts of the rows shown.
    QStringList list;
    for (qint64 key : qAsConst(keys))
        list << QString::number(key);
    QSqlQuery texts(m_db);
    texts.setForwardOnly(true);
    // All texts come in one query, with the keys passed as a JSON array read by json_each.
    if (!texts.prepare(QStringLiteral("SELECT key, kind, rid, name, body, owner, ownerid FROM %1 WHERE key IN "
                                      "(SELECT value FROM json_each(?))")
                           .arg(Docs))) {
        *ok = false;
        return Result();
    }
    texts.addBindValue(QLatin1Char('[') + list.join(QLatin1Char(',')) + QLatin1Char(']'));
    if (!texts.exec()) {
        *ok = false;
        return Result();
    }
    QHash<qint64, Hit> byKey;
    while (texts.next())
        byKey.insert(texts.value(0).toLongLong(), hitAt(texts, 1));
    // The hits are put back in the order of keys, since the IN query returns rows in its own
    // order. A key whose row is gone is skipped.
    for (qint64 key : qAsConst(keys))
        if (byKey.contains(key))
            r.hits.append(byKey.value(key));
    return r;
}

bool SearchIndex::countSome(Counting &c, int milliseconds)
{
    if (c.done)
        return true;
    QStringList indexed, others;
    splitWords(c.words, &indexed, &others);
    // Without the cache, or with only short words, the index cannot count, and the count is marked
    // failed.
    if (m_state != Ready || indexed.isEmpty()) {
        c.done = c.failed = true;
        return true;
    }
    // The records themselves are read only for the words too short for the index.
    const QString join = others.isEmpty() ? QString() : QStringLiteral(" JOIN %1 d ON d.key = %2.rowid").arg(Docs, Fts);
    // The docs table is joined only when short words need their instr test.
    QString sql =
        QStringLiteral("SELECT count(*) FROM %1%2 WHERE %1 MATCH ? AND %1.rowid >= ? AND %1.rowid < ?").arg(Fts, join);
    QVariantList filters;
    sql += wordFilters(others, &filters);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        c.done = c.failed = true;
        return true;
    }
    const QString match = matchExpression(indexed);
    QElapsedTimer timer;
    timer.start();
    // Each call works for about the given time. c keeps the kind, position, span and total between
    // calls, so the caller repeats until done.
    while (!c.done && timer.elapsed() < milliseconds) {
        // Once past the current kind's last key, the count moves to the next kind and reads its
        // key extent.
        if (c.from > c.last) {
            // The next kind: its keys go up to its last record.
            if (++c.kind > KindCount) {
                c.done = true;
                break;
            }
            QSqlQuery extent(m_db);
            extent.prepare(QStringLiteral("SELECT min(key), max(key) FROM %1 WHERE key >= ? AND key < ?").arg(Docs));
            extent.addBindValue(keyBase(c.kind));
            extent.addBindValue(keyBase(c.kind + 1));
            if (!extent.exec() || !extent.next()) {
                c.done = c.failed = true;
                break;
            }
            c.from = extent.value(0).isNull() ? 0 : extent.value(0).toLongLong();
            // An empty kind gives from 0 and last -1, so the next turn moves on at once.
            c.last = extent.value(1).isNull() ? -1 : extent.value(1).toLongLong();
            continue;
        }
        QElapsedTimer slice;
        slice.start();
        q.addBindValue(match);
        q.addBindValue(c.from);
        // Each turn counts the matches whose key lies in [from, from + span).
        q.addBindValue(c.from + c.span);
        for (const QVariant &v : qAsConst(filters))
            q.addBindValue(v);
        if (!q.exec() || !q.next()) {
            c.done = c.failed = true;
            break;
        }
        c.total += q.value(0).toLongLong();
        // The query is finished so it can be bound and run again on the next turn.
        q.finish();
        c.from += c.span;
        // Slices of a few milliseconds: larger where matches are few, smaller where they are many.
        const qint64 took = slice.elapsed();
        // Example: a span of 1000 counted in 1 ms becomes 4000. One taking 10 ms is halved while
        // it is above 256.
        if (took < 2)
            c.span *= 4;
        else if (took < 4)
            c.span *= 2;
        else if (took > 8 && c.span > 256)
            c.span /= 2;
    }
    return c.done;
}

SearchIndex::Result SearchIndex::searchDirect(const QStringList &words, int limit)
{
    // Every kind's statement is joined into one union and folded on the fly. No cache is needed,
    // but every record is read and folded per query.
    QStringList all;
    for (const KindText &k : kindTexts())
        all << documentStatement(k.kind);
    const QString folded =
        QStringLiteral("(SELECT kind, rid, name, body, owner, ownerid, vorelis_fold(name) AS fname, vorelis_fold(body) "
                       "AS fbody FROM (%1))")
            .arg(all.join(QStringLiteral(" UNION ALL ")));
    QStringList indexed, others;
    splitWords(words, &indexed, &others);
    QVariantList values;
    values << words.join(QLatin1Char(' '));
    QString sql = QStringLiteral("SELECT ") + Columns +
                  QStringLiteral(", vorelis_grade(d.fname, d.fbody, ?) AS g FROM ") + folded +
                  QStringLiteral(" d WHERE 1");
    // With one word long enough for the index, every word gets the instr test. With only short
    // words, the name-prefix range is used, as in searchIndexed().
    if (!indexed.isEmpty()) {
        sql += wordFilters(words, &values);
    } else {
        sql += QStringLiteral(" AND d.fname >= ? AND d.fname < ? || char(1114111)");
        const QString prefix = words.join(QLatin1Char(' '));
        values << prefix << prefix;
    }
    sql += Order;
    values << limit;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return Result();
    for (const QVariant &v : qAsConst(values))
        q.addBindValue(v);
    if (!q.exec())
        return Result();
    // The total comes from the window count, so it is exact here.
    return readHits(q, words);
}
