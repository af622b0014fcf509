/*
 * Runs the main window: a black background showing one of several pictures, a menu bar built from
 * a fixed table, and the create, open, close and copy steps of a collection. The menu table fills
 * m_actions and m_menus; wire then connects commands to actions, and setCollectionState enables
 * items by whether a collection is open. The background's first paint sets the window icon and
 * starts a single update check. Opening, closing and copying run their slow steps through
 * Optimizedatabase->run after SharedQuery::close, and keep DatabaseFile, DatabasePath and the
 * search index in step with m_collection.
 */
#include "app/TForm1.h"

#include "app/Application.h"
#include "app/TApropos.h"
#include "app/TForm2.h"
#include "app/TOptimizedatabase.h"
#include "app/UpdateChecker.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/ModalGuard.h"
#include "common/StoreMessages.h"
#include "resources/Resources.h"
#include "search/SearchIndex.h"
#include "store/CollectionCopy.h"
#include "store/CollectionStore.h"
#include "store/Schema.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

namespace {

const QString InvalidFile = QStringLiteral("Ce fichier n'est pas un fichier Vorelis valide !");
// %1 receives the path in native separators.
const QString MissingFile = QStringLiteral("Le fichier %1 est introuvable.");
const QString ReadOnlyText = QStringLiteral(
    "Cette collection est en lecture seule (le fichier ou son dossier refuse l'écriture) : vous pouvez la "
    "consulter, mais aucune modification ne pourra y être enregistrée.");
const QString ReadOnlyUpgradeText = QStringLiteral(
    "Cette collection est en lecture seule (le fichier ou son dossier refuse l'écriture) : elle ne peut pas être "
    "mise à niveau pour cette version de Vorelis. Rendez-la modifiable, puis ouvrez-la de nouveau.");
// %1 receives the backup copy's path; shown only when the backup step did not succeed.
const QString BackupError = QStringLiteral(
    "La copie de sécurité de cette collection n'a pas pu être écrite :\n%1\n\n"
    "La collection n'a donc pas été mise à niveau ni ouverte, et son fichier n'a pas été modifié. "
    "Libérez de la place sur le disque ou vérifiez les droits d'écriture du dossier, puis ouvrez-la à nouveau.");

struct MenuItem {
    // An item whose caption is "-" but whose name is real, such as "sepStatistiques", also becomes
    // a separator, kept under that name so it can be looked up.
    const char *objectName; // "-" for a separator
    const char *caption;
};

struct MenuSpec {
    const char *objectName;
    const char *title;
    QVector<MenuItem> items;
};

// The main menu, top to bottom.
const QVector<MenuSpec> &menuTable()
{
    // Built once, on the first call, and shared by every later call.
    static const QVector<MenuSpec> table = {
        {"menuFichier",
         "Fichier",
         {{"actNouvelleCollection", "Nouvelle collection"},
          {"-", ""},
          {"actOuvrirCollection", "Ouvrir collection"},
          {"actFermer", "Fermer"},
          {"actEnregistrerCopie", "Enregistrer une copie..."},
          {"-", ""},
          {"actExporterXml", "Exporter au format XML..."},
          {"actImporterXml", "Importer depuis XML ..."},
          {"-", ""},
          {"actQuitter", "Quitter"}}},
        {"menuRecherche",
         "Recherche",
         {{"actRechercheInstantanee", "Recherche instantanée"},
          {"-", ""},
          {"actRechercheBalise", "Recherche par balise"},
          {"actRechercheMotCle", "Recherche par mot-clé"},
          {"actRechercheTechnique", "Recherche par technique"},
          {"actRechercheAuteur", "Recherche par auteur ou créateur"},
          {"actRechercheAvancee", "Recherche avancée"}}},
        {"menuEnvironnement",
         "Environnement",
         {{"actRangements", "Gestion des rangements"},
          {"actBalises", "Gestion des balises"},
          {"actAuteurs", "Gestion des auteurs et créateurs"},
          {"actTechniques", "Gestion des techniques"},
          {"-", ""},
          {"actFournisseurs", "Gestion des fournisseurs"},
          {"actContacts", "Gestion des contacts"},
          {"-", ""},
          {"actExportContacts", "Exportation des contacts"},
          {"-", ""},
          {"actMoteurs", "Gestion des moteurs de recherche"},
          {"sepStatistiques", "-"},
          {"actStatistiques", "Statistiques de la collection"}}},
        {"menuMateriel",
         "Matériel",
         {{"actInventaireMateriel", "Inventaire matériel"},
          {"-", ""},
          {"actVisuRangement", "Visualisation par rangement"},
          {"actConsommables", "Etat des consommables"},
          {"actACommander", "Liste des matériels à commander"},
          {"actHorsService", "Liste des matériels hors service"},
          {"actMaintenance", "Liste des matériels en maintenance"},
          {"actMaterielsPretes", "Liste des matériels prêtés"},
          {"actSansRoutine", "Liste des matériels sans routine"},
          {"actInventaireComptable", "Inventaire comptable"},
          {"-", ""},
          {"actImportCsvMateriel", "Import depuis CSV"}}},
        {"menuDocumentation",
         "Documentation",
         {{"actRessources", "Ressources documentaires"},
          {"-", ""},
          {"actLiens", "Collection de liens internet"},
          {"-", ""},
          {"actDocsPretees", "Liste des documentations prêtées"},
          {"actDocsGlobale", "Liste globale des documents"},
          {"actDocsParType", "Liste par type de documents"},
          {"actInventaireComptableDocs", "Inventaire comptable"},
          {"sepImportDocs", "-"},
          {"actImportCsvDocs", "Import depuis CSV"},
          {"actImportMasse", "Import de masse"}}},
        {"menuRoutines",
         "Routines",
         {{"actRoutines", "Liste des routines"},
          {"-", ""},
          {"actRoutinesParType", "Liste par type de routines"},
          {"-", ""},
          {"actEnchainements", "Liste des enchainements"},
          {"actAffecterPublic", "Affecter un public à un enchainement"},
          {"actTesterEnchainement", "Tester un enchainement sur un public"},
          {"-", ""},
          {"actChecklist", "Création de checklist"},
          {"actFichesTechniques", "Création de fiches techniques"}}},
        {"menuAide", "?", {{"actAPropos", "A propos ..."}}},
    };
    return table;
}

// The menus greyed out while no collection is open; Fichier and ? stay usable.
const char *const CollectionMenus[] = {"menuRecherche", "menuEnvironnement", "menuMateriel", "menuDocumentation",
                                       "menuRoutines"};

} // namespace

