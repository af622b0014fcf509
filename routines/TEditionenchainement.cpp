/*
 * The sequence editor: a RecordEditor for the sequence's own fields plus a grid of its routines,
 * with a read-only total duration and a CSV export. loadRecord fills the grid from
 * Sequences::routines; AddRoutine, RemoveRoutine, MoveUp and MoveDown change only the grid and set
 * LinksChanged; saveRecord writes the record and, when LinksChanged is set, replaces the stored
 * routine list with the grid's order. The grid's row order is the sequence's order, and its Ordre
 * column stays numbered 1 to n.
 */
#include "routines/TEditionenchainement.h"

#include "common/Dialogs.h"
#include "common/FieldActions.h"
#include "common/LookupField.h"
#include "common/RecordGrid.h"
#include "common/SelectionDialog.h"
#include "common/Trecherchesql.h"
#include "routines/Sequences.h"
#include "routines/Teditiontour.h"
#include "sheets/SheetSlot.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
RecordEditorSpec spec()
{
    RecordEditorSpec s{QStringLiteral("Editionenchainement"),
                       QSize(1001, 496),
                       QStringLiteral("Création d'un nouvel enchainement"),
                       QStringLiteral("Edition d'un enchainement"),
                       QStringLiteral("Edition d'un enchainement"),
                       Sequences::DuplicateText,
                       &Sequences::kind()};
    s.stepButtons = false;
    return s;
}

// Columns of the routine grid.
enum Column { IdColumn, NameColumn, CreatorColumn, DurationColumn, OrderColumn };
} // namespace

TEditionenchainement::TEditionenchainement(QWidget *parent) : RecordEditor(spec(), parent) {}

void TEditionenchainement::build()
{
    RecordEditor::build();
    QWidget *c = content();
    m_title = textField(c, QStringLiteral("name"));
    m_description = textField(c, QStringLiteral("description"));
    const LookupRow sheet = addLookupRow(c, SheetSlot::row());
    m_sheet = sheet.field;
    QLayout *list = routineList();
    m_total = textField(c, QStringLiteral("total"));
    m_total->setReadOnly(true);
    m_total->setAlignment(Qt::AlignCenter);
    m_total->setFixedWidth(160);

    m_csv = new QPushButton(QStringLiteral("Exporter en CSV"), this);
    m_csv->setObjectName(QStringLiteral("csvExport"));
    m_csv->setAutoDefault(false);
    addBottomWidget(m_csv);

    setNameField(m_title);
    addTextField(m_description, QStringLiteral("description"));
    connect(m_csv, &QPushButton::clicked, this, &TEditionenchainement::ExportCsv);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    addGridRow(fields, 0, label(c, QStringLiteral("Nom de l'enchainement :"), m_title), m_title, {});
    addGridRow(fields, 1, label(c, QStringLiteral("Description :"), m_description), m_description, {});
    addGridRow(fields, 2, sheet);
    fields->setColumnStretch(1, 1);

    auto *total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(label(c, QStringLiteral("Durée totale de l'enchainement :"), m_total));
    total->addWidget(m_total);
    total->addStretch(1);

    auto *layout = new QVBoxLayout(c);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(fields);
    layout->addLayout(list, 1);
    layout->addLayout(total);
}

