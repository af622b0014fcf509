#include "exchange/TImportdemasse.h"

#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "exchange/ImportLog.h"
#include "exchange/MassImport.h"
#include "store/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TImportdemasse::TImportdemasse(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Importdemasse"));
    setWindowTitle(QStringLiteral("Import de Masse"));
    setModal(true);
    resize(940, 573);

    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Répertoire de base pour l'import :"), this);
    // The field begins at x 224 and is 568 wide, further right only when the label needs the room.
    outer->setContentsMargins(9, 9, 9, 9);
    top->setSpacing(6);
    label->setMinimumWidth(224 - 9 - 6);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("folder"));
    m_folder->setReadOnly(true);
    m_folder->setFixedWidth(568);
    label->setBuddy(m_folder);
    m_choose = new QPushButton(QStringLiteral("Choisir ..."), this);
    m_choose->setObjectName(QStringLiteral("choose"));
    top->addWidget(label);
    top->addWidget(m_folder);
    top->addWidget(m_choose);
    top->addStretch(1);
    outer->addLayout(top);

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

    outer->addWidget(new QLabel(QStringLiteral("Journal d'importation :"), this));
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("log"));
    m_log->setReadOnly(true);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    outer->addWidget(m_log, 1);

    auto *bottom = new QHBoxLayout;
    m_import = new QPushButton(QStringLiteral("Importer en tant que média"), this);
    m_import->setObjectName(QStringLiteral("import"));
    m_close = new QPushButton(QStringLiteral("Fermer"), this);
    m_close->setObjectName(QStringLiteral("close"));
    for (QPushButton *b : {m_choose, m_import, m_close})
        b->setAutoDefault(false);
    m_import->setMinimumWidth(220);
    m_close->setMinimumWidth(120);
    bottom->addWidget(m_import);
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    outer->addLayout(bottom);
    m_import->setEnabled(false);

    connect(m_choose, &QPushButton::clicked, this, &TImportdemasse::Choose);
    connect(m_import, &QPushButton::clicked, this, &TImportdemasse::ImportFiles);
    connect(m_close, &QPushButton::clicked, this, &TImportdemasse::reject);
}

void TImportdemasse::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_folder->clear();
    m_import->setEnabled(false);
    m_log->clear();
}

void TImportdemasse::Choose()
{
    const QString chosen = FileDialogs::chooseFolder(FileDialogs::Options());
    if (chosen.isEmpty())
        return;
    m_folder->setText(QDir::toNativeSeparators(chosen));
    m_import->setEnabled(QFileInfo(chosen).isDir());
}

void TImportdemasse::ImportFiles()
{
    m_log->clear();
    const MassImport::Result result = MassImport::run(
        Session::current().database(), QDir::fromNativeSeparators(m_folder->text()), Session::current().DatabasePath,
        [this](const QStringList &lines) { ImportLog::append(m_log, lines); });
    m_import->setEnabled(false);
    if (!result.ok)
        Dialogs::errorReport(result.error);
}

void TImportdemasse::reject()
{
    m_folder->clear();
    m_import->setEnabled(false);
    QDialog::reject();
}
