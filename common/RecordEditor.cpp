/*
 * Base of the modal record editors: the constructor makes the frame (content area, optional step
 * buttons, "Annuler" and "Valider"), static helpers make fields, rows and icon buttons, and the
 * protected registrars tie each control to a FieldBinding, which may be keyed to a column of the
 * spec's record kind. Each show made by the program runs applyMode, which empties every binding,
 * sets it read-only by mode, then either starts a new record or reads the stored one and its link
 * grids. A failed read locks the editor and queues a close. "Valider" and the step buttons go
 * through save(), which notes edits, trims the name and writes the record and its changed link
 * lists in one WriteUnit. After a successful save it hands the written values back to each
 * binding.
 */
#include "common/RecordEditor.h"

#include "common/AmountField.h"
#include "common/Dialogs.h"
#include "common/FieldActions.h"
#include "common/FieldRules.h"
#include "common/LinkGrid.h"
#include "common/LookupField.h"
#include "common/ModalGuard.h"
#include "common/PathField.h"
#include "common/PictureArea.h"
#include "common/RecordLinks.h"
#include "common/SelectionDialog.h"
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

// CustomizeWindowHint drops the default decorations, so only the title and the close button named
// here are drawn; the fixed-size hint gives a non-resizable frame on Windows.
Qt::WindowFlags fixedDialogFlags()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::CustomizeWindowHint;
}

// Only the frame is made here; the spec is kept in m_spec because the virtual steps read its kind
// and captions at every showing.
RecordEditor::RecordEditor(const RecordEditorSpec &spec, QWidget *parent)
    : Deferred<QDialog>(parent, spec.windowFlags), m_spec(spec)
{
    setObjectName(spec.objectName);
    setModal(true);
    // With fixedSize false, spec.size is only the opening size and the user may resize.
    if (spec.fixedSize)
        setFixedSize(spec.size);
    else
        resize(spec.size);

    auto *outer = new QVBoxLayout(this);
    // Margins of all -1 keep the style's margins.
    if (spec.margins != QMargins(-1, -1, -1, -1))
        outer->setContentsMargins(spec.margins);
    if (spec.spacing >= 0)
        outer->setSpacing(spec.spacing);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    // Stretch factor 1 gives the content all extra height, so the bottom row keeps its natural
    // height.
    outer->addWidget(m_content, 1);

    m_bottom = new QHBoxLayout;
    // The step buttons go through addBottomWidget, so they come first at the left, before any
    // widget an editor adds later.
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
    // The stretch pushes "Annuler" and "Valider" to the right; addBottomWidget inserts at
    // m_bottomInsert, which stays in front of it: with both step buttons it is 2, so a third
    // widget lands at index 2 and the stretch moves to 3.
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
    // Disabled until applyMode runs; in ModeNew it stays disabled until updateValidate finds the
    // rule met.
    m_validate->setEnabled(false);
    outer->addLayout(m_bottom);

    // Made once; applyMode rebuilds its entries only when some web-search button was made.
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
    // The tab widget and the content's layout are made with the first page only, so an editor
    // without pages never gets them.
    if (!m_pages) {
        m_pages = new QTabWidget(m_content);
        m_pages->setObjectName(QStringLiteral("pages"));
        auto *layout = new QVBoxLayout(m_content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_pages);
    }
    m_pages->addTab(page, caption);
    // Remembered so that applyMode hides these tabs in ModeNew and shows them again in the other
    // modes.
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
    // Tab types a tab character into the text; the scroll bar that is always shown keeps the text
    // width the same as lines are added.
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
    // A mnemonic in the label's text moves the focus to `buddy`.
    l->setBuddy(buddy);
    return l;
}

void RecordEditor::addGridRow(QGridLayout *grid, int row, QLabel *label, QWidget *field,
                              std::initializer_list<QToolButton *> buttons)
{
    // The brace form is turned into a vector, so rows built by hand and LookupRow's buttons share
    // one path.
    addGridRow(grid, row, label, field, QVector<QToolButton *>(buttons));
}

