#pragma once

#include "routines/AudienceWindow.h"

class QPushButton;
class RecordGrid;

// Checks a sequence against a contact before a show: each routine the contact has already seen
// is marked.
class TTesterenchainement : public AudienceWindow
{
    Q_OBJECT
public:
    explicit TTesterenchainement(QWidget *parent = nullptr);

    QPushButton *testButton() const { return actionButton(); }
    QPushButton *resetButton() const { return part(m_reset); }
    QPushButton *closeButton() const { return part(m_close); }
    RecordGrid *grid() const { return part(m_grid); }

    // "Tester l'enchainement": one row per routine of the sequence, with its mark.
    void Test();
    // "Remize à zéro": both choices forgotten; the last result stays on screen.
    void Reset();

protected:
    void build() override;

private:
    QPushButton *m_reset = nullptr;
    QPushButton *m_close = nullptr;
    RecordGrid *m_grid = nullptr;
};

// The one instance, created at start-up.
extern TTesterenchainement *Testerenchainement;
