#pragma once

#include "search/CriteriaListWindow.h"

// "Recherche par mot-clé": equipment, documentation, routines and web links whose texts contain
// any or all of up to 20 typed keywords.
class TRecherchemotscles : public CriteriaListWindow
{
    Q_OBJECT
public:
    explicit TRecherchemotscles(QWidget *parent = nullptr);

    void Search() override;
    // The keywords, as typed.
    QStringList keywords() const { return criterionTexts(); }

protected:
    void addCriterion() override;
};

// The one instance, created at start-up.
extern TRecherchemotscles *Recherchemotscles;
