#include "search/SearchStatements.h"

#include "common/ReportLookup.h"
#include "common/SqlText.h"
#include "common/Text.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>

namespace SearchStatements {

namespace {

QString number(int k)
{
    return QString::number(k);
}

bool run(QSqlQuery &query, const Statement &statement)
{
    query.finish();
    query.setForwardOnly(true);
    if (!query.prepare(statement.sql))
        return false;
    for (const auto &v : statement.values)
        query.bindValue(v.first, v.second);
    return query.exec();
}

// Runs `statement` and hands each row to `row`; the failure's text lands in `outcome`.
bool each(const QSqlDatabase &db, const Statement &statement, Outcome &outcome,
          const std::function<void(const QSqlQuery &)> &row)
{
    QSqlQuery query(db);
    if (!run(query, statement)) {
        outcome.ok = false;
        outcome.error = query.lastError().text();
        return false;
    }
    while (query.next())
        row(query);
    // A read that fails part-way ends the rows early: the results are not whole.
    if (query.lastError().isValid()) {
        outcome.ok = false;
        outcome.error = query.lastError().text();
        return false;
    }
    return true;
}

// The name of an author by id, one prepared look-up, each author read once. Empty for 0 or an
// author that no longer exists.
class AuthorNames
{
public:
    explicit AuthorNames(const QSqlDatabase &db)
        : m_lookup(db, QStringLiteral("SELECT nom FROM auteurs WHERE id=:id_auteur"), QStringLiteral(":id_auteur"))
    {
    }
    QString operator()(qint64 id)
    {
        if (id <= 0)
            return QString();
        const QVector<QVariant> *row = m_lookup.first(id);
        return row && !row->isEmpty() ? row->first().toString() : QString();
    }

private:
    ReportLookup m_lookup;
};

// "Mode any" joins terms with UNION, "mode all" with INTERSECT.
QString compoundJoiner(Mode mode)
{
    return mode == All ? QStringLiteral("  INTERSECT ") : QStringLiteral("  UNION ");
}

} // namespace

// ---- Tags and techniques ---------------------------------------------------------------------

const LinkSearch &tags()
{
    static const LinkSearch s{QStringLiteral("categorie"),
                              QStringLiteral("SELECT id_dest,dest from lnk_categories WHERE id_categorie=")};
    return s;
}

const LinkSearch &techniques()
{
    static const LinkSearch s{QStringLiteral("techniques"),
                              QStringLiteral("SELECT id_dest,dest from lnk_techniques WHERE id_technique=")};
    return s;
}

QString linkStatement(const LinkSearch &search, int count, Mode mode)
{
    QString sql;
    for (int k = 1; k <= count; ++k) {
        sql += search.termStart + QStringLiteral(":id") + number(k);
        sql += k < count ? compoundJoiner(mode) : QStringLiteral("  ORDER by dest LIMIT 1000");
    }
    return sql;
}

Statement linkSearch(const LinkSearch &search, const QVector<qint64> &ids, Mode mode)
{
    Statement s{linkStatement(search, ids.size(), mode), {}};
    for (int k = 1; k <= ids.size(); ++k)
        s.values.append({QStringLiteral(":id") + number(k), ids.at(k - 1)});
    return s;
}

Outcome runLinkSearch(const QSqlDatabase &db, const LinkSearch &search, const QVector<qint64> &ids, Mode mode)
{
    Outcome outcome;
    if (ids.isEmpty())
        return outcome;
    QSqlQuery query(db);
    if (!run(query, linkSearch(search, ids, mode))) {
        outcome.ok = false;
        outcome.error = query.lastError().text();
        return outcome;
    }
    // One prepared look-up a kind, run for every pair as it is read: while the statement is
    // still stepping, every look-up runs inside its read transaction, without a lock and a
    // check of the file of its own.
    const QString lookups[] = {QString(), QStringLiteral("SELECT nom from materiels WHERE id=:id"),
                               QStringLiteral("SELECT nom,id_auteur from medias WHERE id=:id"),
                               QStringLiteral("SELECT nom,id_createur as id_auteur from routines WHERE id=:id")};
    std::unique_ptr<ReportLookup> records[ResultKinds::Routine + 1];
    AuthorNames authorName(db);
    QVector<QVector<QVariant>> found;
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        const int kind = query.value(1).toInt();
        if (kind < ResultKinds::Equipment || kind > ResultKinds::Routine)
            continue;
        std::unique_ptr<ReportLookup> &lookup = records[kind];
        if (!lookup)
            lookup = std::make_unique<ReportLookup>(db, lookups[kind], QStringLiteral(":id"));
        if (!lookup->rows(id, &found)) {
            outcome.ok = false;
            outcome.error = lookup->error();
            return outcome;
        }
        // A link to a record deleted since gives no row.
        for (const QVector<QVariant> &values : found) {
            ResultRow row{id, values.value(0).toString(), QString(), kind};
            if (kind != ResultKinds::Equipment)
                row.author = authorName(values.value(1).toLongLong());
            outcome.rows.append(row);
        }
    }
    if (query.lastError().isValid()) {
        outcome.ok = false;
        outcome.error = query.lastError().text();
    }
    return outcome;
}

