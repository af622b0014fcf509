#pragma once

#include "routines/AudienceWindow.h"

class QPushButton;

// Records after a show that a contact has seen every routine of a sequence.
class TAffecterpublic : public AudienceWindow
{
    Q_OBJECT
public:
    explicit TAffecterpublic(QWidget *parent = nullptr);

    QPushButton *validateButton() const { return actionButton(); }
    QPushButton *cancelButton() const { return part(m_cancel); }

    // "Valider": the pairs not yet stored are written together, the window closes and says so; on
    // a failure nothing is written, the user is told and the window stays open.
    void Assign();

protected:
    void build() override;
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_cancel = nullptr;
};

// The one instance, created at start-up.
extern TAffecterpublic *Affecterpublic;
