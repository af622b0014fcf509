/*
 * Routine list window built by InventoryWindow from one declarative InventorySpec: window size,
 * columns, search panel, listing, counts, delete cascade, delete question and button hints. build
 * then adds a check box that shows or hides the demonstration-video column and reloads the list.
 * The demo column's field name is one constant, so the spec and the toggle handler always refer to
 * the same column.
 */
#include "routines/TGestionroutines.h"

#include "routines/Routines.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString DemoField = QStringLiteral("demo_video");

InventorySpec spec()
{
    InventorySpec s;
    s.window.objectName = QStringLiteral("Gestionroutines");
    s.window.caption = QStringLiteral("Gestion des routines");
    s.window.size = QSize(899, 529);
    s.window.minimumSize = QSize(550, 410);
    GridColumn id{QStringLiteral("ID"), QStringLiteral("id"), true};
    GridColumn name{QStringLiteral("Nom de la routine"), QStringLiteral("nom"), false, false, 410};
    GridColumn creator{QStringLiteral("Créateur"), QStringLiteral("nom_createur"), false, false, 280};
    GridColumn imported{QStringLiteral("Import"), QStringLiteral("isImport"), true};
    GridColumn demo{QStringLiteral("Demo vidéo"), DemoField, true};
    s.window.columns = {id, name, creator, imported, demo};
    s.window.count = ListWindowSpec::Count::OwnLine;
    s.window.search.prompt = QStringLiteral("Rechercher une routine :");
    s.window.search.checkCaption = QStringLiteral("Rechercher également dans la description et le nom du créateur");
    s.window.search.panelWidth = 440;
    s.window.search.fieldWidth = 380;
    s.window.search.checkWidth = 380;
    // The listing, counts, cascade and delete question all come from Routines, so this window
    // holds no SQL of its own.
    s.listing = Routines::listing();
    s.counts = Routines::countTexts();
    s.cascade = Routines::deleteCascade();
    s.deleteQuestion = &Routines::deleteQuestion;
    s.searchHint = QStringLiteral("Rechercher une routine");
    s.editHint = QStringLiteral("Editer une routine");
    s.addHint = QStringLiteral("Ajouter une routine");
    s.deleteHint = QStringLiteral("Supprimer une routine");
    return s;
}
} // namespace

TGestionroutines::TGestionroutines(QWidget *parent) : InventoryWindow(spec(), parent) {}

void TGestionroutines::build()
{
    // The base build runs first so that the grid and the close row exist before the box is placed
    // and its handler looks up a column.
    InventoryWindow::build();
    m_demo = new QCheckBox(QStringLiteral("Afficher la disponibilité d'une vidéo de démonstration"), this);
    m_demo->setObjectName(QStringLiteral("demo"));
    // The count is on a line of its own under the grid; the box takes its place beside "Fermer".
    putLeftOfClose(m_demo);
    // Checking the box un-hides the column found by DemoField and unchecking hides it; the list is
    // then reloaded either way.
    connect(m_demo, &QCheckBox::toggled, this, [this](bool shown) {
        grid()->setColumnHidden(grid()->columnOf(DemoField), !shown);
        Reload();
    });
}