// ---- Keywords --------------------------------------------------------------------------------

QString keywordStatement(int kind, int count, Mode mode)
{
    QString sql;
    for (int k = 1; k <= count; ++k) {
        const QString p = QStringLiteral(":clausewhere") + number(k);
        switch (kind) {
        case ResultKinds::Equipment:
            sql += QStringLiteral("SELECT id,nom from materiels WHERE (nom LIKE %1) OR (designation LIKE %1) OR "
                                  "(description LIKE %1)")
                       .arg(p);
            break;
        case ResultKinds::Documentation:
            sql += QStringLiteral("SELECT id,nom,id_auteur from medias WHERE (nom LIKE %1) OR (contenu LIKE %1) OR "
                                  "(description LIKE %1) OR (commentaire LIKE %1)")
                       .arg(p);
            break;
        case ResultKinds::Routine:
            sql += QStringLiteral("SELECT id,nom,id_createur from routines WHERE (nom LIKE %1) OR (description LIKE "
                                  "%1) OR (preparation LIKE %1) OR (modus LIKE %1)  OR (remarques LIKE %1)")
                       .arg(p);
            break;
        case ResultKinds::WebLink:
            sql += QStringLiteral("SELECT id,nom from bookmarks WHERE (nom LIKE %1) OR (description LIKE %1)  OR "
                                  "(url LIKE %1)")
                       .arg(p);
            break;
        default:
            return QString();
        }
        sql += k < count ? compoundJoiner(mode) : QStringLiteral("   ORDER by nom LIMIT 1000");
    }
    return sql;
}

Statement keywordSearch(int kind, const QStringList &keywords, Mode mode)
{
    Statement s{keywordStatement(kind, keywords.size(), mode), {}};
    for (int k = 1; k <= keywords.size(); ++k)
        s.values.append({QStringLiteral(":clausewhere") + number(k), SqlText::likeContains(keywords.at(k - 1))});
    return s;
}

Outcome runKeywordSearch(const QSqlDatabase &db, const QStringList &keywords, Mode mode)
{
    Outcome outcome;
    if (keywords.isEmpty())
        return outcome;
    AuthorNames authorName(db);
    for (int kind : {ResultKinds::Equipment, ResultKinds::Documentation, ResultKinds::Routine, ResultKinds::WebLink}) {
        // The documentation's author and the routine's creator are the statement's third column.
        const bool authored = kind == ResultKinds::Documentation || kind == ResultKinds::Routine;
        // Each author looked up as the row is read, inside the statement's read transaction.
        if (!each(db, keywordSearch(kind, keywords, mode), outcome, [&](const QSqlQuery &q) {
                outcome.rows.append({q.value(0).toLongLong(), q.value(1).toString(),
                                     authorName(authored ? q.value(2).toLongLong() : 0), kind});
            }))
            return outcome;
    }
    return outcome;
}

// ---- Field criteria --------------------------------------------------------------------------

