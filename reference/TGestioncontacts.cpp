/*
 * Configures the contact list window as a card list over the contacts: the spec opens the contact
 * card for adding, editing or viewing and supplies the delete step. Deleting checks the contact's
 * loan count first, then asks for confirmation, then removes, and reports each failure in a
 * dialog.
 */
#include "reference/TGestioncontacts.h"

#include "common/Dialogs.h"
#include "common/StoreMessages.h"
#include "reference/CardForm.h"
#include "reference/Teditioncontact.h"
#include "store/Session.h"

namespace {
// Returns false when nothing was removed: a read error, a loan, a refusal, or a store answer of
// Lent. After any other remove attempt it returns true, including a failure that has already been
// shown.
bool removeContact(qint64 id, const QString &name)
{
    // Refused before asking while anything is lent to the contact.
    QString error;
    // A negative count means the read failed, and the error text is filled in for the failure
    // dialog.
    const qint64 lent = Contacts::loanCount(Session::current().database(), id, &error);
    if (lent < 0) {
        Dialogs::failure(StoreMessages::NotRead, error);
        return false;
    }
    if (lent > 0) {
        Dialogs::error(Contacts::LentText);
        return false;
    }
    if (!Dialogs::askDelete(QStringLiteral("Voulez-vous supprimer le contact ") + name + QStringLiteral(" ?")))
        return false;
    // The remove itself can still answer Lent, which is handled like the check above, without
    // deleting.
    switch (Contacts::removeContact(Session::current().database(), id, &error)) {
    case Contacts::RemoveResult::Lent:
        Dialogs::error(Contacts::LentText);
        return false;
    case Contacts::RemoveResult::Failed:
        Dialogs::failure(StoreMessages::NotDeleted, error);
        break;
    case Contacts::RemoveResult::Removed:
        break;
    }
    return true;
}

CardListWindowSpec spec()
{
    CardListWindowSpec s;
    s.objectName = QStringLiteral("Gestioncontacts");
    s.caption = QStringLiteral("Gestion des contacts");
    s.nameCaption = QStringLiteral("Contacts");
    s.searchPrompt = QStringLiteral("Rechercher le contact :");
    s.list = &Contacts::contacts();
    s.addHint = QStringLiteral("Ajouter un contact");
    s.deleteHint = QStringLiteral("Supprimer le contact");
    s.editHint = QStringLiteral("Editer le contact");
    s.searchHint = QStringLiteral("Rechercher un contact");
    s.openCard = [](::EditorMode mode, qint64 id) { Editioncontact->openRecord(mode, id); };
    s.remove = removeContact;
    return s;
}
} // namespace

TGestioncontacts::TGestioncontacts(QWidget *parent) : CardListWindow(spec(), parent) {}
