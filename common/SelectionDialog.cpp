/*
 * Lets the user pick one record id from a filtered list in a modal dialog, and builds the listing
 * statements it runs. select() takes the caller's base and filtered statements and sort column,
 * opens a fresh query on the session's collection, and runs the dialog through ModalGuard. Each
 * edit of the search field rebuilds the statement and lists again, capped at Limit rows. accept()
 * turns the selected row's id into the result and reject() sets Cancelled; select() then finishes
 * the query and returns that result. An add button beside the field calls a creator registered per
 * kind in a process-wide table, then lists again.
 */
#include "common/SelectionDialog.h"

#include "common/Dialogs.h"
#include "common/ModalGuard.h"
#include "common/RecordGrid.h"
#include "common/SqlText.h"
#include "common/StoreMessages.h"
#include "resources/Resources.h"
#include "store/Session.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QToolButton>
#include <QVBoxLayout>

namespace SelectionListing {

Statement statementFor(const QString &base, const QString &filtered, const QString &orderColumn,
                       const QString &searchText)
{
    Statement s;
    // A search shorter than MinimumSearchLength characters uses the unfiltered statement and binds
    // nothing, so a short search text still lists the first Limit rows of everything.
    s.bindsSearch = searchText.length() >= MinimumSearchLength;
    // The caller's sort column and the row cap are appended to either statement, e.g. a base of
    // "SELECT id,nom FROM t" with order "nom" becomes that text followed by "  ORDER BY  nom LIMIT
    // " and the Limit number.
    s.sql = (s.bindsSearch ? filtered : base) + QStringLiteral("  ORDER BY  ") + orderColumn +
            QStringLiteral(" LIMIT ") + QString::number(Limit);
    return s;
}

QString searchValue(const QString &searchText)
{
    return SqlText::likeContains(searchText);
}

} // namespace SelectionListing

namespace {

// window is the dialog the creator opens, if any. While ModalGuard reports it busy, the add button
// is disabled and create() does nothing.
struct Creator {
    std::function<void()> open;
    const QDialog *window = nullptr;
};

QHash<int, Creator> &creators()
{
    static QHash<int, Creator> table;
    return table;
}

const QString IdField = QStringLiteral("id");
const QString NameField = QStringLiteral("nom");
const QString AuthorField = QStringLiteral("auteur");

bool isCreationKind(int kind)
{
    // The creation kinds are the contiguous range StoragePlace to Technique; setCreationKind turns
    // any value outside it into NoCreation.
    return kind >= SelectionDialog::StoragePlace && kind <= SelectionDialog::Technique;
}

} // namespace

void SelectionDialog::setCreator(int kind, std::function<void()> open, const QDialog *window)
{
    if (open)
        creators().insert(kind, {std::move(open), window});
    else
        creators().remove(kind);
}

bool SelectionDialog::hasCreator(int kind)
{
    return creators().contains(kind);
}

bool SelectionDialog::creatorAvailable(int kind)
{
    const Creator creator = creators().value(kind);
    // An unregistered kind, or a creator registered without a window, counts as available;
    // create() then checks whether there is anything to open.
    return !(creator.window && ModalGuard::isBusy(creator.window));
}

SelectionDialog::SelectionDialog(const Style &style, QWidget *parent) : Deferred<QDialog>(parent), m_style(style)
{
    setObjectName(style.objectName);
    setWindowTitle(style.caption);
    setModal(true);
    resize(701, 341);
}

