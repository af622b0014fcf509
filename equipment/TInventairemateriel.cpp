/*
 * Sets up the equipment inventory window. spec() fills an InventorySpec with the window's name,
 * caption, size, minimum size, four grid columns and search texts. It takes the listing, count
 * texts, delete cascade and delete question from Equipment, and the constructor passes the whole
 * spec to InventoryWindow.
 */
#include "equipment/TInventairemateriel.h"

#include "equipment/Equipment.h"

namespace {
InventorySpec spec()
{
    InventorySpec s;
    s.window.objectName = QStringLiteral("Inventairemateriel");
    s.window.caption = QStringLiteral("Inventaire materiel");
    s.window.size = QSize(906, 530);
    s.window.minimumSize = QSize(550, 410);
    // Each column pairs a caption with a field name; only the two text columns give a width, 410
    // and 400.
    GridColumn id{QStringLiteral("ID"), QStringLiteral("id"), true};
    GridColumn name{QStringLiteral("Materiel"), QStringLiteral("nom"), false, false, 410};
    GridColumn designation{QStringLiteral("Désignation"), QStringLiteral("designation"), false, false, 400};
    GridColumn imported{QStringLiteral("Import"), QStringLiteral("isImport"), true};
    s.window.columns = {id, name, designation, imported};
    s.window.search.prompt = QStringLiteral("Rechercher un matériel :");
    s.window.search.checkCaption = QStringLiteral("Rechercher également dans la description");
    s.listing = Equipment::listing();
    s.counts = Equipment::countTexts();
    s.cascade = Equipment::deleteCascade();
    s.deleteQuestion = &Equipment::deleteQuestion;
    s.searchHint = QStringLiteral("Rechercher un matériel");
    s.editHint = QStringLiteral("Editer un matériel");
    s.addHint = QStringLiteral("Ajouter un matériel");
    s.deleteHint = QStringLiteral("Supprimer un matériel");
    return s;
}
} // namespace

TInventairemateriel::TInventairemateriel(QWidget *parent) : InventoryWindow(spec(), parent) {}
