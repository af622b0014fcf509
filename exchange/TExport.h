#pragma once

#include "common/DeferredBuild.h"
#include "exchange/ExchangeForm.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Writes the equipment, documentation and routines of the collection to an exchange file. The
// contents are built before the first showing.
class TExport : public Deferred<QDialog>
{
    Q_OBJECT
public:
    explicit TExport(QWidget *parent = nullptr);

    QCheckBox *equipmentBox() const { return part(m_sections[0]); }
    QCheckBox *documentationBox() const { return part(m_sections[1]); }
    QCheckBox *routinesBox() const { return part(m_sections[2]); }
    QCheckBox *picturesBox() const { return part(m_pictures); }
    QLineEdit *fileField() const { return part(m_file); }
    QPushButton *chooseButton() const { return part(m_choose); }
    QPushButton *exportButton() const { return part(m_export); }
    QPushButton *closeButton() const { return part(m_close); }

    // "Choisir ...": the target file.
    void ChooseFile();
    // "Exporter".
    void ExportXml();

protected:
    void build() override;

private:
    ExchangeForm::SectionBoxes m_sections{};
    QCheckBox *m_pictures = nullptr;
    QLineEdit *m_file = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_close = nullptr;
};

// The one instance, created at start-up.
extern TExport *Export;
