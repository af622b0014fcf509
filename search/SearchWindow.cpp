/*
 * Builds and drives the frame shared by the search dialogs. The constructor sets only the name,
 * title, modality and size. build lays out the criteria row with its icon-button column, the
 * optional mode buttons, "Effacer" and "Rechercher", the results grid, the count and "Fermer". A
 * subclass adds its criteria widget through setCriteria and its buttons through addCriteriaButton;
 * its Search runs a statement and passes the Outcome to showOutcome, which fills the grid and the
 * count or reports the failure. The public entries call ensureBuilt first, so they also work
 * before the window has ever been shown.
 */
#include "search/SearchWindow.h"

#include "common/Dialogs.h"
#include "common/RecordEditor.h"
#include "common/RecordGrid.h"
#include "common/ResultOpener.h"
#include "common/StoreMessages.h"
#include "resources/Resources.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Gives every button the same minimum width. With autoDefault off, a button that has the focus
// does not become the dialog's default button, so Return typed in the criteria does not press it.
QPushButton *pushButton(const QString &caption, const QString &objectName, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    b->setMinimumWidth(110);
    return b;
}
} // namespace

// Sets only the frame of the window; the widgets wait for build.
SearchWindow::SearchWindow(const SearchWindowSpec &spec, QWidget *parent)
    : Deferred<QDialog>(parent, fixedDialogFlags()), m_spec(spec)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    setModal(true);
    setFixedSize(spec.size);
}

// The button column starts with only a stretch, and addCriteriaButton inserts buttons above it, so
// they stack from the top in the order they are added. The top row takes 2 shares of the height
// and the results 3, unless setCriteria sets the top's share to 0.
void SearchWindow::build()
{
    const SearchWindowSpec &spec = m_spec;
    auto *layout = new QVBoxLayout(this);
    m_top = new QHBoxLayout;
    m_criteriaButtons = new QVBoxLayout;
    m_criteriaButtons->setSpacing(6);
    m_criteriaButtons->addStretch(1);
    m_top->addLayout(m_criteriaButtons);
    layout->addLayout(m_top, 2);

    auto *actions = new QHBoxLayout;
    // The mode buttons exist only when the spec gives a caption. Without them m_any and m_all stay
    // null, and mode() answers Any.
    if (!spec.anyCaption.isEmpty()) {
        auto *modes = new QVBoxLayout;
        m_any = new QRadioButton(spec.anyCaption, this);
        m_any->setObjectName(QStringLiteral("modeAny"));
        m_any->setChecked(true);
        m_all = new QRadioButton(spec.allCaption, this);
        m_all->setObjectName(QStringLiteral("modeAll"));
        modes->addWidget(m_any);
        modes->addWidget(m_all);
        actions->addLayout(modes);
    }
    actions->addStretch(1);
    if (spec.clearButton) {
        m_clear = pushButton(QStringLiteral("Effacer"), QStringLiteral("clear"), this);
        connect(m_clear, &QPushButton::clicked, this, [this] { Clear(); });
        actions->addWidget(m_clear);
    }
    m_search = pushButton(QStringLiteral("Rechercher"), QStringLiteral("search"), this);
    connect(m_search, &QPushButton::clicked, this, [this] { Search(); });
    actions->addWidget(m_search);
    layout->addLayout(actions);

    m_results = new RecordGrid(this);
    m_results->setObjectName(QStringLiteral("results"));
    GridColumn id{QStringLiteral("id"), QStringLiteral("id")};
    id.hidden = true;
    QVector<GridColumn> columns{id, {QStringLiteral("Nom"), QStringLiteral("nom")}};
    // With the author column, the name gets 450 pixels and the author 250. Without it, the name
    // gets 640. In both cases Type takes the rest through the stretched last section.
    columns[1].width = spec.authorColumn ? 450 : 640;
    if (spec.authorColumn) {
        columns.append({QStringLiteral("Auteur"), QStringLiteral("auteur")});
        columns.last().width = 250;
    }
    columns.append({QStringLiteral("Type"), QStringLiteral("type")});
    m_results->setColumns(columns);
    m_results->horizontalHeader()->setStretchLastSection(true);
    // The lambda ignores any arguments of the signal; OpenResult works from the grid itself.
    connect(m_results, &RecordGrid::rowActivated, this, [this] { OpenResult(); });
    layout->addWidget(m_results, 3);

    auto *bottom = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    bottom->addWidget(m_status, 1);
    m_close = pushButton(QStringLiteral("Fermer"), QStringLiteral("close"), this);
    // "Fermer" goes through Close, so it clears the count just as Escape does.
    connect(m_close, &QPushButton::clicked, this, &SearchWindow::Close);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
}

