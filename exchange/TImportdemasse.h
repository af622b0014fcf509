#pragma once

#include "common/DeferredBuild.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// Creates a documentation resource for every video or document file under a folder. The contents
// are built before the first showing.
class TImportdemasse : public Deferred<QDialog>
{
    Q_OBJECT
public:
    explicit TImportdemasse(QWidget *parent = nullptr);

    QLineEdit *folderField() const { return part(m_folder); }
    QPushButton *chooseButton() const { return part(m_choose); }
    QPushButton *importButton() const { return part(m_import); }
    QPushButton *closeButton() const { return part(m_close); }
    QLabel *notice() const { return part(m_notice); }
    QPlainTextEdit *log() const { return part(m_log); }
    QProgressBar *progressBar() const { return part(m_progress); }

    void Choose();          // "Choisir ..."
    void ImportFiles();     // "Importer en tant que média"
    void reject() override; // "Fermer", Escape

protected:
    void build() override;
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_folder = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_notice = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_importing = false; // the window answers its events meanwhile, but does not close
};

// The one instance, created at start-up.
extern TImportdemasse *Importdemasse;
