/*
 * Builds the VisualisationMateriel report window over the byStorage report of EquipmentReports,
 * with the default ReportWindowSpec settings.
 */
#include "equipment/TVisualisationMateriel.h"

#include "equipment/EquipmentReports.h"

TVisualisationMateriel::TVisualisationMateriel(QWidget *parent)
    : ReportWindow(ReportWindowSpec(QStringLiteral("VisualisationMateriel"),
                                    QStringLiteral("Visualisation par rangement"), EquipmentReports::byStorage()),
                   parent)
{
}
