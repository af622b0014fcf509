#pragma once

#include "common/InventoryWindow.h"

class QCheckBox;

// The routine list: every routine with its creator and, on request, whether it has a
// demonstration video; searched by name and description (and the other long texts and the
// creator's name), added, edited and deleted through the routine editor, which is wired in from
// outside.
class TGestionroutines : public InventoryWindow
{
    Q_OBJECT
public:
    explicit TGestionroutines(QWidget *parent = nullptr);

    QCheckBox *demoBox() const { return part(m_demo); }

protected:
    void build() override;

private:
    QCheckBox *m_demo = nullptr;
};

// The one instance, created at start-up.
extern TGestionroutines *Gestionroutines;
