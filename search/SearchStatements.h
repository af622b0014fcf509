#pragma once

#include "common/ResultKinds.h"

#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The statements of the searches (tags, techniques, keywords, field criteria, author) and the
// rows they give. What the user typed or chose travels as bound values, never as statement
// text. No widget.
namespace SearchStatements {

// Whether a record must match any of the criteria or all of them.
enum Mode { Any, All };

// Named values bound to a statement, in the order they appear.
using Bindings = QVector<QPair<QString, QVariant>>;

struct Statement {
    QString sql;
    Bindings values;
};

// One row of a result list.
struct ResultRow {
    qint64 id = 0;
    QString name;
    QString author; // empty when there is none
    int kind = ResultKinds::None;

    bool operator==(const ResultRow &o) const
    {
        return id == o.id && name == o.name && author == o.author && kind == o.kind;
    }
};

struct Outcome {
    QVector<ResultRow> rows;
    bool ok = true;
    QString error; // the driver's text of the failure
};

// ---- Tags and techniques ---------------------------------------------------------------------

// The criteria list of these searches holds at most this many entries.
constexpr int MaximumCriteria = 20;

// What differs between the tag search and the technique search.
struct LinkSearch {
    QString table;     // the criteria's table ("categorie")
    QString termStart; // "SELECT id_dest,dest from lnk_categories WHERE id_categorie="
};
const LinkSearch &tags();
const LinkSearch &techniques();

// The compound statement for `count` criteria: one term a criterion, its id bound as :idK,
// joined by UNION (Any) or INTERSECT (All), ordered by kind and limited to 1000 pairs.
QString linkStatement(const LinkSearch &search, int count, Mode mode);
Statement linkSearch(const LinkSearch &search, const QVector<qint64> &ids, Mode mode);

// The records carrying any / all of the criteria, equipment first, with their names and
// authors; a link to a record that no longer exists gives no row.
Outcome runLinkSearch(const QSqlDatabase &db, const LinkSearch &search, const QVector<qint64> &ids, Mode mode);

// ---- Keywords --------------------------------------------------------------------------------

// The statement of one kind's pass (Equipment, Documentation, Routine, WebLink) for `count`
// keywords, keyword K bound as :clausewhereK.
QString keywordStatement(int kind, int count, Mode mode);
Statement keywordSearch(int kind, const QStringList &keywords, Mode mode);
// The four passes: equipment, documentation, routines, web links, each ordered by name and
// limited to 1000 rows.
Outcome runKeywordSearch(const QSqlDatabase &db, const QStringList &keywords, Mode mode);

// ---- Field criteria --------------------------------------------------------------------------

// Labels of the field and condition choosers, in their order.
QStringList fieldLabels();
QStringList conditionLabels();

// One row of the criteria table, as shown.
struct Criterion {
    QString field;
    QString condition;
    QString value;
};

// The value as compared: characters of code 32 or below removed at both ends.
QString trimmedValue(const QString &value);

// The statements of the passes that run, in their order (documentation, routines, equipment),
// each tagged with its kind. The value of criterion K (from 1, in table order) is bound as
// :valeurK; "%" and "_" in it keep their LIKE meaning. A pass joins only the tables its clauses
// read.
QVector<QPair<int, Statement>> advancedSearch(const QVector<Criterion> &criteria, Mode mode);
Outcome runAdvancedSearch(const QSqlDatabase &db, const QVector<Criterion> &criteria, Mode mode);

// ---- Author ----------------------------------------------------------------------------------

// The documentation the author wrote, then the routines the author created.
Outcome runAuthorSearch(const QSqlDatabase &db, qint64 authorId);

} // namespace SearchStatements
