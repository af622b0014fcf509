#include "common/ResultOpener.h"

#include "common/RecordGrid.h"
#include "common/ResultKinds.h"

#include <QHash>

namespace ResultOpener {

namespace {
QHash<int, Editor> &editors()
{
    static QHash<int, Editor> table;
    return table;
}
} // namespace

void setEditor(int kind, Editor editor)
{
    if (editor.contract && editor.show)
        editors().insert(kind, std::move(editor));
    else
        editors().remove(kind);
}

bool hasEditor(int kind)
{
    return editors().contains(kind);
}

Editor editor(int kind)
{
    return editors().value(kind);
}

void openRows(RecordGrid *grid, int idColumn, int typeColumn, ::EditorMode mode)
{
    if (grid->selectedRow() < 0)
        return;
    Editor shown;
    const auto move = [grid](int step) {
        const int target = grid->selectedRow() + step;
        if (grid->selectedRow() < 0 || target < 0 || target >= grid->rowCount())
            return false;
        grid->selectRowAt(target);
        return true;
    };
    runSteppingEditors(
        [&]() -> SteppingEditorContract * {
            const int row = grid->selectedRow();
            shown = editors().value(ResultKinds::fromText(grid->cell(row, typeColumn)));
            if (!shown.contract)
                return nullptr;
            SteppingEditorContract *editor = shown.contract();
            editor->EditorMode = mode;
            editor->HasPrevious = row > 0;
            editor->HasNext = row < grid->rowCount() - 1;
            editor->RecordId = grid->cell(row, idColumn).toLongLong();
            return editor;
        },
        [&](SteppingEditorContract *) { shown.show(); }, [move] { return move(-1); }, [move] { return move(1); });
}

} // namespace ResultOpener
