/*
 * Sets up the documentation inventory list entirely through spec(): the window, its four columns
 * and search panel, and the Documentation listing queries, count texts, delete cascade and delete
 * question that InventoryWindow works from.
 */
#include "documentation/TInventairemedias.h"

#include "documentation/Documentation.h"

namespace {
InventorySpec spec()
{
    InventorySpec s;
    s.window.objectName = QStringLiteral("Inventairemedias");
    s.window.caption = QStringLiteral("Inventaire des ressources documentaires");
    s.window.size = QSize(904, 528);
    s.window.minimumSize = QSize(550, 410);
    // ID and Import pass true as their third member and give no width. Title and author pass false
    // twice and set widths of 410 and 400.
    GridColumn id{QStringLiteral("ID"), QStringLiteral("id"), true};
    GridColumn title{QStringLiteral("Titre"), QStringLiteral("nom"), false, false, 410};
    GridColumn author{QStringLiteral("Auteur"), QStringLiteral("nom_auteur"), false, false, 400};
    GridColumn imported{QStringLiteral("Import"), QStringLiteral("isImport"), true};
    s.window.columns = {id, title, author, imported};
    s.window.search.prompt = QStringLiteral("Rechercher un document :");
    s.window.search.checkCaption = QStringLiteral("Rechercher également dans la description et le nom de l'auteur");
    s.window.search.panelWidth = 440;
    s.window.search.fieldWidth = 380;
    s.window.search.checkWidth = 380;
    s.listing = Documentation::listing();
    s.counts = Documentation::countTexts();
    s.cascade = Documentation::deleteCascade();
    // The question is handed over as a function, so its text is made when asked for rather than
    // fixed here.
    s.deleteQuestion = &Documentation::deleteQuestion;
    s.searchHint = QStringLiteral("Rechercher une ressource documentaire");
    s.editHint = QStringLiteral("Editer une ressource documentaire");
    s.addHint = QStringLiteral("Ajouter une ressource documentaire");
    s.deleteHint = QStringLiteral("Supprimer une ressource documentaire");
    return s;
}
} // namespace

TInventairemedias::TInventairemedias(QWidget *parent) : InventoryWindow(spec(), parent) {}
