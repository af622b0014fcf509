/*
 * A modal dialog for one CSV import, whose widgets are built on demand by build() through
 * Deferred. Each showing asked for by the program resets the file, the marker and the import
 * button. Choose stores an existing chosen file and enables importing. ImportFile runs
 * CsvImport::run within the same call, feeding the log and progress bar, while setBusy and
 * m_importing keep the inputs fixed and the dialog open.
 */
#include "exchange/CsvImportWindow.h"

#include "common/DialogButtons.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "exchange/ExchangeForm.h"
#include "exchange/ImportLog.h"
#include "store/Session.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// Only the window itself is set up here; its widgets wait for build().
CsvImportWindow::CsvImportWindow(const CsvImportSpec &spec, QWidget *parent) : Deferred<QDialog>(parent), m_spec(spec)
{
    setObjectName(spec.objectName);
    setWindowTitle(QStringLiteral("Import depuis CSV"));
    setModal(true);
    resize(895, 573);
}

void CsvImportWindow::build()
{
    auto *outer = new QVBoxLayout(this);
    const ExchangeForm::ChosenPath file =
        ExchangeForm::addChosenPath(this, outer, QStringLiteral("Fichier à importer :"), QStringLiteral("file"));
    m_file = file.field;
    m_choose = file.choose;

    m_marker = new QCheckBox(
        QStringLiteral("Griser les imports tant qu'aucune modification n'est effectuée sur leur fiche"), this);
    m_marker->setObjectName(QStringLiteral("marker"));
    outer->addWidget(m_marker);

    // The notice lines from the spec are joined with line breaks, so empty entries show as blank
    // lines.
    m_notice = new QLabel(m_spec.notice.join(QLatin1Char('\n')), this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    outer->addWidget(m_notice);

    m_log = ImportLog::add(this, outer, true);
    m_progress = ImportLog::addProgress(this, outer);

    const ActionClose buttons = addActionCloseApart(this, outer, m_spec.importCaption, QStringLiteral("import"));
    m_import = buttons.action;
    m_close = buttons.close;

    connect(m_choose, &QPushButton::clicked, this, &CsvImportWindow::Choose);
    connect(m_import, &QPushButton::clicked, this, &CsvImportWindow::ImportFile);
    connect(m_close, &QPushButton::clicked, this, &CsvImportWindow::reject);
}

QStringList CsvImportWindow::noticeHead()
{
    return {QStringLiteral("ATTENTION : L'import depuis un fichier CSV va importer dans la base de données tous les "
                           "données présentes dans votre fichier CSV."),
            QStringLiteral("Cela peut créer bon nombre d'entrées éronnées ou malformées."), QString(),
            QStringLiteral("Il est préférable de référencer manuellement Vorelis afin d'avoir une base cohérente et "
                           "correctement renseignée."),
            QString()};
}

void CsvImportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows the window system makes on its own keep the current file; only shows asked for by the
    // program start over.
    if (event->spontaneous())
        return;
    m_file->clear();
    m_path.clear();
    m_marker->setChecked(true);
    m_import->setEnabled(false);
}

void CsvImportWindow::Choose()
{
    // Choose and ImportFile are public and can run before the first showing, so they build the
    // widgets first.
    ensureBuilt();
    FileDialogs::Options o;
    o.filter = QStringLiteral("Fichiers CSV|*.csv");
    const QString chosen = FileDialogs::openFile(o);
    // A cancelled dialog or a file that does not exist leaves import disabled; m_path keeps the
    // path as returned while the field shows native separators.
    if (!chosen.isEmpty() && QFileInfo::exists(chosen)) {
        m_path = chosen;
        m_file->setText(QDir::toNativeSeparators(chosen));
        m_import->setEnabled(true);
    } else {
        m_import->setEnabled(false);
    }
}

void CsvImportWindow::setBusy(bool busy)
{
    // The import button is left out here, because ImportFile disables it for the whole run.
    for (QWidget *w :
         {static_cast<QWidget *>(m_close), static_cast<QWidget *>(m_marker), static_cast<QWidget *>(m_choose)})
        w->setEnabled(!busy);
}

void CsvImportWindow::ImportFile()
{
    ensureBuilt();
    m_log->clear();
    m_import->setEnabled(false);
    setBusy(true);
    CsvImport::Options options;
    options.kind = m_spec.kind;
    options.grey = m_marker->isChecked();
    options.databasePath = Session::current().DatabasePath;
    // While m_importing is set, reject() ignores the close button and Escape.
    m_importing = true;
    CsvImport::Result result;
    {
        // The Running object lives only for the run, and its callback receives the byte progress;
        // it ends before any error message opens.
        ImportLog::Running running(m_progress);
        options.progress = running.callback();
        result = CsvImport::run(Session::current().database(), m_path, options,
                                [this](const QStringList &lines) { ImportLog::append(m_log, lines); });
    }
    m_importing = false;
    // Only the outcome's message is shown; result.error is not displayed.
    if (result.outcome != CsvImport::Outcome::Done)
        Dialogs::error(CsvImport::message(result.outcome));
    setBusy(false);
    // Another file must be chosen before the next import.
    m_import->setEnabled(false);
}

void CsvImportWindow::reject()
{
    if (m_importing)
        return;
    // The log exists only once built, and reject can come before the first showing.
    if (isBuilt())
        m_log->clear();
    QDialog::reject();
}
