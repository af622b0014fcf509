#include "app/Windows.h"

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

// Menu items whose windows exist so far.
void wireMenus()
{
    Form1->wire(QStringLiteral("actRangements"), [] { Form4->exec(); });
    Form1->wire(QStringLiteral("actBalises"), [] { Gestioncategories->exec(); });
    Form1->wire(QStringLiteral("actAuteurs"), [] { Gestionauteurs->exec(); });
    Form1->wire(QStringLiteral("actTechniques"), [] { Gestiontechniques->exec(); });
    Form1->wire(QStringLiteral("actFournisseurs"), [] {
        Gestionfournisseurs->SearchFilter.clear();
        Gestionfournisseurs->exec();
    });
    Form1->wire(QStringLiteral("actContacts"), [] {
        Gestioncontacts->SearchFilter.clear();
        Gestioncontacts->exec();
    });
    Form1->wire(QStringLiteral("actExportContacts"), [] { Exportationcontacts->exec(); });
    Form1->wire(QStringLiteral("actMoteurs"), [] { Gestionmoteursderecherche->exec(); });
    Form1->wire(QStringLiteral("actStatistiques"), [] { Statistiques->exec(); });
    Form1->wire(QStringLiteral("actLiens"), [] { Gestionliens->exec(); });
    Form1->wire(QStringLiteral("actInventaireMateriel"), [] { Inventairemateriel->exec(); });
    Form1->wire(QStringLiteral("actVisuRangement"), [] { VisualisationMateriel->exec(); });
    Form1->wire(QStringLiteral("actConsommables"), [] { Visualisationconsommables->exec(); });
    Form1->wire(QStringLiteral("actACommander"), [] { VisualisationAcommander->exec(); });
    Form1->wire(QStringLiteral("actHorsService"), [] { Visualisationmaterielhs->exec(); });
    Form1->wire(QStringLiteral("actMaintenance"), [] { Visualisationmaterielmaintenance->exec(); });
    Form1->wire(QStringLiteral("actMaterielsPretes"), [] { Visualisationmaterielspretes->exec(); });
    Form1->wire(QStringLiteral("actSansRoutine"), [] { Visualisationmaterielsansroutine->exec(); });
    Form1->wire(QStringLiteral("actInventaireComptable"), [] { Inventairecomptable->exec(); });
    Form1->wire(QStringLiteral("actRessources"), [] { Inventairemedias->exec(); });
    Form1->wire(QStringLiteral("actDocsPretees"), [] { Visualisationdocspretes->exec(); });
    Form1->wire(QStringLiteral("actDocsGlobale"), [] { Visualisationglobaledocs->exec(); });
    Form1->wire(QStringLiteral("actDocsParType"), [] { Visualisationdocspartype->exec(); });
    Form1->wire(QStringLiteral("actInventaireComptableDocs"), [] { Inventairecomptabledocs->exec(); });
    Form1->wire(QStringLiteral("actRoutines"), [] {
        Gestionroutines->SearchText.clear();
        Gestionroutines->exec();
    });
    Form1->wire(QStringLiteral("actRoutinesParType"), [] { Visualisationroutinespartype->exec(); });
    Form1->wire(QStringLiteral("actEnchainements"), [] { Gestionenchainements->exec(); });
    Form1->wire(QStringLiteral("actAffecterPublic"), [] { Affecterpublic->exec(); });
    Form1->wire(QStringLiteral("actTesterEnchainement"), [] { Testerenchainement->exec(); });
    Form1->wire(QStringLiteral("actFichesTechniques"), [] {
        GestionFichesTechniques->SearchText.clear();
        GestionFichesTechniques->exec();
    });
    Form1->wire(QStringLiteral("actChecklist"), [] { Genererchecklist->exec(); });
    Form1->wire(QStringLiteral("actRechercheInstantanee"), [] { Rechercheinstantanee->exec(); });
    Form1->wire(QStringLiteral("actRechercheBalise"), [] { Rechercheparbalise->exec(); });
    Form1->wire(QStringLiteral("actRechercheMotCle"), [] { Recherchemotscles->exec(); });
    Form1->wire(QStringLiteral("actRechercheTechnique"), [] { Recherchepartechnique->exec(); });
    Form1->wire(QStringLiteral("actRechercheAuteur"), [] { Rechercheparauteur->exec(); });
    Form1->wire(QStringLiteral("actRechercheAvancee"), [] { Rechercheavancee->exec(); });
    Form1->wire(QStringLiteral("actExporterXml"), [] { Export->exec(); });
    Form1->wire(QStringLiteral("actImporterXml"), [] { Import->exec(); });
    Form1->wire(QStringLiteral("actImportCsvMateriel"), [] { ImportCSVMateriel->exec(); });
    Form1->wire(QStringLiteral("actImportCsvDocs"), [] { ImportCSV->exec(); });
    Form1->wire(QStringLiteral("actImportMasse"), [] { Importdemasse->exec(); });
}

