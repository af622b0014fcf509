/*
 * Report definitions for listing routines by status. Each is a SELECT over routines sorted by
 * name, with four columns, the creator's name looked up from its id, all four exported under CSV
 * headers. byStatus() builds the named list once and hands it out by reference.
 */
#include "routines/RoutineReports.h"

namespace RoutineReports {

namespace {

using Report::Column;

// Name, creator, rating and difficulty, in the statement's order; every column exported.
Report::Definition statusReport(const QString &condition)
{
    Report::Definition d;
    // The condition is placed directly before "ORDER By", so it must end with a space; an empty
    // one lists every routine.
    d.statement = QStringLiteral("SELECT id,nom,id_createur,evaluation,difficulte from routines ") + condition +
                  QStringLiteral("ORDER By nom");
    d.columns = {
        {QStringLiteral("Nom"), Column::Field, QStringLiteral("nom"), {}, {}, {}, 400},
        {QStringLiteral("Créateur"),
         Column::Lookup,
         QStringLiteral("id_createur"),
         Report::AuthorName,
         QStringLiteral("nom"),
         {},
         400},
        {QStringLiteral("Evaluation"), Column::Field, QStringLiteral("evaluation"), {}, {}, {}, 120},
        {QStringLiteral("Difficulté"), Column::Field, QStringLiteral("difficulte"), {}, {}, {}, 120},
    };
    // The CSV headers differ from the column titles: "Auteur" for "Créateur", and no accent on
    // "Difficulte".
    d.csvHeader = QStringList{QStringLiteral("Nom"), QStringLiteral("Auteur"), QStringLiteral("Evaluation"),
                              QStringLiteral("Difficulte")};
    // These are indices into `columns`, all four in order.
    d.exported = {0, 1, 2, 3};
    return d;
}

Report::Definition flagReport(const char *flag)
{
    // For example, "isIdee" gives "WHERE isIdee='1' ", with the trailing space statusReport needs.
    return statusReport(QStringLiteral("WHERE %1='1' ").arg(QLatin1String(flag)));
}

} // namespace

const QVector<Status> &byStatus()
{
    // As a function-local static, the list is built on the first call only, with initialisation
    // the language makes thread-safe.
    static const QVector<Status> statuses{
        {QStringLiteral("Maitrisées"), flagReport("isMaitrise")},
        {QStringLiteral("A travailler"), flagReport("isAtravailler")},
        {QStringLiteral("Idées à developper"), flagReport("isIdee")},
        {QStringLiteral("Abandonnées"), flagReport("isAbandon")},
        {QStringLiteral("Pour culture magique"), flagReport("isCulture")},
        // Only flags stored as "0": a routine with a flag never written is listed under "Toutes" alone.
        {QStringLiteral("Aucun type affecté"),
         statusReport(QStringLiteral("WHERE isMaitrise='0' AND isAtravailler='0' AND isIdee='0' AND isAbandon='0' AND "
                                     "isCulture='0' "))},
        {QStringLiteral("Toutes"), statusReport(QString())},
    };
    return statuses;
}

} // namespace RoutineReports
