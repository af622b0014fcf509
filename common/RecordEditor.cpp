#include "common/RecordEditor.h"

#include "common/AmountField.h"
#include "common/Dialogs.h"
#include "common/FieldActions.h"
#include "common/FieldRules.h"
#include "common/LinkGrid.h"
#include "common/LookupField.h"
#include "common/PathField.h"
#include "common/PictureArea.h"
#include "common/RecordLinks.h"
#include "common/StoreMessages.h"
#include "common/WebSearchMenu.h"
#include "resources/Resources.h"
#include "store/Session.h"
#include "store/WriteUnit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

Qt::WindowFlags fixedDialogFlags()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::CustomizeWindowHint;
}

RecordEditor::RecordEditor(const RecordEditorSpec &spec, QWidget *parent)
    : QDialog(parent, spec.windowFlags), m_spec(spec)
{
    setObjectName(spec.objectName);
    setModal(true);
    if (spec.fixedSize)
        setFixedSize(spec.size);
    else
        resize(spec.size);

    auto *outer = new QVBoxLayout(this);
    if (spec.margins != QMargins(-1, -1, -1, -1))
        outer->setContentsMargins(spec.margins);
    if (spec.spacing >= 0)
        outer->setSpacing(spec.spacing);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    outer->addWidget(m_content, 1);

    m_bottom = new QHBoxLayout;
    if (spec.stepButtons) {
        // Their tooltips change with the mode when the editor shows.
        m_previous = iconButton(this, QStringLiteral("previous"), QStringLiteral("Afficher la fiche précédente"),
                                QStringLiteral("btn-previous"), QStyle::SP_ArrowLeft);
        m_next = iconButton(this, QStringLiteral("next"), QStringLiteral("Afficher la fiche suivante"),
                            QStringLiteral("btn-next"), QStyle::SP_ArrowRight);
        // The row keeps its height when both step buttons are hidden.
        for (QToolButton *b : {m_previous, m_next}) {
            QSizePolicy policy = b->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            b->setSizePolicy(policy);
            addBottomWidget(b);
        }
        connect(m_previous, &QToolButton::clicked, this, &RecordEditor::Previous);
        connect(m_next, &QToolButton::clicked, this, &RecordEditor::Next);
    }
    m_bottom->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_validate = new QPushButton(QStringLiteral("Valider"), this);
    m_validate->setObjectName(QStringLiteral("validate"));
    for (QPushButton *b : {m_cancel, m_validate}) {
        // Return presses the focused button, else "Valider" (the default button).
        b->setAutoDefault(true);
        b->setMinimumWidth(spec.buttonWidth);
        m_bottom->addWidget(b);
    }
    m_validate->setDefault(spec.validateIsDefault);
    m_validate->setEnabled(false);
    outer->addLayout(m_bottom);

    m_webSearch = new WebSearchMenu(this);

    connect(m_cancel, &QPushButton::clicked, this, &RecordEditor::reject);
    connect(m_validate, &QPushButton::clicked, this, &RecordEditor::Validate);
}

void RecordEditor::addBottomWidget(QWidget *widget)
{
    m_bottom->insertWidget(m_bottomInsert++, widget);
}

QTabWidget *RecordEditor::addPage(QWidget *page, const QString &caption, bool storedOnly)
{
    if (!m_pages) {
        m_pages = new QTabWidget(m_content);
        m_pages->setObjectName(QStringLiteral("pages"));
        auto *layout = new QVBoxLayout(m_content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_pages);
    }
    m_pages->addTab(page, caption);
    if (storedOnly)
        m_storedOnlyPages << page;
    return m_pages;
}

QToolButton *RecordEditor::iconButton(QWidget *parent, const QString &objectName, const QString &hint,
                                      const QIcon &icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setIconSize(QSize(16, 16));
    b->setFixedSize(28, 28);
    // Reached by Tab, not taken by a click: the keyboard user gets every action, the mouse
    // user keeps the focus in the field being typed.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QToolButton *RecordEditor::iconButton(QWidget *parent, const QString &objectName, const QString &hint,
                                      const QString &iconName, QStyle::StandardPixmap fallback)
{
    return iconButton(parent, objectName, hint, Resources::icon(iconName, parent->style()->standardIcon(fallback)));
}

QPlainTextEdit *RecordEditor::longText(QWidget *parent, const QString &objectName)
{
    auto *t = new QPlainTextEdit(parent);
    t->setObjectName(objectName);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    t->setFont(f);
    t->setTabChangesFocus(false);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return t;
}

QLineEdit *RecordEditor::textField(QWidget *parent, const QString &objectName)
{
    auto *f = new QLineEdit(parent);
    f->setObjectName(objectName);
    return f;
}

