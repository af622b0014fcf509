/*
 * Builds the technique editor on the RecordEditor frame. The first page holds the name, the
 * creator and the description; two list pages show the documentation and routines linked to the
 * technique. Name and description are bound through the frame. The creator is a held binding: its
 * id lives in m_creatorId, and the read-only field only shows the author name looked up from that
 * id. After each showing the linked lists are read again and the creator name is shown. A click or
 * an opening key on the creator field asks for an author, and a double-click in a linked list
 * opens that record through OpenDocumentation or OpenRoutine and then reads the lists again.
 */
#include "search/TEditiontechnique.h"

#include "common/LookupField.h"
#include "common/RecordGrid.h"
#include "common/SelectionDialog.h"
#include "common/TRechercheSQLAuteur.h"
#include "resources/Resources.h"
#include "search/TGestiontechniques.h"
#include "search/Techniques.h"
#include "store/Session.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
enum Page { TechniquePage, DocumentationPage, RoutinePage };

const QString CreatorColumn = QStringLiteral("id_auteur");

// The editor can be resized and shows no step buttons.
RecordEditorSpec spec()
{
    RecordEditorSpec s{QStringLiteral("Editiontechnique"),
                       QSize(563, 689),
                       QStringLiteral("Nouvelle technique"),
                       QStringLiteral("Edition d'une technique"),
                       QStringLiteral("Edition d'une technique"),
                       Techniques::DuplicateText,
                       &Techniques::kind()};
    s.fixedSize = false;
    s.margins = QMargins(-1, -1, -1, -1);
    s.stepButtons = false;
    return s;
}

// Both linked lists share these columns: a hidden id used for opening, a 300-pixel title, and the
// author taking the remaining width. fill writes the cells in that same order.
RecordGrid *linkedGrid(QWidget *parent, const QString &objectName)
{
    auto *g = new RecordGrid(parent);
    g->setObjectName(objectName);
    GridColumn id{QStringLiteral("id"), QStringLiteral("id")};
    id.hidden = true;
    GridColumn title{QStringLiteral("Titre"), QStringLiteral("nom")};
    title.width = 300;
    GridColumn author{QStringLiteral("Auteur"), QStringLiteral("auteur")};
    author.stretch = true;
    g->setColumns({id, title, author});
    return g;
}

QWidget *gridPage(RecordGrid *grid)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(grid);
    return page;
}

// Empties the grid first, so calling this twice still shows each record once.
void fill(RecordGrid *grid, const QVector<Techniques::LinkedRecord> &records)
{
    grid->clearRows();
    for (const Techniques::LinkedRecord &r : records)
        grid->addRow({r.id, r.title, r.author});
}
} // namespace

TEditiontechnique::TEditiontechnique(QWidget *parent) : RecordEditor(spec(), parent) {}