QLayout *TEditionenchainement::routineList()
{
    QWidget *c = content();
    m_routines = new RecordGrid(c);
    m_routines->setObjectName(QStringLiteral("routines"));
    GridColumn id{QStringLiteral("id"), QStringLiteral("id_routine"), true};
    GridColumn name{QStringLiteral("Nom de la routine"), QStringLiteral("nom"), false, true};
    GridColumn creator{QStringLiteral("Créateur"), QStringLiteral("nom_createur"), false, false, 260};
    GridColumn duration{QStringLiteral("Durée"), QStringLiteral("duree"), false, false, 100};
    GridColumn order{QStringLiteral("Ordre"), QStringLiteral("ordre"), false, false, 70};
    m_routines->setColumns({id, name, creator, duration, order});
    // The order is the sequence's own: a click on a title does not sort it.
    m_routines->horizontalHeader()->setSectionsClickable(false);
    // Activating a row opens that routine in view mode; a row whose id reads as 0 or less, an
    // empty cell for instance, opens nothing.
    connect(m_routines, &RecordGrid::rowActivated, this, [this](int row) {
        const qint64 id = m_routines->cell(row, IdColumn).toLongLong();
        if (id <= 0)
            return;
        Editiontour->openRecord(ModeView, id);
    });

    QToolButton *add = iconButton(c, QStringLiteral("routineAdd"), QStringLiteral("Ajouter une routine"),
                                  QStringLiteral("btn-add-small"), QStyle::SP_FileDialogNewFolder);
    QToolButton *remove = iconButton(c, QStringLiteral("routineRemove"), QStringLiteral("Supprimer une routine"),
                                     QStringLiteral("btn-remove-small"), QStyle::SP_TrashIcon);
    QToolButton *up = iconButton(c, QStringLiteral("routineUp"), QStringLiteral("Déplacer vers le haut"),
                                 QStringLiteral("btn-up"), QStyle::SP_ArrowUp);
    QToolButton *down = iconButton(c, QStringLiteral("routineDown"), QStringLiteral("Déplacer vers le bas"),
                                   QStringLiteral("btn-down"), QStyle::SP_ArrowDown);
    connect(add, &QToolButton::clicked, this, &TEditionenchainement::AddRoutine);
    connect(remove, &QToolButton::clicked, this, &TEditionenchainement::RemoveRoutine);
    connect(up, &QToolButton::clicked, this, &TEditionenchainement::MoveUp);
    connect(down, &QToolButton::clicked, this, &TEditionenchainement::MoveDown);

    auto *buttons = new QVBoxLayout;
    for (QToolButton *b : {add, remove, up, down})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *list = new QHBoxLayout;
    list->addWidget(m_routines, 1);
    list->addLayout(buttons);
    return list;
}

// The ids come out in grid order, which is the order saveRoutines turns into positions 1, 2, 3 and
// so on.
QVector<qint64> TEditionenchainement::routineIds() const
{
    ensureBuilt();
    QVector<qint64> ids;
    ids.reserve(m_routines->rowCount());
    for (int row = 0; row < m_routines->rowCount(); ++row)
        ids << m_routines->cell(row, IdColumn).toLongLong();
    return ids;
}

// The grid is emptied after the base reset, so a new sequence does not start with the routines of
// the one shown before.
void TEditionenchainement::startNew()
{
    RecordEditor::startNew();
    m_routines->clearRows();
}

// The grid is emptied before anything is read, so a failed load shows no routines of an earlier
// record. Thanks to the short-circuit ||, the routines are read only when the base load succeeded.
bool TEditionenchainement::loadRecord(QString *error)
{
    m_routines->clearRows();
    QVector<Sequences::Routine> rows;
    // Without its routines the sequence cannot be saved: a save would drop them.
    if (!RecordEditor::loadRecord(error) || !Sequences::routines(db(), RecordId(), &rows, error))
        return false;
    QStringList ids;
    QVector<QStringList> rest;
    ids.reserve(rows.size());
    rest.reserve(rows.size());
    // The stored positions give the order only: the rows are numbered again from 1.
    for (int i = 0; i < rows.size(); ++i) {
        ids << QString::number(rows[i].id);
        rest << QStringList{rows[i].name, rows[i].creator, rows[i].duration, QString::number(i + 1)};
    }
    m_routines->setRows(ids, rest);
    return true;
}

// The total is computed from the grid just loaded, and the first row is selected so that remove
// and move act on a row at once.
void TEditionenchainement::afterShowing()
{
    updateTotal();
    m_routines->selectRowAt(0);
}

RecordKind::SaveResult TEditionenchainement::saveRecord(QString *error)
{
    // Runs inside the editor's write unit: the sequence and its routines are kept together.
    const RecordKind::SaveResult result = RecordEditor::saveRecord(error);
    // The routine list is written only after the record itself saved, and only when an edit
    // touched the list; otherwise the stored links stay as they are. A failed routine write turns
    // the result into Failed.
    if (result != RecordKind::SaveResult::Saved || !LinksChanged)
        return result;
    return Sequences::saveRoutines(db(), RecordId(), routineIds(), error) ? result : RecordKind::SaveResult::Failed;
}

