/*
 * A fixed-size dialog on top of AudienceWindow: build adds a cancel button and lays out the
 * sequence and contact fields with the validate button, and Assign passes the chosen ids to
 * Sequences::assign. The dialog closes only after a successful write; on a failure it stays open
 * with the same choices.
 */
#include "routines/TAffecterpublic.h"

#include "common/Dialogs.h"
#include "common/LookupField.h"
#include "common/StoreMessages.h"
#include "routines/Sequences.h"
#include "store/Session.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

TAffecterpublic::TAffecterpublic(QWidget *parent)
    : AudienceWindow(QStringLiteral("Selectionnez un enchainement :"), QStringLiteral("Selectionnez un public :"),
                     QStringLiteral("Valider"), parent)
{
    setObjectName(QStringLiteral("Affecterpublic"));
    setWindowTitle(QStringLiteral("Affecter un public à un enchainement ..."));
    setFixedSize(761, 188);
}

void TAffecterpublic::build()
{
    AudienceWindow::build();
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setAutoDefault(true); // Return on it cancels; elsewhere it presses "Valider"
    for (QPushButton *b : {m_cancel, validateButton()})
        b->setMinimumWidth(100);
    connect(m_cancel, &QPushButton::clicked, this, &TAffecterpublic::reject);
    connect(validateButton(), &QPushButton::clicked, this, &TAffecterpublic::Assign);
    validateButton()->setDefault(true);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(12);
    fields->addWidget(sequenceLabel(), 0, 0);
    fields->addWidget(sequenceField(), 0, 1);
    fields->addWidget(contactLabel(), 1, 0);
    fields->addWidget(contactField(), 1, 1);
    fields->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(validateButton());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

// Spontaneous show events, sent by the window system when the dialog is restored for instance,
// leave the position alone; only a show asked for by the program re-centres it. While the window
// has no screen yet, the primary one is used.
void TAffecterpublic::showEvent(QShowEvent *event)
{
    AudienceWindow::showEvent(event);
    if (event->spontaneous())
        return;
    // Centred on the screen rather than on the main window.
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TAffecterpublic::Assign()
{
    // The guard makes a direct call obey the button's enabled state, just as a click does.
    if (!validateButton()->isEnabled())
        return;
    QString error;
    if (Sequences::assign(Session::current().database(), SequenceId(), ContactId(), nullptr, &error) !=
        Sequences::AssignResult::Assigned) {
        Dialogs::failure(StoreMessages::NotWritten, error);
        return;
    }
    // The dialog closes before the confirmation is shown. No count is asked for, so the number of
    // new pairs is not reported.
    accept();
    Dialogs::information(Sequences::AssignedText);
}