void SearchWindow::setCriteria(QWidget *criteria)
{
    // Index 0 puts the criteria to the left of the button column, and stretch 1 gives them all the
    // width the buttons leave.
    m_top->insertWidget(0, criteria, 1);
    // A single row of criteria leaves the height to the results.
    if (criteria->sizePolicy().verticalPolicy() == QSizePolicy::Fixed)
        static_cast<QBoxLayout *>(layout())->setStretchFactor(m_top, 0);
}

// The themed icon falls back to the style's standard pixmap. The insert index is count() - 1, just
// above the trailing stretch. For example, after two buttons the layout holds 3 items, so the
// third button goes to index 2, below the other two.
QToolButton *SearchWindow::addCriteriaButton(const QString &objectName, const QString &hint, const QString &iconName,
                                             QStyle::StandardPixmap fallback, const std::function<void()> &action)
{
    auto *b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setIcon(Resources::icon(iconName, style()->standardIcon(fallback)));
    b->setIconSize(QSize(32, 32));
    b->setFixedSize(44, 44);
    // The action is copied into the lambda, so the caller's function object need not outlive this
    // call.
    connect(b, &QToolButton::clicked, this, [action] { action(); });
    m_criteriaButtons->insertWidget(m_criteriaButtons->count() - 1, b);
    return b;
}

// Looks a criteria button up by the objectName given to addCriteriaButton; the result is null when
// no such child exists.
QToolButton *SearchWindow::button(const QString &objectName) const
{
    ensureBuilt();
    return findChild<QToolButton *>(objectName);
}

SearchStatements::Mode SearchWindow::mode() const
{
    ensureBuilt();
    // Any is the answer both when Any is checked and when the window has no mode buttons.
    return m_all && m_all->isChecked() ? SearchStatements::All : SearchStatements::Any;
}

// Empties only the results and the count. A subclass's Clear resets its own criteria and then
// calls this.
void SearchWindow::Clear()
{
    ensureBuilt();
    m_results->clearRows();
    m_status->clear();
}

void SearchWindow::showOutcome(const SearchStatements::Outcome &outcome)
{
    ensureBuilt();
    // A search that could not run found nothing to say: the results and the count of the last
    // search that did run stay as they were.
    if (!outcome.ok) {
        Dialogs::failure(StoreMessages::NotSearched, outcome.error);
        return;
    }
    // Each row has one cell per column set in build, hidden id first. The author cell is left out
    // exactly when that column is.
    QVector<RecordGridModel::Row> rows;
    rows.reserve(outcome.rows.size());
    for (const SearchStatements::ResultRow &r : outcome.rows)
        rows << (m_spec.authorColumn
                     ? RecordGridModel::Row{QString::number(r.id), r.name, r.author, ResultKinds::text(r.kind)}
                     : RecordGridModel::Row{QString::number(r.id), r.name, ResultKinds::text(r.kind)});
    m_results->resetSort();
    m_results->setRows(std::move(rows));
    m_results->selectRowAt(0);
    // The count comes from the outcome's rows, so a search that finds nothing still shows 0 and
    // then warns if the spec asks for it.
    m_status->setText(QString::number(outcome.rows.size()) + QStringLiteral(" résultat(s) trouvé(s)"));
    if (outcome.rows.isEmpty() && m_spec.warnWhenNothing)
        Dialogs::warning(QStringLiteral("Aucun résultat trouvé !"));
}

void SearchWindow::OpenResult()
{
    ensureBuilt();
    // Column 0 holds the id, and the Type column tells which editor opens the record, in ModeView.
    // The grid itself is passed, so the opener can step along its rows.
    ResultOpener::openRows(m_results, 0, m_results->columnOf(QStringLiteral("type")), ModeView);
}

void SearchWindow::Close()
{
    ensureBuilt();
    m_status->clear();
    // Calls QDialog::reject directly, because reject is overridden to call Close and would loop
    // back here.
    QDialog::reject();
}

void SearchWindow::reject()
{
    // Escape lands here, so every way out of the window also clears the count.
    Close();
}

void SearchWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Brought back from minimised: the criteria and results stay.
    if (!event->spontaneous())
        Clear();
}
