/*
 * A modal list window: a record grid with a column of tool buttons on its right, an optional count
 * label, and a close button at the bottom. Subclasses supply runListing and afterListing.
 * reloadSelecting runs the listing through a shared query, fills the grid, lets the subclass
 * finish the rows and selects one. showEvent calls it on every real opening. SearchFilter holds
 * the current search, and m_listedSinceShown records whether this showing has listed successfully.
 */
#include "common/ListWindow.h"

#include "common/ModalGuard.h"
#include "common/StoreMessages.h"
#include "resources/Resources.h"
#include "store/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

ListWindow::ListWindow(const ListWindowSpec &spec, QWidget *parent) : Deferred<QDialog>(parent), m_spec(spec)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    setModal(true);
    setSizeGripEnabled(true);
    resize(spec.size);
    setMinimumSize(spec.minimumSize);
}

void ListWindow::build()
{
    const ListWindowSpec &spec = m_spec;
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_grid = new RecordGrid(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setColumns(spec.columns);
    row->addWidget(m_grid, 1);
    m_buttonColumn = new QVBoxLayout;
    m_buttonColumn->setSpacing(6);
    // The stretch stays last in the column. addToolButton inserts each button before it, so the
    // buttons gather at the top.
    m_buttonColumn->addStretch(1);
    row->addLayout(m_buttonColumn);
    outer->addLayout(row, 1);

    if (spec.count != ListWindowSpec::Count::None) {
        m_count = new QLabel(this);
        m_count->setObjectName(QStringLiteral("count"));
        // OwnLine puts the count on a line of its own under the grid. BesideClose puts it in the
        // bottom row, where it takes the free width.
        if (spec.count == ListWindowSpec::Count::OwnLine)
            outer->addWidget(m_count);
    }
    auto *bottom = new QHBoxLayout;
    m_bottom = bottom;
    if (spec.count == ListWindowSpec::Count::BesideClose) {
        bottom->addWidget(m_count, 1);
    } else {
        bottom->addStretch(1);
        m_stretchBeforeClose = true;
    }
    m_close = new QPushButton(QStringLiteral("Fermer"), this);
    m_close->setObjectName(QStringLiteral("close"));
    // Not auto-default, so pressing Return does not trigger it merely because it has focus.
    m_close->setAutoDefault(false);
    m_close->setMinimumWidth(90);
    connect(m_close, &QPushButton::clicked, this, &ListWindow::Close);
    bottom->addWidget(m_close);
    outer->addLayout(bottom);
}

void ListWindow::addRecordButtons(const QVector<RecordButton> &buttons)
{
    struct Look {
        const char *objectName;
        const char *icon;
        QStyle::StandardPixmap fallback;
    };
    static const Look looks[] = {{"search", "btn-search", QStyle::SP_FileDialogContentsView},
                                 {"edit", "btn-edit", QStyle::SP_FileDialogDetailedView},
                                 {"add", "btn-add", QStyle::SP_FileDialogNewFolder},
                                 {"delete", "btn-delete", QStyle::SP_TrashIcon}};
    for (const RecordButton &b : buttons) {
        // The table is indexed by the button's kind, so its entries must follow the order of
        // RecordButton's kinds.
        const Look &look = looks[b.kind];
        addToolButton(QString::fromLatin1(look.objectName), b.hint, QString::fromLatin1(look.icon), look.fallback,
                      b.action);
        if (b.kind == RecordButton::Edit) {
            const auto edit = b.action;
            // Activating a row runs the edit action as well.
            connect(grid(), &RecordGrid::rowActivated, this, [edit] { edit(); });
        }
    }
}

QToolButton *ListWindow::addToolButton(const QString &objectName, const QString &hint, const QString &iconName,
                                       QStyle::StandardPixmap fallback, const std::function<void()> &action)
{
    auto *b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setToolTip(hint);
    // The resource icon is used when found; otherwise the style's standard icon.
    b->setIcon(Resources::icon(iconName, style()->standardIcon(fallback)));
    b->setIconSize(QSize(32, 32));
    b->setFixedSize(44, 44);
    b->setAutoRaise(false);
    connect(b, &QToolButton::clicked, this, [action] { action(); });
    // Tab runs from the grid down the button column, then to the controls below.
    QWidget::setTabOrder(m_lastInColumn ? m_lastInColumn : static_cast<QWidget *>(m_grid), b);
    m_lastInColumn = b;
    // count() - 1 is the trailing stretch, so the button goes just above it.
    m_buttonColumn->insertWidget(m_buttonColumn->count() - 1, b);
    m_buttons.insert(objectName, b);
    return b;
}

bool ListWindow::openList(LeftSearch search)
{
    // Cleared empties the search before the window runs; otherwise the last search is kept.
    return ModalGuard::run(this, [this, search] {
        if (search == LeftSearch::Cleared)
            SearchFilter.clear();
    });
}

bool ListWindow::openSearching(const QString &filter)
{
    // The window opens with `filter` as its search.
    return ModalGuard::run(this, [this, filter] { SearchFilter = filter; });
}

void ListWindow::putLeftOfClose(QWidget *widget)
{
    if (m_stretchBeforeClose) {
        // The first item is the stretch added by build. It is removed only once, so the widget
        // takes the free width to the left of the close button.
        delete m_bottom->takeAt(0);
        m_stretchBeforeClose = false;
    }
    m_bottom->insertWidget(0, widget, 1);
}

bool ListWindow::reloadSelecting(int row)
{
    QString error;
    bool listed = false;
    {
        // The shared query lives only inside this block and is released before any failure dialog
        // is shown.
        SharedQuery q;
        listed = runListing(*q);
        if (listed)
            grid()->fill(*q);
        else
            error = q->lastError().text();
    }
    if (!listed) {
        // Rows listed earlier in this showing are still right; rows of an earlier showing may
        // belong to another collection.
        if (!m_listedSinceShown) {
            grid()->clearRows();
            if (countLabel())
                countLabel()->clear();
        }
        Dialogs::failure(StoreMessages::NotListed, error);
        return false;
    }
    m_listedSinceShown = true;
    afterListing();
    // The row is selected after afterListing, which may rewrite cells and grey rows.
    grid()->selectRowAt(row);
    return true;
}

void ListWindow::Search()
{
    const int previous = qMax(0, grid()->selectedRow());
    SearchFilter = Dialogs::search(m_spec.search);
    reloadSelecting(previous);
}

void ListWindow::Close()
{
    // searchKept decides whether the next opening starts with this search.
    if (!m_spec.searchKept)
        SearchFilter.clear();
    QDialog::reject();
}

void ListWindow::reject()
{
    // Escape and the window's close box reach reject, so they clear the search just as the close
    // button does.
    Close();
}

void ListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Brought back from minimised: the list, its order and its row stay as they were.
    if (!event->spontaneous())
        reloadSelecting(0);
}

void ListWindow::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Only a real hide resets the flag. Minimising leaves the rows counted as listed for the
    // restore.
    if (!event->spontaneous())
        m_listedSinceShown = false;
}
