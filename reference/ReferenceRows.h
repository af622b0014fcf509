#pragma once

#include "common/RecordEditor.h"

// The look-up rows of the editors that point to a supplier, a storage place or a borrower.
namespace ReferenceRows {

// "Fournisseur :" with the supplier's card (its hint `cardHint`) and clear buttons.
LookupRowSpec supplier(const QString &cardHint);
// "Rangement :" with "Infos sur le rangement" and clear buttons.
LookupRowSpec storage();
// "Preté à :" with the borrower's card and clear buttons.
LookupRowSpec lender();

} // namespace ReferenceRows
