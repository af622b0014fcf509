/*
 * Turns the free-text purchase amounts and dates stored on equipment and documentation records
 * into numbers. It registers those readers, with a duration reader from the routines code, as
 * SQLite functions on a connection, and runs the aggregate statements behind the collection
 * statistics. installFunctions must run on a connection before any statement here, since the
 * statements call the vorelis_ functions. compute runs the statements in a fixed order and stops
 * at the first failure; a failing statement leaves its message in a per-thread error text, which
 * compute copies into the result. computeFromFile does all of this on its own read-only
 * connection, inside one transaction.
 */
#include "statistics/CollectionFigures.h"

#include "routines/Sequences.h"

#include <QAtomicInteger>
#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdlib>
#include <sqlite3.h>

namespace CollectionFigures {

namespace {

// Tested byte by byte without the locale, so UTF-8 bytes above 127 are never blank.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads `count` digits at `p`.
int digits(const char *p, int count)
{
    // The bytes are not checked: callers pass only runs already checked as digits, and "0314" with
    // count 2 gives 3.
    int n = 0;
    for (int i = 0; i < count; ++i)
        n = n * 10 + (p[i] - '0');
    return n;
}

} // namespace

// Keeps the digits and at most one comma or point and drops every other byte, so "1 234,50 €"
// reads as 1234.5 and "12 EUR" as 12. A second separator, as in "1.234,50", or a text with no
// digit makes the read fail. value may be null to test readability only.
bool amount(const char *utf8, int size, double *value)
{
    // Only ASCII characters are kept, so the bytes can be read one by one.
    char plain[64];
    int n = 0;
    bool separator = false;
    bool digit = false;
    for (int i = 0; i < size; ++i) {
        const char c = utf8[i];
        if (isDigit(c)) {
            digit = true;
        } else if (c == ',' || c == '.') {
            if (separator)
                return false;
            separator = true;
        } else {
            continue;
        }
        // 63 kept bytes leave room for the closing zero in the 64-byte buffer; a 64th kept byte
        // fails the read instead of being cut off.
        if (n == int(sizeof plain) - 1)
            return false; // longer than any amount
        // A comma becomes a point, so "12,5" and "12.5" read the same.
        plain[n++] = c == ',' ? '.' : c;
    }
    // Rejects "," or "." alone and texts with no number at all, such as "abc".
    if (!digit)
        return false;
    plain[n] = 0;
    if (value)
        *value = std::strtod(plain, nullptr);
    return true;
}

bool amount(const QString &stored, double *value)
{
    const QByteArray utf8 = stored.toUtf8();
    return amount(utf8.constData(), utf8.size(), value);
}

// After trimming blanks, accepts a year alone ("2019"), a month and year ("3/2019", "03-2019"), a
// day, month and year ("14/03/2019", "14.3.2019"), or a year, month and day with dashes only
// ("2019-03-14"). A blank text returns d untouched, and any other text outside these forms returns
// Unreadable. A read date carries its year and month, with month 0 for a year alone; the day is
// checked but not returned.
PurchaseDate purchaseDate(const char *utf8, int size)
{
    PurchaseDate d;
    int begin = 0, end = size;
    while (begin < end && isBlank(utf8[begin]))
        ++begin;
    while (end > begin && isBlank(utf8[end - 1]))
        --end;
    if (begin == end)
        return d;
    // Set before parsing, so every early return below reports Unreadable.
    d.state = PurchaseDate::Unreadable;
    const char *p = utf8 + begin;
    const int n = end - begin;

    // The text cut at its separators: up to three runs of digits and the separators between.
    int runs[3] = {0, 0, 0}, starts[3] = {0, 0, 0};
    char seps[2] = {0, 0};
    int count = 0;
    // Each pass reads one run of digits and the single separator after it; a leading or doubled
    // separator fails at the digit test.
    for (int i = 0; i < n;) {
        if (!isDigit(p[i]) || count == 3)
            return d;
        starts[count] = i;
        while (i < n && isDigit(p[i]))
            ++i;
        runs[count] = i - starts[count];
        ++count;
        if (i < n) {
            // The read fails on a separator after the third run, on a character other than '/',
            // '.' or '-', or on a separator that ends the text, as in "2019-".
            if (count == 3 || (p[i] != '/' && p[i] != '.' && p[i] != '-') || i + 1 == n)
                return d;
            seps[count - 1] = p[i];
            ++i;
        }
    }
    int year = 0, month = 0, day = 0;
    // Exactly four digits: "19" or "20190" are not years.
    if (count == 1 && runs[0] == 4) {
        year = digits(p, 4);
    } else if (count == 2 && runs[0] <= 2 && runs[1] == 4) {
        month = digits(p, runs[0]);
        year = digits(p + starts[1], 4);
        // The form without a day checks only the month range, so "13/2019" and "00/2019" fail.
        if (month < 1 || month > 12)
            return d;
    } else if (count == 3 && seps[0] == seps[1]) {
        if (runs[0] <= 2 && runs[1] <= 2 && runs[2] == 4) {
            day = digits(p, runs[0]);
            month = digits(p + starts[1], runs[1]);
            year = digits(p + starts[2], 4);
        } else if (runs[0] == 4 && runs[1] <= 2 && runs[2] <= 2 && seps[0] == '-') {
            year = digits(p, 4);
            month = digits(p + starts[1], runs[1]);
            day = digits(p + starts[2], runs[2]);
        } else {
            return d;
        }
        // QDate rejects impossible days, so "31/02/2019" fails, and 29 February passes only in a
        // leap year.
        if (!QDate(year, month, day).isValid())
            return d;
    } else {
        return d;
    }
    // Also rejects a padded small year, such as "0999" or "01/01/0500".
    if (year < 1000)
        return d;
    d.state = PurchaseDate::Read;
    d.year = year;
    d.month = month;
    return d;
}

PurchaseDate purchaseDate(const QString &stored)
{
    const QByteArray utf8 = stored.toUtf8();
    return purchaseDate(utf8.constData(), utf8.size());
}

namespace {

// NULL reads as an empty text of size 0, which purchaseDate reports as blank and amount as
// unreadable. The size is taken after sqlite3_value_text, the order SQLite needs for the byte
// count to match the UTF-8 text.
const char *text(sqlite3_value *v, int *size)
{
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        *size = 0;
        return "";
    }
    const char *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    *size = sqlite3_value_bytes(v);
    return t ? t : "";
}

void sqlAmount(sqlite3_context *context, int, sqlite3_value **argv)
{
    int size = 0;
    const char *t = text(argv[0], &size);
    double value = 0;
    if (amount(t, size, &value))
        sqlite3_result_double(context, value);
    else
        sqlite3_result_null(context);
}

// Three outcomes that the statements tell apart: NULL for a blank date, 0 for an unreadable one
// and the year otherwise. purchases sorts its rows into undated, bad date and dated by exactly
// these.
void sqlYear(sqlite3_context *context, int, sqlite3_value **argv)
{
    int size = 0;
    const char *t = text(argv[0], &size);
    const PurchaseDate d = purchaseDate(t, size);
    if (d.state == PurchaseDate::Empty)
        sqlite3_result_null(context);
    else
        sqlite3_result_int(context, d.state == PurchaseDate::Read ? d.year : 0);
}

// NULL unless the date was read; a year alone gives month 0, which purchases and purchasesByMonth
// count as without month.
void sqlMonth(sqlite3_context *context, int, sqlite3_value **argv)
{
    int size = 0;
    const char *t = text(argv[0], &size);
    const PurchaseDate d = purchaseDate(t, size);
    if (d.state == PurchaseDate::Read)
        sqlite3_result_int(context, d.month);
    else
        sqlite3_result_null(context);
}

void sqlSeconds(sqlite3_context *context, int, sqlite3_value **argv)
{
    int size = 0;
    const char *t = text(argv[0], &size);
    // A NULL duration reaches durationSeconds as an empty string.
    sqlite3_result_int64(context, Sequences::durationSeconds(QString::fromUtf8(t, size)));
}

// The QSQLITE driver hands out its connection as a QVariant holding a sqlite3 pointer. Any other
// driver, or a connection with no driver, yields null, and installFunctions then fails.
sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

// Runs a statement; the error, if any, goes into `error`.
bool run(QSqlQuery &q, const QString &sql, QString *error)
{
    // Forward-only, since every result is read once, from first row to last.
    q.setForwardOnly(true);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

// One error text per thread, so figures computed on several threads at once do not overwrite each
// other's message; each failing statement replaces it.
thread_local QString lastError;

qint64 i64(const QSqlQuery &q, int column)
{
    return q.value(column).toLongLong();
}

// Counts of one table in one statement, in the order of `labels`: one per condition, then, when
// `labels` has one more, the records whose flags (the columns named in `flags`) are all "0".
bool counts(const QSqlDatabase &db, const QString &table, const QStringList &conditions, const QStringList &flags,
            const QStringList &labels, QVector<Count> *out)
{
    // Each count reads the flag's index rather than the rows, which carry the pictures.
    QStringList columns, none;
    for (const QString &c : conditions)
        columns << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2)").arg(table, c);
    for (const QString &f : flags)
        none << QStringLiteral("SELECT id FROM %1 WHERE %2 = '0'").arg(table, f);
    // With flags isLivre and isNotes, this counts "SELECT id FROM medias WHERE isLivre = '0'
    // INTERSECT SELECT id FROM medias WHERE isNotes = '0'", the records with neither flag set.
    if (labels.size() > conditions.size())
        columns << QStringLiteral("(SELECT COUNT(*) FROM (%1))").arg(none.join(QStringLiteral(" INTERSECT ")));
    QSqlQuery q(db);
    // One statement of scalar subqueries returns a single row with one column per label, such as
    // "SELECT (SELECT COUNT(*) FROM materiels WHERE isHS = '1'), ...".
    if (!run(q, QStringLiteral("SELECT %1").arg(columns.join(QStringLiteral(", "))), &lastError))
        return false;
    // Cleared only after the statement succeeds, so a failure leaves out as it was; with no row
    // back, every count is 0.
    out->clear();
    const bool row = q.next();
    for (int i = 0; i < labels.size(); ++i)
        out->append({labels[i], row ? i64(q, i) : 0});
    return true;
}

// The conditions "flag = '1'" of `flags`.
QStringList setFlags(const QStringList &flags)
{
    QStringList out;
    for (const QString &f : flags)
        out << QStringLiteral("%1 = '1'").arg(f);
    return out;
}

// Bars from rows (id, name, equipment figure, documentation figure); a row without a record
// (id 0) is named `missing`.
bool bars(const QSqlDatabase &db, const QString &sql, const QString &missing, QVector<Bar> *out)
{
    QSqlQuery q(db);
    if (!run(q, sql, &lastError))
        return false;
    out->clear();
    while (q.next()) {
        Bar b;
        b.id = i64(q, 0);
        b.label = b.id == 0 ? missing : q.value(1).toString();
        // The figures are read as doubles, whether the statement yields amounts or counts.
        b.equipment = q.value(2).toDouble();
        b.documentation = q.value(3).toDouble();
        out->append(b);
    }
    return true;
}

} // namespace