namespace {

const QString Titre = QStringLiteral("titre");
const QString Contenu = QStringLiteral("contenu");
const QString Auteur = QStringLiteral("auteur");
const QString Balise = QStringLiteral("balise");
const QString Technique = QStringLiteral("technique");
const QString Rangement = QStringLiteral("rangement");
const QString Necessaire = QStringLiteral("matériel nécessaire");

// Only the letters A to Z are lowered, as the keys are compared.
QString key(const QString &label)
{
    return Text::foldAsciiCase(label);
}

// How each pass reads the criteria.
struct Pass {
    int kind;
    // The select list and the tables it reads, up to the joins of the criteria's tables.
    QString base;
    // The joins a criterion on that field needs, in statement order: tables of one row a record.
    QVector<QPair<QString, QString>> joins;
    // For the fields of linked lists (tags, techniques, equipment), the start of the test that a
    // record has a linked row meeting the clauses: they are written after it, then ")))" closes it.
    QHash<QString, QString> links;
    QString end;
    // The column tested for a field key, empty when the field does not apply to the kind.
    QHash<QString, QString> columns;
    // The text columns "contenu" tests, in their order.
    QStringList contents;
    // In all mode, a row with one of these fields, active or not, skips the pass.
    QStringList skippingInAllMode;
};

// The test of a record's links, as the start of a clause: the ids of the linked rows are found
// once, through the links' indexes, instead of joining every record to every one of its links.
QString linked(const QString &record, const QString &links, const QString &dest, const QString &target,
               const QString &table)
{
    return record + QStringLiteral(".id IN (SELECT ") + links + QStringLiteral(".id_dest FROM ") + links +
           QStringLiteral(" WHERE ") +
           (dest.isEmpty() ? QString() : links + QStringLiteral(".dest=") + dest + QStringLiteral(" AND ")) + links +
           QStringLiteral(".") + target + QStringLiteral(" IN (SELECT ") + table + QStringLiteral(".id FROM ") + table +
           QStringLiteral(" WHERE ");
}

const QVector<Pass> &passes()
{
    const QString categories = QStringLiteral("lnk_categories"), techniques = QStringLiteral("lnk_techniques");
    static const QVector<Pass> p{
        {ResultKinds::Documentation,
         QStringLiteral("SELECT DISTINCT medias.id as id, medias.nom as nom, auteurs.nom as auteur FROM medias  LEFT "
                        "OUTER JOIN auteurs ON medias.id_auteur=auteurs.id"),
         {{Rangement, QStringLiteral(" LEFT OUTER JOIN rangement ON rangement.id=medias.id_rangement")}},
         {{Balise, linked(QStringLiteral("medias"), categories, QStringLiteral("2"), QStringLiteral("id_categorie"),
                          QStringLiteral("categorie"))},
          {Technique, linked(QStringLiteral("medias"), techniques, QStringLiteral("2"), QStringLiteral("id_technique"),
                             QStringLiteral("techniques"))}},
         QString(),
         {{Titre, QStringLiteral("medias.nom ")},
          {Auteur, QStringLiteral("auteurs.nom ")},
          {Balise, QStringLiteral("categorie.nom ")},
          {Technique, QStringLiteral("techniques.nom ")},
          {Rangement, QStringLiteral("rangement.nom ")}},
         {QStringLiteral("medias.description"), QStringLiteral("medias.contenu"), QStringLiteral("medias.commentaire")},
         {}},
        {ResultKinds::Routine,
         QStringLiteral("SELECT DISTINCT routines.id as id, routines.nom as nom, auteurs.nom as auteur FROM routines  "
                        "LEFT OUTER JOIN auteurs ON routines.id_createur=auteurs.id"),
         {},
         {{Balise, linked(QStringLiteral("routines"), categories, QStringLiteral("3"), QStringLiteral("id_categorie"),
                          QStringLiteral("categorie"))},
          {Technique, linked(QStringLiteral("routines"), techniques, QStringLiteral("3"),
                             QStringLiteral("id_technique"), QStringLiteral("techniques"))},
          {Necessaire, linked(QStringLiteral("routines"), QStringLiteral("lnk_materiels"), QString(),
                              QStringLiteral("id_materiel"), QStringLiteral("materiels"))}},
         QStringLiteral("  COLLATE NOCASE"),
         {{Titre, QStringLiteral("routines.nom ")},
          {Auteur, QStringLiteral("auteurs.nom ")},
          {Balise, QStringLiteral("categorie.nom ")},
          {Technique, QStringLiteral("techniques.nom ")},
          {Necessaire, QStringLiteral("materiels.nom ")}},
         {QStringLiteral("routines.description"), QStringLiteral("routines.modus"),
          QStringLiteral("routines.preparation"), QStringLiteral("routines.remarques")},
         {Rangement}},
        {ResultKinds::Equipment,
         QStringLiteral("SELECT DISTINCT materiels.id as id, materiels.nom as nom  FROM materiels "),
         {{Rangement, QStringLiteral(" LEFT OUTER JOIN rangement ON rangement.id=materiels.id_rangement")}},
         {{Balise, linked(QStringLiteral("materiels"), categories, QStringLiteral("1"), QStringLiteral("id_categorie"),
                          QStringLiteral("categorie"))}},
         QStringLiteral("  COLLATE NOCASE"),
         {{Titre, QStringLiteral("materiels.nom ")},
          {Balise, QStringLiteral("categorie.nom ")},
          {Rangement, QStringLiteral("rangement.nom ")}},
         {QStringLiteral("materiels.description"), QStringLiteral("materiels.designation")},
         {Necessaire, Auteur, Technique}},
    };
    return p;
}

bool applies(const Pass &pass, const QString &field)
{
    return field == Contenu || pass.columns.contains(field);
}

// The comparison after a column, its value bound as `parameter`; empty for an unknown condition.
QString conditionText(const QString &condition, const QString &parameter)
{
    if (condition == QLatin1String("contient"))
        return QStringLiteral(" LIKE ") + parameter + QStringLiteral(") ");
    if (condition == QLatin1String("ne contient pas"))
        return QStringLiteral(" NOT LIKE ") + parameter + QStringLiteral(") ");
    if (condition == QLatin1String("est"))
        return QStringLiteral("= ") + parameter + QStringLiteral(") ");
    return QString();
}

// The clause of one criterion, from its opening to the closing parenthesis.
QString clause(const Pass &pass, const QString &field, const QString &condition)
{
    if (field != Contenu)
        return pass.columns.value(field) + condition;
    // "Ne contient pas" must hold in every text column, the others in one of them.
    const QString joiner =
        condition.startsWith(QLatin1String(" NOT")) ? QStringLiteral(" AND (") : QStringLiteral(" OR (");
    QString text = QLatin1Char('(') + pass.contents.first() + condition;
    for (int i = 1; i < pass.contents.size(); ++i)
        text += joiner + pass.contents.at(i) + condition;
    return text + QLatin1Char(')');
}

} // namespace

