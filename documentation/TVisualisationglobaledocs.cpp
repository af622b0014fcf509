/*
 * Shows the global list of documents from DocumentationReports::global() in a 1170 by 530 report
 * window tagged ReportWindowSpec::Documentation.
 */
#include "documentation/TVisualisationglobaledocs.h"

#include "documentation/DocumentationReports.h"

TVisualisationglobaledocs::TVisualisationglobaledocs(QWidget *parent)
    : ReportWindow(ReportWindowSpec(QStringLiteral("Visualisationglobaledocs"),
                                    QStringLiteral("Liste globale des documents"), DocumentationReports::global(),
                                    ReportWindowSpec::Documentation)
                       .sized(QSize(1170, 530)),
                   parent)
{
}
