/*
 * A modal dialog with lookup fields for a sequence and a contact, their labels and one action
 * button, all created in build(). Each field's idChanged signal re-runs refresh(), which enables
 * the button only while both fields show text. Shows the program makes, not spontaneous ones,
 * reset both choices to 0.
 */
#include "routines/AudienceWindow.h"

#include "common/LookupField.h"
#include "common/RecordEditor.h"
#include "common/SelectionDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

AudienceWindow::AudienceWindow(const QString &sequenceCaption, const QString &contactCaption, const QString &action,
                               QWidget *parent)
    : Deferred<QDialog>(parent, fixedDialogFlags()), m_sequenceCaption(sequenceCaption),
      m_contactCaption(contactCaption), m_actionCaption(action)
{
    setModal(true);
}

void AudienceWindow::build()
{
    m_sequence = new LookupField(QStringLiteral("enchainements"), SelectionDialog::NoCreation, this);
    m_sequence->setObjectName(QStringLiteral("sequence"));
    m_contact = new LookupField(QStringLiteral("contacts"), SelectionDialog::NoCreation, this);
    m_contact->setObjectName(QStringLiteral("contact"));
    m_sequenceLabel = new QLabel(m_sequenceCaption, this);
    m_sequenceLabel->setBuddy(m_sequence);
    m_contactLabel = new QLabel(m_contactCaption, this);
    m_contactLabel->setBuddy(m_contact);
    m_action = new QPushButton(m_actionCaption, this);
    m_action->setObjectName(QStringLiteral("action"));
    // Without auto-default, the button is not made the dialog's default, which Enter would press.
    m_action->setAutoDefault(false);
    for (LookupField *f : {m_sequence, m_contact})
        connect(f, &LookupField::idChanged, this, &AudienceWindow::refresh);
}

qint64 AudienceWindow::SequenceId() const
{
    return sequenceField()->id();
}

qint64 AudienceWindow::ContactId() const
{
    return contactField()->id();
}

void AudienceWindow::setChoice(qint64 sequenceId, qint64 contactId)
{
    sequenceField()->setId(sequenceId);
    contactField()->setId(contactId);
}

void AudienceWindow::refresh()
{
    // This goes by the displayed text, not the ids, so the button follows what the fields show.
    m_action->setEnabled(!m_sequence->text().isEmpty() && !m_contact->text().isEmpty());
}

void AudienceWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events from the window system, such as restoring a minimised window, are spontaneous
    // and keep the choices; only a show the program makes resets them.
    if (!event->spontaneous())
        setChoice(0, 0);
}
