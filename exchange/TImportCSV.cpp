/*
 * Configures the generic CSV import window for documentation resources. The spec passed to the
 * base window holds a name, the documentation record kind, the notice (the standard head followed
 * by this format's field list) and the action button's text.
 */
#include "exchange/TImportCSV.h"

namespace {
CsvImportSpec spec()
{
    // The null QString adds an empty line to the notice, between the field list and the notes on
    // the type field.
    return {QStringLiteral("ImportCSV"), CsvImport::Kind::Documentation,
            CsvImportWindow::noticeHead()
                << QStringLiteral("Le fichier CSV est un fichier texte dont chaque ligne correspond à une ressource "
                                  "documentaire à importer.")
                << QStringLiteral("Chaque champ de la ligne doit être séparé par un point-virgule (;).")
                << QStringLiteral("La liste  des champs (dans l'ordre) est la suivante :")
                << QStringLiteral("auteur (optionnel); titre, description (optionnelle); type (optionnel); chemin "
                                  "vers le fichier (optionnel);")
                << QString()
                << QStringLiteral("Le champ type peut prendre les valeurs suivantes : livre, video ou fichier.")
                << QStringLiteral("Si le type vaut fichier, alors l'emplacement du fichier peut être renseigné dans "
                                  "le champ suivant."),
            QStringLiteral("Importer en tant que média")};
}
} // namespace

TImportCSV::TImportCSV(QWidget *parent) : CsvImportWindow(spec(), parent) {}
