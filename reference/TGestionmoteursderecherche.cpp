/*
 * Lists the search engines with a hidden id, the name and an 80-wide "Actif" column; the wider
 * search also covers the URL. After each listing the Actif column's stored values are replaced in
 * the grid by display text.
 */
#include "reference/TGestionmoteursderecherche.h"

#include "reference/TEditionmoteurderecherche.h"

namespace {
WebListWindowSpec spec()
{
    WebListWindowSpec s;
    s.window.objectName = QStringLiteral("Gestionmoteursderecherche");
    s.window.caption = QStringLiteral("Gestion des moteurs de recherche");
    s.window.size = QSize(589, 533);
    s.window.minimumSize = QSize(420, 400);
    s.window.columns = {{QStringLiteral("ID"), QStringLiteral("id"), true},
                        {QStringLiteral("Nom"), QStringLiteral("nom"), false, true},
                        {QStringLiteral("Actif"), QStringLiteral("actif"), false, false, 80}};
    s.window.search.prompt = QStringLiteral("Rechercher un moteur de recherche :");
    s.window.search.checkCaption = QStringLiteral("Rechercher également dans l' URL");
    s.records = &WebRecords::engines();
    s.searchHint = QStringLiteral("Rechercher un moteur de recherche");
    s.editHint = QStringLiteral("Editer un moteur de recherche");
    s.addHint = QStringLiteral("Ajouter un moteur de recherche");
    s.deleteHint = QStringLiteral("Supprimer un moteur de recherche");
    s.deleteQuestion = QStringLiteral("Voulez-vous supprimer le moteur ");
    s.openEditor = [](EditorMode mode, qint64 id) { Editionmoteurderecherche->openRecord(mode, id); };
    return s;
}
} // namespace

TGestionmoteursderecherche::TGestionmoteursderecherche(QWidget *parent) : WebListWindow(spec(), parent) {}

// A cell holding "1" becomes "OUI" and any other value becomes empty. Because "OUI" itself is not
// "1", a second pass would blank every cell, so this must run exactly once per listing. The column
// is found by field name, not by position.
void TGestionmoteursderecherche::afterListing()
{
    // The grid holds the stored flag until here.
    const int column = grid()->columnOf(QStringLiteral("actif"));
    RecordGrid *g = grid();
    g->changeCells([&] {
        for (int row = 0; row < g->rowCount(); ++row)
            g->setCell(row, column, g->cell(row, column) == QLatin1String("1") ? QStringLiteral("OUI") : QString());
    });
}
