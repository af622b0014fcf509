/*
 * Shows the lent-documentation report from DocumentationReports::lent() in a 1170 by 530 report
 * window tagged ReportWindowSpec::Documentation.
 */
#include "documentation/TVisualisationdocspretes.h"

#include "documentation/DocumentationReports.h"

TVisualisationdocspretes::TVisualisationdocspretes(QWidget *parent)
    : ReportWindow(ReportWindowSpec(QStringLiteral("Visualisationdocspretes"),
                                    QStringLiteral("Liste des documentations prêtées"), DocumentationReports::lent(),
                                    ReportWindowSpec::Documentation)
                       .sized(QSize(1170, 530)),
                   parent)
{
}
