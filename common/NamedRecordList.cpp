#include "common/NamedRecordList.h"

#include "common/EditorContract.h"
#include "common/StoreMessages.h"

namespace {
const QString IdField = QStringLiteral("id");
const QString NameField = QStringLiteral("nom");
} // namespace

NamedRecordList::NamedRecordList(ListWindowSpec window, const QString &nameCaption, const QString &aRecord,
                                 QWidget *parent)
    : ListWindow(
          [&window, &nameCaption] {
              GridColumn id{QStringLiteral("ID"), IdField};
              id.hidden = true;
              GridColumn name{nameCaption, NameField};
              name.stretch = true;
              window.columns = {id, name};
              return window;
          }(),
          parent)
{
    const QString space = QStringLiteral(" ");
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
    if (!Dialogs::askDelete(deleteQuestion(grid()->cell(row, NameField))))
        return;
    QString error;
    if (!remove(grid()->cell(row, IdField).toLongLong(), &error))
        Dialogs::failure(StoreMessages::NotDeleted, error);
    // The row above the deleted one; the first stays the first.
    reloadSelecting(qMax(0, row - 1));
}
