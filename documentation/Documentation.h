#pragma once

#include "common/Inventory.h"

#include <QString>

// The documentation resources (table medias): listing with their author, delete cascade.
// No widget; the inventory list is built on these.
namespace Documentation {

const Inventory::Listing &listing();
const Inventory::CountTexts &countTexts();
const Inventory::DeleteCascade &deleteCascade();
// The delete question, which warns when routines use the resource.
QString deleteQuestion(const QString &title, qint64 routineUses);

} // namespace Documentation