QCheckBox *RecordEditor::checkBox(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *b = new QCheckBox(caption, parent);
    b->setObjectName(objectName);
    return b;
}

QLabel *RecordEditor::label(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

void RecordEditor::addGridRow(QGridLayout *grid, int row, QLabel *label, QWidget *field,
                              std::initializer_list<QToolButton *> buttons)
{
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    int column = 2;
    QWidget *before = field;
    for (QToolButton *b : buttons) {
        grid->addWidget(b, row, column++);
        // Tab goes from a field to its own buttons, whenever they were made.
        QWidget::setTabOrder(before, b);
        before = b;
    }
}

QHBoxLayout *RecordEditor::linkGridWithButtons(LinkGrid *grid, QToolButton *add, QToolButton *remove)
{
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    QWidget::setTabOrder(grid, add);
    QWidget::setTabOrder(add, remove);
    buttons->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addWidget(grid, 1);
    row->addLayout(buttons);
    return row;
}

QSqlDatabase RecordEditor::db()
{
    return Session::current().database();
}

namespace {
// A line edit typed into, not a look-up field (which shows a name) nor an amount.
bool isTextField(QWidget *control)
{
    return qobject_cast<QLineEdit *>(control) && !qobject_cast<LookupField *>(control) &&
           !qobject_cast<AmountField *>(control);
}
} // namespace

void RecordEditor::bind(QWidget *control, const QString &column)
{
    if (column.isEmpty() || !m_spec.kind)
        return;
    const RecordKind::Column *c = m_spec.kind->column(column);
    Q_ASSERT_X(c, "RecordEditor::bind", "no such column");
    if (!c)
        return;
    m_bound.append({control, *c});
    if (isTextField(control) && c->limit > 0)
        static_cast<QLineEdit *>(control)->setMaxLength(c->limit);
}

void RecordEditor::setNameField(QLineEdit *field)
{
    m_name = field;
    addTextField(field, m_spec.kind ? m_spec.kind->nameColumn : QString());
    connect(field, &QLineEdit::textChanged, this, &RecordEditor::updateValidate);
}

void RecordEditor::addTextField(QLineEdit *field, const QString &column)
{
    m_texts << field;
    bind(field, column);
}

void RecordEditor::addCheckBox(QCheckBox *box, const QString &column)
{
    m_boxes << box;
    bind(box, column);
}

void RecordEditor::addLongText(QPlainTextEdit *text, const QString &column)
{
    m_longTexts << text;
    bind(text, column);
}

void RecordEditor::addLookup(LookupField *field, const QString &column, QToolButton *clearButton,
                             QToolButton *cardButton)
{
    m_lookups << field;
    bind(field, column);
    if (clearButton) {
        connect(clearButton, &QToolButton::clicked, field, &LookupField::clearChoice);
        m_editButtons << clearButton;
    }
    if (cardButton)
        connect(cardButton, &QToolButton::clicked, field, &LookupField::openCard);
}

void RecordEditor::addLinkGrid(LinkGrid *grid, QToolButton *addButton, QToolButton *removeButton, bool alwaysSaved)
{
    m_grids << grid;
    if (alwaysSaved)
        m_alwaysSaved << grid;
    connect(grid, &LinkGrid::linksChanged, this, [this] { LinksChanged = true; });
    connect(addButton, &QToolButton::clicked, grid, &LinkGrid::add);
    connect(removeButton, &QToolButton::clicked, grid, &LinkGrid::removeSelected);
    m_editButtons << addButton << removeButton;
}

PictureArea *RecordEditor::pictureSlot(QWidget *parent, const QString &hint)
{
    auto *picture = new PictureArea(parent);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setFixedSize(120, 120);
    picture->setToolTip(hint);
    picture->setStyleSheet(QStringLiteral("background-color: black;"));
    return picture;
}

void RecordEditor::setPictureArea(PictureArea *area, const QString &column)
{
    m_picture = area;
    bind(area, column);
}

void RecordEditor::addPathField(PathField *field, const QString &column)
{
    m_paths << field;
    bind(field, column);
}

void RecordEditor::addWebSearch(QToolButton *button, const std::function<QString()> &text)
{
    m_webSearchUsed = true;
    connect(button, &QToolButton::clicked, this, [this, button, text] { m_webSearch->PopupUnder(button, text()); });
}

QToolButton *RecordEditor::button(const QString &objectName) const
{
    return m_content->findChild<QToolButton *>(objectName);
}

void RecordEditor::hideBorrowerCardButtonOnce()
{
    hideForNextShowing(button(QStringLiteral("lenderCard")));
}

void RecordEditor::hideForNextShowing(QWidget *control)
{
    m_hiddenOnce << control;
}

bool RecordEditor::acceptable() const
{
    return m_name && !m_name->text().isEmpty();
}

void RecordEditor::updateValidate()
{
    // "Retour" stays usable whatever a read-only record holds.
    if (EditorMode != ModeView)
        m_validate->setEnabled(acceptable());
}

void RecordEditor::showStorageInfo(const LookupField *storage) const
{
    if (storage->text().isEmpty())
        return;
    QString text;
    if (RecordLinks::storagePlaceInfo(db(), storage->id(), &text))
        Dialogs::storagePlace(text);
}

void RecordEditor::visitLink(const QLineEdit *link)
{
    if (!link->text().isEmpty())
        FieldActions::openLink(link->text());
}

void RecordEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        applyMode();
}

