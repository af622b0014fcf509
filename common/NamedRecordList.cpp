/*
 * Builds a ListWindow from a NamedListSpec, with a hidden id column and a stretched name column,
 * and gives it search, edit, add and delete buttons whose hints end with the spec's record phrase.
 * Edit and Delete act on the selected row and do nothing when none is selected. The subclass
 * supplies the editor, the delete question and the removal.
 */
#include "common/NamedRecordList.h"

#include "common/EditorContract.h"
#include "common/StoreMessages.h"

namespace {
const QString IdField = QStringLiteral("id");
const QString NameField = QStringLiteral("nom");

ListWindowSpec windowSpec(const NamedListSpec &spec)
{
    ListWindowSpec s;
    s.objectName = spec.objectName;
    s.caption = spec.caption;
    s.size = spec.size;
    // searchKept keeps its default of false, so closing the window clears the search.
    s.minimumSize = QSize(0, 0);
    GridColumn id{QStringLiteral("ID"), IdField};
    id.hidden = true;
    GridColumn name{spec.nameCaption, NameField};
    name.stretch = true;
    s.columns = {id, name};
    s.search.prompt = spec.searchPrompt;
    s.count = spec.count;
    return s;
}
} // namespace

NamedRecordList::NamedRecordList(const NamedListSpec &spec, QWidget *parent)
    : ListWindow(windowSpec(spec), parent), m_aRecord(spec.aRecord)
{
}

void NamedRecordList::build()
{
    ListWindow::build();
    const QString space = QStringLiteral(" ");
    const QString &aRecord = m_aRecord;
    addRecordButtons({{RecordButton::Search, QStringLiteral("Rechercher") + space + aRecord, [this] { Search(); }},
                      {RecordButton::Edit, QStringLiteral("Editer") + space + aRecord, [this] { Edit(); }},
                      {RecordButton::Add, QStringLiteral("Ajouter") + space + aRecord, [this] { Add(); }},
                      {RecordButton::Delete, QStringLiteral("Supprimer") + space + aRecord, [this] { Delete(); }}});
}

void NamedRecordList::Edit()
{
    const int row = grid()->selectedRow();
    if (row < 0)
        return;
    // The id comes from the hidden column; afterEditor runs once openRecord has returned.
    editor()->openRecord(ModeEdit, grid()->cell(row, IdField).toLongLong());
    afterEditor();
}

void NamedRecordList::Add()
{
    editor()->openRecord(ModeNew);
    afterEditor();
}

void NamedRecordList::Delete()
{
    const int row = grid()->selectedRow();
    if (row < 0)
        return;
    // Nothing is deleted or reloaded when the user declines.
    if (!Dialogs::askDelete(deleteQuestion(grid()->cell(row, NameField))))
        return;
    QString error;
    // The list is reloaded even when the delete failed, so the grid shows what the database now
    // holds.
    if (!remove(grid()->cell(row, IdField).toLongLong(), &error))
        Dialogs::failure(StoreMessages::NotDeleted, error);
    // The row above the deleted one; the first stays the first.
    reloadSelecting(qMax(0, row - 1));
}
