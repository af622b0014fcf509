/*
 * TExportationcontacts is a modal dialog listing contacts by role, chosen from a drop-down. It can
 * export the list to CSV or open a contact's card. Its widgets are created in build(), through the
 * Deferred base, rather than in the constructor. Every reload runs the statement for the current
 * drop-down entry and fills the grid. Reloads happen when the dialog is shown by the program, when
 * the entry changes, and after a contact's card is opened.
 */
#include "reference/TExportationcontacts.h"

#include "common/FieldActions.h"
#include "common/RecordGrid.h"
#include "reference/CardForm.h"
#include "reference/Contacts.h"
#include "reference/Teditioncontact.h"
#include "store/Session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QVBoxLayout>

TExportationcontacts::TExportationcontacts(QWidget *parent) : Deferred(parent)
{
    setObjectName(QStringLiteral("Exportationcontacts"));
    setWindowTitle(QStringLiteral("Exportation des contacts"));
    setModal(true);
    setSizeGripEnabled(true);
    resize(1167, 567);
    setMinimumSize(500, 500);
}

void TExportationcontacts::build()
{
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Type de contacts :"), this);
    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("choice"));
    m_choice->addItems(Contacts::exportChoices());
    // The list opens on the Artists entry, the first one of ExportChoice.
    m_choice->setCurrentIndex(Contacts::Artists);
    label->setBuddy(m_choice);
    top->addWidget(label);
    top->addWidget(m_choice);
    top->addStretch(1);
    outer->addLayout(top);

    m_grid = new RecordGrid(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    const QStringList fields = Contacts::exportColumns();
    // The nine captions are paired with the columns by index. exportColumns() must not return more
    // names than there are captions, or captions.at(i) goes out of range.
    const QStringList captions{
        QStringLiteral("ID"),          QStringLiteral("Nom"),     QStringLiteral("Email"),
        QStringLiteral("Téléphone"),   QStringLiteral("Adresse"), QStringLiteral("Adresse (complement)"),
        QStringLiteral("Code Postal"), QStringLiteral("Ville"),   QStringLiteral("Pays")};
    QVector<GridColumn> columns;
    for (int i = 0; i < fields.size(); ++i)
        columns.append({captions.at(i), fields.at(i), i == 0 || i > 3, i == 3, i == 1 || i == 2 ? 420 : 0});
    m_grid->setColumns(columns);
    outer->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    m_export = new QPushButton(QStringLiteral("Exporter en CSV"), this);
    m_export->setObjectName(QStringLiteral("export"));
    m_close = new QPushButton(QStringLiteral("Fermer"), this);
    m_close->setObjectName(QStringLiteral("close"));
    for (QPushButton *b : {m_export, m_close}) {
        // Without auto-default, Enter in the dialog triggers neither export nor close.
        b->setAutoDefault(false);
        b->setMinimumWidth(120);
    }
    bottom->addWidget(m_export);
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    outer->addLayout(bottom);

    // A new entry reloads the grid and selects its first row.
    connect(m_choice, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { reloadSelecting(0); });
    connect(m_grid, &RecordGrid::rowActivated, this, &TExportationcontacts::EditContact);
    connect(m_export, &QPushButton::clicked, this, &TExportationcontacts::ExportCsv);
    connect(m_close, &QPushButton::clicked, this, &TExportationcontacts::reject);
}

void TExportationcontacts::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Brought back from minimised: the list and its row stay as they were.
    if (!event->spontaneous())
        reloadSelecting(0);
}

void TExportationcontacts::reloadSelecting(int row)
{
    {
        // The shared query lives only inside this block, so it is released before the row is
        // selected.
        SharedQuery q;
        if (q->exec(Contacts::exportStatement(choice()->currentIndex())))
            grid()->fill(*q);
        else
            grid()->clearRows();
    }
    grid()->selectRowAt(row);
}

void TExportationcontacts::ExportCsv()
{
    // The fixed header goes first, followed by the grid's row texts in their current order.
    FieldActions::exportCsv(Contacts::ExportHeader, grid()->rowTexts(1));
}

void TExportationcontacts::EditContact()
{
    const int row = grid()->selectedRow();
    if (row < 0)
        return;
    // The contact opens in ModeEdit by its id column. The grid is then reloaded at the same
    // position so changes to the card show up.
    Editioncontact->openRecord(ModeEdit, grid()->cell(row, QStringLiteral("id")).toLongLong());
    reloadSelecting(row);
}

void TExportationcontacts::reject()
{
    // Only the base reject runs, so closing keeps no extra state.
    QDialog::reject();
}
