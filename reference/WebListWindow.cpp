/*
 * Shared base of the link and engine lists. build adds the search, edit, add and delete buttons.
 * runListing picks a statement from SearchFilter and SearchWider. Adding and editing go through
 * the spec's openEditor, deleting asks, removes by id and reloads, and reloadAfterSave is how the
 * editor brings the list up to date.
 */
#include "reference/WebListWindow.h"

#include "common/StoreMessages.h"
#include "store/Session.h"

WebListWindow::WebListWindow(const WebListWindowSpec &spec, QWidget *parent)
    : ListWindow(spec.window, parent), m_web(spec)
{
}

void WebListWindow::build()
{
    ListWindow::build();
    const WebListWindowSpec &spec = m_web;
    addRecordButtons({{RecordButton::Search, spec.searchHint, [this] { Search(); }},
                      {RecordButton::Edit, spec.editHint, [this] { Edit(); }},
                      {RecordButton::Add, spec.addHint, [this] { Add(); }},
                      {RecordButton::Delete, spec.deleteHint, [this] { Delete(); }}});
}

bool WebListWindow::runListing(QSqlQuery &query)
{
    return WebRecords::list(query, *m_web.records, SearchFilter, SearchWider);
}

void WebListWindow::Search()
{
    // The selected row, or 0 with none, is kept so that after the new search the selection returns
    // to the same position.
    const int previous = qMax(0, grid()->selectedRow());
    SearchFilter = Dialogs::search(m_spec.search, &SearchWider);
    reloadSelecting(previous);
}

qint64 WebListWindow::selectedId() const
{
    const int row = grid()->selectedRow();
    // An id of 0 stands for no selection, and Edit and Delete ignore ids of 0 or less.
    return row < 0 ? 0 : grid()->cell(row, QStringLiteral("id")).toLongLong();
}

QString WebListWindow::selectedCell(const QString &field) const
{
    const int row = grid()->selectedRow();
    return row < 0 ? QString() : grid()->cell(row, field);
}

void WebListWindow::Add()
{
    m_web.openEditor(ModeNew, 0);
}

void WebListWindow::Edit()
{
    const qint64 id = selectedId();
    if (id > 0)
        m_web.openEditor(ModeEdit, id);
}

void WebListWindow::Delete()
{
    const int row = grid()->selectedRow();
    const qint64 id = selectedId();
    if (row < 0 || id <= 0)
        return;
    // The question is the spec's text plus the row's "nom" and " ?".
    if (!Dialogs::askDelete(m_web.deleteQuestion + grid()->cell(row, QStringLiteral("nom")) + QStringLiteral(" ?")))
        return;
    QString error;
    if (!WebRecords::remove(Session::current().database(), *m_web.records, id, &error))
        Dialogs::failure(StoreMessages::NotDeleted, error);
    // Reselects the row above the deleted one; for example, deleting row 3 selects row 2. The list
    // is reloaded even when the delete failed.
    reloadSelecting(row - 1);
}

void WebListWindow::reloadAfterSave(bool created)
{
    // A new record might not match the current filter, so the filter is dropped and the whole list
    // shown.
    if (created)
        SearchFilter.clear();
    reloadSelecting(qMax(0, grid()->selectedRow()));
}
