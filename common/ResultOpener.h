#pragma once

#include "common/EditorContract.h"

#include <functional>

class RecordGrid;

// The editors that show a record of each kind (ResultKinds: equipment, documentation, routine,
// web link), wired in from outside, and the loop through which a result list opens its rows.
namespace ResultOpener {

// The editor of a record kind; an empty function removes the kind's editor.
void setEditor(int kind, std::function<EditorContract *()> editor);
bool hasEditor(int kind);
// The kind's editor; empty when none is wired.
std::function<EditorContract *()> editor(int kind);

// Opens the grid's selected row in the editor of its kind (the ResultKinds text in `typeColumn`,
// the id in `idColumn`), in `mode`, stepping through the rows in the order shown: a step that
// lands on a row of another kind opens that kind's editor. Nothing happens when the list is empty.
void openRows(RecordGrid *grid, int idColumn, int typeColumn, ::EditorMode mode = ModeView);

} // namespace ResultOpener
