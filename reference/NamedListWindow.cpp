/*
 * NamedListWindow turns a NamedListWindowSpec into a list window with search, add and delete
 * buttons. It lists rows through NamedLists::list with the current search text, adds rows through
 * the spec's wizard, and deletes rows through NamedLists::remove by name. After each change it
 * reloads and reselects a row. Subclasses only supply the spec and can add buttons after build().
 */
#include "reference/NamedListWindow.h"

#include "common/ModalGuard.h"
#include "common/StoreMessages.h"
#include "reference/AddWizard.h"
#include "store/Session.h"

// The spec is copied into m_named, so the NamedLists spec pointer and the wizard factory must stay
// valid for the window's life.
NamedListWindow::NamedListWindow(const NamedListWindowSpec &spec, QWidget *parent)
    : ListWindow(spec.window, parent), m_named(spec)
{
}

void NamedListWindow::build()
{
    // The base build runs first so the grid and the button bar exist before the three record
    // buttons are added.
    ListWindow::build();
    const NamedListWindowSpec &spec = m_named;
    addRecordButtons({{RecordButton::Search, spec.searchHint, [this] { Search(); }},
                      {RecordButton::Add, spec.addHint, [this] { Add(); }},
                      {RecordButton::Delete, spec.deleteHint, [this] { Delete(); }}});
}

bool NamedListWindow::runListing(QSqlQuery &query)
{
    // SearchFilter picks the statement. An empty filter runs the plain list statement and any
    // other text runs the filtered one.
    return NamedLists::list(query, *m_named.list, SearchFilter);
}

QString NamedListWindow::selectedName() const
{
    const int row = grid()->selectedRow();
    // A row of -1 means no selection and gives an empty name rather than reading a cell.
    return row < 0 ? QString() : grid()->cell(row, m_named.nameField);
}

void NamedListWindow::Add()
{
    // With no selection selectedRow() is -1, which qMax turns into 0, so the reload after adding
    // still asks for the first row.
    const int previous = qMax(0, grid()->selectedRow());
    AddWizard *wizard = m_named.wizard();
    // The list is reloaded only when the wizard ran and was accepted, so a cancelled wizard leaves
    // the grid as it was.
    if (ModalGuard::run(wizard) && wizard->result() == QDialog::Accepted)
        reloadSelecting(previous);
}

void NamedListWindow::Delete()
{
    const int row = grid()->selectedRow();
    if (row < 0)
        return;
    const QString name = grid()->cell(row, m_named.nameField);
    if (!Dialogs::askDelete(m_named.deleteQuestion + name + QStringLiteral(" ?")))
        return;
    QString error;
    if (!NamedLists::remove(Session::current().database(), *m_named.list, name, &error))
        Dialogs::failure(StoreMessages::NotDeleted, error);
    // The reload happens whether or not the delete succeeded and asks for row - 1. For example,
    // deleting the row at position 3 asks for position 2.
    reloadSelecting(row - 1);
}
