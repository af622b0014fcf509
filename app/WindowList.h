#pragma once

// Every window of the program, in the order of creation at start-up (the main window first).
// One line a window: X(folder, class, instance), the class declared in folder/class.h together
// with its instance. The instances, their creation and destruction and the list of headers are
// derived from this list; windows still to be written keep their place, commented out.
// clang-format off
#define VORELIS_WINDOWS(X) \
    X(app, TForm1, Form1) \
    X(app, TForm2, Form2) \
    X(reference, TForm3, Form3) \
    X(reference, TForm4, Form4) \
    X(reference, TGestioncategories, Gestioncategories) \
    X(reference, TAssistantcategories, Assistantcategories) \
    X(reference, TGestionauteurs, Gestionauteurs) \
    X(reference, TAssistantauteur, Assistantauteur) \
    X(reference, TGestionfournisseurs, Gestionfournisseurs) \
    X(reference, Teditfournisseur, Editfournisseur) \
    X(reference, TGestioncontacts, Gestioncontacts) \
    X(reference, Teditioncontact, Editioncontact) \
    X(equipment, TInventairemateriel, Inventairemateriel) \
    X(equipment, TEditionmateriel, Editionmateriel) \
    X(common, Trecherchesql, Recherchesql) \
    X(documentation, TInventairemedias, Inventairemedias) \
    X(documentation, TEditionmedia, Editionmedia) \
    X(app, TOptimizedatabase, Optimizedatabase) \
    X(routines, TGestionroutines, Gestionroutines) \
    X(routines, Teditiontour, Editiontour) \
    X(equipment, TVisualisationMateriel, VisualisationMateriel) \
    X(equipment, TVisualisationconsommables, Visualisationconsommables) \
    X(equipment, TVisualisationAcommander, VisualisationAcommander) \
    X(equipment, TVisualisationmaterielspretes, Visualisationmaterielspretes) \
    X(equipment, TVisualisationmaterielsansroutine, Visualisationmaterielsansroutine) \
    X(equipment, TVisualisationmaterielhs, Visualisationmaterielhs) \
    X(equipment, TVisualisationmaterielmaintenance, Visualisationmaterielmaintenance) \
    X(documentation, TVisualisationdocspretes, Visualisationdocspretes) \
    X(documentation, TVisualisationglobaledocs, Visualisationglobaledocs) \
    X(documentation, TVisualisationdocspartype, Visualisationdocspartype) \
    X(routines, TGestionenchainements, Gestionenchainements) \
    X(routines, TEditionenchainement, Editionenchainement) \
    X(routines, TAffecterpublic, Affecterpublic) \
    X(routines, TTesterenchainement, Testerenchainement) \
    X(sheets, TGenererchecklist, Genererchecklist) \
    X(reference, TGestionliens, Gestionliens) \
    X(reference, TEditionlien, Editionlien) \
    X(search, TRechercheparbalise, Rechercheparbalise) \
    X(search, TRecherchemotscles, Recherchemotscles) \
    X(app, TApropos, Apropos) \
    X(routines, TVisualisationroutinespartype, Visualisationroutinespartype) \
    X(reference, TExportationcontacts, Exportationcontacts) \
    X(search, TGestiontechniques, Gestiontechniques) \
    X(search, TEditiontechnique, Editiontechnique) \
    X(search, TRecherchepartechnique, Recherchepartechnique) \
    X(exchange, TImportdemasse, Importdemasse) \
    X(search, TRechercheparauteur, Rechercheparauteur) \
    X(common, TRechercheSQLAuteur, RechercheSQLAuteur) \
    X(search, TRechercheavancee, Rechercheavancee) \
    X(exchange, TImportCSV, ImportCSV) \
    X(equipment, TInventairecomptable, Inventairecomptable) \
    X(documentation, TInventairecomptabledocs, Inventairecomptabledocs) \
    X(exchange, TImportCSVMateriel, ImportCSVMateriel) \
    X(exchange, TExport, Export) \
    X(exchange, TImport, Import) \
    X(sheets, TGestionFichesTechniques, GestionFichesTechniques) \
    X(sheets, TEditionfichetechnique, Editionfichetechnique) \
    X(reference, TGestionmoteursderecherche, Gestionmoteursderecherche) \
    X(reference, TEditionmoteurderecherche, Editionmoteurderecherche) \
    X(app, TStatistiques, Statistiques) \
    X(search, TRechercheinstantanee, Rechercheinstantanee)
// clang-format on
