/*
 * Builds the advanced search window. Its criteria are a three-column table of field, condition and
 * value, with a drop-down editor on the first two columns and buttons to add and remove rows.
 * Search first commits any cell still being edited, then reads the table as Criterion rows in
 * table order and passes them, with the chosen mode, to runAdvancedSearch; the base window lists
 * the Outcome. Clear leaves exactly one default row, so every showing starts with one criterion.
 */
#include "search/TRechercheavancee.h"

#include "store/Session.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

enum Columns { FieldColumn, ConditionColumn, ValueColumn };

// A drop-down list of fixed choices as the editor of a cell; its choice is written into the cell.
class ChooserDelegate : public QStyledItemDelegate
{
public:
    ChooserDelegate(const QStringList &choices, const QString &objectName, QObject *parent)
        : QStyledItemDelegate(parent), m_choices(choices), m_objectName(objectName)
    {
    }
    // The box is not editable, so a cell edited through it can only receive one of the given
    // labels.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->setObjectName(m_objectName);
        box->setEditable(false);
        box->addItems(m_choices);
        // A choice is written at once, without waiting for the focus to leave.
        connect(box, QOverload<int>::of(&QComboBox::activated), this,
                [this, box] { emit const_cast<ChooserDelegate *>(this)->commitData(box); });
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // setCurrentText selects the entry whose text matches the cell. When nothing matches, the
        // box keeps its first entry, and that entry is what gets committed.
        static_cast<QComboBox *>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }

private:
    QStringList m_choices;
    QString m_objectName;
};

} // namespace

// The spec turns the author column on, the empty-result warning off, gives both mode captions, and
// keeps the clear button.
TRechercheavancee::TRechercheavancee(QWidget *parent)
    : SearchWindow({QStringLiteral("Rechercheavancee"), QStringLiteral("Recherche avancée"), QSize(946, 725), true,
                    false, QStringLiteral("Comporte l'un ou l'autre de ces mots"),
                    QStringLiteral("Comporte l'ensemble de ces mots"), true},
                   parent)
{
}

void TRechercheavancee::build()
{
    SearchWindow::build();
    // The table starts with no rows; Clear adds the first row on every showing.
    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("criteria"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Champ"), QStringLiteral("Condition"), QStringLiteral("Valeur")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setColumnWidth(FieldColumn, 200);
    m_table->setColumnWidth(ConditionColumn, 160);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The cell's editor opens as soon as the cell is current.
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The delegates are parented to the table and go with it. The value column keeps the default
    // text editor.
    m_table->setItemDelegateForColumn(
        FieldColumn, new ChooserDelegate(SearchStatements::fieldLabels(), QStringLiteral("fieldChooser"), m_table));
    m_table->setItemDelegateForColumn(
        ConditionColumn,
        new ChooserDelegate(SearchStatements::conditionLabels(), QStringLiteral("conditionChooser"), m_table));
    // The table's size policy is not Fixed, so the criteria row keeps its share of the height.
    setCriteria(m_table);
    addCriteriaButton(QStringLiteral("add"), QStringLiteral("Ajouter un critère"), QStringLiteral("btn-add"),
                      QStyle::SP_FileDialogNewFolder, [this] { Add(); });
    addCriteriaButton(QStringLiteral("remove"), QStringLiteral("Supprimer le critère"), QStringLiteral("btn-delete"),
                      QStyle::SP_TrashIcon, [this] { Remove(); });
}

QVector<SearchStatements::Criterion> TRechercheavancee::criteria() const
{
    ensureBuilt();
    QVector<SearchStatements::Criterion> list;
    // A cell that was never given an item reads as an empty string.
    const auto text = [this](int row, int column) {
        const QTableWidgetItem *item = m_table->item(row, column);
        return item ? item->text() : QString();
    };
    for (int row = 0; row < m_table->rowCount(); ++row)
        list.append({text(row, FieldColumn), text(row, ConditionColumn), text(row, ValueColumn)});
    return list;
}

void TRechercheavancee::setCriterion(int row, const SearchStatements::Criterion &criterion)
{
    ensureBuilt();
    // Grows the table up to `row`. For example, setting row 3 on a table of 1 row makes 4 rows,
    // and rows 1 and 2 stay without items and read as empty.
    if (row >= m_table->rowCount())
        m_table->setRowCount(row + 1);
    m_table->setItem(row, FieldColumn, new QTableWidgetItem(criterion.field));
    m_table->setItem(row, ConditionColumn, new QTableWidgetItem(criterion.condition));
    m_table->setItem(row, ValueColumn, new QTableWidgetItem(criterion.value));
}

void TRechercheavancee::Add()
{
    ensureBuilt();
    // rowCount() is one past the last row, so the default row is appended.
    setCriterion(m_table->rowCount(), {QStringLiteral("Titre"), QStringLiteral("Contient"), QString()});
}

void TRechercheavancee::Remove()
{
    ensureBuilt();
    // currentRow() is -1 when there is no current cell. Both -1 and 0 fail the test, so the first
    // row survives any number of removals.
    const int row = m_table->currentRow();
    if (row > 0)
        m_table->removeRow(row);
}

void TRechercheavancee::Clear()
{
    ensureBuilt();
    // Drops every row, adds the default one, and then lets the base clear the results and the
    // count.
    m_table->setRowCount(0);
    Add();
    SearchWindow::Clear();
}

void TRechercheavancee::Search()
{
    ensureBuilt();
    // Leaving the current cell writes what its editor holds: a value still being typed counts.
    m_table->setCurrentCell(-1, -1);
    // Reads the criteria after the commit, in table order, so criterion K is table row K - 1.
    showOutcome(SearchStatements::runAdvancedSearch(Session::current().database(), criteria(), mode()));
}