void TEditiontechnique::build()
{
    // The frame is built first, then the three pages are added in tab order.
    RecordEditor::build();
    auto *technique = new QWidget;
    auto *form = new QVBoxLayout(technique);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("name"));
    auto *nameLabel = new QLabel(QStringLiteral("Nom de la technique :"));
    nameLabel->setBuddy(m_name);

    // The field cannot be typed in. The event filter turns a left click, or an opening key outside
    // ModeView, into the author choice.
    m_creator = new QLineEdit;
    m_creator->setObjectName(QStringLiteral("creator"));
    m_creator->setReadOnly(true);
    m_creator->setCursor(Qt::PointingHandCursor);
    m_creator->installEventFilter(this);
    m_clearCreator = new QToolButton;
    m_clearCreator->setObjectName(QStringLiteral("clearCreator"));
    m_clearCreator->setToolTip(QStringLiteral("Supprimer le créateur"));
    m_clearCreator->setIcon(
        Resources::icon(QStringLiteral("btn-clear"), style()->standardIcon(QStyle::SP_DialogResetButton)));
    // Makes the clear button a square 4 pixels taller than the field's size hint; a 22-pixel field
    // gives a 26 by 26 button.
    m_clearCreator->setFixedSize(m_creator->sizeHint().height() + 4, m_creator->sizeHint().height() + 4);
    auto *creatorRow = new QHBoxLayout;
    creatorRow->addWidget(m_creator, 1);
    creatorRow->addWidget(m_clearCreator);
    auto *creatorLabel = new QLabel(QStringLiteral("Créateur :"));
    creatorLabel->setBuddy(m_creator);

    m_description = new QPlainTextEdit;
    m_description->setObjectName(QStringLiteral("description"));
    auto *descriptionLabel = new QLabel(QStringLiteral("Description :"));
    descriptionLabel->setBuddy(m_description);

    form->addWidget(nameLabel);
    form->addWidget(m_name);
    form->addSpacing(8);
    form->addWidget(creatorLabel);
    form->addLayout(creatorRow);
    form->addSpacing(8);
    form->addWidget(descriptionLabel);
    form->addWidget(m_description, 1);

    m_documentation = linkedGrid(this, QStringLiteral("documentation"));
    m_routines = linkedGrid(this, QStringLiteral("routines"));
    addPage(technique, QStringLiteral("Technique"));
    addPage(gridPage(m_documentation), QStringLiteral("Documentations liées"), true);
    addPage(gridPage(m_routines), QStringLiteral("Routines liées"), true);

    setNameField(m_name);
    addLongText(m_description, QStringLiteral("description"));
    // The creator's id is held here; the field shows the name.
    Binding::Held creator;
    // clear and show set only the id; the name follows in afterShowing through showCreator. value
    // hands the id back to be stored under id_auteur.
    creator.clear = [this] { m_creatorId = 0; };
    // Only the clear button follows the read-only state; the field's click still reaches
    // ChooseCreator.
    creator.setReadOnly = [this](bool readOnly) { m_clearCreator->setEnabled(!readOnly); };
    creator.show = [this](const QVariant &stored) { m_creatorId = stored.toLongLong(); };
    creator.value = [this] { return QVariant(m_creatorId); };
    addBinding(Binding::held(creator), CreatorColumn);
    connect(m_documentation, &RecordGrid::rowActivated, this,
            [this] { linkedActivated(m_documentation, OpenDocumentation); });
    connect(m_routines, &RecordGrid::rowActivated, this, [this] { linkedActivated(m_routines, OpenRoutine); });
    connect(m_clearCreator, &QToolButton::clicked, this, &TEditiontechnique::ClearCreator);
}

bool TEditiontechnique::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_creator && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Consuming the release stops the field from handling it further. This applies in every
        // mode.
        ChooseCreator();
        return true;
    }
    // The keys of the other look-up fields; in ModeView they go on to "Retour".
    if (watched == m_creator && event->type() == QEvent::KeyPress && EditorMode() != ModeView &&
        LookupField::isOpeningKey(static_cast<QKeyEvent *>(event))) {
        ChooseCreator();
        return true;
    }
    // Every other event, on any watched object, goes to the dialog's own filter.
    return QDialog::eventFilter(watched, event);
}

void TEditiontechnique::afterShowing()
{
    // Runs after the frame has shown the record, so RecordId, the mode and m_creatorId are already
    // those of the record loaded.
    fillLinked();
    showCreator();
}

void TEditiontechnique::fillLinked()
{
    m_documentation->clearRows();
    m_routines->clearRows();
    // A new technique has no id yet, so both lists stay empty.
    if (EditorMode() != ModeNew) {
        const QSqlDatabase db = Session::current().database();
        fill(m_documentation, Techniques::linked(db, RecordId(), 2));
        fill(m_routines, Techniques::linked(db, RecordId(), 3));
    }
}

void TEditiontechnique::linkedActivated(RecordGrid *grid, const std::function<void(qint64)> &open)
{
    // Does nothing when no row is selected or when the hook is not set.
    const int row = grid->selectedRow();
    if (row < 0 || !open)
        return;
    // The id is read from the hidden id column of the selected row.
    open(grid->cell(row, QStringLiteral("id")).toLongLong());
    // The record may have been renamed, or have dropped this technique.
    fillLinked();
}

void TEditiontechnique::showCreator()
{
    m_creator->setText(Techniques::authorName(Session::current().database(), m_creatorId));
}

void TEditiontechnique::ChooseCreator()
{
    // The dialog lists all authors and filters them by name through the bound :recherche. Only a
    // positive id replaces the creator, so any other returned value keeps the current one. The
    // name is shown again in either case.
    const int id =
        RechercheSQLAuteur->SelectRecord(QStringLiteral("select id,nom from auteurs"),
                                         QStringLiteral("select id,nom from auteurs WHERE nom LIKE :recherche"),
                                         QStringLiteral("nom"), SelectionDialog::Author);
    if (id > 0)
        m_creatorId = id;
    showCreator();
}

void TEditiontechnique::ClearCreator()
{
    // Leaves the technique with no author; showCreator then shows whatever Techniques::authorName
    // gives for id 0.
    m_creatorId = 0;
    showCreator();
}
