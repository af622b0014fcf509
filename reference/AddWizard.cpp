/*
 * A modal dialog that adds one named entry, with an optional description, to the list its spec
 * points to. The constructor only sets the window's name, title and modality; build() lays out the
 * picture, texts, fields and buttons when the Deferred base first asks for it. "Valider" is
 * enabled only while the name is not empty. Validate() hands the texts to NamedLists::add and
 * closes only on success, then empties the fields so the next showing starts blank.
 */
#include "reference/AddWizard.h"

#include "common/DialogButtons.h"
#include "common/Dialogs.h"
#include "common/StoreMessages.h"
#include "resources/Resources.h"
#include "store/Session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// CustomizeWindowHint with only a title and a close button leaves the window without minimise and
// maximise buttons.
AddWizard::AddWizard(const AddWizardSpec &spec, QWidget *parent)
    : Deferred(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::CustomizeWindowHint),
      m_spec(spec)
{
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    setModal(true);
}

void AddWizard::build()
{
    const AddWizardSpec &spec = m_spec;
    auto *outer = new QVBoxLayout(this);
    // No margins except 10 below, so the white panel reaches the dialog's edges and only the
    // button row has room under it.
    outer->setContentsMargins(0, 0, 0, 10);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setAutoFillBackground(true);
    // The panel is painted white with near-black text; the button row below keeps the dialog's own
    // background.
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    panel->setPalette(p);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 16, 20, 16);
    row->setSpacing(18);
    auto *picture = new QLabel(panel);
    picture->setPixmap(
        Resources::pixmap(QStringLiteral("vorelis")).scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    row->addWidget(picture);

    auto *column = new QVBoxLayout;
    column->setSpacing(10);
    auto *heading = new QLabel(spec.heading, panel);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    auto *help = new QLabel(spec.help, panel);
    help->setObjectName(QStringLiteral("help"));
    help->setWordWrap(true);
    // Plain text, so a help paragraph containing '<' is shown as written instead of being read as
    // rich text.
    help->setTextFormat(Qt::PlainText);
    help->setMinimumWidth(380);
    column->addWidget(help);
    column->addSpacing(6);

    auto *nameLabel = new QLabel(spec.nameLabel, panel);
    column->addWidget(nameLabel);
    m_name = new QLineEdit(panel);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setMaxLength(255);
    nameLabel->setBuddy(m_name);
    column->addWidget(m_name);
    connect(m_name, &QLineEdit::textChanged, this, &AddWizard::updateValidate);
    if (!spec.descriptionLabel.isEmpty()) {
        auto *descriptionLabel = new QLabel(spec.descriptionLabel, panel);
        column->addWidget(descriptionLabel);
        m_description = new QLineEdit(panel);
        m_description->setObjectName(QStringLiteral("description"));
        m_description->setMaxLength(255);
        descriptionLabel->setBuddy(m_description);
        column->addWidget(m_description);
        // The description calls the same check, which looks at the name only, so the description
        // never decides whether "Valider" is enabled.
        connect(m_description, &QLineEdit::textChanged, this, &AddWizard::updateValidate);
    }
    column->addStretch(1);
    row->addLayout(column, 1);
    outer->addWidget(panel, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 16, 0);
    buttons->addStretch(1);
    const CancelValidate pair = addCancelValidate(this, buttons);
    m_cancel = pair.cancel;
    m_validate = pair.validate;
    outer->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &AddWizard::reject);
    connect(m_validate, &QPushButton::clicked, this, &AddWizard::Validate);
    // The width is at least 560 and the height is what the layout needs; the size is then fixed.
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));
}

void AddWizard::updateValidate()
{
    // This is reached only through the signals connected in build(), so the widgets exist here.
    m_validate->setEnabled(!m_name->text().isEmpty());
}

void AddWizard::Validate()
{
    // Validate is public and may be called before the dialog was ever shown, so the widgets are
    // built first; a disabled button means there is no name to add.
    ensureBuilt();
    if (!m_validate->isEnabled())
        return;
    QString trimmed;
    QString error;
    const NamedLists::AddResult r =
        NamedLists::add(Session::current().database(), *m_spec.list, m_name->text(),
                        m_description ? m_description->text() : QString(), &trimmed, &error);
    // The field takes the name as add() gave it back in `trimmed`, whatever the result, so after a
    // duplicate or a failure the user corrects the trimmed text.
    m_name->setText(trimmed);
    switch (r) {
    // Nothing is left to add: the button is disabled and the dialog stays open.
    case NamedLists::AddResult::Empty:
        m_validate->setEnabled(false);
        return;
    // A duplicate or a failed write keeps the dialog open with the name still in the field.
    case NamedLists::AddResult::Duplicate:
        Dialogs::error(m_spec.duplicateMessage);
        return;
    case NamedLists::AddResult::Failed:
        Dialogs::failure(StoreMessages::NotSaved, error);
        return;
    case NamedLists::AddResult::Added:
        break;
    }
    // The dialog is accepted first and then emptied, so the next time it is shown it starts blank
    // with "Valider" disabled.
    accept();
    m_name->clear();
    if (m_description)
        m_description->clear();
    m_validate->setEnabled(false);
}

void AddWizard::reject()
{
    // The isBuilt() check is needed because m_name is null before build(). Without
    // cancelClearsName, the typed name stays for the next showing.
    if (m_spec.cancelClearsName && isBuilt())
        m_name->clear();
    QDialog::reject();
}
