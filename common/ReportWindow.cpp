/*
 * Builds and drives the report dialog described by a ReportWindowSpec. build() makes the grid from
 * the report's columns behind a hidden id column, plus the optional total and the choice box.
 * Every show that is not spontaneous lists the report again through Report::load. Editors come
 * from a process-wide table filled by setRecordOpener and keyed by record kind. OpenSelected hands
 * the selected row's hidden id to that opener, then reloads or keeps the list as the spec's
 * afterEdit says. Export writes the grid's rows in their shown order through Report::csvLines.
 */
#include "common/ReportWindow.h"

#include "common/Dialogs.h"
#include "common/FieldActions.h"
#include "common/RecordGrid.h"
#include "common/StoreMessages.h"
#include "store/Session.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// A function-local static, so the table exists before any opener is set and is shared by every
// report window.
QHash<int, std::function<void(qint64)>> &openers()
{
    static QHash<int, std::function<void(qint64)>> table;
    return table;
}

QPushButton *bottomButton(const QString &caption, const QString &objectName, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Auto-default is off: otherwise a focused button would become the dialog's default and Return
    // would press it.
    b->setAutoDefault(false);
    b->setMinimumWidth(120);
    return b;
}
} // namespace

void ReportWindow::setRecordOpener(int recordKind, std::function<void(qint64)> open)
{
    if (open)
        openers().insert(recordKind, std::move(open));
    else
        openers().remove(recordKind);
}

bool ReportWindow::hasRecordOpener(int recordKind)
{
    return openers().contains(recordKind);
}

ReportWindow::ReportWindow(const ReportWindowSpec &spec, QWidget *parent) : Deferred(parent), m_spec(spec)
{
    Q_ASSERT(spec.report);
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    setModal(true);
    setSizeGripEnabled(true);
    resize(spec.size);
    setMinimumSize(spec.minimumSize);
}

void ReportWindow::build()
{
    const ReportWindowSpec &spec = m_spec;
    m_grid = new RecordGrid(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    QVector<GridColumn> columns;
    // The hidden id is grid column 0; OpenSelected reads the record id from there, and shownRows
    // skips it.
    GridColumn id{QStringLiteral("ID"), spec.report->idField};
    id.hidden = true;
    columns << id;
    for (const Report::Column &c : spec.report->columns) {
        GridColumn g{c.caption, c.field};
        g.width = c.width;
        columns << g;
    }
    m_grid->setColumns(columns);
    // The user may still widen any column; the last one takes what is left.
    m_grid->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid, &RecordGrid::rowActivated, this, [this] { OpenSelected(); });

    auto *bottom = new QHBoxLayout;
    // The label exists only when the report sums a column. m_total stays null otherwise, which is
    // why Load checks it each time.
    if (spec.report->totalColumn >= 0) {
        m_total = new QLabel(this);
        m_total->setObjectName(QStringLiteral("total"));
        QFont bold = m_total->font();
        bold.setBold(true);
        m_total->setFont(bold);
        bottom->addWidget(m_total);
    }
    bottom->addStretch(1);
    m_export = bottomButton(QStringLiteral("Exporter en CSV"), QStringLiteral("export"), this);
    m_close = bottomButton(QStringLiteral("Fermer"), QStringLiteral("close"), this);
    connect(m_export, &QPushButton::clicked, this, &ReportWindow::Export);
    connect(m_close, &QPushButton::clicked, this, &ReportWindow::Close);
    bottom->addWidget(m_export);
    bottom->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    if (!spec.choices.isEmpty()) {
        auto *top = new QHBoxLayout;
        auto *label = new QLabel(spec.choiceLabel, this);
        m_choice = new QComboBox(this);
        m_choice->setObjectName(QStringLiteral("choice"));
        for (const ReportWindowSpec::Choice &c : spec.choices)
            m_choice->addItem(c.caption);
        label->setBuddy(m_choice);
        top->addWidget(label);
        top->addWidget(m_choice);
        top->addStretch(1);
        layout->addLayout(top);
        // While the window is hidden, a change of choice lists nothing; the next showEvent lists
        // whichever report is chosen then.
        connect(m_choice, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
            if (isVisible())
                Load();
        });
    }
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
}

const Report::Definition &ReportWindow::report() const
{
    ensureBuilt();
    // Combo items were added one per choice in build(), so the combo index is also the index into
    // spec.choices. Without a choice box the spec's own report is listed.
    if (m_choice && m_choice->currentIndex() >= 0)
        return *m_spec.choices.at(m_choice->currentIndex()).report;
    return *m_spec.report;
}

void ReportWindow::Load()
{
    ensureBuilt();
    SharedQuery q;
    // Report::load runs the shared query and closes it afterwards; its look-ups use a query of
    // their own on the session's database.
    Report::Rows rows = Report::load(*q, Session::current().database(), report());
    if (!rows.ok) {
        // What could not be read is not shown as an empty report.
        m_grid->clearRows();
        if (m_total)
            m_total->clear();
        Dialogs::failure(StoreMessages::NotListed, rows.error);
        return;
    }
    // ids and cells are moved into the grid, so rows keeps only its total text after this line.
    m_grid->takeRows(std::move(rows.ids), std::move(rows.cells));
    if (m_total)
        m_total->setText(rows.totalText);
    m_grid->selectRowAt(0);
}

void ReportWindow::OpenSelected()
{
    ensureBuilt();
    const int row = m_grid->selectedRow();
    // The double-click does nothing when no row is selected or when no opener is wired for this
    // kind.
    const auto open = openers().value(m_spec.recordKind);
    if (row < 0 || !open)
        return;
    // The opener shows the editor modally, so the reload below runs only after the editor has
    // closed and sees its changes.
    open(m_grid->cell(row, 0).toLongLong());
    switch (m_spec.afterEdit) {
    case ReportWindowSpec::ReloadReselecting:
        Load();
        // Load has just selected row 0; selecting the old row number afterwards puts the cursor
        // back, e.g. on row 7 again after editing row 7.
        m_grid->selectRowAt(row);
        break;
    case ReportWindowSpec::Reload:
        Load();
        break;
    case ReportWindowSpec::KeepList:
        break;
    }
}

QVector<QStringList> ReportWindow::shownRows() const
{
    ensureBuilt();
    // Texts start at column 1, past the hidden id, matching the column numbering that csvLines and
    // exportedCells use.
    return m_grid->rowTexts(1);
}

void ReportWindow::Export()
{
    FieldActions::exportCsvLines(Report::csvLines(report(), shownRows()));
}

void ReportWindow::Close()
{
    // Escape reaches reject(), which calls Close, so Escape and "Fermer" end the same way. Close
    // must call QDialog::reject and not this->reject, or the two would call each other endlessly.
    QDialog::reject();
}

void ReportWindow::reject()
{
    Close();
}

void ReportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Brought back from minimised: the list, its order and its row stay as they were.
    if (event->spontaneous())
        return;
    if (m_spec.centredOnScreen) {
        // Falls back to the primary screen while the window has no screen yet. The frame's centre
        // is put on the screen's available area, which leaves out taskbars.
        if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // Each show from code lists the report afresh, so a reopened window shows the current data.
    Load();
}
