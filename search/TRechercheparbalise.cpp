/*
 * Configures the tag search window: a LinkSearchWindow given the tag captions, the 20-tag limit
 * message and the tag search statements. All behaviour comes from the shared base class; only the
 * texts, the size and the statements set here differ from the technique search.
 */
#include "search/TRechercheparbalise.h"

namespace {
LinkSearchSpec spec()
{
    LinkSearchSpec s;
    s.list.window.objectName = QStringLiteral("Rechercheparbalise");
    s.list.window.caption = QStringLiteral("Recherche par balise");
    s.list.window.size = QSize(948, 725);
    s.list.window.anyCaption = QStringLiteral("Comporte l'une ou l'autre de ces balises");
    s.list.window.allCaption = QStringLiteral("Comporte l'ensemble de ces balises");
    s.list.criteriaCaption = QStringLiteral("Rechercher les balises suivantes :");
    s.list.addHint = QStringLiteral("Ajouter une balise");
    s.list.removeHint = QStringLiteral("Supprimer une balise");
    s.list.limitMessage = QStringLiteral("La recherche est limitée à 20 balises");
    // tags() returns a reference, and the window keeps its address.
    s.search = &SearchStatements::tags();
    return s;
}
} // namespace

TRechercheparbalise::TRechercheparbalise(QWidget *parent) : LinkSearchWindow(spec(), parent) {}