// What the add button of the selection dialogs opens, by creation kind.
void registerCreators()
{
    SelectionDialog::setCreator(SelectionDialog::StoragePlace, [] { Form3->exec(); });
    SelectionDialog::setCreator(SelectionDialog::Tag, [] { Assistantcategories->exec(); });
    SelectionDialog::setCreator(SelectionDialog::Author, [] { Assistantauteur->exec(); });
    SelectionDialog::setCreator(SelectionDialog::Technique, [] {
        Editiontechnique->EditorMode = ModeNew;
        Editiontechnique->exec();
    });
    SelectionDialog::setCreator(SelectionDialog::Contact, [] { openCard(Editioncontact, ModeNew); });
    SelectionDialog::setCreator(SelectionDialog::Supplier, [] { openCard(Editfournisseur, ModeNew); });
}

namespace {
// Shows a record in `editor`, without stepping.
std::function<void(qint64)> editAlone(RecordEditor *editor, EditorMode mode)
{
    return [editor, mode](qint64 id) {
        editor->openSingle(mode, id);
        editor->exec();
    };
}
} // namespace

// Editors that open one another.
void wireOpeners()
{
    Inventairemateriel->setEditorOpener([] { return Editionmateriel; }, [] { Editionmateriel->exec(); });
    Inventairemedias->setEditorOpener([] { return Editionmedia; }, [] { Editionmedia->exec(); });
    Gestionroutines->setEditorOpener([] { return Editiontour; }, [] { Editiontour->exec(); });
    // A loan of the contact card: the item read-only, without the way back to that card.
    Editioncontact->OpenLoan = [](const QString &type, qint64 id) {
        if (type == QLatin1String("Materiel")) {
            Editionmateriel->openSingle(ModeView, id);
            Editionmateriel->hideBorrowerCardButtonOnce();
            Editionmateriel->exec();
        } else if (type == QLatin1String("Documentation")) {
            Editionmedia->openSingle(ModeView, id);
            Editionmedia->hideBorrowerCardButtonOnce();
            Editionmedia->exec();
        }
    };
    // A routine the contact saw: read-only, without the way back to that card.
    Editioncontact->OpenRoutine = [](qint64 id) {
        Editiontour->openSingle(ModeView, id);
        Editiontour->FromContact = true;
        Editiontour->exec();
    };
    // The resources and routines of a technique are edited from its editor.
    Editiontechnique->OpenDocumentation = editAlone(Editionmedia, ModeEdit);
    Editiontechnique->OpenRoutine = editAlone(Editiontour, ModeEdit);
    // A double-click in the reports edits the record, without stepping.
    ReportWindow::setRecordOpener(ReportWindowSpec::Equipment, editAlone(Editionmateriel, ModeEdit));
    ReportWindow::setRecordOpener(ReportWindowSpec::Documentation, editAlone(Editionmedia, ModeEdit));
    ReportWindow::setRecordOpener(ReportWindowSpec::Routine, editAlone(Editiontour, ModeEdit));
    // The search results open each row in the editor of its kind, stepping through the results.
    ResultOpener::setEditor(ResultKinds::Equipment, {[] { return Editionmateriel; }, [] { Editionmateriel->exec(); }});
    ResultOpener::setEditor(ResultKinds::Documentation, {[] { return Editionmedia; }, [] { Editionmedia->exec(); }});
    ResultOpener::setEditor(ResultKinds::Routine, {[] { return Editiontour; }, [] { Editiontour->exec(); }});
    ResultOpener::setEditor(ResultKinds::WebLink, {[] { return Editionlien; }, [] { Editionlien->exec(); }});
    // The instant search also finds the records these editors show, and the named lists.
    ResultOpener::setEditor(ResultKinds::Sequence,
                            {[] { return Editionenchainement; }, [] { Editionenchainement->exec(); }});
    ResultOpener::setEditor(ResultKinds::Sheet,
                            {[] { return Editionfichetechnique; }, [] { Editionfichetechnique->exec(); }});
    ResultOpener::setEditor(ResultKinds::Technique,
                            {[] { return Editiontechnique; }, [] { Editiontechnique->exec(); }});
    ResultOpener::setEditor(ResultKinds::Contact, {[] { return Editioncontact; }, [] { Editioncontact->exec(); }});
    ResultOpener::setEditor(ResultKinds::Supplier, {[] { return Editfournisseur; }, [] { Editfournisseur->exec(); }});
    // A tag, an author or a storage place shows in its list, searched for by its name.
    const auto inList = [](ListWindow *list) {
        return [list](qint64, const QString &name) {
            list->SearchFilter = name;
            list->exec();
        };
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
        QObject::connect(editor, &RecordEditor::saved, list, [list](qint64, bool wasNew) {
            if (wasNew)
                list->SearchText.clear();
            list->Reload();
        });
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
