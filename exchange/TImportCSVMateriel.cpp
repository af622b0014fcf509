/*
 * Configures the generic CSV import window for equipment: a name, the equipment record kind, the
 * standard notice head plus the three semicolon-separated fields, and the action button's text.
 */
#include "exchange/TImportCSVMateriel.h"

namespace {
CsvImportSpec spec()
{
    return {QStringLiteral("ImportCSVMateriel"), CsvImport::Kind::Equipment,
            CsvImportWindow::noticeHead()
                << QStringLiteral("Chaque champ de la ligne doit être séparé par un point-virgule (;).")
                << QStringLiteral("La liste  des champs (dans l'ordre) est la suivante :")
                << QStringLiteral("nom_du_materiel; designation (optionnelle);  valeur d'achat (optionnel);"),
            QStringLiteral("Importer en tant que matériel")};
}
} // namespace

TImportCSVMateriel::TImportCSVMateriel(QWidget *parent) : CsvImportWindow(spec(), parent) {}
