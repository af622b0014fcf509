#pragma once

#include <QLineEdit>

// A purchase value: only digits and decimal separators can be typed; a text left behind that does
// not read as a number becomes "0". Stored values are shown through NormaliseAmount, unchecked,
// and whole even when longer than the field's limit.
class AmountField : public QLineEdit
{
    Q_OBJECT
public:
    explicit AmountField(QWidget *parent = nullptr, int maxLength = 255);

    void showStored(const QString &stored);
    // The check made when the field is left.
    void checkAmount();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_limit;
};
