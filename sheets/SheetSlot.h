#pragma once

#include "common/RecordEditor.h"

// "Fiche technique associée :", the technical sheet a routine or a sequence points to, with its
// PDF export and clear buttons. Cancelling the choice of a sheet removes the association.
namespace SheetSlot {

LookupRowSpec row();

} // namespace SheetSlot
