/*
 * Builds one report window whose drop-down box lists each documentation kind from
 * DocumentationReports::byKind(), and opens on the first kind's report.
 */
#include "documentation/TVisualisationdocspartype.h"

#include "documentation/DocumentationReports.h"

namespace {
ReportWindowSpec kindSpec()
{
    QVector<ReportWindowSpec::Choice> choices;
    // Each choice keeps the address of a report inside the vector that byKind() returns by
    // reference, not a copy of it.
    for (const DocumentationReports::Kind &k : DocumentationReports::byKind())
        choices.append({k.caption, &k.report});
    return ReportWindowSpec(QStringLiteral("Visualisationdocspartype"), QStringLiteral("Liste par type de documents"),
                            *choices.first().report, ReportWindowSpec::Documentation)
        .sized(QSize(1170, 570))
        .choosing(QStringLiteral("Type de documents :"), choices);
}
} // namespace

TVisualisationdocspartype::TVisualisationdocspartype(QWidget *parent) : ReportWindow(kindSpec(), parent) {}
