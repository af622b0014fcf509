/*
 * A dialog that imports an XML exchange file into the collection. ChooseFile accepts a file only
 * after XmlImport::check has passed it, keeping what the check found in m_checked for the import.
 * ImportXml hands the sections, the grey marker and that result to XmlImport::run, appending each
 * batch's lines to the log as they arrive. setBusy disables the controls and shows the wait cursor
 * during both steps, and reject refuses to close while m_busy is set.
 */
#include "exchange/TImport.h"

#include "common/DialogButtons.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "exchange/ImportLog.h"
#include "exchange/XmlImport.h"
#include "store/Session.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TImport::TImport(QWidget *parent) : Deferred<QDialog>(parent)
{
    setObjectName(QStringLiteral("Import"));
    setWindowTitle(QStringLiteral("Importer depuis un format XML"));
    setModal(true);
    resize(654, 582);
}

void TImport::build()
{
    auto *outer = new QVBoxLayout(this);
    m_sections = ExchangeForm::addSections(this, outer, QStringLiteral("Contenu à importer : "), [this] {
        m_import->setEnabled(!m_file->text().isEmpty() && ExchangeForm::anyChecked(m_sections));
    });

    m_grey = new QCheckBox(
        QStringLiteral("Griser les imports tant qu'aucune modification n'est effectuée sur leur fiche"), this);
    m_grey->setObjectName(QStringLiteral("grey"));
    // Checked by default, so imported records are greyed unless the user clears the box.
    m_grey->setChecked(true);
    outer->addWidget(m_grey);

    const ExchangeForm::ChosenPath file =
        ExchangeForm::addChosenPath(this, outer, QStringLiteral("Fichier d'import :"), QStringLiteral("file"));
    m_file = file.field;
    m_choose = file.choose;

    m_log = ImportLog::add(this, outer, false);
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_progress = ImportLog::addProgress(this, outer);

    m_choose->setMinimumWidth(110);
    const ActionClose buttons = addActionClose(this, outer, QStringLiteral("Importer"), QStringLiteral("import"), 110);
    m_import = buttons.action;
    m_close = buttons.close;

    connect(m_choose, &QPushButton::clicked, this, &TImport::ChooseFile);
    connect(m_import, &QPushButton::clicked, this, &TImport::ImportXml);
    connect(m_close, &QPushButton::clicked, this, &TImport::reject);
}

// Only the file is forgotten; the sections, the grey box and the log keep their state.
void TImport::forgetFile()
{
    m_file->clear();
    m_import->setEnabled(false);
}

// The log and the progress bar are left out of the list, so they stay live while the rest is
// disabled. Override cursors stack, so each setBusy(true) must be matched by a setBusy(false).
void TImport::setBusy(bool busy)
{
    m_busy = busy;
    for (QWidget *w :
         {static_cast<QWidget *>(m_sections[0]), static_cast<QWidget *>(m_sections[1]),
          static_cast<QWidget *>(m_sections[2]), static_cast<QWidget *>(m_grey), static_cast<QWidget *>(m_choose),
          static_cast<QWidget *>(m_import), static_cast<QWidget *>(m_close)})
        w->setEnabled(!busy);
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TImport::ChooseFile()
{
    ensureBuilt();
    FileDialogs::Options options;
    options.filter = QStringLiteral("Fichier XML|*.xml");
    const QString chosen = FileDialogs::openFile(options);
    // Cancelling keeps the file chosen before.
    if (chosen.isEmpty())
        return;
    // A chosen file that does not exist also forgets the previous one.
    if (!QFileInfo::exists(chosen)) {
        forgetFile();
        return;
    }
    // setBusy(false) enables Import, so its state from before the check is saved here and put back
    // afterwards.
    const bool importable = m_import->isEnabled();
    setBusy(true);
    XmlImport::FileCheck check;
    {
        // The block ends `running` before the controls come back.
        ImportLog::Running running(m_progress);
        // m_checked is written by every check and later handed to the import as options.checked.
        check = XmlImport::check(chosen, &m_checked, running.callback());
    }
    setBusy(false);
    m_import->setEnabled(importable);
    if (check != XmlImport::FileCheck::Ok) {
        forgetFile();
        // A file that is no export and a file that cannot be read get different messages.
        Dialogs::error(check == XmlImport::FileCheck::NotExport ? XmlImport::NotExportText : XmlImport::ReadErrorText);
        return;
    }
    m_file->setText(chosen);
    m_import->setEnabled(ExchangeForm::anyChecked(m_sections));
}

void TImport::ImportXml()
{
    ensureBuilt();
    const QString path = m_file->text();
    // The file may have disappeared since it was chosen.
    if (!QFileInfo::exists(path)) {
        Dialogs::error(QStringLiteral("Fichier introuvable !"));
        return;
    }
    XmlImport::Options options;
    options.equipment = m_sections[0]->isChecked();
    options.documentation = m_sections[1]->isChecked();
    options.routines = m_sections[2]->isChecked();
    options.grey = m_grey->isChecked();
    options.databasePath = Session::current().DatabasePath;
    options.checked = m_checked;

    // The log shows each batch as it is committed; nothing else can be done meanwhile.
    setBusy(true);
    XmlImport::Result result;
    {
        ImportLog::Running running(m_progress);
        options.progress = running.callback();
        // Each call appends one batch's lines and scrolls to the bottom, so the newest lines stay
        // in view.
        result = XmlImport::run(Session::current().database(), path, options, [this](const QStringList &lines) {
            m_log->appendPlainText(lines.join(QLatin1Char('\n')));
            m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
        });
    }
    setBusy(false);

    // Only Done clears the file; Missing and every other outcome keep it and enable Import again
    // when a section is checked.
    switch (result.outcome) {
    case XmlImport::Outcome::Done:
        forgetFile();
        break;
    case XmlImport::Outcome::Missing:
        m_import->setEnabled(ExchangeForm::anyChecked(m_sections));
        Dialogs::error(QStringLiteral("Fichier introuvable !"));
        break;
    default:
        m_import->setEnabled(ExchangeForm::anyChecked(m_sections));
        Dialogs::error(XmlImport::ImportErrorText);
        break;
    }
}

void TImport::reject()
{
    // Closing is ignored while a check or an import runs.
    if (m_busy)
        return;
    // Before build() the widgets do not exist; afterwards the file and the log are cleared, so the
    // next opening starts empty.
    if (isBuilt()) {
        forgetFile();
        m_log->clear();
    }
    QDialog::reject();
}
