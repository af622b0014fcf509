#pragma once

#include "common/Inventory.h"
#include "common/RecordKind.h"

#include <QString>

// The routines: listing with their creator and demonstration video, delete cascade, columns.
// No widget; the routine list is built on these.
namespace Routines {

const Inventory::Listing &listing();
const Inventory::CountTexts &countTexts();
const Inventory::DeleteCascade &deleteCascade();
QString deleteQuestion(const QString &name, qint64 routineUses);

// The routine as its editor reads and writes it.
const RecordKind::Kind &kind();

} // namespace Routines
