#pragma once

#include "common/ReportWindow.h"

// Lent resources and their borrowers.
class TVisualisationdocspretes : public ReportWindow
{
    Q_OBJECT
public:
    explicit TVisualisationdocspretes(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TVisualisationdocspretes *Visualisationdocspretes;
