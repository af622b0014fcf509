#include "app/Windows.h"

#include "common/ModalGuard.h"
#include "common/ReportWindow.h"
#include "common/ResultKinds.h"
#include "common/ResultOpener.h"
#include "reference/CardForm.h"

#include <functional>

#define VORELIS_DEFINE(folder, Class, instance) Class *instance = nullptr;
VORELIS_WINDOWS(VORELIS_DEFINE)
#undef VORELIS_DEFINE

namespace Windows {

namespace {
struct Entry {
    QWidget *window;
    std::function<void()> forget;
};

// Windows in creation order, kept to destroy them in reverse.
QList<Entry> &created()
{
    static QList<Entry> list;
    return list;
}

template <typename T> void make(T *&instance, QWidget *parent)
{
    instance = new T(parent);
    created().append({instance, [&instance] { instance = nullptr; }});
}
} // namespace

namespace {
// Every window is shown through the guard: one already open is not shown again.
void show(QDialog *window)
{
    ModalGuard::run(window);
}
} // namespace

// Menu items whose windows exist so far.
void wireMenus()
{
    const auto wire = [](const char *action, QDialog *window) {
        Form1->wire(QString::fromLatin1(action), [window] { show(window); });
    };
    const auto wireList = [](const char *action, ListWindow *list, ListWindow::LeftSearch search) {
        Form1->wire(QString::fromLatin1(action), [list, search] { list->openList(search); });
    };
    wire("actRangements", Form4);
    wire("actBalises", Gestioncategories);
    wire("actAuteurs", Gestionauteurs);
    wire("actTechniques", Gestiontechniques);
    // These lists keep their search when closed; the menu starts them afresh.
    wireList("actFournisseurs", Gestionfournisseurs, ListWindow::LeftSearch::Cleared);
    wireList("actContacts", Gestioncontacts, ListWindow::LeftSearch::Cleared);
    wire("actExportContacts", Exportationcontacts);
    wire("actMoteurs", Gestionmoteursderecherche);
    wire("actStatistiques", Statistiques);
    wire("actLiens", Gestionliens);
    wire("actInventaireMateriel", Inventairemateriel);
    wire("actVisuRangement", VisualisationMateriel);
    wire("actConsommables", Visualisationconsommables);
    wire("actACommander", VisualisationAcommander);
    wire("actHorsService", Visualisationmaterielhs);
    wire("actMaintenance", Visualisationmaterielmaintenance);
    wire("actMaterielsPretes", Visualisationmaterielspretes);
    wire("actSansRoutine", Visualisationmaterielsansroutine);
    wire("actInventaireComptable", Inventairecomptable);
    wire("actRessources", Inventairemedias);
    wire("actDocsPretees", Visualisationdocspretes);
    wire("actDocsGlobale", Visualisationglobaledocs);
    wire("actDocsParType", Visualisationdocspartype);
    wire("actInventaireComptableDocs", Inventairecomptabledocs);
    wireList("actRoutines", Gestionroutines, ListWindow::LeftSearch::Cleared);
    wire("actRoutinesParType", Visualisationroutinespartype);
    wire("actEnchainements", Gestionenchainements);
    wire("actAffecterPublic", Affecterpublic);
    wire("actTesterEnchainement", Testerenchainement);
    wireList("actFichesTechniques", GestionFichesTechniques, ListWindow::LeftSearch::Cleared);
    wire("actChecklist", Genererchecklist);
    wire("actRechercheInstantanee", Rechercheinstantanee);
    wire("actRechercheBalise", Rechercheparbalise);
    wire("actRechercheMotCle", Recherchemotscles);
    wire("actRechercheTechnique", Recherchepartechnique);
    wire("actRechercheAuteur", Rechercheparauteur);
    wire("actRechercheAvancee", Rechercheavancee);
    wire("actExporterXml", Export);
    wire("actImporterXml", Import);
    wire("actImportCsvMateriel", ImportCSVMateriel);
    wire("actImportCsvDocs", ImportCSV);
    wire("actImportMasse", Importdemasse);
}

// What the add button of the selection dialogs opens, by creation kind. The add is refused while
// that window is already open beneath the dialog.
void registerCreators()
{
    const auto creator = [](SelectionDialog::Creation kind, QDialog *window, std::function<void()> open) {
        SelectionDialog::setCreator(kind, std::move(open), window);
    };
    creator(SelectionDialog::StoragePlace, Form3, [] { show(Form3); });
    creator(SelectionDialog::Tag, Assistantcategories, [] { show(Assistantcategories); });
    creator(SelectionDialog::Author, Assistantauteur, [] { show(Assistantauteur); });
    creator(SelectionDialog::Technique, Editiontechnique, [] { Editiontechnique->openRecord(ModeNew); });
    creator(SelectionDialog::Contact, Editioncontact, [] { Editioncontact->openRecord(ModeNew); });
    creator(SelectionDialog::Supplier, Editfournisseur, [] { Editfournisseur->openRecord(ModeNew); });
}

namespace {
// Shows a record in `editor`, without stepping.
std::function<void(qint64)> editAlone(RecordEditor *editor, EditorMode mode)
{
    return [editor, mode](qint64 id) { editor->openRecord(mode, id); };
}
} // namespace

// Editors that open one another.
void wireOpeners()
{
    Inventairemateriel->setEditorOpener([] { return Editionmateriel; });
    Inventairemedias->setEditorOpener([] { return Editionmedia; });
    Gestionroutines->setEditorOpener([] { return Editiontour; });
    // A loan of the contact card: the item read-only, without the way back to that card.
    Editioncontact->OpenLoan = [](const QString &type, qint64 id) {
        if (type == QLatin1String("Materiel"))
            Editionmateriel->openWithoutBorrowerCard(ModeView, id);
        else if (type == QLatin1String("Documentation"))
            Editionmedia->openWithoutBorrowerCard(ModeView, id);
    };
    // A routine the contact saw: read-only, without the way back to that card.
    Editioncontact->OpenRoutine = [](qint64 id) { Editiontour->openFromContact(id); };
    // The resources and routines of a technique are edited from its editor.
    Editiontechnique->OpenDocumentation = editAlone(Editionmedia, ModeEdit);
    Editiontechnique->OpenRoutine = editAlone(Editiontour, ModeEdit);
    // A double-click in the reports edits the record, without stepping.
    ReportWindow::setRecordOpener(ReportWindowSpec::Equipment, editAlone(Editionmateriel, ModeEdit));
    ReportWindow::setRecordOpener(ReportWindowSpec::Documentation, editAlone(Editionmedia, ModeEdit));
    ReportWindow::setRecordOpener(ReportWindowSpec::Routine, editAlone(Editiontour, ModeEdit));
    // The search results open each row in the editor of its kind, stepping through the results.
    ResultOpener::setEditor(ResultKinds::Equipment, [] { return Editionmateriel; });
    ResultOpener::setEditor(ResultKinds::Documentation, [] { return Editionmedia; });
    ResultOpener::setEditor(ResultKinds::Routine, [] { return Editiontour; });
    ResultOpener::setEditor(ResultKinds::WebLink, [] { return Editionlien; });
    // The instant search also finds the records these editors show, and the named lists.
    ResultOpener::setEditor(ResultKinds::Sequence, [] { return Editionenchainement; });
    ResultOpener::setEditor(ResultKinds::Sheet, [] { return Editionfichetechnique; });
    ResultOpener::setEditor(ResultKinds::Technique, [] { return Editiontechnique; });
    ResultOpener::setEditor(ResultKinds::Contact, [] { return Editioncontact; });
    ResultOpener::setEditor(ResultKinds::Supplier, [] { return Editfournisseur; });
    // A tag, an author or a storage place shows in its list, searched for by its name.
    const auto inList = [](ListWindow *list) {
        return [list](qint64, const QString &name) { list->openSearching(name); };
    };
    TRechercheinstantanee::setRecordViewer(SearchIndex::Tag, inList(Gestioncategories));
    TRechercheinstantanee::setRecordViewer(SearchIndex::Author, inList(Gestionauteurs));
    TRechercheinstantanee::setRecordViewer(SearchIndex::StoragePlace, inList(Form4));
}

// After a save, the list of the record's kind is listed again.
void wireReloads()
{
    // A new record empties the inventory's search, so that it shows.
    const auto reloadInventory = [](RecordEditor *editor, InventoryWindow *list) {
        QObject::connect(editor, &RecordEditor::saved, list,
                         [list](qint64, bool wasNew) { list->reloadAfterSave(wasNew); });
    };
    reloadInventory(Editionmateriel, Inventairemateriel);
    reloadInventory(Editionmedia, Inventairemedias);
    reloadInventory(Editiontour, Gestionroutines);
    QObject::connect(Editionlien, &WebRecordEditor::saved, Gestionliens,
                     [](qint64, bool wasNew) { Gestionliens->reloadAfterSave(wasNew); });
    QObject::connect(Editionmoteurderecherche, &WebRecordEditor::saved, Gestionmoteursderecherche,
                     [](qint64, bool wasNew) { Gestionmoteursderecherche->reloadAfterSave(wasNew); });
    const auto keepRow = [](ListWindow *list) { list->reloadSelecting(qMax(0, list->grid()->selectedRow())); };
    QObject::connect(Editioncontact->form(), &CardForm::saved, Gestioncontacts,
                     [keepRow] { keepRow(Gestioncontacts); });
    QObject::connect(Editfournisseur->form(), &CardForm::saved, Gestionfournisseurs,
                     [keepRow] { keepRow(Gestionfournisseurs); });
    QObject::connect(Editiontechnique, &TEditiontechnique::saved, Gestiontechniques,
                     [keepRow] { keepRow(Gestiontechniques); });
    QObject::connect(Editionenchainement, &RecordEditor::saved, Gestionenchainements,
                     [](qint64, bool wasNew) { Gestionenchainements->reloadAfterSave(wasNew); });
}

void createAll()
{
    // The main window comes first, so it gets no parent and is the parent of all others.
#define VORELIS_MAKE(folder, Class, instance) make(instance, Form1);
    VORELIS_WINDOWS(VORELIS_MAKE)
#undef VORELIS_MAKE
    wireMenus();
    registerCreators();
    wireOpeners();
    wireReloads();
}

void destroyAll()
{
    // The main window is the parent of the others: they go first, in reverse order.
    while (!created().isEmpty()) {
        Entry e = created().takeLast();
        delete e.window;
        e.forget();
    }
}

} // namespace Windows
