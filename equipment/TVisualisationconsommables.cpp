/*
 * Builds the Visualisationconsommables report window over the consumables report of
 * EquipmentReports, with the Reload after-setting and onScreenCentre() applied.
 */
#include "equipment/TVisualisationconsommables.h"

#include "equipment/EquipmentReports.h"

TVisualisationconsommables::TVisualisationconsommables(QWidget *parent)
    : ReportWindow(ReportWindowSpec(QStringLiteral("Visualisationconsommables"),
                                    QStringLiteral("Visualisation des consommables"), EquipmentReports::consumables())
                       .after(ReportWindowSpec::Reload)
                       .onScreenCentre(),
                   parent)
{
}
