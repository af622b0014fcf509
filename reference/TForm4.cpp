/*
 * TForm4 is the storage-place list window. It is a NamedListWindow whose spec names the NamedLists
 * storage places, the window's size and columns, its prompts and hints, and Form3 as its add
 * wizard.
 */
#include "reference/TForm4.h"

#include "reference/TForm3.h"

namespace {
NamedListWindowSpec spec()
{
    NamedListWindowSpec s;
    s.window.objectName = QStringLiteral("Form4");
    s.window.caption = QStringLiteral("Gestion des rangements");
    s.window.size = QSize(766, 532);
    s.window.minimumSize = QSize(760, 530);
    // Nom is the column that the base window reads to delete a row, through the default nameField
    // "nom".
    s.window.columns = {{QStringLiteral("Nom"), QStringLiteral("nom"), false, false, 260},
                        {QStringLiteral("Description"), QStringLiteral("description"), false, true}};
    s.window.search.prompt = QStringLiteral("Rechercher un rangement :");
    s.list = &NamedLists::storagePlaces();
    s.deleteQuestion = QStringLiteral("Voulez-vous supprimer le rangement ");
    s.searchHint = QStringLiteral("Rechercher un rangement");
    s.addHint = QStringLiteral("Ajouter un rangement");
    s.deleteHint = QStringLiteral("Supprimer le rangement");
    // The factory returns the start-up instance Form3, so each add reuses the same wizard.
    s.wizard = [] { return static_cast<AddWizard *>(Form3); };
    return s;
}
} // namespace

TForm4::TForm4(QWidget *parent) : NamedListWindow(spec(), parent) {}
