/*
 * Builds the Visualisationmaterielhs report window over the outOfService report of
 * EquipmentReports, with the default ReportWindowSpec settings and its caption.
 */
#include "equipment/TVisualisationmaterielhs.h"

#include "equipment/EquipmentReports.h"

TVisualisationmaterielhs::TVisualisationmaterielhs(QWidget *parent)
    : ReportWindow(ReportWindowSpec(QStringLiteral("Visualisationmaterielhs"),
                                    QStringLiteral("Liste des matériels hors-service"),
                                    EquipmentReports::outOfService()),
                   parent)
{
}
