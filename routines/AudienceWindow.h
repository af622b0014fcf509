#pragma once

#include <QDialog>

class LookupField;
class QLabel;
class QPushButton;

// What the audience windows share: a sequence and a contact chosen through the selection dialog,
// both forgotten at each showing, and an action button usable only while both are chosen.
class AudienceWindow : public QDialog
{
    Q_OBJECT
public:
    qint64 SequenceId() const;
    qint64 ContactId() const;

    LookupField *sequenceField() const { return m_sequence; }
    LookupField *contactField() const { return m_contact; }
    QPushButton *actionButton() const { return m_action; }

    // Points to sequence and contact (0: none) and shows their names.
    void setChoice(qint64 sequenceId, qint64 contactId);

protected:
    // `sequenceCaption` and `contactCaption` label the two fields; `action` is the button they enable.
    AudienceWindow(const QString &sequenceCaption, const QString &contactCaption, const QString &action,
                   QWidget *parent);

    QLabel *sequenceLabel() const { return m_sequenceLabel; }
    QLabel *contactLabel() const { return m_contactLabel; }
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    LookupField *m_sequence = nullptr;
    LookupField *m_contact = nullptr;
    QLabel *m_sequenceLabel = nullptr;
    QLabel *m_contactLabel = nullptr;
    QPushButton *m_action = nullptr;
};
