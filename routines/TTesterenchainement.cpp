/*
 * Dialog that tests a sequence against a chosen public. AudienceWindow supplies the sequence and
 * contact choosers and the action button; build adds reset and close buttons and a four-column
 * grid with a hidden id. Test asks Sequences::test for one line per routine with its mark and
 * fills the grid. Activating a row opens that routine read-only in the routine editor.
 */
#include "routines/TTesterenchainement.h"

#include "common/Dialogs.h"
#include "common/LookupField.h"
#include "common/RecordGrid.h"
#include "common/StoreMessages.h"
#include "routines/Sequences.h"
#include "routines/Teditiontour.h"
#include "store/Session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Name of the id column, used both to declare it and to read a row's routine id back.
const QString IdField = QStringLiteral("id");
} // namespace

TTesterenchainement::TTesterenchainement(QWidget *parent)
    : AudienceWindow(QStringLiteral("Sélectionner un enchainement :"), QStringLiteral("Sélectionner un public :"),
                     QStringLiteral("Tester l'enchainement"), parent)
{
    setObjectName(QStringLiteral("Testerenchainement"));
    setWindowTitle(QStringLiteral("Tester un enchainement sur du public"));
    setFixedSize(1013, 500);
}

void TTesterenchainement::build()
{
    AudienceWindow::build();
    m_reset = new QPushButton(QStringLiteral("Remize à zéro"), this);
    m_reset->setObjectName(QStringLiteral("reset"));
    m_close = new QPushButton(QStringLiteral("Fermer"), this);
    m_close->setObjectName(QStringLiteral("close"));
    // None of the three buttons becomes the dialog's default when focused, and they share a
    // minimum width.
    for (QPushButton *b : {m_reset, testButton(), m_close}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    }
    m_grid = new RecordGrid(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    GridColumn id{QStringLiteral("id"), IdField, true};
    GridColumn name{QStringLiteral("Nom de la routine"), QStringLiteral("nom"), false, true};
    GridColumn creator{QStringLiteral("Créateur"), QStringLiteral("nom_createur"), false, false, 300};
    GridColumn mark{QStringLiteral("Vérification"), QStringLiteral("verification"), false, false, 160};
    m_grid->setColumns({id, name, creator, mark});
    // The rows keep the sequence's order.
    m_grid->horizontalHeader()->setSectionsClickable(false);

    connect(m_reset, &QPushButton::clicked, this, &TTesterenchainement::Reset);
    connect(testButton(), &QPushButton::clicked, this, &TTesterenchainement::Test);
    connect(m_close, &QPushButton::clicked, this, &TTesterenchainement::reject);
    // A row whose id is not positive is ignored; an empty cell gives toLongLong() 0, so nothing
    // opens.
    connect(m_grid, &RecordGrid::rowActivated, this, [this](int row) {
        const qint64 id = m_grid->cell(row, IdField).toLongLong();
        if (id <= 0)
            return;
        Editiontour->openRecord(ModeView, id);
    });

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(sequenceLabel(), 0, 0);
    fields->addWidget(sequenceField(), 0, 1);
    fields->addWidget(contactLabel(), 1, 0);
    fields->addWidget(contactField(), 1, 1);
    fields->setColumnStretch(1, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(m_reset);
    actions->addWidget(testButton());
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    // The grid takes all extra height; the choice fields, action row and close row keep their
    // natural sizes.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(actions);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
}

void TTesterenchainement::Reset()
{
    setChoice(0, 0);
}

void TTesterenchainement::Test()
{
    // Test is public and may be called directly, so it checks the button itself and does nothing
    // while the button is disabled.
    if (!testButton()->isEnabled())
        return;
    // The old rows go before the query, so a failed read leaves the grid empty rather than showing
    // the previous result.
    grid()->clearRows();
    QVector<Sequences::TestLine> lines;
    QString error;
    // The ids of the current choices are passed; on failure a read error is shown with the store's
    // message.
    if (!Sequences::test(Session::current().database(), SequenceId(), ContactId(), &lines, &error)) {
        Dialogs::failure(StoreMessages::NotRead, error);
        return;
    }
    // setRows takes the ids apart from the other cells: ids holds each routine id as text, rest
    // its name, creator and mark, one entry per line in sequence order.
    QStringList ids;
    QVector<QStringList> rest;
    for (const Sequences::TestLine &l : qAsConst(lines)) {
        ids << QString::number(l.routine.id);
        rest << QStringList{l.routine.name, l.routine.creator, l.mark};
    }
    grid()->setRows(ids, rest);
}
