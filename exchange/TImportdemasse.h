#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// Creates a documentation resource for every video or document file under a folder.
class TImportdemasse : public QDialog
{
    Q_OBJECT
public:
    explicit TImportdemasse(QWidget *parent = nullptr);

    QLineEdit *folderField() const { return m_folder; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *importButton() const { return m_import; }
    QPushButton *closeButton() const { return m_close; }
    QLabel *notice() const { return m_notice; }
    QPlainTextEdit *log() const { return m_log; }
    QProgressBar *progressBar() const { return m_progress; }

    void Choose();          // "Choisir ..."
    void ImportFiles();     // "Importer en tant que média"
    void reject() override; // "Fermer", Escape

protected:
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