QStringList fieldLabels()
{
    return {QStringLiteral("Titre"),
            QStringLiteral("Contenu"),
            QStringLiteral("Auteur"),
            QStringLiteral("Balise"),
            QStringLiteral("Technique"),
            QStringLiteral("Rangement"),
            QStringLiteral("Matériel nécessaire")};
}

QStringList conditionLabels()
{
    return {QStringLiteral("Est"), QStringLiteral("Contient"), QStringLiteral("Ne contient pas")};
}

QString trimmedValue(const QString &value)
{
    int from = 0, to = value.size();
    while (from < to && value.at(from).unicode() <= 32)
        ++from;
    while (to > from && value.at(to - 1).unicode() <= 32)
        --to;
    return value.mid(from, to - from);
}

QVector<QPair<int, Statement>> advancedSearch(const QVector<Criterion> &criteria, Mode mode)
{
    QVector<QPair<int, Statement>> statements;
    for (const Pass &pass : passes()) {
        bool skipped = false;
        if (mode == All)
            for (const Criterion &c : criteria)
                skipped = skipped || pass.skippingInAllMode.contains(key(c.field));
        if (skipped)
            continue;
        Statement s;
        QStringList used;
        // The clauses in the criteria's order; those on one linked list go together, in the place
        // of the first, as one test of the list's rows.
        QVector<QPair<QString, QString>> parts; // field of a linked list or empty, clause texts
        const QString joiner = mode == All ? QStringLiteral(" AND (") : QStringLiteral(" OR (");
        for (int k = 1; k <= criteria.size(); ++k) {
            const Criterion &c = criteria.at(k - 1);
            const QString field = key(c.field);
            const QString parameter = QStringLiteral(":valeur") + number(k);
            const QString condition = conditionText(key(c.condition), parameter);
            // An empty value cell leaves the criterion out; blanks alone do not.
            if (c.value.isEmpty() || !applies(pass, field) || condition.isEmpty())
                continue;
            const QString text = clause(pass, field, condition) + QLatin1Char(' ');
            const bool link = pass.links.contains(field);
            auto part = std::find_if(parts.begin(), parts.end(),
                                     [&](const QPair<QString, QString> &p) { return link && p.first == field; });
            if (part == parts.end())
                parts.append({link ? field : QString(), QLatin1Char('(') + text});
            else
                part->second += joiner + text;
            used << field;
            const QString v = trimmedValue(c.value);
            s.values.append({parameter, key(c.condition) == QLatin1String("est") ? v : SqlText::likeContains(v)});
        }
        if (parts.isEmpty())
            continue;
        for (int i = 0; i < parts.size(); ++i) {
            const auto &part = parts.at(i);
            s.sql += i == 0 ? QString() : joiner.left(joiner.size() - 1);
            s.sql += part.first.isEmpty()
                         ? part.second
                         : QLatin1Char('(') + pass.links.value(part.first) + part.second + QStringLiteral("))) ");
        }
        // Only the tables the clauses read are joined: a LEFT JOIN adds no record, it only repeats
        // each one per linked row, which DISTINCT folds again; the rows are the same, and far fewer
        // combinations are read. A record's linked lists are tested apart from each other: in all
        // mode every list must have a row meeting its clauses, as one combination of rows would;
        // in any mode one row of one list is enough.
        QString start = pass.base;
        for (const auto &join : pass.joins)
            if (used.contains(join.first))
                start += join.second;
        s.sql = start + QStringLiteral(" WHERE ") + s.sql + pass.end;
        statements.append({pass.kind, s});
    }
    return statements;
}

