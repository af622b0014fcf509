#include "common/ResultOpener.h"

#include "common/RecordGrid.h"
#include "common/ResultKinds.h"

#include <QHash>

namespace ResultOpener {

namespace {
QHash<int, std::function<EditorContract *()>> &editors()
{
    static QHash<int, std::function<EditorContract *()>> table;
    return table;
}
} // namespace

void setEditor(int kind, std::function<EditorContract *()> editor)
{
    if (editor)
        editors().insert(kind, std::move(editor));
    else
        editors().remove(kind);
}

bool hasEditor(int kind)
{
    return editors().contains(kind);
}

std::function<EditorContract *()> editor(int kind)
{
    return editors().value(kind);
}

void openRows(RecordGrid *grid, int idColumn, int typeColumn, ::EditorMode mode)
{
    // The row is followed here rather than read back from the selection: a row whose name is
    // empty is not "selected" for a first opening, yet a step may land on it.
    int row = grid->selectedRow();
    if (row < 0)
        return;
    const auto move = [grid, &row](int step) {
        const int target = row + step;
        if (target < 0 || target >= grid->rowCount())
            return false;
        row = target;
        grid->selectRowAt(target);
        return true;
    };
    runSteppingEditors(
        mode,
        [&] {
            const auto editor = editors().value(ResultKinds::fromText(grid->cell(row, typeColumn)));
            return EditorStep{editor ? editor() : nullptr,
                              grid->cell(row, idColumn).toLongLong(),
                              {row > 0, row < grid->rowCount() - 1}};
        },
        [move] { return move(-1); }, [move] { return move(1); });
}

} // namespace ResultOpener
