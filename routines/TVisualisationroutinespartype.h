#pragma once

#include "common/ReportWindow.h"

// The routines of one status, chosen in a drop-down box, with their creator, rating and difficulty.
class TVisualisationroutinespartype : public ReportWindow
{
    Q_OBJECT
public:
    explicit TVisualisationroutinespartype(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TVisualisationroutinespartype *Visualisationroutinespartype;
