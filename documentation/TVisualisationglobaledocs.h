#pragma once

#include "common/ReportWindow.h"

// Every resource with its storage place.
class TVisualisationglobaledocs : public ReportWindow
{
    Q_OBJECT
public:
    explicit TVisualisationglobaledocs(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TVisualisationglobaledocs *Visualisationglobaledocs;
