/*
 * TGestionauteurs is the author and creator list window. It is a NamedListWindow on the NamedLists
 * authors, with Assistantauteur as its add wizard. It adds renaming through an edit button or a
 * double-click on a row. The rename goes through NamedLists::renameAuthor, which trims the name
 * and refuses the names of other authors. The grid is then reloaded at the same row.
 */
#include "reference/TGestionauteurs.h"

#include "common/Dialogs.h"
#include "common/StoreMessages.h"
#include "reference/TAssistantauteur.h"
#include "store/Session.h"

namespace {
NamedListWindowSpec spec()
{
    NamedListWindowSpec s;
    s.window.objectName = QStringLiteral("Gestionauteurs");
    s.window.caption = QStringLiteral("Gestion des auteurs");
    s.window.size = QSize(590, 533);
    s.window.minimumSize = QSize(500, 500);
    // The id column is needed because renaming works by id, while deleting works by the nom
    // column.
    s.window.columns = {{QStringLiteral("ID"), QStringLiteral("id"), true},
                        {QStringLiteral("Auteur / Créateur"), QStringLiteral("nom"), false, true}};
    s.window.search.prompt = QStringLiteral("Rechercher un auteur ou créateur :");
    s.list = &NamedLists::authors();
    s.deleteQuestion = QStringLiteral("Voulez-vous supprimer ");
    s.searchHint = QStringLiteral("Rechercher un auteur");
    s.addHint = QStringLiteral("Ajouter un auteur");
    s.deleteHint = QStringLiteral("Supprimer un auteur");
    s.wizard = [] { return static_cast<AddWizard *>(Assistantauteur); };
    return s;
}
} // namespace

TGestionauteurs::TGestionauteurs(QWidget *parent) : NamedListWindow(spec(), parent) {}

void TGestionauteurs::build()
{
    // The base buttons come first, so the edit button follows them on the bar.
    NamedListWindow::build();
    addToolButton(QStringLiteral("edit"), QStringLiteral("Editer un auteur"), QStringLiteral("btn-edit"),
                  QStyle::SP_FileDialogDetailedView, [this] { Rename(); });
    // A double-click renames, the same as the edit button.
    connect(grid(), &RecordGrid::rowActivated, this, [this] { Rename(); });
}

void TGestionauteurs::Rename()
{
    const int row = grid()->selectedRow();
    if (row < 0)
        return;
    const QString current = grid()->cell(row, QStringLiteral("nom"));
    // The id is read from the grid's text, as both the rename test and the update bind it.
    const qint64 id = grid()->cell(row, QStringLiteral("id")).toLongLong();
    Dialogs::InputSpec in;
    in.caption = QStringLiteral("Modification d'un nom");
    in.prompt = QStringLiteral("Modifier le nom de l'auteur ou du créateur :");
    // The box opens with the current name, so an unchanged answer comes back as Unchanged and
    // writes nothing.
    in.text = current;
    in.okCaption = QStringLiteral("Modifier");
    in.fieldWidth = 480;
    in.panelWidth = 500;
    // The typed text is passed on untrimmed. renameAuthor trims it and treats an empty result as
    // Unchanged.
    const QString typed = Dialogs::input(in);
    QString error;
    switch (NamedLists::renameAuthor(Session::current().database(), id, current, typed, &error)) {
    case NamedLists::RenameResult::Duplicate:
        Dialogs::error(QStringLiteral("Cet auteur existe déjà !"));
        break;
    case NamedLists::RenameResult::Failed:
        Dialogs::failure(StoreMessages::NotWritten, error);
        break;
    // A rename and no change both pass in silence. Only a duplicate or a failure shows a message.
    case NamedLists::RenameResult::Renamed:
        break;
    case NamedLists::RenameResult::Unchanged:
        break;
    }
    // The grid reloads in every case and selects the same position, so a renamed author shows its
    // new name.
    reloadSelecting(row);
}
