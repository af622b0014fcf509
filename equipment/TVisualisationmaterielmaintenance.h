#pragma once

#include "common/ReportWindow.h"

// Items in maintenance.
class TVisualisationmaterielmaintenance : public ReportWindow
{
    Q_OBJECT
public:
    explicit TVisualisationmaterielmaintenance(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TVisualisationmaterielmaintenance *Visualisationmaterielmaintenance;
