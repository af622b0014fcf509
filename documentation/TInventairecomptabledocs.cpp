/*
 * Shows the documentation's accounting report from DocumentationReports::accounting() in a report
 * window of 1170 by 530 pixels that sets no minimum size.
 */
#include "documentation/TInventairecomptabledocs.h"

#include "documentation/DocumentationReports.h"

TInventairecomptabledocs::TInventairecomptabledocs(QWidget *parent)
    : ReportWindow(ReportWindowSpec(QStringLiteral("Inventairecomptabledocs"),
                                    QStringLiteral("Inventaire comptable des documents"),
                                    DocumentationReports::accounting(), ReportWindowSpec::Documentation)
                       .sized(QSize(1170, 530))
                       .withoutMinimumSize(),
                   parent)
{
}
