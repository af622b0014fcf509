#pragma once

#include "common/DeferredBuild.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

// New-collection wizard: a name, a file, "Valider".
class TForm2 : public Deferred<QDialog>
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return part(m_name); }
    QLineEdit *pathEdit() const { return part(m_path); }
    QPushButton *validateButton() const { return part(m_validate); }
    QPushButton *cancelButton() const { return part(m_cancel); }
    QToolButton *chooseButton() const { return part(m_choose); }

    // Empties both fields and disables "Valider" (after a collection is closed).
    void reset();
    void chooseFile();
    void validate();

protected:
    void build() override;

private:
    void updateValidate();

    QLineEdit *m_name = nullptr;
    QLineEdit *m_path = nullptr;
    QToolButton *m_choose = nullptr;
    QPushButton *m_validate = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The one instance, created at start-up.
extern TForm2 *Form2;
