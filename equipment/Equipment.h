#pragma once

#include "common/Inventory.h"
#include "common/RecordKind.h"

#include <QSqlDatabase>
#include <QString>

// The equipment items (table materiels): listing, delete cascade, and the columns of one item.
// No widget; the inventory list and the editor are built on these.
namespace Equipment {

const Inventory::Listing &listing();
const Inventory::CountTexts &countTexts();
const Inventory::DeleteCascade &deleteCascade();
// The delete question, which warns when routines use the item.
QString deleteQuestion(const QString &name, qint64 routineUses);

// The item's columns: the editor reads and writes them, a save no longer marks the item imported.
const RecordKind::Kind &kind();

} // namespace Equipment
