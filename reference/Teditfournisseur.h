#pragma once

#include "reference/CardForm.h"

// The supplier card: creates, edits or shows one supplier. Opened by openRecord().
class Teditfournisseur : public CardForm
{
    Q_OBJECT
public:
    explicit Teditfournisseur(QWidget *parent = nullptr);

protected:
    void build() override;
};

// The one instance, created at start-up.
extern Teditfournisseur *Editfournisseur;
