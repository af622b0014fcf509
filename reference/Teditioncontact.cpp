/*
 * Sets up the contact card: next to the fields panel, two grids in their own tabs list the
 * contact's current loans and the routines it has seen. Each time the card is shown both grids are
 * emptied and, except for a new contact, refilled from the database for the record's id.
 * Activating a row forwards its type and id to the OpenLoan or OpenRoutine callback, when one is
 * set.
 */
#include "reference/Teditioncontact.h"

#include "common/RecordGrid.h"
#include "reference/TGestioncontacts.h"
#include "store/Session.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString Id = QStringLiteral("id");
const QString Name = QStringLiteral("nom");
const QString Type = QStringLiteral("type");

// Creates a page with a grid filling it and hands the page back through the out parameter. The
// page has no parent here; build passes it to addPage.
RecordGrid *listGrid(const QString &objectName, const QVector<GridColumn> &columns, QWidget **page)
{
    *page = new QWidget;
    auto *layout = new QVBoxLayout(*page);
    auto *grid = new RecordGrid(*page);
    grid->setObjectName(objectName);
    grid->setColumns(columns);
    layout->addWidget(grid);
    return grid;
}

CardFormSpec spec()
{
    return {QStringLiteral("Editioncontact"),
            QSize(578, 687),
            &Contacts::contacts(),
            QStringLiteral("Nouveau contact"),
            QStringLiteral("Edition d'un contact"),
            QStringLiteral("Visualisation d'un contact"),
            QStringLiteral("Ce contact existe déjà !")};
}
} // namespace

Teditioncontact::Teditioncontact(QWidget *parent) : CardForm(spec(), parent) {}

void Teditioncontact::build()
{
    CardForm::build();
    // Both are filled in by listGrid and then given to addPage.
    QWidget *loans = nullptr, *routines = nullptr;
    m_loans = listGrid(QStringLiteral("loans"),
                       {{QStringLiteral("ID"), Id, true},
                        {QStringLiteral("Emprunts en cours"), Name, false, true},
                        {QStringLiteral("Type"), Type, false, false, 140}},
                       &loans);
    m_routines =
        listGrid(QStringLiteral("routines"),
                 {{QStringLiteral("ID"), Id, true}, {QStringLiteral("Routines vues"), Name, false, true}}, &routines);
    addPage(fieldsPanel(), QStringLiteral("Contact"));
    addPage(loans, QStringLiteral("Emprunts"), true);
    addPage(routines, QStringLiteral("Routines vues"), true)->setObjectName(QStringLiteral("tabs"));
    connect(m_loans, &RecordGrid::rowActivated, this, &Teditioncontact::loanActivated);
    connect(m_routines, &RecordGrid::rowActivated, this, &Teditioncontact::routineActivated);
}

void Teditioncontact::afterShowing()
{
    // Emptied first so that rows of the previously shown contact never remain. In ModeNew there is
    // no record yet, so both lists stay empty.
    m_loans->clearRows();
    m_routines->clearRows();
    if (EditorMode() != ModeNew)
        fillLists();
}

void Teditioncontact::fillLists()
{
    // Each loan row keeps its id as text in the hidden id column, so activation can convert it
    // back with toLongLong.
    for (const Contacts::Row &r : Contacts::loans(Session::current().database(), RecordId()))
        m_loans->addRow({QString::number(r.id), r.name, r.type});
    for (const Contacts::Row &r : Contacts::seenRoutines(Session::current().database(), RecordId()))
        m_routines->addRow({QString::number(r.id), r.name});
}

void Teditioncontact::loanActivated()
{
    const int row = m_loans->selectedRow();
    // Read-only mode, no selected row, or an unset callback each make activation do nothing.
    if (isReadOnly() || row < 0 || !OpenLoan)
        return;
    // For example, a row of type "Materiel" with id "42" calls OpenLoan("Materiel", 42).
    OpenLoan(m_loans->cell(row, Type), m_loans->cell(row, Id).toLongLong());
}

void Teditioncontact::routineActivated()
{
    const int row = m_routines->selectedRow();
    if (isReadOnly() || row < 0 || !OpenRoutine)
        return;
    OpenRoutine(m_routines->cell(row, Id).toLongLong());
}
