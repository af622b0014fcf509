#include "app/Windows.h"

#include "common/ReportWindow.h"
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

// Editors that open one another.
void wireOpeners()
{
    Inventairemateriel->setEditorOpener([] { return Editionmateriel; }, [] { Editionmateriel->exec(); });
    // The documentation editor plugs in here once it exists: its list steps through it with
    //   Inventairemedias->setEditorOpener([] { return Editionmedia; }, [] { Editionmedia->exec(); });
    // and its reports open it through ReportWindow::setRecordOpener(ReportWindowSpec::Documentation, ...).
    // The routine editor plugs in here once it exists (its `show` also sets CreatorId = 0 for a new one):
    //   Gestionroutines->setEditorOpener([] { return Editiontour; }, [] { Editiontour->exec(); });
    // the routine report opens it through ReportWindow::setRecordOpener(ReportWindowSpec::Routine, ...),
    // and wireReloads() reloads Gestionroutines after its saves, as for the equipment.
    // A loan of the contact card: the item read-only, without the way back to that card.
    Editioncontact->OpenLoan = [](const QString &type, qint64 id) {
        if (type != QLatin1String("Materiel"))
            return;
        Editionmateriel->openSingle(ModeView, id);
        Editionmateriel->hideBorrowerCardButtonOnce();
        Editionmateriel->exec();
    };
    // A double-click in the equipment reports edits the item, without stepping.
    ReportWindow::setRecordOpener(ReportWindowSpec::Equipment, [](qint64 id) {
        Editionmateriel->openSingle(ModeEdit, id);
        Editionmateriel->exec();
    });
}

// After a save, the list of the record's kind is listed again.
void wireReloads()
{
    QObject::connect(Editionmateriel, &RecordEditor::saved, Inventairemateriel, [](qint64, bool wasNew) {
        if (wasNew)
            Inventairemateriel->SearchText.clear();
        Inventairemateriel->Reload();
    });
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
