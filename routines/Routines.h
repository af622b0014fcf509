#pragma once

#include "common/Inventory.h"

#include <QString>

// The routines: listing with their creator and demonstration video, delete cascade.
// No widget; the routine list is built on these.
namespace Routines {

const Inventory::Listing &listing();
const Inventory::CountTexts &countTexts();
const Inventory::DeleteCascade &deleteCascade();
QString deleteQuestion(const QString &name, qint64 routineUses);

} // namespace Routines
