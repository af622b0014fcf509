#pragma once

#include "common/EditorContract.h"
#include "common/Inventory.h"
#include "common/ListWindow.h"

#include <functional>

class QCheckBox;
class QLabel;

struct InventorySpec {
    ListWindowSpec window; // its search spec carries the wide-search check box
    Inventory::Listing listing;
    Inventory::CountTexts counts;
    Inventory::DeleteCascade cascade;
    std::function<QString(const QString &name, qint64 routineUses)> deleteQuestion;
    QString nameField = QStringLiteral("nom");
    QString importField = QStringLiteral("isImport");
    QString searchHint, editHint, addHint, deleteHint;
};

// An inventory list (equipment, documentation, routines): the records with their hidden id and
// import marker, imported rows in grey, a count under the grid, a sort by date of addition,
// a search that may cover the long texts, add / edit (stepping through the rows in their shown
// order) / delete through the record editor.
class InventoryWindow : public ListWindow
{
    Q_OBJECT
public:
    // The record editor is wired in from outside: `editor` gives it. Until it is set, add and edit
    // do nothing.
    void setEditorOpener(std::function<EditorContract *()> editor);
    bool hasEditorOpener() const { return bool(m_editor); }
    // Whether the search also covers the long texts.
    bool searchIsWide() const { return SearchWide; }

    QCheckBox *sortByDateBox() const { return part(m_sortByDate); }

    // Lists again with the current search and sort, the same row number selected.
    void Reload();
    // After the editor saved a record: a new one empties the search, so that it shows.
    void reloadAfterSave(bool created);
    void Search() override;
    void Add();
    void Edit();
    void Delete();

    qint64 idAt(int row) const;

protected:
    InventoryWindow(const InventorySpec &spec, QWidget *parent);
    // The current search; empty for the whole table.
    QString &SearchText = SearchFilter;
    bool SearchWide = false;

    bool runListing(QSqlQuery &query) override;
    void afterListing() override;
    void showEvent(QShowEvent *event) override;
    void build() override;

    InventorySpec m_inventory;

private:
    int currentDataRow() const;

    EditorContract *editor() const;

    std::function<EditorContract *()> m_editor;
    QCheckBox *m_sortByDate = nullptr;
};
