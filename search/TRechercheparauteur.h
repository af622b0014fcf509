#pragma once

#include "search/SearchWindow.h"

class LookupField;

// "Recherche par auteur / créateur": the documentation an author wrote and the routines the
// author created.
class TRechercheparauteur : public SearchWindow
{
    Q_OBJECT
public:
    explicit TRechercheparauteur(QWidget *parent = nullptr);

    LookupField *authorField() const { return part(m_author); }
    qint64 authorId() const;

    // The clear button beside the author.
    void ClearAuthor();
    void Search() override;
    void Clear() override;

protected:
    void build() override;

private:
    LookupField *m_author = nullptr;
};

// The one instance, created at start-up.
extern TRechercheparauteur *Rechercheparauteur;
