#pragma once

#include "common/DeferredBuild.h"
#include "exchange/ExchangeForm.h"

#include "exchange/XmlImport.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// Adds the records of an exchange file to the collection and logs what became of each. The
// contents are built before the first showing.
class TImport : public Deferred<QDialog>
{
    Q_OBJECT
public:
    explicit TImport(QWidget *parent = nullptr);

    QCheckBox *equipmentBox() const { return part(m_sections[0]); }
    QCheckBox *documentationBox() const { return part(m_sections[1]); }
    QCheckBox *routinesBox() const { return part(m_sections[2]); }
    QCheckBox *greyBox() const { return part(m_grey); }
    QLineEdit *fileField() const { return part(m_file); }
    QPushButton *chooseButton() const { return part(m_choose); }
    QPushButton *importButton() const { return part(m_import); }
    QPushButton *closeButton() const { return part(m_close); }
    QPlainTextEdit *log() const { return part(m_log); }
    QProgressBar *progressBar() const { return part(m_progress); }

    // "Choisir ...": the file, refused unless it reads as an export.
    void ChooseFile();
    // "Importer".
    void ImportXml();

    void reject() override; // "Fermer", Escape

protected:
    void build() override;

private:
    void forgetFile();
    // While the file is read or imported: nothing else can be done, the window does not close.
    void setBusy(bool busy);

    ExchangeForm::SectionBoxes m_sections{};
    QCheckBox *m_grey = nullptr;
    QLineEdit *m_file = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_close = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_busy = false;
    XmlImport::Checked m_checked; // of the chosen file
};

// The one instance, created at start-up.
extern TImport *Import;