// Registration holds for one connection only, so each connection that runs these statements needs
// this call first. SQLITE_DETERMINISTIC tells SQLite that the same argument always gives the same
// result, which lets it reuse calls. The chain stops at the first failed registration, and those
// made before it stay registered.
bool installFunctions(const QSqlDatabase &db)
{
    sqlite3 *h = handleOf(db);
    if (!h)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function(h, "vorelis_amount", 1, flags, nullptr, sqlAmount, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(h, "vorelis_year", 1, flags, nullptr, sqlYear, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(h, "vorelis_month", 1, flags, nullptr, sqlMonth, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(h, "vorelis_seconds", 1, flags, nullptr, sqlSeconds, nullptr, nullptr) == SQLITE_OK;
}

bool valueTotals(const QSqlDatabase &db, ValueTotals *out)
{
    // Blanks only count as empty, as a value typed and rubbed out again.
    static const QString sql =
        QStringLiteral("SELECT kind, COUNT(*), TOTAL(a), COUNT(a), SUM(e), SUM(a IS NULL AND NOT e) FROM ("
                       " SELECT 1 AS kind, vorelis_amount(valeur_achat) AS a,"
                       "  trim(coalesce(valeur_achat, ''), ' '||char(9, 10, 13)) = '' AS e FROM materiels"
                       " UNION ALL SELECT 2, vorelis_amount(valeur_achat),"
                       "  trim(coalesce(valeur_achat, ''), ' '||char(9, 10, 13)) = '' FROM medias)"
                       " GROUP BY kind");
    QSqlQuery q(db);
    if (!run(q, sql, &lastError))
        return false;
    *out = ValueTotals();
    while (q.next()) {
        // A kind with no records returns no row and keeps its reset values.
        ValueCount &c = i64(q, 0) == 1 ? out->equipment : out->documentation;
        c.records = i64(q, 1);
        c.value = q.value(2).toDouble();
        c.valued = i64(q, 3);
        c.emptyValue = i64(q, 4);
        c.unreadableValue = i64(q, 5);
    }
    return true;
}

// Records with an id_rangement of 0 or less, or pointing at a missing rangement row, all get place
// 0 and form one bar named "Sans rangement". Places whose read amounts add up to 0 are left out,
// and the rest come largest first, with ties ordered by name.
bool valueByPlace(const QSqlDatabase &db, QVector<Bar> *out)
{
    static const QString sql =
        QStringLiteral("SELECT coalesce(r.id, 0) AS place, r.nom,"
                       " TOTAL(CASE WHEN u.kind = 1 THEN u.a END), TOTAL(CASE WHEN u.kind = 2 THEN u.a END) FROM ("
                       " SELECT 1 AS kind, id_rangement AS p, vorelis_amount(valeur_achat) AS a FROM materiels"
                       " UNION ALL SELECT 2, id_rangement, vorelis_amount(valeur_achat) FROM medias) u"
                       " LEFT JOIN rangement r ON r.id = u.p AND u.p > 0"
                       " GROUP BY place HAVING TOTAL(u.a) <> 0"
                       " ORDER BY TOTAL(u.a) DESC, r.nom COLLATE NOCASE");
    return bars(db, sql, QStringLiteral("Sans rangement"), out);
}

// With 8 bars and keep 5, the first five stay as they are and bars 6 to 8 are summed into a sixth
// bar named "Autres". The order is kept, so the kept bars are the largest only when the input is
// sorted, as the bar statements return it.
QVector<Bar> topWithOthers(const QVector<Bar> &bars, int keep)
{
    if (bars.size() <= keep)
        return bars;
    QVector<Bar> out = bars.mid(0, keep);
    Bar others;
    others.label = QStringLiteral("Autres");
    for (int i = keep; i < bars.size(); ++i) {
        others.equipment += bars[i].equipment;
        others.documentation += bars[i].documentation;
    }
    out.append(others);
    return out;
}

bool purchases(const QSqlDatabase &db, Purchases *out)
{
    // Grouped by month too, so that the months of the last year come from the same reading.
    static const QString sql = QStringLiteral(
        "SELECT y, m, SUM(kind = 1), SUM(kind = 2),"
        " TOTAL(CASE WHEN kind = 1 THEN a END), TOTAL(CASE WHEN kind = 2 THEN a END),"
        " SUM(kind = 1 AND a IS NULL), SUM(kind = 2 AND a IS NULL) FROM ("
        " SELECT 1 AS kind, vorelis_year(date_achat) AS y, vorelis_month(date_achat) AS m,"
        "  vorelis_amount(valeur_achat) AS a FROM materiels"
        " UNION ALL SELECT 2, vorelis_year(date_achat), vorelis_month(date_achat), vorelis_amount(valeur_achat)"
        "  FROM medias)"
        " GROUP BY y, m ORDER BY y, m");
    QSqlQuery q(db);
    if (!run(q, sql, &lastError))
        return false;
    *out = Purchases();
    // Rows come sorted by year, then month. SQLite sorts NULL first, so the undated row and then
    // year 0, the unreadable dates, come before the real years.
    while (q.next()) {
        const qint64 equipment = i64(q, 2), documentation = i64(q, 3);
        if (q.value(0).isNull()) {
            out->equipmentUndated = equipment;
            out->documentationUndated = documentation;
            continue;
        }
        const int year = int(i64(q, 0));
        if (year == 0) {
            out->equipmentBadDate = equipment;
            out->documentationBadDate = documentation;
            continue;
        }
        // A new year starts a new total and resets lastYear, so after the last row lastYear holds
        // the months of the latest year read.
        if (out->years.isEmpty() || out->years.last().year != year) {
            out->years.append({year, 0, 0, 0, 0});
            out->lastYear = MonthPurchases();
            out->lastYear.year = year;
        }
        YearPurchases &y = out->years.last();
        y.equipment += equipment;
        y.documentation += documentation;
        y.equipmentValue += q.value(4).toDouble();
        y.documentationValue += q.value(5).toDouble();
        // Missing amounts are counted only for records with a readable date, since the undated and
        // bad-date rows were skipped above.
        out->equipmentWithoutValue += i64(q, 6);
        out->documentationWithoutValue += i64(q, 7);
        const int month = int(i64(q, 1));
        // Month 0, a year alone, goes to withoutMonth. For example, rows (2021, 0, 1, 0) and
        // (2021, 3, 2, 0) give 2021 three equipment records, lastYear.equipment[2] = 2 and
        // withoutMonth 1.
        if (month >= 1 && month <= 12) {
            out->lastYear.equipment[size_t(month - 1)] = equipment;
            out->lastYear.documentation[size_t(month - 1)] = documentation;
        } else {
            out->lastYear.withoutMonth += equipment + documentation;
        }
    }
    return true;
}

// The same monthly split as purchases, for one chosen year. out is reset with that year before the
// statement runs, so that is also what a failure leaves behind.
bool purchasesByMonth(const QSqlDatabase &db, int year, MonthPurchases *out)
{
    static const QString sql =
        QStringLiteral("SELECT vorelis_month(d), SUM(kind = 1), SUM(kind = 2) FROM ("
                       " SELECT 1 AS kind, date_achat AS d FROM materiels WHERE vorelis_year(date_achat) = :year"
                       " UNION ALL SELECT 2, date_achat FROM medias WHERE vorelis_year(date_achat) = :year)"
                       " GROUP BY 1");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    *out = MonthPurchases();
    out->year = year;
    if (!q.prepare(sql)) {
        lastError = q.lastError().text();
        return false;
    }
    q.bindValue(QStringLiteral(":year"), year);
    if (!q.exec()) {
        lastError = q.lastError().text();
        return false;
    }
    while (q.next()) {
        const int month = int(i64(q, 0));
        if (month >= 1 && month <= 12) {
            out->equipment[size_t(month - 1)] = i64(q, 1);
            out->documentation[size_t(month - 1)] = i64(q, 2);
        } else {
            out->withoutMonth += i64(q, 1) + i64(q, 2);
        }
    }
    return true;
}

// Five counts of materiels and none for records with no flag, since there is one label per
// condition. A record that is both lent and out of service counts in both.
bool equipmentStates(const QSqlDatabase &db, QVector<Count> *out)
{
    QStringList conditions = setFlags({QStringLiteral("isAcommander"), QStringLiteral("isHS"),
                                       QStringLiteral("isMaintenance"), QStringLiteral("isConsommable")});
    conditions << QStringLiteral("id_pret > 0");
    return counts(db, QStringLiteral("materiels"), conditions, {},
                  {QStringLiteral("A commander"), QStringLiteral("Hors service"), QStringLiteral("En maintenance"),
                   QStringLiteral("Consommables"), QStringLiteral("Prêtés")},
                  out);
}

bool documentationKinds(const QSqlDatabase &db, QVector<Count> *out)
{
    const QStringList flags = {QStringLiteral("isLivre"), QStringLiteral("isNotes"),     QStringLiteral("isNotice"),
                               QStringLiteral("isEbook"), QStringLiteral("isDVD"),       QStringLiteral("isK7"),
                               QStringLiteral("isVideo"), QStringLiteral("isStreaming"), QStringLiteral("isFichier")};
    // Nine flag counts, plus "Aucun type affecté" for the medias with all nine flags at '0'.
    return counts(db, QStringLiteral("medias"), setFlags(flags), flags,
                  {QStringLiteral("Livres"), QStringLiteral("Notes de conférence"), QStringLiteral("Notices"),
                   QStringLiteral("Ebook"), QStringLiteral("DVD"), QStringLiteral("K7"), QStringLiteral("Vidéo"),
                   QStringLiteral("Streaming"), QStringLiteral("Fichier"), QStringLiteral("Aucun type affecté")},
                  out);
}

bool routineStatuses(const QSqlDatabase &db, QVector<Count> *out)
{
    const QStringList flags = {QStringLiteral("isMaitrise"), QStringLiteral("isAtravailler"), QStringLiteral("isIdee"),
                               QStringLiteral("isAbandon"), QStringLiteral("isCulture")};
    return counts(db, QStringLiteral("routines"), setFlags(flags), flags,
                  {QStringLiteral("Maitrisées"), QStringLiteral("A travailler"), QStringLiteral("Idées à developper"),
                   QStringLiteral("Abandonnées"), QStringLiteral("Pour culture magique"),
                   QStringLiteral("Aucun type affecté")},
                  out);
}

bool scales(const QSqlDatabase &db, Scales *out)
{
    // Each routine is read twice, once for evaluation (kind 1) and once for difficulte (kind 2).
    // Only integers from 0 to 10 get their own row; NULL, text, reals and values out of range fall
    // into the NULL group, which is counted as outside.
    static const QString sql =
        QStringLiteral("SELECT v, SUM(kind = 1), SUM(kind = 2) FROM ("
                       " SELECT 1 AS kind, CASE WHEN typeof(evaluation) = 'integer' AND evaluation BETWEEN 0 AND 10"
                       "  THEN evaluation END AS v FROM routines"
                       " UNION ALL SELECT 2, CASE WHEN typeof(difficulte) = 'integer' AND difficulte BETWEEN 0 AND 10"
                       "  THEN difficulte END FROM routines)"
                       " GROUP BY v");
    QSqlQuery q(db);
    if (!run(q, sql, &lastError))
        return false;
    *out = Scales();
    while (q.next()) {
        if (q.value(0).isNull()) {
            out->ratingOutside = i64(q, 1);
            out->difficultyOutside = i64(q, 2);
        } else {
            const int v = int(i64(q, 0));
            // The statement's CASE keeps v between 0 and 10 here.
            out->rating[v] = i64(q, 1);
            out->difficulty[v] = i64(q, 2);
        }
    }
    return true;
}

// The left joins keep a sequence with no routines, at 0 seconds and 0 routines; a routine linked
// twice counts twice. The TOTAL is a real, read back as an integer.
bool sequenceDurations(const QSqlDatabase &db, QVector<SequenceDuration> *out)
{
    static const QString sql =
        QStringLiteral("SELECT e.id, e.nom, TOTAL(vorelis_seconds(r.duree)), COUNT(r.id) FROM enchainements e"
                       " LEFT JOIN lnk_enchainements l ON l.id_enchainement = e.id"
                       " LEFT JOIN routines r ON r.id = l.id_routine"
                       " GROUP BY e.id ORDER BY 3 DESC, e.nom COLLATE NOCASE");
    QSqlQuery q(db);
    if (!run(q, sql, &lastError))
        return false;
    out->clear();
    while (q.next())
        out->append({i64(q, 0), q.value(1).toString(), i64(q, 2), i64(q, 3)});
    return true;
}

// Hours are not wrapped at 24: 3725 gives "01:02:05" and 90000 gives "25:00:00".
QString durationText(qint64 seconds)
{
    const QChar zero(QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, zero)
        .arg(seconds / 60 % 60, 2, 10, zero)
        .arg(seconds % 60, 2, 10, zero);
}

// Only lent records (id_pret > 0) are counted. A loan to a contact that no longer exists gets id 0
// and the label "Contact supprimé"; on equal counts, named contacts come before it, since c.id IS
// NULL sorts false first.
bool loansByContact(const QSqlDatabase &db, QVector<Bar> *out)
{
    static const QString sql =
        QStringLiteral("SELECT coalesce(c.id, 0) AS who, c.nom, SUM(u.kind = 1), SUM(u.kind = 2) FROM ("
                       " SELECT 1 AS kind, id_pret AS p FROM materiels WHERE id_pret > 0"
                       " UNION ALL SELECT 2, id_pret FROM medias WHERE id_pret > 0) u"
                       " LEFT JOIN contacts c ON c.id = u.p"
                       " GROUP BY who ORDER BY COUNT(*) DESC, c.id IS NULL, c.nom COLLATE NOCASE");
    return bars(db, sql, QStringLiteral("Contact supprimé"), out);
}

// The inner joins leave out links whose contact or routine is gone. COUNT DISTINCT counts a
// routine seen twice by the same contact only once, and the second figure is always 0.
bool routinesPerAudience(const QSqlDatabase &db, QVector<Bar> *out)
{
    static const QString sql =
        QStringLiteral("SELECT c.id, c.nom, COUNT(DISTINCT s.id_dest), 0 FROM lnk_spectateurs s"
                       " JOIN contacts c ON c.id = s.id_spectateur JOIN routines r ON r.id = s.id_dest"
                       " GROUP BY c.id ORDER BY 3 DESC, c.nom COLLATE NOCASE");
    return bars(db, sql, QString(), out);
}

// The mirror of routinesPerAudience: distinct spectators per routine, with the same joins.
bool audiencesPerRoutine(const QSqlDatabase &db, QVector<Bar> *out)
{
    static const QString sql =
        QStringLiteral("SELECT r.id, r.nom, COUNT(DISTINCT s.id_spectateur), 0 FROM lnk_spectateurs s"
                       " JOIN contacts c ON c.id = s.id_spectateur JOIN routines r ON r.id = s.id_dest"
                       " GROUP BY r.id ORDER BY 3 DESC, r.nom COLLATE NOCASE");
    return bars(db, sql, QString(), out);
}

// The && chain runs the readings in order and stops at the first failure. Later parts of all then
// keep their defaults, and all.error holds the failing statement's message. lastError is cleared
// first, so a success returns an empty error.
All compute(const QSqlDatabase &db)
{
    All all;
    lastError.clear();
    // Declared here so that the routine count row can be read after the chain.
    QSqlQuery q(db);
    all.ok = valueTotals(db, &all.totals) && valueByPlace(db, &all.places) && purchases(db, &all.bought) &&
             equipmentStates(db, &all.equipment) && documentationKinds(db, &all.documentation) &&
             routineStatuses(db, &all.routines) && scales(db, &all.marks) && sequenceDurations(db, &all.sequences) &&
             loansByContact(db, &all.loans) && routinesPerAudience(db, &all.perAudience) &&
             audiencesPerRoutine(db, &all.perRoutine) &&
             run(q, QStringLiteral("SELECT COUNT(*) FROM routines"), &lastError) && q.next();
    if (all.ok)
        all.routineCount = i64(q, 0);
    all.error = lastError;
    return all;
}

All computeFromFile(const QString &file)
{
    // A counter makes each call's connection name unique, so calls on different threads never
    // share a connection.
    static QAtomicInteger<int> serial;
    const QString name = QStringLiteral("vorelis-figures-%1").arg(serial.fetchAndAddRelaxed(1));
    All all;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Read-only: the statistics never write, and a busy writer is waited for a moment.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            all.error = db.lastError().text();
        } else if (!installFunctions(db)) {
            all.error = QStringLiteral("Fonctions SQL indisponibles");
        } else {
            // One read transaction: every figure sees the same state of the file.
            QSqlQuery(db).exec(QStringLiteral("BEGIN"));
            // The whole result replaces all, its error included.
            all = compute(db);
            QSqlQuery(db).exec(QStringLiteral("COMMIT"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return all;
}

} // namespace CollectionFigures
