/*
 * Searches by one chosen author. The window's criteria area holds a lookup field over the authors,
 * with a button beside it that empties the field. Build adds that area to the base window, and
 * each public method builds first so the field exists. Search runs the author query only when an
 * author is set; an id of zero stands for none and just empties the grid.
 */
#include "search/TRechercheparauteur.h"

#include "common/LookupField.h"
#include "common/RecordEditor.h"
#include "common/RecordGrid.h"
#include "common/SelectionDialog.h"
#include "store/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TRechercheparauteur::TRechercheparauteur(QWidget *parent)
    : SearchWindow({QStringLiteral("Rechercheparauteur"), QStringLiteral("Recherche par auteur / créateur"),
                    QSize(948, 723), false, true, QString(), QString(), false},
                   parent)
{
}

void TRechercheparauteur::build()
{
    // The base window's parts must exist before the criteria area is handed over with setCriteria.
    SearchWindow::build();
    auto *area = new QWidget(this);
    auto *row = new QHBoxLayout;
    m_author = new LookupField(QStringLiteral("auteurs"), SelectionDialog::NoCreation, area);
    m_author->setObjectName(QStringLiteral("author"));
    m_author->setClearedOnCancel(false);
    auto *clear = RecordEditor::iconButton(area, QStringLiteral("clearAuthor"), QStringLiteral("Supprimer l'auteur"),
                                           QStringLiteral("btn-clear"), QStyle::SP_DialogDiscardButton);
    connect(clear, &QToolButton::clicked, this, &TRechercheparauteur::ClearAuthor);
    row->addWidget(RecordEditor::label(area, QStringLiteral("Auteur :"), m_author));
    row->addWidget(m_author, 1);
    row->addWidget(clear);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row);
    // A fixed vertical policy keeps the criteria area at its own height when the window is
    // resized.
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCriteria(area);
}

qint64 TRechercheparauteur::authorId() const
{
    ensureBuilt();
    return m_author->id();
}

void TRechercheparauteur::ClearAuthor()
{
    ensureBuilt();
    // Only the field and the status line are emptied; the results grid keeps its rows until the
    // next search or Clear.
    m_author->setId(0);
    statusLabel()->clear();
}

void TRechercheparauteur::Clear()
{
    ensureBuilt();
    // The author is reset first, then the base class clears the rest of the window.
    m_author->setId(0);
    SearchWindow::Clear();
}

void TRechercheparauteur::Search()
{
    ensureBuilt();
    // With no author chosen (id 0) the grid is emptied instead of running a query.
    if (authorId() == 0) {
        results()->clearRows();
        return;
    }
    showOutcome(SearchStatements::runAuthorSearch(Session::current().database(), authorId()));
}
