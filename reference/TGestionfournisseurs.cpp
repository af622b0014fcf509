/*
 * Configures the supplier list window as a card list over the suppliers. The supplier card opens
 * for adding, editing or viewing, and the delete step only asks for confirmation before removing.
 */
#include "reference/TGestionfournisseurs.h"

#include "common/Dialogs.h"
#include "common/StoreMessages.h"
#include "reference/CardForm.h"
#include "reference/Teditfournisseur.h"
#include "store/Session.h"

namespace {
// Unlike contacts, no loan check runs here. Returns false only when the user declines. After a
// remove attempt it returns true whether or not the store succeeded, and any failure is shown
// first.
bool removeSupplier(qint64 id, const QString &name)
{
    if (!Dialogs::askDelete(QStringLiteral("Voulez-vous supprimer le fournisseur ") + name + QStringLiteral(" ?")))
        return false;
    QString error;
    if (!Contacts::removeSupplier(Session::current().database(), id, &error))
        Dialogs::failure(StoreMessages::NotDeleted, error);
    return true;
}

CardListWindowSpec spec()
{
    CardListWindowSpec s;
    s.objectName = QStringLiteral("Gestionfournisseurs");
    s.caption = QStringLiteral("Gestion des fournisseurs");
    s.nameCaption = QStringLiteral("Fournisseurs");
    s.searchPrompt = QStringLiteral("Rechercher le fournisseur :");
    s.list = &Contacts::suppliers();
    s.addHint = QStringLiteral("Ajouter un fournisseur");
    s.deleteHint = QStringLiteral("Supprimer un fournisseur");
    s.editHint = QStringLiteral("Editer un fournisseur");
    s.searchHint = QStringLiteral("Rechercher un fournisseur");
    s.openCard = [](::EditorMode mode, qint64 id) { Editfournisseur->openRecord(mode, id); };
    s.remove = removeSupplier;
    return s;
}
} // namespace

TGestionfournisseurs::TGestionfournisseurs(QWidget *parent) : CardListWindow(spec(), parent) {}