BackgroundView::BackgroundView(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

void BackgroundView::setPicture(const QString &name)
{
    m_picture = name;
    // The picture is decoded on another thread so the constructor does not wait for it; the next
    // paint reads the future.
    m_firstPicture = std::async(std::launch::async, [name] { return Resources::image(name); });
    update();
}

// Example: a 1920×1200 picture in a 1280×1000 area is drawn at (0,0) as 1280×1000, squeezed out of
// shape; an 800×600 picture is drawn unscaled at (240,200).
QRect BackgroundView::placement(const QSize &picture, const QSize &area)
{
    // Each side is shrunk on its own: the proportions are not kept.
    const QSize s(qMin(picture.width(), area.width()), qMin(picture.height(), area.height()));
    return QRect(QPoint((area.width() - s.width()) / 2, (area.height() - s.height()) / 2), s);
}

void BackgroundView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // On the first paint get() waits for the load and leaves the future invalid, so later paints
    // load the image again by name.
    const QImage picture = m_firstPicture.valid() ? m_firstPicture.get() : Resources::image(m_picture);
    if (!picture.isNull())
        p.drawImage(placement(picture.size(), size()), picture);
    // firstPainted is emitted once per view, however many paints follow.
    if (!m_painted) {
        m_painted = true;
        emit firstPainted();
    }
}

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vorelis"));
    setFocusPolicy(Qt::StrongFocus);
    Dialogs::setMainWindow(this);
    // This size applies when the window leaves the maximised state set below.
    resize(1280, 1000);

    m_background = new BackgroundView(this);
    m_background->setObjectName(QStringLiteral("background"));
    m_background->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(m_background);

    // Seeded from the clock; bounded(6) yields 0 to 5, which backgroundForDraw maps to a picture
    // name.
    QRandomGenerator random(quint32(QDateTime::currentMSecsSinceEpoch()));
    m_backgroundName = backgroundForDraw(int(random.bounded(6)));
    m_background->setPicture(m_backgroundName);

    // buildMenu must come first: setCollectionState looks up the actions and menus it creates.
    buildMenu();
    setCollectionState(false);
    setWindowState(windowState() | Qt::WindowMaximized);

    // The checker must exist before the connections below; the queued connection runs
    // afterFirstPicture only after the paint that emitted firstPainted has returned.
    m_update = new UpdateChecker(this);
    // The icon and the update check wait until the window has been painted: the icon's pictures,
    // the network libraries and the request do not hold back the first picture the user sees.
    connect(m_background, &BackgroundView::firstPainted, this, &TForm1::afterFirstPicture, Qt::QueuedConnection);
    connect(m_update, &UpdateChecker::newVersionAvailable, this, [] {
        Dialogs::warning(QStringLiteral("Une nouvelle version de Vorelis est disponible sur le site officiel. Il est "
                                        "conseillé d'appliquer cette mise à jour"));
    });

    wire(QStringLiteral("actNouvelleCollection"), [this] { NewCollection(); });
    wire(QStringLiteral("actOuvrirCollection"), [this] { OpenCollection(); });
    wire(QStringLiteral("actFermer"), [this] { CloseCollection(); });
    wire(QStringLiteral("actEnregistrerCopie"), [this] { SaveCopy(); });
    wire(QStringLiteral("actQuitter"), [this] { Quit(); });
    wire(QStringLiteral("actAPropos"), [] { ModalGuard::run(Apropos); });
}