void RecordEditor::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    for (const QPointer<QWidget> &w : m_hiddenOnce)
        if (w)
            w->show();
    m_hiddenOnce.clear();
}

void RecordEditor::applyMode()
{
    const bool view = EditorMode == ModeView;
    if (m_webSearchUsed)
        m_webSearch->Rebuild();
    GoPrevious = GoNext = false;
    LinksChanged = false;
    if (m_previous) {
        m_previous->setToolTip(view ? QStringLiteral("Afficher la fiche précédente")
                                    : QStringLiteral("Valider et afficher la fiche précédente"));
        m_next->setToolTip(view ? QStringLiteral("Afficher la fiche suivante")
                                : QStringLiteral("Valider et afficher la fiche suivante"));
    }
    if (m_pages) {
        for (QWidget *page : qAsConst(m_storedOnlyPages))
            m_pages->setTabVisible(m_pages->indexOf(page), EditorMode != ModeNew);
        m_pages->setCurrentIndex(0);
    }

    // Everything starts empty, so that a record that cannot be read shows nothing of the last one.
    for (QLineEdit *t : qAsConst(m_texts)) {
        t->clear();
        t->setReadOnly(view);
    }
    for (QCheckBox *b : qAsConst(m_boxes)) {
        b->setChecked(false);
        b->setEnabled(!view);
    }
    for (QPlainTextEdit *t : qAsConst(m_longTexts)) {
        t->clear();
        t->setReadOnly(view);
    }
    for (LookupField *l : qAsConst(m_lookups)) {
        l->setViewOnly(view);
        l->setId(0);
    }
    for (LinkGrid *g : qAsConst(m_grids)) {
        g->setViewOnly(view);
        g->clearRows();
    }
    for (QToolButton *b : qAsConst(m_editButtons))
        b->setEnabled(!view);
    for (PathField *p : qAsConst(m_paths)) {
        p->setStoredValue(QString());
        p->setReadOnly(view);
    }
    if (m_picture) {
        m_picture->setEditorMode(EditorMode);
        m_picture->showPlaceholder();
    }

    m_cancel->setVisible(!view);
    m_validate->setText(view ? QStringLiteral("Retour") : QStringLiteral("Valider"));
    setWindowTitle(EditorMode == ModeNew ? m_spec.newCaption : view ? m_spec.viewCaption : m_spec.editCaption);

    if (EditorMode == ModeNew) {
        HasPrevious = HasNext = false;
        startNew();
    } else {
        bool linksRead = true;
        for (LinkGrid *g : qAsConst(m_grids))
            linksRead = g->load(RecordId) && linksRead;
        loadRecord();
        if (!linksRead)
            Dialogs::errorReport(StoreMessages::lastFailure());
    }
    m_validate->setEnabled(EditorMode != ModeNew);
    for (LookupField *l : qAsConst(m_lookups))
        l->refreshName();
    if (m_previous) {
        m_previous->setVisible(HasPrevious);
        m_previous->setEnabled(HasPrevious);
        m_next->setVisible(HasNext);
        m_next->setEnabled(HasNext);
    }
    for (const QPointer<QWidget> &w : qAsConst(m_hiddenOnce))
        if (w)
            w->hide();
    afterShowing();
    if (m_name) {
        m_name->setFocus();
        m_name->setCursorPosition(0);
    }
}

void RecordEditor::Previous()
{
    GoPrevious = true;
    Validate();
}

void RecordEditor::Next()
{
    GoNext = true;
    Validate();
}

void RecordEditor::refuse()
{
    // The step asked with a refused save is dropped: the user stays on this record.
    GoPrevious = GoNext = false;
}

bool RecordEditor::Validate()
{
    // "Retour" closes whatever a read-only record holds.
    if (EditorMode == ModeView) {
        accept();
        return true;
    }
    if (!saveInPlace()) {
        refuse();
        return false;
    }
    accept();
    return true;
}

