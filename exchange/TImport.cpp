#include "exchange/TImport.h"

#include "common/DialogButtons.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "exchange/XmlImport.h"
#include "store/Session.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TImport::TImport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Import"));
    setWindowTitle(QStringLiteral("Importer depuis un format XML"));
    setModal(true);
    resize(654, 582);

    auto *outer = new QVBoxLayout(this);
    auto *content = new QHBoxLayout;
    content->addWidget(new QLabel(QStringLiteral("Contenu à importer : "), this));
    const QStringList captions{QStringLiteral("Matériel"), QStringLiteral("Ressources documentaires"),
                               QStringLiteral("Routines")};
    const QStringList names{QStringLiteral("equipment"), QStringLiteral("documentation"), QStringLiteral("routines")};
    for (int i = 0; i < 3; ++i) {
        m_sections[i] = new QCheckBox(captions.at(i), this);
        m_sections[i]->setObjectName(names.at(i));
        m_sections[i]->setChecked(true);
        content->addWidget(m_sections[i]);
        connect(m_sections[i], &QCheckBox::toggled, this,
                [this] { m_import->setEnabled(!m_file->text().isEmpty() && anySection()); });
    }
    content->addStretch(1);
    outer->addLayout(content);

    m_grey = new QCheckBox(
        QStringLiteral("Griser les imports tant qu'aucune modification n'est effectuée sur leur fiche"), this);
    m_grey->setObjectName(QStringLiteral("grey"));
    m_grey->setChecked(true);
    outer->addWidget(m_grey);

    auto *fileRow = new QHBoxLayout;
    auto *fileLabel = new QLabel(QStringLiteral("Fichier d'import :"), this);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("file"));
    m_file->setReadOnly(true);
    fileLabel->setBuddy(m_file);
    m_choose = new QPushButton(QStringLiteral("Choisir ..."), this);
    m_choose->setObjectName(QStringLiteral("choose"));
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_choose);
    outer->addLayout(fileRow);

    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("log"));
    m_log->setReadOnly(true);
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    outer->addWidget(m_log, 1);

    m_choose->setAutoDefault(false);
    m_choose->setMinimumWidth(110);
    const ActionClose buttons = addActionClose(this, outer, QStringLiteral("Importer"), QStringLiteral("import"), 110);
    m_import = buttons.action;
    m_close = buttons.close;

    connect(m_choose, &QPushButton::clicked, this, &TImport::ChooseFile);
    connect(m_import, &QPushButton::clicked, this, &TImport::ImportXml);
    connect(m_close, &QPushButton::clicked, this, &TImport::reject);
}

bool TImport::anySection() const
{
    return m_sections[0]->isChecked() || m_sections[1]->isChecked() || m_sections[2]->isChecked();
}

void TImport::forgetFile()
{
    m_file->clear();
    m_import->setEnabled(false);
}

void TImport::ChooseFile()
{
    FileDialogs::Options options;
    options.filter = QStringLiteral("Fichier XML|*.xml");
    const QString chosen = FileDialogs::openFile(options);
    if (chosen.isEmpty())
        return;
    if (!QFileInfo::exists(chosen)) {
        forgetFile();
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const XmlImport::FileCheck check = XmlImport::check(chosen, &m_checked);
    QGuiApplication::restoreOverrideCursor();
    if (check != XmlImport::FileCheck::Ok) {
        forgetFile();
        Dialogs::error(check == XmlImport::FileCheck::NotExport ? XmlImport::NotExportText : XmlImport::ReadErrorText);
        return;
    }
    m_file->setText(chosen);
    m_import->setEnabled(anySection());
}

void TImport::ImportXml()
{
    const QString path = m_file->text();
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
    const QList<QWidget *> controls{m_sections[0], m_sections[1], m_sections[2], m_grey, m_choose, m_import, m_close};
    for (QWidget *w : controls)
        w->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const XmlImport::Result result =
        XmlImport::run(Session::current().database(), path, options, [this](const QStringList &lines) {
            m_log->appendPlainText(lines.join(QLatin1Char('\n')));
            m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    QGuiApplication::restoreOverrideCursor();
    for (QWidget *w : controls)
        w->setEnabled(true);

    switch (result.outcome) {
    case XmlImport::Outcome::Done:
        forgetFile();
        break;
    case XmlImport::Outcome::Missing:
        m_import->setEnabled(anySection());
        Dialogs::error(QStringLiteral("Fichier introuvable !"));
        break;
    default:
        m_import->setEnabled(anySection());
        Dialogs::error(XmlImport::ImportErrorText);
        break;
    }
}

void TImport::reject()
{
    forgetFile();
    m_log->clear();
    QDialog::reject();
}
