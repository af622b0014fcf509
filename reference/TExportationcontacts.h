#pragma once

#include "common/DeferredBuild.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class RecordGrid;

// Lists the contacts of one role (or none, or all) and exports them to CSV.
class TExportationcontacts : public Deferred<QDialog>
{
    Q_OBJECT
public:
    explicit TExportationcontacts(QWidget *parent = nullptr);

    QComboBox *choice() const { return part(m_choice); }
    RecordGrid *grid() const { return part(m_grid); }
    QPushButton *exportButton() const { return part(m_export); }
    QPushButton *closeButton() const { return part(m_close); }

    // Lists the contacts of the current entry, then selects the row at that position.
    void reloadSelecting(int row);
    // "Exporter en CSV": the rows in their current order.
    void ExportCsv();
    // Double-click: the contact's card, then the list again.
    void EditContact();

    void reject() override; // "Fermer", Escape

protected:
    void build() override;
    void showEvent(QShowEvent *event) override;

private:
    QComboBox *m_choice = nullptr;
    RecordGrid *m_grid = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_close = nullptr;
};

// The one instance, created at start-up.
extern TExportationcontacts *Exportationcontacts;
