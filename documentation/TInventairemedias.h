#pragma once

#include "common/InventoryWindow.h"

// The documentation inventory: every resource with its author, searched by title and description
// (and contents, remarks and author's name), added, edited and deleted through the documentation
// editor, which is wired in from outside.
class TInventairemedias : public InventoryWindow
{
    Q_OBJECT
public:
    explicit TInventairemedias(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TInventairemedias *Inventairemedias;
