/*
 * Configures the technique search window: a LinkSearchWindow given the technique captions, a limit
 * message and the technique search statements. All behaviour comes from the shared base class;
 * only these texts, the size and the statements differ from the tag search.
 */
#include "search/TRecherchepartechnique.h"

namespace {
LinkSearchSpec spec()
{
    LinkSearchSpec s;
    s.list.window.objectName = QStringLiteral("Recherchepartechnique");
    s.list.window.caption = QStringLiteral("Recherche par technique");
    s.list.window.size = QSize(948, 723);
    s.list.window.anyCaption = QStringLiteral("Comporte l'une ou l'autre de ces techniques");
    s.list.window.allCaption = QStringLiteral("Comporte l'ensemble de ces techniques");
    s.list.criteriaCaption = QStringLiteral("Rechercher les techniques suivantes :");
    s.list.addHint = QStringLiteral("Ajouter une technique");
    s.list.removeHint = QStringLiteral("Supprimer une technique");
    // The same text as the tag search's.
    s.list.limitMessage = QStringLiteral("La recherche est limitée à 20 balises");
    // techniques() returns a reference, and the window keeps its address, so the search runs
    // against techniques rather than tags.
    s.search = &SearchStatements::techniques();
    return s;
}
} // namespace

TRecherchepartechnique::TRecherchepartechnique(QWidget *parent) : LinkSearchWindow(spec(), parent) {}
