#pragma once

#include "common/ReportWindow.h"

// The resources of one kind, chosen in a drop-down box, with their storage place.
class TVisualisationdocspartype : public ReportWindow
{
    Q_OBJECT
public:
    explicit TVisualisationdocspartype(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TVisualisationdocspartype *Visualisationdocspartype;