void SelectionDialog::build()
{
    const Style &style = m_style;

    auto *label = new QLabel(QStringLiteral("Recherche :"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchField"));
    label->setBuddy(m_search);

    // The add button sits against the right end of the field; without it the field takes its place.
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("addButton"));
    const QPixmap addIcon = Resources::pixmap(QStringLiteral("btn-add-small"));
    if (addIcon.isNull())
        m_add->setText(QStringLiteral("+"));
    else
        m_add->setIcon(QIcon(addIcon));
    m_add->setToolTip(QStringLiteral("Ajouter ..."));
    // The button is exactly as wide as the width the field gives up, so field and button together
    // span FieldWidthAlone either way.
    m_add->setFixedSize(FieldWidthAlone - FieldWidthWithButton, m_search->sizeHint().height());

    auto *field = new QHBoxLayout;
    field->setSpacing(0);
    field->addWidget(m_search);
    field->addWidget(m_add);

    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addLayout(field, 0);
    top->addStretch(1);

    m_grid = new RecordGrid(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    if (!style.sortable)
        m_grid->horizontalHeader()->setSectionsClickable(false);
    // Gives the grid its columns before any listing; select() sets them again on every call.
    setAuthorColumn(false);

    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_select = new QPushButton(QStringLiteral("Sélectionner"), this);
    m_select->setObjectName(QStringLiteral("selectButton"));
    // Return in the search field must not press a button on its own.
    for (QPushButton *b : {m_cancel, m_select}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_select);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8); // room for the widest field inside 701 pixels
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(m_search, &QLineEdit::textChanged, this, &SelectionDialog::listCandidates);
    connect(m_add, &QToolButton::clicked, this, &SelectionDialog::create);
    connect(m_cancel, &QPushButton::clicked, this, &SelectionDialog::reject);
    connect(m_select, &QPushButton::clicked, this, &SelectionDialog::accept);

    setCreationKind(NoCreation);
}

void SelectionDialog::setAuthorColumn(bool on)
{
    m_authorColumn = on && m_style.hasAuthorColumn;
    QVector<GridColumn> columns;
    GridColumn id{QStringLiteral("ID"), IdField};
    id.hidden = true;
    GridColumn name{QStringLiteral("Selection"), NameField};
    name.stretch = true;
    columns << id << name;
    // For a style that has an author column, the column is present on every call, hidden or not,
    // so the grid's column count does not depend on authorColumn.
    if (m_style.hasAuthorColumn) {
        // Left empty while hidden, whatever the statement returns.
        GridColumn author{QStringLiteral("Créateur"), m_authorColumn ? AuthorField : QString()};
        author.hidden = !m_authorColumn;
        author.width = 200;
        columns << author;
    }
    m_grid->setColumns(columns);
}

void SelectionDialog::setCreationKind(int kind)
{
    m_kind = isCreationKind(kind) ? kind : NoCreation;
    const bool button = m_kind != NoCreation;
    m_add->setVisible(button);
    // The button stays visible but disabled while the creator's window is busy.
    m_add->setEnabled(button && creatorAvailable(m_kind));
    m_search->setFixedWidth(button ? FieldWidthWithButton : FieldWidthAlone);
}

int SelectionDialog::select(const QString &baseStatement, const QString &filteredStatement, const QString &orderColumn,
                            int creationKind, bool authorColumn)
{
    ensureBuilt();
    // A dialog already open beneath keeps the statements of its own caller.
    const bool shown = ModalGuard::run(this, [&] {
        setAuthorColumn(authorColumn);
        setCreationKind(creationKind);
        m_base = baseStatement;
        m_filtered = filteredStatement;
        m_order = orderColumn;
        // The result starts as Cancelled, so a dialog ended without accept() reports a cancel.
        m_result = Cancelled;
        SharedQuery::close();
        // A new query each time: the collection may have been reopened since the last call.
        m_query = Session::current().collection().newQuery();
        m_grid->clearRows();
        {
            // Blocking stops clear() from triggering a listing. The explicit call below then lists
            // exactly once, even when the field was already empty and no signal would have come.
            const QSignalBlocker quiet(m_search);
            m_search->clear();
        }
        listCandidates();
        m_search->setFocus();
    });
    // When run() reports the dialog was not shown, the caller gets Cancelled and no other step
    // below runs.
    if (!shown)
        return Cancelled;

    // An open statement would keep the file busy (compaction at close needs it idle).
    m_query.finish();
    m_query = QSqlQuery();
    // Resets the columns so the next call starts from a grid without the author column.
    setAuthorColumn(false);
    return m_result;
}

void SelectionDialog::listCandidates()
{
    ensureBuilt();
    const QString text = m_search->text();
    const SelectionListing::Statement statement = SelectionListing::statementFor(m_base, m_filtered, m_order, text);
    // Ends the previous listing's statement before preparing the next one on the same query.
    m_query.finish();
    bool ok = m_query.prepare(statement.sql);
    if (ok) {
        // The search text is bound only for the filtered statement. It passes through
        // SqlText::likeContains as a bound value and never becomes part of the SQL text.
        if (statement.bindsSearch)
            m_query.bindValue(QStringLiteral(":recherche"), SelectionListing::searchValue(text));
        ok = m_query.exec();
    }
    if (!ok) {
        // On failure the grid is emptied, so no stale candidate can be selected, and the driver's
        // error is shown.
        m_grid->clearRows();
        Dialogs::failure(StoreMessages::NotRead, m_query.lastError().text());
        return;
    }
    m_grid->fill(m_query);
    // All rows are already in the grid, so the statement is finished at once instead of staying
    // open while the dialog waits for the user.
    m_query.finish();
    // The cursor starts on the first candidate: "Sélectionner" without a click takes it.
    m_grid->selectRowAt(0);
}

void SelectionDialog::create()
{
    if (m_kind == NoCreation || !creatorAvailable(m_kind))
        return;
    const Creator creator = creators().value(m_kind);
    if (creator.open)
        creator.open();
    // Lists again once open() returns, with the search text kept, so a record just added can be
    // picked.
    listCandidates();
}

void SelectionDialog::accept()
{
    ensureBuilt();
    const int row = m_grid->selectedRow();
    bool ok = false;
    // No selected row, or an id that is not a positive integer, gives NothingSelected; e.g. the
    // cells "0" and "abc" both do.
    const int id = row < 0 ? 0 : m_grid->cell(row, IdField).toInt(&ok);
    m_result = ok && id > 0 ? id : NothingSelected;
    // The caller may have left the shared query busy on the rows it was walking.
    SharedQuery::close();
    m_query.finish();
    QDialog::accept();
}

void SelectionDialog::reject()
{
    // Annuler, Escape and the window's close button all come here, and each ends with Cancelled.
    m_result = Cancelled;
    SharedQuery::close();
    QDialog::reject();
}
