#pragma once

#include "common/ReportWindow.h"

// Items to be ordered.
class TVisualisationAcommander : public ReportWindow
{
    Q_OBJECT
public:
    explicit TVisualisationAcommander(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TVisualisationAcommander *VisualisationAcommander;
