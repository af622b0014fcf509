#pragma once

#include "exchange/CsvImportWindow.h"

// Imports equipment from a CSV file.
class TImportCSVMateriel : public CsvImportWindow
{
    Q_OBJECT
public:
    explicit TImportCSVMateriel(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TImportCSVMateriel *ImportCSVMateriel;