// Ordre is the row count before the append plus one: with three rows the new row gets 4.
void TEditionenchainement::appendRoutine(qint64 id, const QString &name, const QString &creator,
                                         const QString &duration)
{
    m_routines->addRow({QString::number(id), name, creator, duration, QString::number(m_routines->rowCount() + 1)});
}

// Only an id above 0 counts as a choice. A routine already in the grid is not added again, so each
// routine appears once; LinksChanged is set either way. When the routine cannot be read, nothing
// is added.
void TEditionenchainement::AddRoutine()
{
    if (EditorMode() == ModeView)
        return;
    const int chosen =
        Recherchesql->SelectRecord(Sequences::routineCandidates(), Sequences::filteredRoutineCandidates(),
                                   QStringLiteral("nom"), SelectionDialog::NoCreation, true);
    if (chosen <= 0)
        return;
    LinksChanged = true;
    if (!routineIds().contains(chosen)) {
        Sequences::Routine r;
        if (Sequences::routine(db(), chosen, &r))
            appendRoutine(r.id, r.name, r.creator, r.duration);
    }
    updateTotal();
}

// After the removal, renumber closes the gap in Ordre: removing the first of three rows leaves
// orders 1 and 2. The total then drops by the removed duration.
void TEditionenchainement::RemoveRoutine()
{
    if (EditorMode() == ModeView)
        return;
    const int row = m_routines->selectedRow();
    if (row < 0)
        return;
    LinksChanged = true;
    m_routines->removeRow(row);
    renumber();
    updateTotal();
}

void TEditionenchainement::MoveUp()
{
    const int row = m_routines->selectedRow();
    // row < 1 covers both no selection (-1) and the top row.
    if (EditorMode() == ModeView || row < 1)
        return;
    LinksChanged = true;
    exchangeRows(row, row - 1);
    m_routines->selectRowAt(row - 1);
}

void TEditionenchainement::MoveDown()
{
    const int row = m_routines->selectedRow();
    // row < 0 means no selection, and the last row cannot go further down. Neither move calls
    // updateTotal, since the order does not change the sum.
    if (EditorMode() == ModeView || row < 0 || row >= m_routines->rowCount() - 1)
        return;
    LinksChanged = true;
    exchangeRows(row, row + 1);
    m_routines->selectRowAt(row + 1);
}

// The callers then move the selection to the new row, so it follows the routine.
void TEditionenchainement::exchangeRows(int a, int b)
{
    // Each row keeps its "Ordre": only the routine moves.
    m_routines->rows()->exchangeRows(a, b, IdColumn, OrderColumn);
}

void TEditionenchainement::renumber()
{
    for (int row = 0; row < m_routines->rowCount(); ++row)
        m_routines->setCell(row, OrderColumn, QString::number(row + 1));
}

// The durations are read as the grid shows them; a text that durationSeconds cannot read adds
// nothing to the total.
void TEditionenchainement::updateTotal()
{
    QStringList durations;
    durations.reserve(m_routines->rowCount());
    for (int row = 0; row < m_routines->rowCount(); ++row)
        durations << m_routines->cell(row, DurationColumn);
    m_total->setText(Sequences::totalText(durations));
}

// The grid is exported as it stands, unsaved edits included, with the title and description taken
// from the fields rather than from the stored record. csvLines numbers the routines by place,
// which matches the grid's Ordre.
void TEditionenchainement::ExportCsv()
{
    QVector<Sequences::Routine> rows;
    rows.reserve(m_routines->rowCount());
    for (int row = 0; row < m_routines->rowCount(); ++row)
        rows.append({m_routines->cell(row, IdColumn).toLongLong(), m_routines->cell(row, NameColumn),
                     m_routines->cell(row, CreatorColumn), m_routines->cell(row, DurationColumn)});
    FieldActions::exportCsvLines(Sequences::csvLines(m_title->text(), m_description->text(), rows));
}
