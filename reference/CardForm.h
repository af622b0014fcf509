#pragma once

#include "common/RecordEditor.h"
#include "reference/Contacts.h"

#include <QHash>

class QCheckBox;
class QLineEdit;
class QToolButton;
class QWidget;

struct CardFormSpec {
    QString objectName;
    QSize size;
    const Contacts::Spec *record = nullptr;
    QString newCaption, editCaption, viewCaption;
    QString duplicateMessage;
};

// What the supplier and contact cards share: the fields table laid out top to bottom (with the
// visit button beside the site) and the role boxes, each bound to its column. The modes and
// "Annuler" / "Valider" are the record editor's. The card places fieldsPanel() in content().
class CardForm : public RecordEditor
{
    Q_OBJECT
public:
    CardForm *form() { return this; }
    QWidget *fieldsPanel() const { return part(m_panel); }

    QLineEdit *field(const QString &column) const
    {
        ensureBuilt();
        return m_fields.value(column);
    }
    QCheckBox *flag(const QString &column) const
    {
        ensureBuilt();
        return m_flags.value(column);
    }
    QToolButton *siteButton() const { return part(m_site); }

    // "Visiter le site internet".
    void visitSite();

protected:
    void build() override;
    explicit CardForm(const CardFormSpec &spec, QWidget *parent);

private:
    const CardFormSpec m_card;
    QWidget *m_panel = nullptr;
    QHash<QString, QLineEdit *> m_fields;
    QHash<QString, QCheckBox *> m_flags;
    QToolButton *m_site = nullptr;
};