bool RecordEditor::saveInPlace()
{
    // What the enabling rule refuses is refused here too, whoever asks.
    if (EditorMode == ModeView || !m_validate->isEnabled())
        return false;
    if (m_name) {
        const QString name = FieldRules::trimName(m_name->text());
        if (m_name->text() != name)
            m_name->setText(name);
    }
    tidyFields();
    if (m_name && m_name->text().isEmpty()) {
        m_validate->setEnabled(false);
        return false;
    }
    const bool wasNew = EditorMode == ModeNew;
    switch (write()) {
    case RecordKind::SaveResult::Empty:
        m_validate->setEnabled(false);
        return false;
    case RecordKind::SaveResult::Duplicate:
        // The editor stays open with what was typed, to be corrected.
        Dialogs::error(m_spec.duplicateMessage);
        return false;
    case RecordKind::SaveResult::Failed:
        Dialogs::writeFailure();
        return false;
    case RecordKind::SaveResult::Saved:
        break;
    }
    emit saved(RecordId, wasNew);
    return true;
}

RecordKind::SaveResult RecordEditor::write()
{
    // The record and its links are written together or not at all.
    WriteUnit unit(db());
    if (!unit.started())
        return RecordKind::SaveResult::Failed;
    const RecordKind::SaveResult result = saveRecord();
    if (result != RecordKind::SaveResult::Saved)
        return result;
    for (LinkGrid *g : qAsConst(m_grids))
        if ((LinksChanged || m_alwaysSaved.contains(g)) && !g->save(RecordId))
            return RecordKind::SaveResult::Failed;
    return unit.commit() ? RecordKind::SaveResult::Saved : RecordKind::SaveResult::Failed;
}

void RecordEditor::startNew()
{
    if (m_spec.kind && m_spec.kind->editorIds) {
        RecordId = RecordKind::newId(db(), *m_spec.kind);
        if (RecordId == 0)
            Dialogs::errorReport(StoreMessages::lastFailure());
    }
    // The limits a longer stored text widened come back.
    for (const auto &b : qAsConst(m_bound))
        if (isTextField(b.first))
            FieldActions::showStoredText(static_cast<QLineEdit *>(b.first), QString(), b.second.limit);
}

void RecordEditor::loadRecord()
{
    if (!m_spec.kind)
        return;
    RecordKind::Values values;
    bool failed = false;
    if (!RecordKind::read(db(), *m_spec.kind, RecordId, &values, &failed)) {
        if (failed)
            Dialogs::errorReport(StoreMessages::lastFailure());
        return;
    }
    PictureArea *picture = nullptr;
    QByteArray pictureBytes;
    for (const auto &b : qAsConst(m_bound)) {
        const QVariant value = values.value(b.second.name);
        if (auto *lookup = qobject_cast<LookupField *>(b.first)) {
            lookup->setId(value.toLongLong());
        } else if (auto *amount = qobject_cast<AmountField *>(b.first)) {
            amount->showStored(value.toString());
        } else if (auto *line = qobject_cast<QLineEdit *>(b.first)) {
            FieldActions::showStoredText(line, value.toString(), b.second.limit);
            line->setCursorPosition(0);
        } else if (auto *box = qobject_cast<QCheckBox *>(b.first)) {
            box->setChecked(FieldRules::flagIsSet(value));
        } else if (auto *text = qobject_cast<QPlainTextEdit *>(b.first)) {
            text->setPlainText(value.toString());
        } else if (auto *path = qobject_cast<PathField *>(b.first)) {
            path->setStoredValue(value.toString());
        } else if (auto *area = qobject_cast<PictureArea *>(b.first)) {
            picture = area;
            pictureBytes = value.toByteArray();
        }
    }
    showValues(values);
    // Last, so that a picture that cannot be read is reported over a record already shown.
    if (picture)
        picture->setPictureBytes(pictureBytes);
}

RecordKind::SaveResult RecordEditor::saveRecord()
{
    if (!m_spec.kind)
        return RecordKind::SaveResult::Failed;
    RecordKind::Values values;
    for (const auto &b : qAsConst(m_bound)) {
        QVariant value;
        if (auto *lookup = qobject_cast<LookupField *>(b.first))
            value = lookup->id();
        else if (auto *line = qobject_cast<QLineEdit *>(b.first))
            value = line->text();
        else if (auto *box = qobject_cast<QCheckBox *>(b.first))
            value = box->isChecked();
        else if (auto *text = qobject_cast<QPlainTextEdit *>(b.first))
            value = text->toPlainText();
        else if (auto *path = qobject_cast<PathField *>(b.first))
            value = path->storedValue();
        else if (auto *area = qobject_cast<PictureArea *>(b.first))
            // The stored bytes stay as they are unless the user chose another picture.
            value = area->pictureBytes();
        values.insert(b.second.name, value);
    }
    addValues(values);
    return RecordKind::save(db(), *m_spec.kind, EditorMode == ModeNew, RecordId, values);
}

void RecordEditor::reject()
{
    QDialog::reject();
}
