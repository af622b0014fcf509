/*
 * Lists the web links with a hidden id, a 320-wide name and the address, with a search whose check
 * box extends it to the description. The count sits on its own line under the grid. build adds a
 * "visit" tool button that opens the selected address, and each listing rewrites the count line
 * with a text that tells a search result from the full collection.
 */
#include "reference/TGestionliens.h"

#include "common/FieldActions.h"
#include "reference/TEditionlien.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
WebListWindowSpec spec()
{
    WebListWindowSpec s;
    s.window.objectName = QStringLiteral("Gestionliens");
    s.window.caption = QStringLiteral("Collection de liens internet");
    s.window.size = QSize(907, 529);
    s.window.minimumSize = QSize(550, 480);
    s.window.columns = {{QStringLiteral("ID"), QStringLiteral("id"), true},
                        {QStringLiteral("Nom"), QStringLiteral("nom"), false, false, 320},
                        {QStringLiteral("URL"), QStringLiteral("url"), false, true}};
    s.window.search.prompt = QStringLiteral("Rechercher un lien internet :");
    s.window.search.checkCaption = QStringLiteral("Rechercher également dans la description");
    s.window.count = ListWindowSpec::Count::OwnLine; // under the grid, above "Fermer"
    s.records = &WebRecords::links();
    s.searchHint = QStringLiteral("Rechercher un lien");
    s.editHint = QStringLiteral("Editer un lien");
    s.addHint = QStringLiteral("Ajouter un lien");
    s.deleteHint = QStringLiteral("Supprimer un lien");
    s.deleteQuestion = QStringLiteral("Voulez-vous supprimer le lien ");
    s.openEditor = [](EditorMode mode, qint64 id) { Editionlien->openRecord(mode, id); };
    return s;
}
} // namespace

TGestionliens::TGestionliens(QWidget *parent) : WebListWindow(spec(), parent) {}

void TGestionliens::build()
{
    // The base build runs first, and the extra tool button and the label's object name are applied
    // after it.
    WebListWindow::build();
    addToolButton(QStringLiteral("visit"), QStringLiteral("Visiter un lien"), QStringLiteral("btn-visit"),
                  QStyle::SP_ArrowForward, [this] { Visit(); });
    countLabel()->setObjectName(QStringLiteral("status"));
}

void TGestionliens::Visit()
{
    // selectedCell gives an empty string when no row is selected, so Visit then does nothing. The
    // "url" field must be one of the grid's columns, as the spec makes it.
    const QString address = selectedCell(QStringLiteral("url"));
    if (!address.isEmpty())
        FieldActions::openLink(address);
}

void TGestionliens::afterListing()
{
    // Uses the grid's row count, so it must run once the rows are in. For example, 12 rows after a
    // search read "Résultat de la recherche : 12 lien(s)  ", and 12 rows without one read "12
    // lien(s) enregistré(s)  ".
    countLabel()->setText(WebRecords::linkStatus(grid()->rowCount(), !SearchFilter.isEmpty()));
}
