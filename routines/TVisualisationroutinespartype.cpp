/*
 * Report window listing routines by status: the drop-down choices are built from
 * RoutineReports::byStatus, one caption and report per status, and the window opens on the first
 * one's report.
 */
#include "routines/TVisualisationroutinespartype.h"

#include "routines/RoutineReports.h"

namespace {
ReportWindowSpec statusSpec()
{
    QVector<ReportWindowSpec::Choice> choices;
    for (const RoutineReports::Status &s : RoutineReports::byStatus())
        choices.append({s.caption, &s.report});
    // The starting report is the first status's, so byStatus() must yield at least one status.
    return ReportWindowSpec(QStringLiteral("Visualisationroutinespartype"),
                            QStringLiteral("Liste par type de routines"), *choices.first().report,
                            ReportWindowSpec::Routine)
        .sized(QSize(1168, 569))
        .choosing(QStringLiteral("Type de routines :"), choices);
}
} // namespace

TVisualisationroutinespartype::TVisualisationroutinespartype(QWidget *parent) : ReportWindow(statusSpec(), parent) {}
