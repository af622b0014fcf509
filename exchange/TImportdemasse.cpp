/*
 * Runs a mass import from a folder the user chooses, with the widgets made by build(). Choosing a
 * folder fills the field, and the import button is enabled only when the path is an existing
 * directory. The import disables the buttons and sends MassImport's log lines to the log pane
 * while the progress bar runs. It then re-enables choosing and closing and reports any failure.
 * While m_importing is set, reject() ignores closing, and each show asked by the program clears
 * the field, the log and the import button.
 */
#include "exchange/TImportdemasse.h"

#include "common/DialogButtons.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "exchange/ExchangeForm.h"
#include "exchange/ImportLog.h"
#include "exchange/MassImport.h"
#include "store/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TImportdemasse::TImportdemasse(QWidget *parent) : Deferred<QDialog>(parent)
{
    setObjectName(QStringLiteral("Importdemasse"));
    setWindowTitle(QStringLiteral("Import de Masse"));
    setModal(true);
    resize(940, 573);
}

void TImportdemasse::build()
{
    auto *outer = new QVBoxLayout(this);
    const ExchangeForm::ChosenPath folder = ExchangeForm::addChosenPath(
        this, outer, QStringLiteral("Répertoire de base pour l'import :"), QStringLiteral("folder"));
    m_folder = folder.field;
    m_choose = folder.choose;
    // The field begins at x 224 and is 568 wide, further right only when the label needs the room.
    outer->setContentsMargins(9, 9, 9, 9);
    folder.row->setSpacing(6);
    // The label's minimum width is 224 less the left margin and the spacing, so the field starts
    // at x 224: 9 + 209 + 6 = 224.
    folder.label->setMinimumWidth(224 - 9 - 6);
    m_folder->setFixedWidth(568);
    folder.row->addStretch(1);

    m_notice = new QLabel(
        QStringLiteral("ATTENTION : L'import de masse va importer dans la base de données tous les fichiers vidéos et "
                       "documents présents sous le répertoire choisi et ses sous-répertoires.\n"
                       "Cela peut créer bon nombre d'entrées éronnées ou malformées.\n\n"
                       "Il est préférable de référencer manuellement Vorelis afin d'avoir une base cohérente et "
                       "réellement utilisable."),
        this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    outer->addWidget(m_notice);

    m_log = ImportLog::add(this, outer, true);
    m_progress = ImportLog::addProgress(this, outer);

    const ActionClose buttons =
        addActionCloseApart(this, outer, QStringLiteral("Importer en tant que média"), QStringLiteral("import"));
    m_import = buttons.action;
    m_close = buttons.close;

    connect(m_choose, &QPushButton::clicked, this, &TImportdemasse::Choose);
    connect(m_import, &QPushButton::clicked, this, &TImportdemasse::ImportFiles);
    connect(m_close, &QPushButton::clicked, this, &TImportdemasse::reject);
}

void TImportdemasse::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show that comes from the window system keeps the current state; only a show asked by the
    // program resets it.
    if (event->spontaneous())
        return;
    m_folder->clear();
    m_import->setEnabled(false);
    m_log->clear();
}

void TImportdemasse::Choose()
{
    ensureBuilt();
    const QString chosen = FileDialogs::chooseFolder(FileDialogs::Options());
    if (chosen.isEmpty())
        return;
    m_folder->setText(QDir::toNativeSeparators(chosen));
    // A chosen path that is not a directory leaves the import disabled.
    m_import->setEnabled(QFileInfo(chosen).isDir());
}

void TImportdemasse::ImportFiles()
{
    ensureBuilt();
    m_log->clear();
    // The import button stays disabled after the run, so the same folder must be chosen again
    // before another import.
    m_import->setEnabled(false);
    m_choose->setEnabled(false);
    m_close->setEnabled(false);
    m_importing = true;
    MassImport::Result result;
    {
        // The braces end the progress guard's scope before the buttons are re-enabled.
        ImportLog::Running running(m_progress);
        result = MassImport::run(
            Session::current().database(), QDir::fromNativeSeparators(m_folder->text()),
            Session::current().DatabasePath, [this](const QStringList &lines) { ImportLog::append(m_log, lines); },
            ImportBatch::DefaultRecords, running.callback());
    }
    m_importing = false;
    m_choose->setEnabled(true);
    m_close->setEnabled(true);
    if (!result.ok)
        Dialogs::errorReport(result.error);
}

void TImportdemasse::reject()
{
    if (m_importing)
        return;
    // Before build() the widgets are null, so only a built window has its field cleared and its
    // import button disabled.
    if (isBuilt()) {
        m_folder->clear();
        m_import->setEnabled(false);
    }
    QDialog::reject();
}
