/*
 * A modal dialog that writes the checklist PDF of the sequence chosen in a lookup over
 * enchainements. Its widgets are made by build when the Deferred base first needs them. refresh
 * keeps the generate button enabled only while the lookup shows a name. Generate reads the
 * checklist lines, asks for a file and writes it. The chosen sequence is reset to 0 whenever the
 * dialog closes, through Generate or reject.
 */
#include "sheets/TGenererchecklist.h"

#include "common/CsvExport.h"
#include "common/Dialogs.h"
#include "common/LookupField.h"
#include "common/RecordEditor.h"
#include "common/SelectionDialog.h"
#include "common/StoreMessages.h"
#include "sheets/ChecklistPdf.h"
#include "sheets/SheetPdf.h"
#include "store/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TGenererchecklist::TGenererchecklist(QWidget *parent) : Deferred<QDialog>(parent, fixedDialogFlags())
{
    setObjectName(QStringLiteral("Genererchecklist"));
    setWindowTitle(QStringLiteral("Création de checklist"));
    setModal(true);
    setFixedSize(680, 104);
}

void TGenererchecklist::build()
{
    m_sequence = new LookupField(QStringLiteral("enchainements"), SelectionDialog::NoCreation, this);
    m_sequence->setObjectName(QStringLiteral("sequence"));
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    m_generate = new QPushButton(QStringLiteral("Générer la checklist"), this);
    m_generate->setObjectName(QStringLiteral("generate"));
    // No button is auto-default, so pressing Enter in the lookup field does not press one.
    for (QPushButton *b : {cancel, m_generate})
        b->setAutoDefault(false);
    connect(m_sequence, &LookupField::idChanged, this, &TGenererchecklist::refresh);
    connect(cancel, &QPushButton::clicked, this, &TGenererchecklist::reject);
    connect(m_generate, &QPushButton::clicked, this, &TGenererchecklist::Generate);

    auto *field = new QHBoxLayout;
    field->addWidget(RecordEditor::label(this, QStringLiteral("Sélectionner un enchainement :"), m_sequence));
    field->addWidget(m_sequence, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_generate);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

qint64 TGenererchecklist::SequenceId() const
{
    return sequenceField()->id();
}

void TGenererchecklist::setSequenceId(qint64 id)
{
    sequenceField()->setId(id);
}

void TGenererchecklist::refresh()
{
    sequenceField()->refreshName();
    generateButton()->setEnabled(!sequenceField()->text().isEmpty());
}

void TGenererchecklist::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows asked for by the program refresh the name and the button; a show coming from the
    // window system, such as restoring the window, leaves them as they are.
    if (!event->spontaneous())
        refresh();
}

void TGenererchecklist::Generate()
{
    const QSqlDatabase db = Session::current().database();
    bool read = false;
    QString error;
    const QVector<QStringList> lines = ChecklistPdf::lines(db, SequenceId(), &read, &error);
    if (!read)
        return Dialogs::failure(StoreMessages::NotRead, error);
    // Nothing to tick: no empty document is written, and no earlier checklist is replaced by one.
    if (lines.isEmpty())
        return Dialogs::information(ChecklistPdf::EmptyText);
    const QString path = SheetPdf::choosePdfFile(this);
    if (path.isEmpty())
        return;
    // On a failed write the dialog stays open with its choice, so the user can try another file.
    if (!ChecklistPdf::write(path, ChecklistPdf::sequenceName(db, SequenceId()), lines, &error))
        return Dialogs::error(CsvExport::FailureText, error);
    Dialogs::warning(ChecklistPdf::DoneText);
    // Cleared before accepting, so the next opening starts with no sequence.
    setSequenceId(0);
    QDialog::accept();
}

void TGenererchecklist::reject()
{
    setSequenceId(0);
    QDialog::reject();
}
