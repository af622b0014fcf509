#pragma once

#include "common/Inventory.h"
#include "common/RecordKind.h"

#include <QString>

// The documentation resources (table medias): listing with their author, delete cascade, and the
// columns of one resource. No widget; the inventory list and the editor are built on these.
namespace Documentation {

const Inventory::Listing &listing();
const Inventory::CountTexts &countTexts();
const Inventory::DeleteCascade &deleteCascade();
// The delete question, which warns when routines use the resource.
QString deleteQuestion(const QString &title, qint64 routineUses);

// The resource's columns: the editor reads and writes them, a save no longer marks it imported.
const RecordKind::Kind &kind();

} // namespace Documentation
