/*
 * Sets up the keyword search window from a fixed set of captions, then collects keywords one at a
 * time and runs the search over them. Each keyword entered through the input dialog becomes a
 * numbered row in the criteria list. Search reads those rows back and hands them, with the
 * window's mode, to the keyword search statement, and the window shows what comes back.
 */
#include "search/TRecherchemotscles.h"

#include "common/Dialogs.h"
#include "common/RecordGrid.h"
#include "store/Session.h"

namespace {
CriteriaListSpec spec()
{
    CriteriaListSpec s;
    s.window.objectName = QStringLiteral("Recherchemotscles");
    s.window.caption = QStringLiteral("Recherche par mot-clé");
    s.window.size = QSize(947, 725);
    s.window.anyCaption = QStringLiteral("Comporte l'un ou l'autre de ces mots");
    s.window.allCaption = QStringLiteral("Comporte l'ensemble de ces mots");
    s.criteriaCaption = QStringLiteral("Rechercher les mots-clés  :");
    s.addHint = QStringLiteral("Ajouter une mot-clé");
    s.removeHint = QStringLiteral("Supprimer une mot-clé");
    s.limitMessage = QStringLiteral("La recherche est limitée à 20 mot-clés");
    return s;
}
} // namespace

TRecherchemotscles::TRecherchemotscles(QWidget *parent) : CriteriaListWindow(spec(), parent) {}

void TRecherchemotscles::addCriterion()
{
    // The criteria list must exist before its row count is read to number the new keyword.
    ensureBuilt();
    Dialogs::InputSpec ask;
    ask.caption = QStringLiteral("Saisie d'un mot-clé");
    ask.prompt = QStringLiteral("Entrez un mot-clé :");
    ask.okCaption = QStringLiteral("Valider");
    ask.icon = Dialogs::Icon::Search;
    ask.fieldWidth = 280;
    ask.panelWidth = 300;
    // The keyword is kept exactly as typed, blanks included.
    const QString keyword = Dialogs::input(ask);
    // An empty answer adds no row.
    if (!keyword.isEmpty())
        appendCriterion(QString::number(criteria()->rowCount() + 1), keyword);
}

void TRecherchemotscles::Search()
{
    ensureBuilt();
    const QStringList words = keywords();
    // With no keywords nothing runs, and the grid keeps the rows of any earlier search.
    if (words.isEmpty())
        return;
    showOutcome(SearchStatements::runKeywordSearch(Session::current().database(), words, mode()));
}
