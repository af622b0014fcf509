#pragma once

#include "common/Report.h"

#include <QVector>

// The routine reports: what each lists, shows and exports.
namespace RoutineReports {

// "Liste par type de routines": one report a status, in the order of the drop-down box.
struct Status {
    QString caption;
    Report::Definition report;
};
const QVector<Status> &byStatus();

} // namespace RoutineReports
