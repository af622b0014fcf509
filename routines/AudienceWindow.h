#pragma once

#include "common/DeferredBuild.h"

#include <QDialog>

class LookupField;
class QLabel;
class QPushButton;

// What the audience windows share: a sequence and a contact chosen through the selection dialog,
// both forgotten at each showing, and an action button usable only while both are chosen. The
// contents are built before the first showing.
class AudienceWindow : public Deferred<QDialog>
{
    Q_OBJECT
public:
    qint64 SequenceId() const;
    qint64 ContactId() const;

    LookupField *sequenceField() const { return part(m_sequence); }
    LookupField *contactField() const { return part(m_contact); }
    QPushButton *actionButton() const { return part(m_action); }

    // Points to sequence and contact (0: none) and shows their names.
    void setChoice(qint64 sequenceId, qint64 contactId);

protected:
    // `sequenceCaption` and `contactCaption` label the two fields; `action` is the button they enable.
    AudienceWindow(const QString &sequenceCaption, const QString &contactCaption, const QString &action,
                   QWidget *parent);

    QLabel *sequenceLabel() const { return part(m_sequenceLabel); }
    QLabel *contactLabel() const { return part(m_contactLabel); }
    // The two fields, their labels and the button; a window adds its own contents after them.
    void build() override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    QString m_sequenceCaption;
    QString m_contactCaption;
    QString m_actionCaption;

    LookupField *m_sequence = nullptr;
    LookupField *m_contact = nullptr;
    QLabel *m_sequenceLabel = nullptr;
    QLabel *m_contactLabel = nullptr;
    QPushButton *m_action = nullptr;
};