Outcome runAdvancedSearch(const QSqlDatabase &db, const QVector<Criterion> &criteria, Mode mode)
{
    Outcome outcome;
    for (const auto &pass : advancedSearch(criteria, mode)) {
        const int kind = pass.first;
        if (!each(db, pass.second, outcome, [&outcome, kind](const QSqlQuery &q) {
                outcome.rows.append({q.value(0).toLongLong(), q.value(1).toString(),
                                     kind == ResultKinds::Equipment ? QString() : q.value(2).toString(), kind});
            }))
            return outcome;
    }
    return outcome;
}

// ---- Author ----------------------------------------------------------------------------------

Outcome runAuthorSearch(const QSqlDatabase &db, qint64 authorId)
{
    Outcome outcome;
    if (authorId == 0)
        return outcome;
    const QPair<int, QString> statements[] = {
        {ResultKinds::Documentation, QStringLiteral("SELECT id,nom from medias WHERE id_auteur=:id_auteur")},
        {ResultKinds::Routine, QStringLiteral("SELECT id,nom from routines WHERE id_createur=:id_auteur")}};
    for (const auto &s : statements) {
        const int kind = s.first;
        if (!each(db, {s.second, {{QStringLiteral(":id_auteur"), authorId}}}, outcome,
                  [&outcome, kind](const QSqlQuery &q) {
                      outcome.rows.append({q.value(0).toLongLong(), q.value(1).toString(), QString(), kind});
                  }))
            return outcome;
    }
    return outcome;
}

} // namespace SearchStatements
