#pragma once

#include "common/ReportWindow.h"

// Equipment by storage place.
class TVisualisationMateriel : public ReportWindow
{
    Q_OBJECT
public:
    explicit TVisualisationMateriel(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TVisualisationMateriel *VisualisationMateriel;
