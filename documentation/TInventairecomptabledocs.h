#pragma once

#include "common/ReportWindow.h"

// Accounting inventory of the documentation with the total purchase value.
class TInventairecomptabledocs : public ReportWindow
{
    Q_OBJECT
public:
    explicit TInventairecomptabledocs(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TInventairecomptabledocs *Inventairecomptabledocs;
