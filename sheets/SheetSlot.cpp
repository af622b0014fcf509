/*
 * Describes the lookup row that ties a record to one row of fiches_techniques through its
 * fiche_technique_interne column, with no creation from the selection dialog and one extra PDF
 * action.
 */
#include "sheets/SheetSlot.h"

#include "common/LookupField.h"
#include "common/SelectionDialog.h"
#include "sheets/SheetPdf.h"

namespace SheetSlot {

LookupRowSpec row()
{
    LookupRowSpec s{QStringLiteral("sheet"),
                    QStringLiteral("fiches_techniques"),
                    SelectionDialog::NoCreation,
                    QStringLiteral("fiche_technique_interne"),
                    QStringLiteral("Fiche technique associée :"),
                    QStringLiteral("Supprimer la fiche technique associée")};
    // The PDF action exports whatever sheet id the field holds when clicked.
    s.actions = {{QStringLiteral("Pdf"), QStringLiteral("Exporter au format PDF"), QStringLiteral("btn-pdf"),
                  QStyle::SP_FileIcon,
                  [](LookupField *sheet) { SheetPdf::exportForSheet(sheet->window(), sheet->id()); }}};
    s.clearedOnCancel = true;
    return s;
}

} // namespace SheetSlot
