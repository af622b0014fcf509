#pragma once

#include "reference/CardForm.h"

// The supplier card: creates, edits or shows one supplier. Set EditorMode and RecordId, then exec().
class Teditfournisseur : public CardForm
{
    Q_OBJECT
public:
    explicit Teditfournisseur(QWidget *parent = nullptr);
};

// The one instance, created at start-up.
extern Teditfournisseur *Editfournisseur;