TForm1::~TForm1() = default;

// Values with no case of their own, draws 0 and 4 included, give img1; 1, 2, 3 and 5 give img2,
// img3, img4 and img6.
QString TForm1::backgroundForDraw(int draw)
{
    switch (draw) {
    case 1:
        return QStringLiteral("img2");
    case 2:
        return QStringLiteral("img3");
    case 3:
        return QStringLiteral("img4");
    case 5:
        return QStringLiteral("img6");
    default:
        return QStringLiteral("img1");
    }
}

QString TForm1::titleFor(const QString &collectionName)
{
    // "[*]" is Qt's modified mark in a title: doubled, it shows as typed.
    QString name = collectionName;
    // Example: "Tours [*]" becomes "Vorelis - Tours [*][*]", which the window shows as "Vorelis -
    // Tours [*]".
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return QStringLiteral("Vorelis - ") + name;
}

QString TForm1::folderOf(const QString &file)
{
    // QDir::separator() is the native one, so callers pass native paths. Example on Windows:
    // "C:\Magie\a.vrl" gives "C:\Magie\" with its trailing separator; a bare name gives an empty
    // string.
    const int slash = file.lastIndexOf(QDir::separator());
    return slash < 0 ? QString() : file.left(slash + 1);
}

void TForm1::buildMenu()
{
    for (const MenuSpec &spec : menuTable()) {
        QMenu *m = menuBar()->addMenu(QString::fromUtf8(spec.title));
        m->setObjectName(QString::fromLatin1(spec.objectName));
        m->menuAction()->setObjectName(QString::fromLatin1(spec.objectName) + QStringLiteral("Action"));
        m_menus.insert(m->objectName(), m);
        for (const MenuItem &item : spec.items) {
            const QString name = QString::fromLatin1(item.objectName);
            QAction *a = nullptr;
            // Either a "-" name or a "-" caption makes a separator; only a separator with a real
            // name keeps it.
            if (name == QLatin1String("-") || QString::fromUtf8(item.caption) == QLatin1String("-")) {
                a = m->addSeparator();
                if (name != QLatin1String("-"))
                    a->setObjectName(name);
            } else {
                a = m->addAction(QString::fromUtf8(item.caption));
                a->setObjectName(name);
            }
            // Unnamed separators have an empty object name and stay out of m_actions; a repeated
            // name would replace the earlier entry.
            if (!a->objectName().isEmpty())
                m_actions.insert(a->objectName(), a);
        }
    }
    // The bulk import starts hidden; setHiddenImportVisible shows it while Ctrl is held.
    action(QStringLiteral("actImportMasse"))->setVisible(false);
    action(QStringLiteral("actRechercheInstantanee"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
}

QAction *TForm1::action(const QString &objectName) const
{
    // Returns null for an unknown name, and the callers in this file use the result unchecked, so
    // every name they pass must appear in menuTable.
    return m_actions.value(objectName);
}

QMenu *TForm1::menu(const QString &objectName) const
{
    return m_menus.value(objectName);
}

void TForm1::wire(const QString &objectName, const std::function<void()> &command)
{
    QAction *a = action(objectName);
    // In release builds an unknown name is skipped silently and the command is never connected.
    Q_ASSERT_X(a, "TForm1::wire", "unknown menu item");
    if (a)
        connect(a, &QAction::triggered, this, [command] { command(); });
}

void TForm1::setCollectionState(bool open, const QString &name)
{
    // SaveCopy checks m_open before doing anything.
    m_open = open;
    action(QStringLiteral("actNouvelleCollection"))->setEnabled(!open);
    action(QStringLiteral("actOuvrirCollection"))->setEnabled(!open);
    action(QStringLiteral("actFermer"))->setEnabled(open);
    action(QStringLiteral("actEnregistrerCopie"))->setEnabled(open);
    action(QStringLiteral("actExporterXml"))->setEnabled(open);
    action(QStringLiteral("actImporterXml"))->setEnabled(open);
    action(QStringLiteral("actRechercheInstantanee"))->setEnabled(open);
    for (const char *m : CollectionMenus)
        menu(QString::fromLatin1(m))->menuAction()->setEnabled(open);
    // The collection name goes through titleFor so a "[*]" in it is not taken as the modified
    // mark.
    setWindowTitle(open ? titleFor(name) : QStringLiteral("Vorelis"));
}

void TForm1::setHiddenImportVisible(bool visible)
{
    action(QStringLiteral("sepImportDocs"))->setVisible(visible);
    action(QStringLiteral("actImportMasse"))->setVisible(visible);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // Only the Ctrl key shows the hidden items, but any key release hides them again, such as
    // releasing another key while Ctrl is still down.
    if (event->key() == Qt::Key_Control)
        setHiddenImportVisible(true);
    QMainWindow::keyPressEvent(event);
}

void TForm1::keyReleaseEvent(QKeyEvent *event)
{
    setHiddenImportVisible(false);
    QMainWindow::keyReleaseEvent(event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Should no paint come (a window shown off screen), the first showing still asks.
    if (!m_updateAsked)
        QTimer::singleShot(UpdateAfterShowingMs, this, &TForm1::afterFirstPicture);
}

void TForm1::afterFirstPicture()
{
    // This can be reached twice, from the first paint and from the timer in showEvent; m_iconSet
    // and m_updateAsked make each step happen once.
    if (!m_iconSet) {
        m_iconSet = true;
        Application::setIcon();
    }
    askForUpdate();
}

void TForm1::askForUpdate()
{
    if (m_updateAsked)
        return;
    m_updateAsked = true;
    m_update->start();
}

void TForm1::NewCollection()
{
    // DatabaseFile stays empty unless the wizard's call to CreateCollection succeeds.
    DatabaseFile.clear();
    // On "Valider" the wizard calls CreateCollection, which opens the file and the menus.
    ModalGuard::run(Form2);
}

bool TForm1::CreateCollection(const QString &path, const QString &name)
{
    // The current collection is closed first; on failure false is returned without touching
    // DatabaseFile, DatabasePath or the menus.
    m_collection.close();
    QString error;
    if (!CollectionStore::createFile(path, name, &error) || !m_collection.open(path, &error)) {
        qWarning("Collection not created: %s", qPrintable(error));
        return false;
    }
    // DatabasePath uses native separators and ends with one; DatabaseFile keeps the path as given.
    DatabasePath = folderOf(QDir::toNativeSeparators(path));
    DatabaseFile = path;
    SearchIndex::instance().attach(m_collection.database(), path);
    setCollectionState(true, name);
    return true;
}

void TForm1::refuseOpen(const QString &message)
{
    // Undoes what an open attempt may have set, then tells the user; DatabasePath is left as it
    // was.
    m_collection.close();
    DatabaseFile.clear();
    setCollectionState(false);
    Dialogs::error(message);
}

void TForm1::OpenCollection()
{
    FileDialogs::Options o = FileDialogs::collectionOptions(QStringLiteral("Ouvrir collection"));
    o.mustExist = true;
    const QString path = FileDialogs::openFile(o);
    // A cancelled dialog returns an empty path, and only a warning follows.
    if (path.isEmpty()) {
        Dialogs::warning(QStringLiteral("Ouverture de collection annulée"));
        return;
    }
    OpenCollectionFile(path);
}

void TForm1::OpenCollectionFile(const QString &path)
{
    // Closed before any check, so a refused open leaves no collection open.
    m_collection.close();
    // The open dialog offers existing files only; a file named elsewhere may be gone, and
    // opening a missing file would create an empty one.
    if (!QFileInfo(path).isFile()) {
        refuseOpen(MissingFile.arg(QDir::toNativeSeparators(path)));
        return;
    }
    DatabaseFile = path;
    DatabasePath = folderOf(QDir::toNativeSeparators(path));
    // A file that cannot take writes is opened for reading only: every write then fails and says
    // so, and nothing (compaction included) touches the file.
    const bool readOnly = !CollectionStore::isWritable(path);
    // Writability is decided before opening; open's error text is not requested, and the user sees
    // InvalidFile instead.
    if (!m_collection.open(path, nullptr, readOnly)) {
        refuseOpen(InvalidFile);
        return;
    }
    // inspect sorts the opened database into not a collection, newer than this program, or a
    // version to accept as is or upgrade.
    const CollectionStore::Identity identity = CollectionStore::inspect(m_collection.database());
    if (identity.status == CollectionStore::Identity::NotACollection) {
        refuseOpen(InvalidFile);
        return;
    }
    if (identity.status == CollectionStore::Identity::TooRecent) {
        refuseOpen(QStringLiteral("Vous devez mettre à jour votre version de Vorelis pour pouvoir ouvrir ce fichier"));
        return;
    }
    // An older file needs an upgrade, which a read-only file cannot take, so it is refused rather
    // than shown.
    if (readOnly && identity.version != Schema::CurrentVersion) {
        refuseOpen(ReadOnlyUpgradeText);
        return;
    }

    setWindowTitle(titleFor(identity.name));
    SharedQuery::close();
    if (identity.version == Schema::CurrentVersion) {
        // Compaction is added only for a writable file with space to reclaim; otherwise the list
        // stays empty.
        QVector<TOptimizedatabase::Step> steps;
        // A file last closed after edits was compacted then: nothing to do again.
        if (!readOnly && CollectionStore::hasSpaceToReclaim(m_collection.database()))
            steps << Optimizedatabase->compaction();
        Optimizedatabase->run(QStringLiteral("Ouverture de la base Vorelis"),
                              QStringLiteral("Ouverture et optimisation de la base de données en cours ..."), steps);
    } else {
        // After the upgrade no older program reads the file: a copy of it comes first, and without
        // one nothing is changed. The upgrade runs before the compaction, so a refused upgrade
        // leaves the file as it was.
        const QString copy = CollectionStore::backupName(path, identity.version);
        // copied records whether the backup step succeeded and picks the message if the run fails:
        // after a good copy the file is reported invalid, otherwise BackupError names the copy's
        // path.
        bool copied = false;
        QString error;
        // The steps are the backup, the upgrade and the compaction, in that order; the lambdas
        // hold references to copied and error, which are filled as the steps run.
        const bool upgraded = Optimizedatabase->run(
            QStringLiteral("Ouverture de la base Vorelis"),
            QStringLiteral("Mise à niveau de la base de données en cours ..."),
            {{[path, copy, &copied, &error] { return copied = CollectionStore::backup(path, copy, &error); }, true},
             {[this, identity, &error] { return CollectionStore::upgrade(m_collection.database(), identity, &error); }},
             Optimizedatabase->compaction()});
        if (!upgraded) {
            qWarning("Upgrade refused: %s", qPrintable(error));
            refuseOpen(copied ? InvalidFile : BackupError.arg(QDir::toNativeSeparators(copy)));
            return;
        }
    }
    // Reached for both current and upgraded files: the index is attached, the collection is marked
    // unchanged, and the menus open under the stored name.
    SearchIndex::instance().attach(m_collection.database(), path);
    m_collection.markUnchanged();
    setCollectionState(true, identity.name);
    // The read-only notice comes once the collection is open, so it can still be browsed.
    if (readOnly)
        Dialogs::warning(ReadOnlyText);
}

void TForm1::CloseCollection()
{
    // Queries are closed and the index warned first, compaction runs only if needed, then the file
    // is closed; SearchIndex::closed still reads DatabaseFile, which is cleared only afterwards.
    SharedQuery::close();
    SearchIndex::instance().closing();
    QVector<TOptimizedatabase::Step> steps;
    if (m_collection.needsCompaction())
        steps << Optimizedatabase->compaction();
    Optimizedatabase->run(QStringLiteral("Fermeture de la base Vorelis"),
                          QStringLiteral("Fermeture et optimisation de la base de données en cours ..."), steps);
    m_collection.close();
    SearchIndex::instance().closed(DatabaseFile);
    setCollectionState(false);
    DatabaseFile.clear();
    Form2->reset();
}

QString TForm1::copyMessage(const CollectionCopy::Result &result, const QString &target)
{
    const QString file = QDir::toNativeSeparators(target);
    const QString notWritten =
        QStringLiteral("La copie de la collection n'a pas été enregistrée dans le fichier :\n%1\n\n").arg(file);
    const QString nothingLeft =
        QStringLiteral("\n\nAucun fichier n'a été laissé à moitié écrit, et un fichier qui portait "
                       "déjà ce nom n'a pas été modifié.");
    // Failed, and any outcome without a case, fall through to the system error text carrying
    // result.detail.
    switch (result.outcome) {
    case CollectionCopy::Result::Written:
        return QStringLiteral("Une copie de la collection a été enregistrée dans le fichier :\n%1").arg(file);
    case CollectionCopy::Result::SameFile:
        return QStringLiteral("La copie ne peut pas remplacer la collection ouverte ni son journal :\n%1\n\n"
                              "Choisissez un autre nom de fichier.")
            .arg(file);
    case CollectionCopy::Result::FolderRefused:
        return notWritten +
               QStringLiteral("Le dossier n'existe pas ou n'accepte pas l'écriture. Choisissez un autre dossier.") +
               nothingLeft;
    case CollectionCopy::Result::DiskFull:
        return notWritten + QStringLiteral("Le disque est plein. Libérez de la place ou choisissez un autre disque.") +
               nothingLeft;
    case CollectionCopy::Result::CheckFailed:
        return notWritten +
               QStringLiteral("Le fichier écrit n'a pas passé les contrôles d'ouverture d'une collection.") +
               nothingLeft;
    case CollectionCopy::Result::Failed:
        break;
    }
    return notWritten + QStringLiteral("Erreur du système : %1").arg(result.detail) + nothingLeft;
}

void TForm1::SaveCopy()
{
    // Does nothing without an open collection, whatever the caller.
    if (!m_open)
        return;
    FileDialogs::Options o = FileDialogs::collectionOptions(QStringLiteral("Enregistrer une copie de la collection"));
    // The save dialog starts in the open collection's folder.
    o.directory = QFileInfo(DatabaseFile).absolutePath();
    const QString target = FileDialogs::saveFile(o);
    if (target.isEmpty())
        return;
    // The copy is read from the file, where every write is already committed.
    SharedQuery::close();
    // The path is copied into a local, so the step's lambda holds its own value.
    const QString source = DatabaseFile;
    CollectionCopy::Result result;
    Optimizedatabase->run(QStringLiteral("Copie de la collection"),
                          QStringLiteral("Enregistrement d'une copie de la collection en cours ..."),
                          {{[source, target, &result] {
                                // result is written inside the step and read after run, for both
                                // the message text and whether it is shown as an error.
                                result = CollectionCopy::write(source, target);
                                return result.ok();
                            },
                            true}});
    if (result.ok())
        Dialogs::information(copyMessage(result, target));
    else
        Dialogs::error(copyMessage(result, target));
}

void TForm1::Quit()
{
    // Closes the main window, the same path as its close button.
    close();
}
