#pragma once

#include "common/Report.h"

#include <QVector>

// The four documentation reports: what each lists, shows, sorts, totals and exports.
namespace DocumentationReports {

const Report::Definition &lent();       // "Liste des documentations prêtées"
const Report::Definition &global();     // "Liste globale des documents"
const Report::Definition &accounting(); // "Inventaire comptable" of the documentation

// "Liste par type de documents": one report a kind, in the order of the drop-down box.
struct Kind {
    QString caption;
    Report::Definition report;
};
const QVector<Kind> &byKind();

} // namespace DocumentationReports
