#pragma once

#include "exchange/CsvImportWindow.h"

// Imports documentation resources from a CSV file.
class TImportCSV : public CsvImportWindow
{
    Q_OBJECT
public:
    explicit TImportCSV(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TImportCSV *ImportCSV;
