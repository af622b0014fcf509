#pragma once

#include "search/LinkSearchWindow.h"

// "Recherche par technique": the records carrying any or all of up to 20 techniques.
class TRecherchepartechnique : public LinkSearchWindow
{
    Q_OBJECT
public:
    explicit TRecherchepartechnique(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern TRecherchepartechnique *Recherchepartechnique;
