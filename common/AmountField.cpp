#include "common/AmountField.h"

#include "common/Amounts.h"
#include "common/FieldActions.h"

#include <QFocusEvent>
#include <QKeyEvent>

AmountField::AmountField(QWidget *parent, int maxLength) : QLineEdit(parent), m_limit(maxLength)
{
    setMaxLength(maxLength);
}

void AmountField::showStored(const QString &stored)
{
    FieldActions::showStoredText(this, Amounts::NormaliseAmount(stored), m_limit);
}

void AmountField::checkAmount()
{
    if (!isReadOnly() && !Amounts::readsAsAmount(text()))
        setText(QStringLiteral("0"));
}

void AmountField::keyPressEvent(QKeyEvent *event)
{
    // Return goes on to "Valider": the field is checked as when a click leaves it for the button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        checkAmount();
    // Only typed characters are filtered: Backspace, Delete, the arrows and shortcuts pass.
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        for (QChar c : typed) {
            if (!Amounts::acceptsCharacter(c)) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void AmountField::focusOutEvent(QFocusEvent *event)
{
    // Another window coming to the front is not leaving the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        checkAmount();
    QLineEdit::focusOutEvent(event);
}
