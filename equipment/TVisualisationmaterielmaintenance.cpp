/*
 * Builds the Visualisationmaterielmaintenance report window over the maintenance report of
 * EquipmentReports, with the default ReportWindowSpec settings and its caption.
 */
#include "equipment/TVisualisationmaterielmaintenance.h"

#include "equipment/EquipmentReports.h"

TVisualisationmaterielmaintenance::TVisualisationmaterielmaintenance(QWidget *parent)
    : ReportWindow(ReportWindowSpec(QStringLiteral("Visualisationmaterielmaintenance"),
                                    QStringLiteral("Visualisation des matériels en maintenance"),
                                    EquipmentReports::maintenance()),
                   parent)
{
}
