/*
 * A dialog that writes the chosen sections of the collection, with or without pictures, to an XML
 * file through XmlExport::write. The widgets are made in build(), and each slot calls
 * ensureBuilt() first, so it also works before the dialog has been shown. Export is enabled only
 * while a file is chosen and a section is checked; the sections' callback and ChooseFile both keep
 * that rule. A successful export resets the form and closes the dialog.
 */
#include "exchange/TExport.h"

#include "common/DialogButtons.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "exchange/XmlExport.h"
#include "store/Session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TExport::TExport(QWidget *parent) : Deferred<QDialog>(parent)
{
    setObjectName(QStringLiteral("Export"));
    setWindowTitle(QStringLiteral("Exporter au format XML"));
    setModal(true);
    setFixedSize(655, 199);
}

void TExport::build()
{
    auto *outer = new QVBoxLayout(this);
    // The callback given to addSections applies the rule again: Export needs a file and at least
    // one checked section.
    m_sections = ExchangeForm::addSections(this, outer, QStringLiteral("Contenu à exporter : "), [this] {
        m_export->setEnabled(!m_file->text().isEmpty() && ExchangeForm::anyChecked(m_sections));
    });

    m_pictures = new QCheckBox(QStringLiteral("Exporter les images (export plus volumineux)"), this);
    m_pictures->setObjectName(QStringLiteral("pictures"));
    outer->addWidget(m_pictures);

    const ExchangeForm::ChosenPath file =
        ExchangeForm::addChosenPath(this, outer, QStringLiteral("Fichier d'export :"), QStringLiteral("file"));
    m_file = file.field;
    m_choose = file.choose;
    outer->addStretch(1);

    m_choose->setMinimumWidth(110);
    const ActionClose buttons = addActionClose(this, outer, QStringLiteral("Exporter"), QStringLiteral("export"), 110);
    m_export = buttons.action;
    m_close = buttons.close;

    connect(m_choose, &QPushButton::clicked, this, &TExport::ChooseFile);
    connect(m_export, &QPushButton::clicked, this, &TExport::ExportXml);
    connect(m_close, &QPushButton::clicked, this, &TExport::reject);
}

void TExport::ChooseFile()
{
    ensureBuilt();
    FileDialogs::Options options;
    options.save = true;
    options.filter = QStringLiteral("Fichier XML|*.xml");
    options.confirmOverwrite = false;
    options.directoryMustExist = true;
    const QString chosen = FileDialogs::saveFile(options);
    // Cancelling the file dialog also forgets an earlier choice and disables Export.
    if (chosen.isEmpty()) {
        m_file->clear();
        m_export->setEnabled(false);
        return;
    }
    m_file->setText(chosen);
    // With no section checked, Export stays as it was.
    if (ExchangeForm::anyChecked(m_sections))
        m_export->setEnabled(true);
}

void TExport::ExportXml()
{
    ensureBuilt();
    m_pictures->setEnabled(false);
    XmlExport::Options options;
    // The section boxes are, in order, equipment, documentation and routines, as the accessors in
    // the header read them.
    options.equipment = m_sections[0]->isChecked();
    options.documentation = m_sections[1]->isChecked();
    options.routines = m_sections[2]->isChecked();
    options.pictures = m_pictures->isChecked();
    options.databasePath = Session::current().DatabasePath;
    QString error;
    // The write is synchronous; the wait cursor is restored before any message appears.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = XmlExport::write(Session::current().database(), m_file->text(), options, &error);
    QGuiApplication::restoreOverrideCursor();
    m_pictures->setEnabled(true);
    if (!written) {
        // The target, if there was one, is as it was.
        Dialogs::failure(QStringLiteral("L'export XML n'a pas été fait : aucun fichier n'a été écrit."), error);
        return;
    }
    Dialogs::warning(XmlExport::DoneText);
    // After success the form starts over: pictures unchecked, no file, Export disabled.
    m_pictures->setChecked(false);
    m_file->clear();
    m_export->setEnabled(false);
    accept();
}