void RecordEditor::addGridRow(QGridLayout *grid, int row, QLabel *label, QWidget *field,
                              const QVector<QToolButton *> &buttons)
{
    // Column 0 holds the label, column 1 the field, and the buttons follow from column 2: a
    // look-up row with a web-search and a clear button puts them in columns 2 and 3, and Tab goes
    // field, web search, clear.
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

void RecordEditor::addGridRow(QGridLayout *grid, int row, const LookupRow &lookup)
{
    addGridRow(grid, row, lookup.label, lookup.field, lookup.buttons);
}

QHBoxLayout *RecordEditor::besidePicture(QWidget *picture, QLayout *fields)
{
    auto *row = new QHBoxLayout;
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addSpacing(6);
    row->addLayout(fields, 1);
    return row;
}

QHBoxLayout *RecordEditor::linkGridWithButtons(const LinkList &list)
{
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(list.add);
    buttons->addWidget(list.remove);
    // Tab goes from the grid to "add", then to "remove".
    QWidget::setTabOrder(list.grid, list.add);
    QWidget::setTabOrder(list.add, list.remove);
    buttons->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addWidget(list.grid, 1);
    row->addLayout(buttons);
    return row;
}

LookupRowSpec::Action LookupRowSpec::card(const QString &hint)
{
    // The button is named after the field plus "Card" and makes the field open its card when
    // clicked.
    return {QStringLiteral("Card"), hint, QStringLiteral("btn-card"), QStyle::SP_FileDialogDetailedView,
            [](LookupField *field) { field->openCard(); }};
}

LinkListSpec LinkListSpec::tags(int dest, const QString &objectName)
{
    // Buttons come out as "tagAdd" and "tagRemove", since buttonName is "tag".
    return {RecordLinks::tags(dest),
            QStringLiteral("Balises"),
            SelectionDialog::Tag,
            objectName,
            QStringLiteral("tag"),
            QStringLiteral("Ajouter une balise"),
            QStringLiteral("Supprimer une balise")};
}

LinkListSpec LinkListSpec::techniques(int dest, const QString &objectName)
{
    return {RecordLinks::techniques(dest),
            QStringLiteral("Techniques :"),
            SelectionDialog::Technique,
            objectName,
            QStringLiteral("technique"),
            QStringLiteral("Ajouter une technique"),
            QStringLiteral("Supprimer une technique")};
}

QSqlDatabase RecordEditor::db()
{
    // Fetched from the current session at each call rather than kept.
    return Session::current().database();
}

void RecordEditor::addBinding(std::unique_ptr<FieldBinding> binding, const QString &column)
{
    // With no column or no record kind, the binding is registered for the modes only (reset,
    // read-only, settle) and is neither read from nor written to the record.
    if (!column.isEmpty() && m_spec.kind) {
        const RecordKind::Column *c = m_spec.kind->column(column);
        // Debug builds stop on an unknown column; otherwise the binding just gets no column and
        // writes nothing.
        Q_ASSERT_X(c, "RecordEditor::addBinding", "no such column");
        if (c)
            binding->setColumn(*c);
    }
    // Registration order is the order in which bindings are reset, shown and collected for a
    // write.
    m_bindings.push_back(std::move(binding));
}

void RecordEditor::setNameField(QLineEdit *field)
{
    m_name = field;
    // With no record kind the name field gets no column, but it still drives the enabling rule.
    addTextField(field, m_spec.kind ? m_spec.kind->nameColumn : QString());
    // Each keystroke re-applies the enabling rule, so "Valider" follows an emptied or filled name.
    connect(field, &QLineEdit::textChanged, this, &RecordEditor::updateValidate);
}

void RecordEditor::addTextField(QLineEdit *field, const QString &column)
{
    addBinding(Binding::text(field), column);
}

void RecordEditor::addTextField(AmountField *field, const QString &column)
{
    addBinding(Binding::amount(field), column);
}

void RecordEditor::addCheckBox(QCheckBox *box, const QString &column)
{
    addBinding(Binding::check(box), column);
}

void RecordEditor::addLongText(QPlainTextEdit *text, const QString &column)
{
    addBinding(Binding::longText(text), column);
}

LookupRow RecordEditor::addLookupRow(QWidget *parent, const LookupRowSpec &spec)
{
    LookupRow row;
    row.field = new LookupField(spec.table, spec.creation, parent);
    row.field->setObjectName(spec.objectName);
    row.field->setClearedOnCancel(spec.clearedOnCancel);
    if (spec.openCard)
        row.field->setCardOpener(spec.openCard);
    row.label = label(parent, spec.caption, row.field);
    LookupField *field = row.field;
    // Order of the row's buttons: web search, then the spec's actions, then "clear".
    if (!spec.webSearch.isEmpty())
        row.buttons << webSearchButton(parent, spec.webSearch, field);
    for (const LookupRowSpec::Action &a : spec.actions) {
        QToolButton *b = iconButton(parent, spec.objectName + a.name, a.hint, a.icon, a.fallback);
        // The field is the connection's context, so the connection ends with the field; the
        // action's function is copied into the lambda, so the spec need not outlive the row.
        connect(b, &QToolButton::clicked, field, [field, run = a.run] { run(field); });
        row.buttons << b;
    }
    QToolButton *clear = iconButton(parent, spec.objectName + QStringLiteral("Clear"), spec.clearHint,
                                    QStringLiteral("btn-clear"), QStyle::SP_DialogDiscardButton);
    connect(clear, &QToolButton::clicked, field, &LookupField::clearChoice);
    row.buttons << clear;
    // The clear button is handed to the binding along with the field.
    addBinding(Binding::lookup(field, clear), spec.column);
    return row;
}

LinkList RecordEditor::addLinkList(QWidget *parent, const LinkListSpec &spec)
{
    LinkList list;
    list.grid = new LinkGrid(spec.links, spec.caption, spec.creation, parent);
    list.grid->setObjectName(spec.objectName);
    list.add = iconButton(parent, spec.buttonName + QStringLiteral("Add"), spec.addHint,
                          QStringLiteral("btn-add-small"), QStyle::SP_FileDialogNewFolder);
    list.remove = iconButton(parent, spec.buttonName + QStringLiteral("Remove"), spec.removeHint,
                             QStringLiteral("btn-remove-small"), QStyle::SP_TrashIcon);
    // m_grids are loaded in applyMode and saved in write(); grids in m_alwaysSaved are saved even
    // when no list changed.
    m_grids << list.grid;
    if (spec.alwaysSaved)
        m_alwaysSaved << list.grid;
    // No column: the grid's links are loaded and saved by LinkGrid itself, not through the
    // record's values.
    addBinding(Binding::linkGrid(list.grid, list.add, list.remove));
    // A change to any grid sets the one flag, which makes every grid save at the next write;
    // applyMode clears it.
    connect(list.grid, &LinkGrid::linksChanged, this, [this] { LinksChanged = true; });
    connect(list.add, &QToolButton::clicked, list.grid, &LinkGrid::add);
    connect(list.remove, &QToolButton::clicked, list.grid, &LinkGrid::removeSelected);
    return list;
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
    addBinding(Binding::picture(area), column);
}

void RecordEditor::addPathField(PathField *field, const QString &column)
{
    addBinding(Binding::path(field), column);
}

QToolButton *RecordEditor::webSearchButton(QWidget *parent, const QString &objectName, const QLineEdit *field)
{
    QToolButton *b = iconButton(parent, objectName, QStringLiteral("Visualiser sur The Conjuring Archive"),
                                QStringLiteral("btn-websearch"), QStyle::SP_FileDialogContentsView);
    // Tells applyMode that the menu has to be rebuilt at each showing.
    m_webSearchUsed = true;
    // The field's text is read at click time, not when the button is made.
    connect(b, &QToolButton::clicked, this, [this, b, field] { m_webSearch->PopupUnder(b, field->text()); });
    return b;
}

void RecordEditor::addSearchedRow(QGridLayout *grid, int row, const QString &caption, QLineEdit *field,
                                  const QString &webSearch)
{
    QWidget *parent = field->parentWidget();
    addGridRow(grid, row, label(parent, caption, field), field, {webSearchButton(parent, webSearch, field)});
}

QToolButton *RecordEditor::visitButton(QWidget *parent, const QString &hint, const QLineEdit *link)
{
    QToolButton *b = iconButton(parent, QStringLiteral("visitLink"), hint, QStringLiteral("btn-visit-small"),
                                QStyle::SP_DriveNetIcon);
    // The link field is the context; an empty address does nothing.
    connect(b, &QToolButton::clicked, link, [link] {
        if (!link->text().isEmpty())
            FieldActions::openLink(link->text());
    });
    return b;
}

QToolButton *RecordEditor::button(const QString &objectName) const
{
    // Builds the content first, so a button made in build() is found even before the first
    // showing; findChild searches all descendants and returns the first match.
    ensureBuilt();
    return m_content->findChild<QToolButton *>(objectName);
}

bool RecordEditor::runGuarded(const std::function<void()> &configure)
{
    ensureBuilt();
    return ModalGuard::run(this, configure);
}

bool RecordEditor::openWithoutBorrowerCard(::EditorMode mode, qint64 id)
{
    // The button is queued in m_hiddenOnce: applyMode hides it at the end of the showing and
    // hideEvent shows it again and clears the list, so the hiding lasts one showing. A missing
    // button gives a null pointer, which both loops skip.
    return openRecordWith(mode, id, {}, [this] { m_hiddenOnce << button(QStringLiteral("lenderCard")); });
}

bool RecordEditor::acceptable() const
{
    // An editor that never calls setNameField fails this default rule, so it has to supply its
    // own.
    return m_name && !m_name->text().isEmpty();
}

void RecordEditor::updateValidate()
{
    // "Retour" stays usable whatever a read-only record holds.
    if (EditorMode() != ModeView)
        m_validate->setEnabled(!m_readFailed && acceptable());
}

void RecordEditor::showStorageInfo(const LookupField *storage)
{
    // Empty text means no place was chosen; when the place's details cannot be read, nothing is
    // shown.
    if (storage->text().isEmpty())
        return;
    QString text;
    if (RecordLinks::storagePlaceInfo(db(), storage->id(), &text))
        Dialogs::storagePlace(text);
}

void RecordEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system (restoring a minimised window, for
    // instance), so the record is reloaded only when the program shows the editor.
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
    const bool view = EditorMode() == ModeView;
    if (m_webSearchUsed)
        m_webSearch->Rebuild();
    // Clears any step asked for at an earlier showing.
    askStep(false, false);
    LinksChanged = false;
    if (m_previous) {
        m_previous->setToolTip(view ? QStringLiteral("Afficher la fiche précédente")
                                    : QStringLiteral("Valider et afficher la fiche précédente"));
        m_next->setToolTip(view ? QStringLiteral("Afficher la fiche suivante")
                                : QStringLiteral("Valider et afficher la fiche suivante"));
    }
    if (m_pages) {
        for (QWidget *page : qAsConst(m_storedOnlyPages))
            m_pages->setTabVisible(m_pages->indexOf(page), EditorMode() != ModeNew);
        m_pages->setCurrentIndex(0);
    }

    // Everything starts empty, so that a record that cannot be read shows nothing of the last one.
    ++m_showing;
    m_readFailed = false;
    for (const auto &b : m_bindings) {
        b->reset();
        b->setReadOnly(view);
    }

    m_cancel->setVisible(!view);
    m_validate->setText(view ? QStringLiteral("Retour") : QStringLiteral("Valider"));
    showCaption();

    if (EditorMode() == ModeNew) {
        startNew();
    } else {
        QString error;
        // The grids load only while every read so far succeeded; after a failure the rest are
        // skipped and `error` keeps the first failure's text.
        bool read = loadRecord(&error);
        for (LinkGrid *g : qAsConst(m_grids))
            read = read && g->load(RecordId(), &error);
        if (!read) {
            // Returning here leaves "Valider" disabled and the step buttons hidden, and skips
            // afterShowing and settle.
            readFailed(error);
            return;
        }
    }
    // Editing and viewing enable it at once ("Retour" in ModeView); ModeNew waits for
    // updateValidate.
    m_validate->setEnabled(EditorMode() != ModeNew);
    if (m_previous) {
        // Hidden buttons keep their space, so the bottom row does not shift between records.
        m_previous->setVisible(HasPrevious());
        m_previous->setEnabled(HasPrevious());
        m_next->setVisible(HasNext());
        m_next->setEnabled(HasNext());
    }
    for (const QPointer<QWidget> &w : qAsConst(m_hiddenOnce))
        if (w)
            w->hide();
    // afterShowing runs once everything is shown, and settle runs after it, so changes made in
    // afterShowing are settled too.
    afterShowing();
    for (const auto &b : m_bindings)
        b->settle();
    if (m_name) {
        m_name->setFocus();
        // The cursor at the start shows the beginning of a long name.
        m_name->setCursorPosition(0);
    }
}

void RecordEditor::showCaption()
{
    setWindowTitle(EditorMode() == ModeNew    ? m_spec.newCaption
                   : EditorMode() == ModeView ? m_spec.viewCaption
                                              : m_spec.editCaption);
}

void RecordEditor::readFailed(const QString &error)
{
    // Whatever was shown is not the record: nothing can be saved over it.
    m_readFailed = true;
    for (const auto &b : m_bindings)
        b->setReadOnly(true);
    m_validate->setEnabled(false);
    if (m_previous) {
        m_previous->hide();
        m_next->hide();
    }
    Dialogs::failure(StoreMessages::NotRead, error);
    // Closed once exec() runs its loop; a later showing keeps its own.
    const int showing = m_showing;
    // readFailed runs inside showEvent, before exec() enters its loop, so the close is queued; it
    // runs only if the editor is still on the same showing and still visible.
    QMetaObject::invokeMethod(
        this,
        [this, showing] {
            if (showing == m_showing && isVisible())
                reject();
        },
        Qt::QueuedConnection);
}

void RecordEditor::Previous()
{
    // When the save is refused, refuse() drops the step again.
    askStep(true, false);
    Validate();
}

void RecordEditor::Next()
{
    askStep(false, true);
    Validate();
}

void RecordEditor::refuse()
{
    // The step asked with a refused save is dropped: the user stays on this record.
    askStep(false, false);
}

bool RecordEditor::Validate()
{
    // "Retour" closes whatever a read-only record holds.
    if (EditorMode() == ModeView) {
        // Nothing is written in ModeView.
        accept();
        return true;
    }
    if (!save(false)) {
        refuse();
        return false;
    }
    accept();
    return true;
}

bool RecordEditor::saveInPlace()
{
    return save(true);
}

bool RecordEditor::save(bool stayingOpen)
{
    // What the enabling rule refuses is refused here too, whoever asks.
    if (EditorMode() == ModeView || m_readFailed || !m_validate->isEnabled())
        return false;
    // Ahead of the tidying below, which is not the user's doing.
    m_recordEdited = LinksChanged;
    for (const auto &b : m_bindings)
        m_recordEdited = b->noteEdit() || m_recordEdited;
    if (m_name) {
        // The trimmed text replaces the field's only when it differs, so textChanged is not
        // emitted for nothing.
        const QString name = FieldRules::trimName(m_name->text());
        if (m_name->text() != name)
            m_name->setText(name);
    }
    // The editor's own tidying runs after the edit check, so it never counts as an edit.
    tidyFields();
    // A name that trims to nothing is refused silently and "Valider" is disabled until the name is
    // typed again.
    if (m_name && m_name->text().isEmpty()) {
        m_validate->setEnabled(false);
        return false;
    }
    const bool wasNew = EditorMode() == ModeNew;
    QString error;
    switch (write(&error)) {
    // No message is shown; "Valider" is disabled.
    case RecordKind::SaveResult::Empty:
        m_validate->setEnabled(false);
        return false;
    case RecordKind::SaveResult::Duplicate:
        // The editor stays open with what was typed, to be corrected.
        Dialogs::error(m_spec.duplicateMessage);
        return false;
    case RecordKind::SaveResult::Failed:
        Dialogs::failure(StoreMessages::NotSaved, error);
        return false;
    case RecordKind::SaveResult::Saved:
        break;
    }
    // An editor that stays open goes on from what is stored now.
    for (const auto &b : m_bindings)
        if (b->column())
            b->remember(m_written.value(b->column()->name));
    // A new record is stored now: an editor staying open on it goes on editing it.
    if (stayingOpen && wasNew) {
        continueAsStored();
        // The caption follows the mode continueAsStored leaves.
        showCaption();
    }
    recordSaved(wasNew);
    // recordSaved runs first, so the editor has kept what it needs before the listeners reload.
    emit saved(RecordId(), wasNew);
    return true;
}

RecordKind::SaveResult RecordEditor::write(QString *error)
{
    // The record and its links are written together or not at all.
    WriteUnit unit(db());
    if (!unit.started())
        return StoreMessages::fail(error, unit.error()), RecordKind::SaveResult::Failed;
    const RecordKind::SaveResult result = saveRecord(error);
    if (result != RecordKind::SaveResult::Saved)
        return result;
    for (LinkGrid *g : qAsConst(m_grids))
        if ((LinksChanged || m_alwaysSaved.contains(g)) && !g->save(RecordId(), error))
            return RecordKind::SaveResult::Failed;
    if (!unit.commit())
        return StoreMessages::fail(error, unit.error()), RecordKind::SaveResult::Failed;
    return RecordKind::SaveResult::Saved;
}

void RecordEditor::startNew()
{
    // Only kinds whose ids the editor chooses get one here; an id of 0 means it could not be
    // chosen, which is reported, and the editor stays open.
    if (m_spec.kind && m_spec.kind->editorIds) {
        QString error;
        setNewRecordId(RecordKind::newId(db(), *m_spec.kind, &error));
        if (RecordId() == 0)
            Dialogs::failure(StoreMessages::NotRead, error);
    }
}

bool RecordEditor::loadRecord(QString *error)
{
    // Without a record kind nothing is read and the showing goes on.
    if (!m_spec.kind)
        return true;
    RecordKind::Values values;
    bool failed = false;
    if (!RecordKind::read(db(), *m_spec.kind, RecordId(), &values, &failed, error))
        return !failed;
    // Two passes: bindings that do not show last, then showValues, then those marked showsLast,
    // which thus see what showValues set.
    for (bool last : {false, true}) {
        for (const auto &b : m_bindings)
            if (b->column() && b->showsLast() == last)
                b->showStored(values.value(b->column()->name));
        if (!last)
            showValues(values);
    }
    return true;
}

RecordKind::SaveResult RecordEditor::saveRecord(QString *error)
{
    // Without a record kind there is nothing to write.
    if (!m_spec.kind)
        return RecordKind::SaveResult::Failed;
    RecordKind::Values values;
    for (const auto &b : m_bindings)
        if (b->column())
            values.insert(b->column()->name, b->value(m_recordEdited));
    // addValues runs after the bindings, so it can add or replace values.
    addValues(values);
    // Kept so that save() can hand each binding its written value.
    m_written = values;
    return RecordKind::save(db(), *m_spec.kind, EditorMode() == ModeNew, RecordId(), values, error);
}

void RecordEditor::reject()
{
    // Nothing is written; only the dialog's own rejection runs.
    QDialog::reject();
}
