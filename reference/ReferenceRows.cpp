/*
 * ReferenceRows builds the look-up row specs that record editors use for a supplier, a storage
 * place or a borrower. Each spec names a key, a table, a selection dialog kind, an id column, a
 * label and a clear hint. Actions are then added, and for the supplier and borrower a callback
 * that opens the chosen record's card in view mode.
 */
#include "reference/ReferenceRows.h"

#include "common/SelectionDialog.h"
#include "reference/Teditfournisseur.h"
#include "reference/Teditioncontact.h"

namespace ReferenceRows {

LookupRowSpec supplier(const QString &cardHint)
{
    // The supplier row reads fournisseurs through id_fournisseur.
    LookupRowSpec s{QStringLiteral("supplier"),      QStringLiteral("fournisseurs"),
                    SelectionDialog::Supplier,       QStringLiteral("id_fournisseur"),
                    QStringLiteral("Fournisseur :"), QStringLiteral("Supprimer le fournisseur")};
    // The card button's hint comes from the caller, so each editor can word it for its own record.
    s.actions = {LookupRowSpec::card(cardHint)};
    // The stored id opens the supplier editor in ModeView, so the card can be looked at but not
    // changed from here.
    s.openCard = [](qint64 id) { Editfournisseur->openRecord(ModeView, id); };
    return s;
}

LookupRowSpec storage()
{
    LookupRowSpec s{QStringLiteral("storage"),     QStringLiteral("rangement"),
                    SelectionDialog::StoragePlace, QStringLiteral("id_rangement"),
                    QStringLiteral("Rangement :"), QStringLiteral("Supprimer le rangement")};
    // The storage row has no card. Its only extra action calls RecordEditor::showStorageInfo, with
    // a standard information icon used when the resource icon is missing.
    s.actions = {{QStringLiteral("Info"), QStringLiteral("Infos sur le rangement"), QStringLiteral("btn-info"),
                  QStyle::SP_MessageBoxInformation, &RecordEditor::showStorageInfo}};
    return s;
}

LookupRowSpec lender()
{
    // The borrower row reads contacts through the id_pret column.
    LookupRowSpec s{QStringLiteral("lender"),  QStringLiteral("contacts"),  SelectionDialog::Contact,
                    QStringLiteral("id_pret"), QStringLiteral("Preté à :"), QStringLiteral("Supprimer le prêt")};
    s.actions = {LookupRowSpec::card(QStringLiteral("Visualiser la fiche de l'emprunteur"))};
    // As with the supplier, the borrower opens read-only in the contact editor.
    s.openCard = [](qint64 id) { Editioncontact->openRecord(ModeView, id); };
    return s;
}

} // namespace ReferenceRows
