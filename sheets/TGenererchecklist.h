#pragma once

#include "common/DeferredBuild.h"

#include <QDialog>

class LookupField;
class QPushButton;

// Writes the checklist PDF of a chosen sequence. The contents are built before the first showing.
class TGenererchecklist : public Deferred<QDialog>
{
    Q_OBJECT
public:
    explicit TGenererchecklist(QWidget *parent = nullptr);

    // The chosen sequence; 0 for none.
    qint64 SequenceId() const;
    void setSequenceId(qint64 id);

    LookupField *sequenceField() const { return part(m_sequence); }
    QPushButton *generateButton() const { return part(m_generate); }

    // "Générer la checklist": the file, then the document; the window closes once it is written.
    void Generate();
    // "Annuler", Escape: the choice is forgotten.
    void reject() override;

protected:
    void build() override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    LookupField *m_sequence = nullptr;
    QPushButton *m_generate = nullptr;
};

// The one instance, created at start-up.
extern TGenererchecklist *Genererchecklist;
