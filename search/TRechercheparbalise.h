#pragma once

#include "search/LinkSearchWindow.h"

// "Recherche par balise": the records carrying any or all of up to 20 tags.
class TRechercheparbalise : public LinkSearchWindow
{
    Q_OBJECT
public:
    explicit TRechercheparbalise(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TRechercheparbalise *Rechercheparbalise;
