#pragma once

#include "common/RecordEditor.h"

class AmountField;
class LinkGrid;
class LookupField;
class QCheckBox;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The equipment editor: creates, edits or shows one item of equipment with its picture, flags,
// supplier, storage place, borrower, tags and web link. Openers call openRecord() and read
// GoPrevious / GoNext.
class TEditionmateriel : public RecordEditor
{
    Q_OBJECT
public:
    explicit TEditionmateriel(QWidget *parent = nullptr);

    // The contact card, itself showing this editor, hides the way back to it for that showing.

    QLineEdit *designationField() const { return part(m_designation); }
    QCheckBox *toOrderBox() const { return part(m_toOrder); }
    QCheckBox *outOfServiceBox() const { return part(m_outOfService); }
    QCheckBox *maintenanceBox() const { return part(m_maintenance); }
    QCheckBox *consumableBox() const { return part(m_consumable); }
    QLineEdit *quantityField() const { return part(m_quantity); }
    QLineEdit *purchaseDateField() const { return part(m_purchaseDate); }
    AmountField *purchaseValueField() const { return part(m_purchaseValue); }
    LookupField *supplierField() const { return part(m_supplier); }
    LookupField *storageField() const { return part(m_storage); }
    LookupField *lenderField() const { return part(m_lender); }
    QLineEdit *linkField() const { return part(m_link); }
    QPlainTextEdit *descriptionText() const { return part(m_description); }
    LinkGrid *tagGrid() const { return part(m_tags); }

protected:
    void build() override;
    void startNew() override;
    void afterShowing() override;

private:
    void buildLayout();
    // The picture beside the name, designation, flags and quantity.
    QLayout *head(QWidget *picture);
    // The purchase date and value on one row.
    QLayout *purchaseRow();

    QLineEdit *m_nameField = nullptr;
    QLineEdit *m_designation = nullptr;
    QCheckBox *m_toOrder = nullptr;
    QCheckBox *m_outOfService = nullptr;
    QCheckBox *m_maintenance = nullptr;
    QCheckBox *m_consumable = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_purchaseDate = nullptr;
    AmountField *m_purchaseValue = nullptr;
    LookupField *m_supplier = nullptr;
    LookupField *m_storage = nullptr;
    LookupField *m_lender = nullptr;
    QLineEdit *m_link = nullptr;
    QPlainTextEdit *m_description = nullptr;
    LinkGrid *m_tags = nullptr;
};

// The one instance, created at start-up.
extern TEditionmateriel *Editionmateriel;
