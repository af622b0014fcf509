#pragma once

#include "reference/CardForm.h"

#include <functional>

class QTabWidget;
class RecordGrid;

// The contact card: the contact's fields and roles, what is lent to it and the routines it
// has seen. Opened by openRecord().
class Teditioncontact : public CardForm
{
    Q_OBJECT
public:
    explicit Teditioncontact(QWidget *parent = nullptr);

    // Double-click on a loan (type "Materiel" or "Documentation") or on a seen routine, except
    // in ModeView. Set by the editors that show them; empty, a double-click does nothing.
    std::function<void(const QString &type, qint64 id)> OpenLoan;
    std::function<void(qint64 id)> OpenRoutine;

    // Tabs "Contact", "Emprunts", "Routines vues".
    QTabWidget *tabs() const { return pages(); }
    // Columns id (hidden), "Emprunts en cours", "Type".
    RecordGrid *loansGrid() const { return part(m_loans); }
    // Columns id (hidden), "Routines vues".
    RecordGrid *routinesGrid() const { return part(m_routines); }

protected:
    void build() override;
    void afterShowing() override;

private:
    void fillLists();
    void loanActivated();
    void routineActivated();

    RecordGrid *m_loans = nullptr;
    RecordGrid *m_routines = nullptr;
};

// The one instance, created at start-up.
extern Teditioncontact *Editioncontact;
