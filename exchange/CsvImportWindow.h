#pragma once

#include "common/DeferredBuild.h"
#include "exchange/CsvImport.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// What tells the two CSV import windows apart.
struct CsvImportSpec {
    QString objectName;
    CsvImport::Kind kind;
    QStringList notice; // line by line
    QString importCaption;
};

// The window of the CSV imports: a file, the marker box, the notice, the log. The contents are
// built before the first showing.
class CsvImportWindow : public Deferred<QDialog>
{
    Q_OBJECT
public:
    CsvImportWindow(const CsvImportSpec &spec, QWidget *parent = nullptr);

    // The lines both notices begin with.
    static QStringList noticeHead();

    QLineEdit *fileField() const { return part(m_file); }
    QPushButton *chooseButton() const { return part(m_choose); }
    QCheckBox *markerBox() const { return part(m_marker); }
    QLabel *notice() const { return part(m_notice); }
    QPlainTextEdit *log() const { return part(m_log); }
    QProgressBar *progressBar() const { return part(m_progress); }
    QPushButton *importButton() const { return part(m_import); }
    QPushButton *closeButton() const { return part(m_close); }

    void Choose();          // "Choisir ..."
    void ImportFile();      // the import button
    void reject() override; // "Fermer", Escape

protected:
    void build() override;
    void showEvent(QShowEvent *event) override;

private:
    void setBusy(bool busy);

    CsvImportSpec m_spec;
    QString m_path;
    QLineEdit *m_file = nullptr;
    QPushButton *m_choose = nullptr;
    QCheckBox *m_marker = nullptr;
    QLabel *m_notice = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_importing = false; // the window answers its events meanwhile, but does not close
    QPushButton *m_import = nullptr;
    QPushButton *m_close = nullptr;
};
