/*
 * Implements a search window whose criteria sit in a two-column grid: a hidden id and the text
 * shown, filled through the add and remove buttons built here. Add() checks the grid against
 * SearchStatements::MaximumCriteria and otherwise calls the subclass's addCriterion(), which hands
 * its pick back through appendCriterion(). Remove() drops the selected row. criterionIds() and
 * criterionTexts() read the grid back in row order for the subclass's search. Each entry point
 * calls ensureBuilt() first, so the grid exists before it is touched.
 */
#include "search/CriteriaListWindow.h"

#include "common/Dialogs.h"
#include "common/RecordGrid.h"

#include <QHeaderView>

CriteriaListWindow::CriteriaListWindow(const CriteriaListSpec &spec, QWidget *parent)
    : SearchWindow(spec.window, parent), m_list(spec)
{
}

void CriteriaListWindow::build()
{
    // The base window is built first, and the grid and its two buttons are added to it afterwards.
    SearchWindow::build();
    const CriteriaListSpec &spec = m_list;
    m_criteria = new RecordGrid(this);
    m_criteria->setObjectName(QStringLiteral("criteria"));
    // Column 0 holds the id that criterionIds() reads back, and column 1 holds the text that
    // criterionTexts() reads and that takes the spare width.
    GridColumn id{QStringLiteral("id"), QStringLiteral("id")};
    id.hidden = true;
    GridColumn text{spec.criteriaCaption, QStringLiteral("nom")};
    text.stretch = true;
    m_criteria->setColumns({id, text});
    // The criteria keep the order they were added in.
    m_criteria->horizontalHeader()->setSectionsClickable(false);
    setCriteria(m_criteria);
    addCriteriaButton(QStringLiteral("add"), spec.addHint, QStringLiteral("btn-add"), QStyle::SP_FileDialogNewFolder,
                      [this] { Add(); });
    addCriteriaButton(QStringLiteral("remove"), spec.removeHint, QStringLiteral("btn-delete"), QStyle::SP_TrashIcon,
                      [this] { Remove(); });
}

void CriteriaListWindow::Add()
{
    ensureBuilt();
    // At the limit the list stays as it is and the spec's message is shown. Below it,
    // addCriterion() decides whether anything is added.
    if (m_criteria->rowCount() >= SearchStatements::MaximumCriteria) {
        Dialogs::error(m_list.limitMessage);
        return;
    }
    addCriterion();
}

void CriteriaListWindow::appendCriterion(const QString &id, const QString &text)
{
    ensureBuilt();
    m_criteria->addRow({id, text});
    // The new row is selected, so a Remove() right after takes it off again.
    m_criteria->selectRowAt(m_criteria->rowCount() - 1);
}

void CriteriaListWindow::Remove()
{
    ensureBuilt();
    const int row = m_criteria->selectedRow();
    if (row < 0)
        return;
    m_criteria->removeRow(row);
    // Selecting the same index afterwards moves the selection onto the row that followed the
    // removed one. When the last row went, the index is past the end and the result is up to
    // selectRowAt().
    m_criteria->selectRowAt(row);
}

void CriteriaListWindow::Clear()
{
    ensureBuilt();
    m_criteria->clearRows();
    // The grid's rows are emptied first, then the base window clears its own part.
    SearchWindow::Clear();
}

QStringList CriteriaListWindow::criterionIds() const
{
    ensureBuilt();
    QStringList ids;
    for (int row = 0; row < m_criteria->rowCount(); ++row)
        ids << m_criteria->cell(row, 0);
    return ids;
}

QStringList CriteriaListWindow::criterionTexts() const
{
    ensureBuilt();
    QStringList texts;
    for (int row = 0; row < m_criteria->rowCount(); ++row)
        texts << m_criteria->cell(row, 1);
    return texts;
}
