#pragma once

#include "common/ReportWindow.h"

// Items out of service.
class TVisualisationmaterielhs : public ReportWindow
{
    Q_OBJECT
public:
    explicit TVisualisationmaterielhs(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TVisualisationmaterielhs *Visualisationmaterielhs;
