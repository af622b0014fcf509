#include "routines/AudienceWindow.h"

#include "common/LookupField.h"
#include "common/RecordEditor.h"
#include "common/SelectionDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

AudienceWindow::AudienceWindow(const QString &sequenceCaption, const QString &contactCaption, const QString &action,
                               QWidget *parent)
    : QDialog(parent, fixedDialogFlags())
{
    setModal(true);
    m_sequence = new LookupField(QStringLiteral("enchainements"), SelectionDialog::NoCreation, this);
    m_sequence->setObjectName(QStringLiteral("sequence"));
    m_contact = new LookupField(QStringLiteral("contacts"), SelectionDialog::NoCreation, this);
    m_contact->setObjectName(QStringLiteral("contact"));
    m_sequenceLabel = new QLabel(sequenceCaption, this);
    m_sequenceLabel->setBuddy(m_sequence);
    m_contactLabel = new QLabel(contactCaption, this);
    m_contactLabel->setBuddy(m_contact);
    m_action = new QPushButton(action, this);
    m_action->setObjectName(QStringLiteral("action"));
    m_action->setAutoDefault(false);
    for (LookupField *f : {m_sequence, m_contact})
        connect(f, &LookupField::idChanged, this, &AudienceWindow::refresh);
}

qint64 AudienceWindow::SequenceId() const
{
    return m_sequence->id();
}

qint64 AudienceWindow::ContactId() const
{
    return m_contact->id();
}

void AudienceWindow::setChoice(qint64 sequenceId, qint64 contactId)
{
    m_sequence->setId(sequenceId);
    m_contact->setId(contactId);
}

void AudienceWindow::refresh()
{
    m_action->setEnabled(!m_sequence->text().isEmpty() && !m_contact->text().isEmpty());
}

void AudienceWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        setChoice(0, 0);
}
