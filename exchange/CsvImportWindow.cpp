#include "exchange/CsvImportWindow.h"

#include "common/Dialogs.h"
#include "common/FileDialogs.h"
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
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

CsvImportWindow::CsvImportWindow(const CsvImportSpec &spec, QWidget *parent) : QDialog(parent), m_spec(spec)
{
    setObjectName(spec.objectName);
    setWindowTitle(QStringLiteral("Import depuis CSV"));
    setModal(true);
    resize(895, 573);

    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *fileLabel = new QLabel(QStringLiteral("Fichier à importer :"), this);
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("file"));
    m_file->setReadOnly(true);
    fileLabel->setBuddy(m_file);
    m_choose = new QPushButton(QStringLiteral("Choisir ..."), this);
    m_choose->setObjectName(QStringLiteral("choose"));
    top->addWidget(fileLabel);
    top->addWidget(m_file, 1);
    top->addWidget(m_choose);
    outer->addLayout(top);

    m_marker = new QCheckBox(
        QStringLiteral("Griser les imports tant qu'aucune modification n'est effectuée sur leur fiche"), this);
    m_marker->setObjectName(QStringLiteral("marker"));
    outer->addWidget(m_marker);

    m_notice = new QLabel(spec.notice.join(QLatin1Char('\n')), this);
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
    m_import = new QPushButton(spec.importCaption, this);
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
    if (event->spontaneous())
        return;
    m_file->clear();
    m_path.clear();
    m_marker->setChecked(true);
    m_import->setEnabled(false);
}

void CsvImportWindow::Choose()
{
    FileDialogs::Options o;
    o.filter = QStringLiteral("Fichiers CSV|*.csv");
    const QString chosen = FileDialogs::openFile(o);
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
    for (QWidget *w :
         {static_cast<QWidget *>(m_close), static_cast<QWidget *>(m_marker), static_cast<QWidget *>(m_choose)})
        w->setEnabled(!busy);
}

void CsvImportWindow::ImportFile()
{
    m_log->clear();
    m_import->setEnabled(false);
    setBusy(true);
    CsvImport::Options options;
    options.kind = m_spec.kind;
    options.grey = m_marker->isChecked();
    options.databasePath = Session::current().DatabasePath;
    const CsvImport::Result result =
        CsvImport::run(Session::current().database(), m_path, options,
                       [this](const QStringList &lines) { ImportLog::append(m_log, lines); });
    if (result.outcome != CsvImport::Outcome::Done)
        Dialogs::error(CsvImport::message(result.outcome));
    setBusy(false);
    // Another file must be chosen before the next import.
    m_import->setEnabled(false);
}

void CsvImportWindow::reject()
{
    m_log->clear();
    QDialog::reject();
}
