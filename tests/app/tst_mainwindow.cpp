/*
 * Drives the main window Form1 and its global dialogs end to end through their menu actions.
 * FileDialogs::Testing::push queues the answer for the next file dialog, and Dialogs::Testing
 * records every message box so that last() and log() can check what the user was told. init
 * rebuilds the windows before each test and cleanup destroys them, so each test starts with no
 * collection open; tests that need one open restart through TestSupport. Fixture files are built
 * in m_dir with raw SQL, SchemaHistory or byte edits. Menu enabling is compared as a string of
 * flags from menuState.
 */
#include "../store/SchemaHistory.h"
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/TOptimizedatabase.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/ListWindow.h"
#include "common/RecordEditor.h"
#include "common/RecordGrid.h"
#include "documentation/TEditionmedia.h"
#include "equipment/TEditionmateriel.h"
#include "equipment/TInventairemateriel.h"
#include "reference/NamedLists.h"
#include "reference/TGestioncontacts.h"
#include "reference/Teditioncontact.h"
#include "resources/Resources.h"
#include "routines/TGestionroutines.h"
#include "routines/Teditiontour.h"
#include "sheets/TEditionfichetechnique.h"
#include "store/Collection.h"
#include "store/CollectionCopy.h"
#include "store/CollectionStore.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <memory>

#include <sys/resource.h>

using Dialogs::Testing::last;

namespace {

// The enabled state of every item that depends on the collection, in one text to compare.
QString menuState()
{
    // One digit per item, "1" when enabled: first the six actions, then the seven top-level menus,
    // giving a 13-character string.
    QStringList s;
    for (const char *a : {"actNouvelleCollection", "actOuvrirCollection", "actFermer", "actExporterXml",
                          "actImporterXml", "actQuitter"})
        s << QString::number(Form1->action(QString::fromLatin1(a))->isEnabled());
    for (const char *m : {"menuFichier", "menuRecherche", "menuEnvironnement", "menuMateriel", "menuDocumentation",
                          "menuRoutines", "menuAide"})
        s << QString::number(Form1->menu(QString::fromLatin1(m))->menuAction()->isEnabled());
    // Example: with no collection open, new, open and quit give 1,1,0,0,0,1, and only Fichier and
    // "?" are enabled among the menus, giving 1,0,0,0,0,0,1, which together are ClosedState.
    return s.join(QString());
}

// File and help items only: the actions new and open are enabled, close, export and import are
// not, quit is; among the menus only menuFichier and menuAide are enabled.
const QString ClosedState = QStringLiteral("1100011"
                                           "000001");
// The reverse for new and open, which are disabled while a collection is open; every other action
// and every menu is enabled.
const QString OpenState = QStringLiteral("0011111"
                                         "111111");

// Replaces the whole file with the given bytes; the result of open and write is not checked.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Starts from an empty file so that the Collection opens a fresh database, then runs each
// statement without checking whether it succeeded.
void runSql(const QString &path, const QStringList &statements)
{
    Collection c(QStringLiteral("fixture"));
    writeFile(path, QByteArray());
    c.open(path);
    for (const QString &s : statements)
        c.query().exec(s);
}

// Statements run on a connection of another program, not the application's.
void rawSql(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("other-program");
    {
        // A named connection that is separate from the application's, so the file is changed as if
        // by another program.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &sql : statements)
            QVERIFY2(q.exec(sql), qPrintable(sql));
        // The query and the database handle go out of scope at the end of this block, before
        // removeDatabase, which expects no remaining use of the connection.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A collection holding about 1.2 MB of tags, compact.
QString bulkCollection(const QString &path)
{
    // An empty path is returned if the file cannot be created, and callers check for it.
    if (!CollectionStore::createFile(path, QStringLiteral("Gros")))
        return QString();
    // 300 rows each holding the number and the 4000 hex characters of 2000 random bytes, about 300
    // × 4000 = 1.2 MB.
    rawSql(path, {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                 "INSERT INTO categorie (nom) SELECT i || hex(randomblob(2000)) FROM n")});
    return path;
}

qint64 pragma(const QString &name)
{
    QSqlQuery &q = Form1->Query();
    const qint64 v = q.exec(QStringLiteral("PRAGMA ") + name) && q.next() ? q.value(0).toLongLong() : -1;
    q.finish();
    return v;
}

// The queued path is taken by the open dialog that the action shows; an empty path acts as a
// cancelled dialog.
void openThroughMenu(const QString &path)
{
    FileDialogs::Testing::push(path);
    Form1->action(QStringLiteral("actOuvrirCollection"))->trigger();
}

} // namespace

// Each slot drives the real windows; m_dir holds every fixture file for the run.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithOnlyFileAndHelp();
    void windowsBuiltWhenFirstNeeded_data();
    void windowsBuiltWhenFirstNeeded();
    void menuCaptionsInOrder();
    void createOpenCloseSwitchesMenusAndTitle();
    void wizardEnablingRule_data();
    void wizardEnablingRule();
    void wizardSaveDialog();
    void wizardCannotWrite();
    void cancelledOpenChangesNothing();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void readOnlyCollectionOpensForReading_data();
    void readOnlyCollectionOpensForReading();
    void namedFileOpensAsFromTheMenu();
    void damagedFilesAreRefusedUntouched();
    void upgradesAnOlderFile();
    void failedCopyBlocksTheUpgrade();
    void openCompactsOnlyWhatCanBeReclaimed_data();
    void openCompactsOnlyWhatCanBeReclaimed();
    void closeCompactsOnlyAfterChanges_data();
    void closeCompactsOnlyAfterChanges();
    void compactionLeavesTheInterfaceRunning();
    void compactionLabelShowsWhole();
    void refusedUpgradeKeepsFileAndState();
    void ctrlRevealsMassImport();
    void backgroundDraws();
    void iconFollowsTheFirstPicture();
    void backgroundPlacement();
    void backgroundShowsThePicture_data();
    void backgroundShowsThePicture();
    void standardDialogsSpeakFrench();
    void quitClosesTheMainWindow();
    void copyOnlyWhileACollectionIsOpen();
    void savesACopy_data();
    void savesACopy();

private:
    QTemporaryDir m_dir;
};

void TestMainWindow::initTestCase()
{
    TestSupport::initGui();
}

// Fresh windows and an empty message log for each test, so last() only sees this test's dialogs.
void TestMainWindow::init()
{
    TestSupport::createWindows();
    Dialogs::Testing::clear();
}

void TestMainWindow::cleanup()
{
    TestSupport::destroyWindows();
}

// The lists and editors are created at start-up with their caption only; their contents come
// with the first showing or the first call that reaches them.
void TestMainWindow::windowsBuiltWhenFirstNeeded_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("shown"); // reached by showing it, else through a getter
    QTest::addColumn<QString>("part");
    QTest::newRow("inventory list shown") << "Inventairemateriel" << true << "grid";
    QTest::newRow("routine list reached") << "Gestionroutines" << false << "demo";
    QTest::newRow("contact list reached") << "Gestioncontacts" << false << "grid";
    QTest::newRow("equipment editor reached") << "Editionmateriel" << false << "name";
    QTest::newRow("routine editor shown") << "Editiontour" << true << "pages";
    QTest::newRow("documentation editor reached") << "Editionmedia" << false << "name";
    QTest::newRow("sheet editor reached") << "Editionfichetechnique" << false << "pages";
    QTest::newRow("contact card reached") << "Editioncontact" << false << "tabs";
}

void TestMainWindow::windowsBuiltWhenFirstNeeded()
{
    QFETCH(QString, window);
    QFETCH(bool, shown);
    QFETCH(QString, part);
    // Used only by the shown rows, which reopen the windows with a new collection in it.
    QTemporaryDir dir;
    if (shown) {
        TestSupport::destroyWindows();
        TestSupport::startWithNewCollection(dir);
    }
    // Maps each data-row name to the global window pointer of the same name.
    const QHash<QString, QDialog *> windows{{"Inventairemateriel", Inventairemateriel},
                                            {"Gestionroutines", Gestionroutines},
                                            {"Gestioncontacts", Gestioncontacts},
                                            {"Editionmateriel", Editionmateriel},
                                            {"Editiontour", Editiontour},
                                            {"Editionmedia", Editionmedia},
                                            {"Editionfichetechnique", Editionfichetechnique},
                                            {"Editioncontact", Editioncontact}};
    QDialog *w = windows.value(window);
    auto *deferred = dynamic_cast<DeferredBuild *>(w);
    QVERIFY(deferred);
    QVERIFY(!deferred->isBuilt());
    // Lists must already have their caption before being built; record editors are exempt.
    QVERIFY(!w->windowTitle().isEmpty() || qobject_cast<RecordEditor *>(w));
    // The named part must not exist yet, which shows the contents are still deferred.
    QVERIFY(!w->findChild<QWidget *>(part));

    QWidget *reached = nullptr;
    if (shown) {
        if (auto *editor = qobject_cast<RecordEditor *>(w)) {
            // A record editor is shown by opening a new record; the part is looked up on that
            // showing.
            TestSupport::onNextShowing(editor, [&] { reached = editor->findChild<QWidget *>(part); });
            editor->openRecord(ModeNew);
        } else {
            TestSupport::whileShown(w, [&] { reached = w->findChild<QWidget *>(part); });
        }
        QVERIFY(reached);
    } else if (auto *list = qobject_cast<ListWindow *>(w)) {
        reached = part == QLatin1String("grid") ? static_cast<QWidget *>(list->grid())
                                                : static_cast<QWidget *>(Gestionroutines->demoBox());
        QCOMPARE(reached->objectName(), part);
    } else {
        auto *editor = qobject_cast<RecordEditor *>(w);
        // Editors are reached through nameField() for "name", else through pages().
        reached = part == QLatin1String("name") ? static_cast<QWidget *>(editor->nameField())
                                                : static_cast<QWidget *>(editor->pages());
        QVERIFY(reached);
        QCOMPARE(reached->objectName(), part);
    }
    // Reaching the part, by either path, must have built the window.
    QVERIFY(deferred->isBuilt());
}

void TestMainWindow::startsWithOnlyFileAndHelp()
{
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Vorelis"));
    QCOMPARE(menuState(), ClosedState);
    QVERIFY(Form1->DatabaseFile.isEmpty());
    // Mass import stays hidden until Control is held, as ctrlRevealsMassImport shows.
    QVERIFY(!Form1->action(QStringLiteral("actImportMasse"))->isVisible());
}

void TestMainWindow::menuCaptionsInOrder()
{
    QStringList seen;
    // Walks the menu bar in order, recording each top caption then its entries, with "-" for
    // separators, as one flat list.
    for (QAction *top : Form1->menuBar()->actions()) {
        seen << top->text();
        for (QAction *a : top->menu()->actions()) {
            // The entries added beyond the original menu are checked apart.
            if (a->objectName() == QLatin1String("sepStatistiques") ||
                a->objectName() == QLatin1String("actStatistiques"))
                continue;
            seen << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
    }
    // The expected list, with "|" between entries, covers Fichier, Recherche, Environnement,
    // Matériel, Documentation, Routines and "?".
    const QStringList expected =
        QStringLiteral(
            "Fichier|Nouvelle collection|-|Ouvrir collection|Fermer|Enregistrer une copie...|-|Exporter au format "
            "XML...|Importer depuis XML "
            "...|-|Quitter|Recherche|Recherche instantanée|-|Recherche par balise|Recherche par mot-clé|Recherche par "
            "technique|Recherche par "
            "auteur ou créateur|Recherche avancée|Environnement|Gestion des rangements|Gestion des balises|Gestion des "
            "auteurs et créateurs|Gestion des techniques|-|Gestion des fournisseurs|Gestion des contacts|-|Exportation "
            "des contacts|-|Gestion des moteurs de recherche|Matériel|Inventaire matériel|-|Visualisation par "
            "rangement|Etat des consommables|Liste des matériels à commander|Liste des matériels hors service|Liste "
            "des "
            "matériels en maintenance|Liste des matériels prêtés|Liste des matériels sans routine|Inventaire "
            "comptable|-|Import depuis CSV|Documentation|Ressources documentaires|-|Collection de liens "
            "internet|-|Liste "
            "des documentations prêtées|Liste globale des documents|Liste par type de documents|Inventaire "
            "comptable|-|Import depuis CSV|Import de masse|Routines|Liste des routines|-|Liste par type de "
            "routines|-|Liste des enchainements|Affecter un public à un enchainement|Tester un enchainement sur un "
            "public|-|Création de checklist|Création de fiches techniques|?|A propos ...")
            .split(QLatin1Char('|'));
    QCOMPARE(seen, expected);
}

void TestMainWindow::createOpenCloseSwitchesMenusAndTitle()
{
    const QString path = m_dir.filePath(QStringLiteral("cycle.vrl"));
    // Queued for the wizard's choose button, clicked from the timer below.
    FileDialogs::Testing::push(path);
    // The wizard runs modally inside the trigger; this zero-delay timer fires once its event loop
    // is running, fills the wizard and validates it.
    QTimer::singleShot(0, [] {
        Form2->nameEdit()->setText(QStringLiteral("Mon spectacle"));
        Form2->chooseButton()->click();
        QVERIFY(Form2->validateButton()->isEnabled());
        Form2->validateButton()->click();
    });
    Form1->action(QStringLiteral("actNouvelleCollection"))->trigger();
    // A validated wizard has closed by the time trigger returns.
    QVERIFY(!Form2->isVisible());
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Vorelis - Mon spectacle"));
    QCOMPARE(menuState(), OpenState);
    QCOMPARE(Form1->DatabaseFile, path);
    // DatabasePath is the collection's folder with a trailing separator.
    QCOMPARE(Form1->DatabasePath, m_dir.path() + QLatin1Char('/'));

    // Closing goes through the Optimizedatabase dialog with closing captions.
    Form1->action(QStringLiteral("actFermer"))->trigger();
    QCOMPARE(Optimizedatabase->windowTitle(), QStringLiteral("Fermeture de la base Vorelis"));
    QCOMPARE(Optimizedatabase->label()->text(),
             QStringLiteral("Fermeture et optimisation de la base de données en cours ..."));
    QVERIFY(!Optimizedatabase->lastCompactionRan()); // nothing written since creation
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Vorelis"));
    QCOMPARE(menuState(), ClosedState);
    QVERIFY(Form1->DatabaseFile.isEmpty());
    QVERIFY(!Form1->collection().isOpen());
    // The wizard's fields are cleared on close, so the next new collection starts empty.
    QVERIFY(Form2->nameEdit()->text().isEmpty());
    QVERIFY(Form2->pathEdit()->text().isEmpty());
    QVERIFY(!Form2->validateButton()->isEnabled());

    // Reopening shows the opening captions and no message at all.
    openThroughMenu(path);
    QCOMPARE(Optimizedatabase->windowTitle(), QStringLiteral("Ouverture de la base Vorelis"));
    QCOMPARE(Optimizedatabase->label()->text(),
             QStringLiteral("Ouverture et optimisation de la base de données en cours ..."));
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Vorelis - Mon spectacle"));
    QCOMPARE(menuState(), OpenState);
    QVERIFY(Dialogs::Testing::log().isEmpty());
    // A literal "[*]" in a collection name is doubled, which Qt's window title shows as "[*]"
    // rather than as the modified-document marker.
    QCOMPARE(TForm1::titleFor(QStringLiteral("Gala [*] 2026")), QStringLiteral("Vorelis - Gala [*][*] 2026"));
}

void TestMainWindow::wizardEnablingRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("both") << "Magie"
                          << "/tmp/a.vrl" << true;
    QTest::newRow("blank name still counts") << "   "
                                             << "/tmp/a.vrl" << true;
    QTest::newRow("no path") << "Magie"
                             << "" << false;
    QTest::newRow("no name") << ""
                             << "/tmp/a.vrl" << false;
    QTest::newRow("neither") << ""
                             << "" << false;
}

void TestMainWindow::wizardEnablingRule()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(bool, enabled);
    // The validate button starts disabled because init built a fresh wizard.
    QVERIFY(!Form2->validateButton()->isEnabled());
    Form2->pathEdit()->setText(path);
    // Typed keys, not setText, so the name field's editing signals run; a name of spaces still
    // counts as given.
    QTest::keyClicks(Form2->nameEdit(), name);
    QCOMPARE(Form2->validateButton()->isEnabled(), enabled);
    // Clearing the name disables the button again whatever the path.
    Form2->nameEdit()->clear();
    QVERIFY(!Form2->validateButton()->isEnabled());
}

void TestMainWindow::wizardSaveDialog()
{
    QVERIFY(Form2->pathEdit()->isReadOnly());
    QCOMPARE(Form2->chooseButton()->toolTip(), QStringLiteral("Choisir l'emplacement sur le disque"));
    // A name with no extension gets the dialog's default suffix added, giving
    // "sans-extension.vrk".
    FileDialogs::Testing::push(m_dir.filePath(QStringLiteral("sans-extension")));
    Form2->chooseButton()->click();
    QCOMPARE(Form2->pathEdit()->text(), m_dir.filePath(QStringLiteral("sans-extension.vrk")));
    const FileDialogs::Options o = FileDialogs::Testing::log().last();
    // The filter is kept as "description|pattern" and toQtFilter turns it into Qt's "description
    // (pattern)" form.
    QCOMPARE(o.filter, QStringLiteral("Fichiers Vorelis|*.vrl"));
    QCOMPARE(o.defaultSuffix, QStringLiteral("vrk"));
    QVERIFY(o.confirmOverwrite);
    QCOMPARE(FileDialogs::toQtFilter(o.filter), QStringLiteral("Fichiers Vorelis (*.vrl)"));

    FileDialogs::Testing::push(m_dir.filePath(QStringLiteral("avec.vrl")));
    Form2->chooseButton()->click();
    QCOMPARE(Form2->pathEdit()->text(), m_dir.filePath(QStringLiteral("avec.vrl")));
    // A cancelled dialog keeps the path already chosen.
    FileDialogs::Testing::push(QString());
    // An empty pushed answer acts as a cancel, and the path chosen before stays.
    Form2->chooseButton()->click();
    QCOMPARE(Form2->pathEdit()->text(), m_dir.filePath(QStringLiteral("avec.vrl")));
}

void TestMainWindow::wizardCannotWrite()
{
    // Runs inside the wizard's modal loop: a path in folders that do not exist cannot be written,
    // the wizard stays up, and cancel then ends NewCollection.
    QTimer::singleShot(0, [this] {
        Form2->nameEdit()->setText(QStringLiteral("X"));
        Form2->pathEdit()->setText(m_dir.filePath(QStringLiteral("no/such/folder/x.vrl")));
        Form2->validateButton()->click();
        QVERIFY(Form2->isVisible()); // the wizard stays open
        Form2->cancelButton()->click();
    });
    Form1->NewCollection();
    // The write failure is reported as an error box with this caption and text.
    QCOMPARE(last(QStringLiteral("error")).message,
             QStringLiteral("Impossibilité d'écrire dans le fichier Vorelis choisi !!"));
    QCOMPARE(last(QStringLiteral("error")).caption, QStringLiteral("Erreur !"));
    QCOMPARE(menuState(), ClosedState);
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Vorelis"));
}

void TestMainWindow::cancelledOpenChangesNothing()
{
    // An empty path acts as a cancelled open dialog.
    openThroughMenu(QString());
    const Dialogs::Request r = last();
    QCOMPARE(r.kind, QStringLiteral("warning"));
    QCOMPARE(r.caption, QStringLiteral("Attention !"));
    QCOMPARE(r.message, QStringLiteral("Ouverture de collection annulée"));
    // The cancellation warning comes with a beep.
    QVERIFY(r.beep);
    QCOMPARE(menuState(), ClosedState);
    const FileDialogs::Options o = FileDialogs::Testing::log().last();
    // The open dialog asks for an existing file and offers the Vorelis filter.
    QVERIFY(o.mustExist);
    QCOMPARE(o.filter, QStringLiteral("Fichiers Vorelis|*.vrl"));
}

void TestMainWindow::refusesBadFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Every structural fault gives the same message; only a newer version and a read-only old file
    // get their own text.
    const QString invalid = QStringLiteral("Ce fichier n'est pas un fichier Vorelis valide !");
    QTest::newRow("not sqlite") << "text" << invalid;
    QTest::newRow("no identity table") << "noinfo" << invalid;
    QTest::newRow("no identity row") << "norow" << invalid;
    QTest::newRow("two identity rows") << "tworows" << invalid;
    QTest::newRow("version 9") << "v9"
                               << "Vous devez mettre à jour votre version de Vorelis pour pouvoir ouvrir ce fichier";
    QTest::newRow("truncated") << "truncated" << invalid;
    QTest::newRow("read-only, too old to read") << "readonly-v5"
                                                << "Cette collection est en lecture seule (le fichier ou son dossier "
                                                   "refuse l'écriture) : elle ne peut pas être mise à niveau pour "
                                                   "cette version de Vorelis. Rendez-la modifiable, puis ouvrez-la "
                                                   "de nouveau.";
}

void TestMainWindow::refusesBadFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(kind + QStringLiteral(".vrl"));
    // The identity table shape used by the norow, tworows and v9 fixtures; a valid file has
    // exactly one row in it.
    const QString info = QStringLiteral("CREATE TABLE vorelis_info ( id INTEGER PRIMARY KEY , nomdb TEXT , "
                                        "databaseversion INTEGER )");
    if (kind == QLatin1String("text")) {
        writeFile(path, "Mes notes de spectacle\n");
    } else if (kind == QLatin1String("noinfo")) {
        runSql(path, {QStringLiteral("CREATE TABLE notes (a)")});
    } else if (kind == QLatin1String("norow")) {
        runSql(path, {info});
    } else if (kind == QLatin1String("tworows")) {
        runSql(path, {info, QStringLiteral("INSERT INTO vorelis_info VALUES (1,'a',8)"),
                      QStringLiteral("INSERT INTO vorelis_info VALUES (2,'b',8)")});
    } else if (kind == QLatin1String("v9")) {
        runSql(path, {info, QStringLiteral("INSERT INTO vorelis_info VALUES (1,'Future',9)")});
    } else if (kind == QLatin1String("truncated")) {
        QVERIFY(CollectionStore::createFile(path, QStringLiteral("Coupée")));
        QByteArray whole = TestSupport::readBytes(path);
        // Keeping only the first third of a real collection gives a truncated file.
        writeFile(path, whole.left(whole.size() / 3));
    } else if (kind == QLatin1String("readonly-v5")) {
        // A version 5 file made read-only for everyone, so it cannot be upgraded.
        QVERIFY(SchemaHistory::writeFile(path, 5));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // The bytes taken before opening are compared after the refusal to show the file was not
    // touched.
    const QByteArray before = TestSupport::readBytes(path);

    openThroughMenu(path);
    const Dialogs::Request r = last();
    QCOMPARE(r.kind, QStringLiteral("error"));
    QCOMPARE(r.message, message);
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Vorelis"));
    QCOMPARE(menuState(), ClosedState);
    QVERIFY(Form1->DatabaseFile.isEmpty());
    QCOMPARE(TestSupport::readBytes(path), before);

    // Still usable: a sound collection opens right after.
    const QString good = m_dir.filePath(QStringLiteral("good-%1.vrl").arg(kind));
    // A good file opened right after shows that a refusal leaves the window usable.
    QVERIFY(CollectionStore::createFile(good, QStringLiteral("Bonne")));
    openThroughMenu(good);
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Vorelis - Bonne"));
    QCOMPARE(menuState(), OpenState);
    // Gives the owner write access back on the fixture file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void TestMainWindow::readOnlyCollectionOpensForReading_data()
{
    QTest::addColumn<bool>("folderLocked");
    QTest::newRow("file marked read-only") << false;
    QTest::newRow("folder marked read-only") << true;
}

// Shown, never written: no compaction at opening or closing, every write refused, the file as it was.
void TestMainWindow::readOnlyCollectionOpensForReading()
{
    QFETCH(bool, folderLocked);
    // One folder per row, named with the row's flag, so the two rows do not share a file.
    const QString folder = m_dir.filePath(QStringLiteral("ro-%1").arg(folderLocked));
    QVERIFY(QDir().mkpath(folder));
    const QString path = bulkCollection(folder + QStringLiteral("/gros.vrl"));
    QVERIFY(!path.isEmpty());
    // Execute stays on for the owner so that a locked folder can still be entered and its file
    // read.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(folderLocked ? folder : path, readOnly));
    // The file's bytes before opening, to show at the end that neither opening nor closing wrote
    // to it.
    const QByteArray before = TestSupport::readBytes(path);

    openThroughMenu(path);
    QCOMPARE(menuState(), OpenState);
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Vorelis - Gros"));
    // A read-only collection is not compacted on opening, though bulkCollection files are
    // otherwise compact.
    QVERIFY(!Optimizedatabase->lastCompactionRan());
    QCOMPARE(last().kind, QStringLiteral("warning"));
    QCOMPARE(last().message, QStringLiteral("Cette collection est en lecture seule (le fichier ou son dossier refuse "
                                            "l'écriture) : vous pouvez la consulter, mais aucune modification ne "
                                            "pourra y être enregistrée."));
    QCOMPARE(TestSupport::count(QStringLiteral("categorie")), 300);
    QSqlQuery &q = Form1->Query();
    // A write through the application's query must fail and carry an error text.
    QVERIFY(!q.exec(QStringLiteral("DELETE FROM categorie WHERE id > 20")));
    QVERIFY(!q.lastError().text().isEmpty());
    q.finish();
    QString error;
    // The shared list helper also fails and reports SQLite's "readonly" error.
    QCOMPARE(NamedLists::add(Form1->database(), NamedLists::authors(), QStringLiteral("Houdini"), QString(), nullptr,
                             &error),
             NamedLists::AddResult::Failed);
    QVERIFY2(error.contains(QStringLiteral("readonly")), qPrintable(error));

    Form1->action(QStringLiteral("actFermer"))->trigger();
    QCOMPARE(menuState(), ClosedState);
    QVERIFY(!Optimizedatabase->lastCompactionRan());
    QCOMPARE(TestSupport::readBytes(path), before);
    // Write access is given back to the folder and the file once the checks are done.
    QVERIFY(QFile::setPermissions(folder, readOnly | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(path, readOnly | QFile::WriteOwner));
}

// A file named on the command line goes through the checks of "Ouvrir".
void TestMainWindow::namedFileOpensAsFromTheMenu()
{
    const QString missing = m_dir.filePath(QStringLiteral("absente.vrl"));
    // A missing file named directly is reported by name in native separators, not created.
    Form1->OpenCollectionFile(missing);
    QCOMPARE(last().kind, QStringLiteral("error"));
    QCOMPARE(last().message, QStringLiteral("Le fichier %1 est introuvable.").arg(QDir::toNativeSeparators(missing)));
    QVERIFY(!QFile::exists(missing)); // not created by the attempt
    QCOMPARE(menuState(), ClosedState);

    const QString text = m_dir.filePath(QStringLiteral("notes.vrl"));
    writeFile(text, "Mes notes\n");
    // A text file named directly gets the same refusal as from the menu.
    Form1->OpenCollectionFile(text);
    QCOMPARE(last().message, QStringLiteral("Ce fichier n'est pas un fichier Vorelis valide !"));
    QCOMPARE(menuState(), ClosedState);

    const QString good = m_dir.filePath(QStringLiteral("nommee.vrl"));
    QVERIFY(CollectionStore::createFile(good, QStringLiteral("Nommée")));
    // Cleared so that the empty log below proves a good file opens without any message.
    Dialogs::Testing::clear();
    Form1->OpenCollectionFile(good);
    QVERIFY(Dialogs::Testing::log().isEmpty());
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Vorelis - Nommée"));
    // DatabasePath here is built from native separators with a trailing separator.
    QCOMPARE(Form1->DatabasePath, QDir::toNativeSeparators(m_dir.path()) + QDir::separator());
    QCOMPARE(menuState(), OpenState);
}

void TestMainWindow::damagedFilesAreRefusedUntouched()
{
    // Random damage anywhere in a real collection: never a crash; a refused file keeps its bytes.
    const QString sound = m_dir.filePath(QStringLiteral("sound.vrl"));
    QVERIFY(CollectionStore::createFile(sound, QStringLiteral("Saine")));
    const QByteArray original = TestSupport::readBytes(sound);
    // Counts the damaged copies that were refused; at least one must be.
    int refused = 0;
    // Each seed gives the same damage on every run, so a failure can be replayed.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        QRandomGenerator random(seed);
        QByteArray damaged = original;
        // Between 1 and 8 random bytes are overwritten per copy.
        const int hits = 1 + int(random.bounded(8));
        for (int i = 0; i < hits; ++i) {
            // Half of the damage goes to the first pages, where the schema lives.
            const int limit = random.bounded(2) ? qMin(damaged.size(), 8192) : damaged.size();
            damaged[int(random.bounded(limit))] = char(random.bounded(256));
        }
        // Every fifth seed is also truncated at a random length, 8 of the 40 copies.
        if (seed % 5 == 0)
            damaged.truncate(int(random.bounded(damaged.size())));
        const QString path = m_dir.filePath(QStringLiteral("damaged-%1.vrl").arg(seed));
        writeFile(path, damaged);
        Dialogs::Testing::clear();
        openThroughMenu(path);
        // Damage the checks let through must still open and close cleanly.
        if (Form1->isCollectionOpen()) {
            Form1->action(QStringLiteral("actFermer"))->trigger();
            QCOMPARE(menuState(), ClosedState);
        } else {
            // A refused copy must bring an error box and keep exactly its damaged bytes.
            ++refused;
            QCOMPARE(last().kind, QStringLiteral("error"));
            QCOMPARE(TestSupport::readBytes(path), damaged);
        }
    }
    QVERIFY(refused > 0);
}

void TestMainWindow::upgradesAnOlderFile()
{
    const QString path = m_dir.filePath(QStringLiteral("v5.vrl"));
    // Builds a version 5 collection named "Ancienne" for the upgrade path.
    QVERIFY(SchemaHistory::writeFile(path, 5));
    openThroughMenu(path);
    // The dialog shows the upgrade caption during the opening.
    QCOMPARE(Optimizedatabase->label()->text(), QStringLiteral("Mise à niveau de la base de données en cours ..."));
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Vorelis - Ancienne"));
    QCOMPARE(menuState(), OpenState);
    QSqlQuery &q = Form1->Query();
    QVERIFY(q.exec(QStringLiteral("SELECT databaseversion FROM vorelis_info")) && q.next());
    // Upgraded to version 8, with the search engine table filled with 10 rows.
    QCOMPARE(q.value(0).toInt(), 8);
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM moteurs")) && q.next());
    QCOMPARE(q.value(0).toInt(), 10);
    // Only checks that the upgrade added these routine columns; the result rows are not read.
    QVERIFY(q.exec(QStringLiteral("SELECT fiche_technique_interne, demo FROM routines")));
    q.finish();
    // Compacted once upgraded, with the collections' page size; nothing left to do at close.
    QVERIFY(Optimizedatabase->lastCompactionRan());
    QCOMPARE(pragma(QStringLiteral("page_size")), 4096);
    QCOMPARE(pragma(QStringLiteral("freelist_count")), 0);
    QVERIFY(!Form1->collection().needsCompaction());

    // The copy made before the upgrade is the old file, readable as version 5.
    const QString copy = path + QStringLiteral(".v5.bak");
    // The backup sits beside the file, named with ".v5.bak" after the full path.
    QVERIFY(QFile::exists(copy));
    {
        Collection c(QStringLiteral("copy"));
        QVERIFY(c.open(copy));
        const CollectionStore::Identity id = CollectionStore::inspect(c.database());
        QCOMPARE(id.version, 5);
        QCOMPARE(id.name, QStringLiteral("Ancienne"));
        // The copy lacks the demo column added by the upgrade.
        QVERIFY(!c.newQuery().exec(QStringLiteral("SELECT demo FROM routines")));
    }
}

void TestMainWindow::failedCopyBlocksTheUpgrade()
{
    // A disk without room for the copy: no file may grow beyond 8 KB while the file is opened.
    const QString path = m_dir.filePath(QStringLiteral("full.vrl"));
    QVERIFY(SchemaHistory::writeFile(path, 5));
    const QByteArray before = TestSupport::readBytes(path);
    // The fixture must exceed the 8192-byte limit, or the backup could be written despite the
    // limit.
    QVERIFY(before.size() > 8192);
    // The current limits are kept so they can be restored right after the opening.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Caps the size of any file this process writes at 8192 bytes.
    small.rlim_cur = 8192;
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    openThroughMenu(path);
    // The limit and the signal handler are put back before any check, even a failing one.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    const Dialogs::Request r = last();
    QCOMPARE(r.kind, QStringLiteral("error"));
    QCOMPARE(r.message, QStringLiteral("La copie de sécurité de cette collection n'a pas pu être écrite :\n%1\n\n"
                                       "La collection n'a donc pas été mise à niveau ni ouverte, et son fichier n'a "
                                       "pas été modifié. Libérez de la place sur le disque ou vérifiez les droits "
                                       "d'écriture du dossier, puis ouvrez-la à nouveau.")
                            .arg(path + QStringLiteral(".v5.bak")));
    QCOMPARE(menuState(), ClosedState);
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Vorelis"));
    QVERIFY(!Form1->collection().isOpen());
    QCOMPARE(TestSupport::readBytes(path), before);
    // The failed backup leaves no partial copy behind.
    QVERIFY(!QFile::exists(path + QStringLiteral(".v5.bak")));

    // With room again, the same file is copied and upgraded.
    openThroughMenu(path);
    // Opened again without the limit, the same file is copied and upgraded.
    QCOMPARE(menuState(), OpenState);
    QVERIFY(QFile::exists(path + QStringLiteral(".v5.bak")));
}

void TestMainWindow::openCompactsOnlyWhatCanBeReclaimed_data()
{
    QTest::addColumn<QStringList>("otherProgram"); // what another program did to the file last
    QTest::addColumn<bool>("compacted");
    // A freshly built bulk collection has nothing to reclaim, so opening must not rewrite it.
    QTest::newRow("compact file") << QStringList() << false;
    // Deleting 280 of the 300 rows leaves free pages to reclaim.
    QTest::newRow("free pages") << QStringList{QStringLiteral("DELETE FROM categorie WHERE id > 20")} << true;
    // A file rewritten with 8 KB pages is compacted back to 4096-byte pages.
    QTest::newRow("8 KB pages") << QStringList{QStringLiteral("PRAGMA page_size=8192"), QStringLiteral("VACUUM")}
                                << true;
}

void TestMainWindow::openCompactsOnlyWhatCanBeReclaimed()
{
    QFETCH(QStringList, otherProgram);
    QFETCH(bool, compacted);
    // The data tag goes into the file name, so each row gets its own file.
    const QString path = bulkCollection(m_dir.filePath(QStringLiteral("open-%1.vrl").arg(QTest::currentDataTag())));
    QVERIFY(!path.isEmpty());
    rawSql(path, otherProgram);
    const QByteArray before = TestSupport::readBytes(path);

    openThroughMenu(path);
    QCOMPARE(menuState(), OpenState);
    QCOMPARE(Optimizedatabase->lastCompactionRan(), compacted);
    QCOMPARE(pragma(QStringLiteral("freelist_count")), 0);
    QCOMPARE(pragma(QStringLiteral("page_size")), 4096);
    const QByteArray after = TestSupport::readBytes(path);
    if (compacted) {
        QVERIFY(Optimizedatabase->lastCompactionSucceeded());
        QVERIFY(after != before);
    } else {
        // Opening a compact file leaves every byte as it was.
        QCOMPARE(after, before); // not even rewritten
    }
    // After opening, the collection has nothing more to compact.
    QVERIFY(!Form1->collection().needsCompaction());
}

void TestMainWindow::closeCompactsOnlyAfterChanges_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("compacted");
    QTest::addColumn<bool>("shrinks");
    // A read leaves nothing to compact at close.
    QTest::newRow("read only") << QStringLiteral("SELECT COUNT(*) FROM categorie") << false << false;
    // One update marks the file as changed, so it is compacted, but the file keeps its size.
    QTest::newRow("one update") << QStringLiteral("UPDATE categorie SET nom = 'Cartes' WHERE id = 3") << true << false;
    // Deleting all but 20 rows makes the compacted file less than half its size.
    QTest::newRow("deletion") << QStringLiteral("DELETE FROM categorie WHERE id > 20") << true << true;
}

void TestMainWindow::closeCompactsOnlyAfterChanges()
{
    QFETCH(QString, sql);
    QFETCH(bool, compacted);
    QFETCH(bool, shrinks);
    const QString path = bulkCollection(m_dir.filePath(QStringLiteral("close-%1.vrl").arg(QTest::currentDataTag())));
    QVERIFY(!path.isEmpty());
    openThroughMenu(path);
    QCOMPARE(menuState(), OpenState);
    QSqlQuery &q = Form1->Query();
    // Rows from the SELECT row are read to the end, then the query is finished before closing.
    QVERIFY(q.exec(sql));
    while (q.next()) {
    }
    q.finish();
    // Bytes on disk just before closing, compared with what closing leaves.
    const QByteArray before = TestSupport::readBytes(path);

    Form1->action(QStringLiteral("actFermer"))->trigger();
    QCOMPARE(menuState(), ClosedState);
    QCOMPARE(Optimizedatabase->windowTitle(), QStringLiteral("Fermeture de la base Vorelis"));
    QCOMPARE(Optimizedatabase->lastCompactionRan(), compacted);
    const QByteArray after = TestSupport::readBytes(path);
    if (!compacted)
        QCOMPARE(after, before);
    else
        QVERIFY(Optimizedatabase->lastCompactionSucceeded());
    // The size check holds in both directions: shrinking must happen only for the deletion row.
    QCOMPARE(after.size() < before.size() / 2, shrinks);

    // Closed after changes, the next opening has nothing to do.
    openThroughMenu(path);
    // A collection compacted at close has nothing left for the next opening.
    QVERIFY(!Optimizedatabase->lastCompactionRan());
}

void TestMainWindow::compactionLeavesTheInterfaceRunning()
{
    // A worker step that finishes only once the interface thread has handled a timer: run on the
    // interface thread, it would wait in vain.
    std::atomic<bool> ticked{false};
    // This step starts a 20 ms single-shot timer on the thread that runs it.
    const auto startTimer = [&ticked] {
        QTimer::singleShot(20, [&ticked] { ticked = true; });
        return true;
    };
    // Polls every 5 ms for up to 3 s; it can only see the flag set if the interface thread keeps
    // handling events while it waits.
    const auto waitForTick = [&ticked] {
        QDeadlineTimer deadline(3000);
        while (!ticked && !deadline.hasExpired())
            QThread::msleep(5);
        return bool(ticked);
    };
    const QString path = TestSupport::newCollection(m_dir, QStringLiteral("worker.vrl"));
    // Runs three steps in order: the timer start, the waiting step, then the dialog's own
    // compaction step.
    QVERIFY(Optimizedatabase->run(QStringLiteral("Essai"), QStringLiteral("Essai"),
                                  {{startTimer}, {waitForTick, true}, Optimizedatabase->compaction()}));
    QVERIFY(ticked);
    QVERIFY(Optimizedatabase->lastCompactionSucceeded());
    QVERIFY(!Optimizedatabase->isVisible());
    // The compaction step is itself marked to run on the worker.
    QVERIFY(Optimizedatabase->compaction().onWorker);
    QVERIFY(Form1->collection().isOpen());
    Q_UNUSED(path);
}

void TestMainWindow::compactionLabelShowsWhole()
{
    // Each label on one line of the 408-pixel window, or the "..." ends up alone on a second one.
    for (const QString &text : {QStringLiteral("Ouverture et optimisation de la base de données en cours ..."),
                                QStringLiteral("Fermeture et optimisation de la base de données en cours ..."),
                                QStringLiteral("Mise à niveau de la base de données en cours ...")}) {
        // Fires inside run while the dialog is shown, so its label and size can be measured.
        QTimer::singleShot(0, [text] {
            QLabel *label = Optimizedatabase->label();
            QCOMPARE(label->text(), text);
            // The window is 408 by 93 pixels, and the label must fit inside it on one line.
            QCOMPARE(Optimizedatabase->size(), QSize(408, 93));
            QVERIFY(label->geometry().left() >= 0 && label->geometry().right() < Optimizedatabase->width());
            // The full text must fit the label's contents width, and one line of text its height.
            QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width(), qPrintable(text));
            QVERIFY(label->fontMetrics().height() <= label->contentsRect().height());
        });
        Optimizedatabase->run(QStringLiteral("Essai"), text);
    }
}

void TestMainWindow::refusedUpgradeKeepsFileAndState()
{
    const QString path = m_dir.filePath(QStringLiteral("broken.vrl"));
    // A version 1 file made by SchemaHistory with its third argument set to true, which the
    // opening refuses as not a valid Vorelis file.
    QVERIFY(SchemaHistory::writeFile(path, 1, true));
    const QByteArray before = TestSupport::readBytes(path);
    openThroughMenu(path);
    QCOMPARE(last().message, QStringLiteral("Ce fichier n'est pas un fichier Vorelis valide !"));
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Vorelis"));
    QCOMPARE(menuState(), ClosedState);
    // The refused upgrade left the file's bytes unchanged.
    QCOMPARE(TestSupport::readBytes(path), before);
}

void TestMainWindow::ctrlRevealsMassImport()
{
    QAction *item = Form1->action(QStringLiteral("actImportMasse"));
    QAction *separator = Form1->action(QStringLiteral("sepImportDocs"));
    // The separator is visible before Control is pressed, unlike the mass import item.
    QVERIFY(separator->isVisible());
    // Holding Control shows the mass import item with its separator.
    QTest::keyPress(Form1, Qt::Key_Control);
    QVERIFY(item->isVisible());
    QVERIFY(separator->isVisible());
    QTest::keyRelease(Form1, Qt::Key_Control);
    QVERIFY(!item->isVisible());
    QVERIFY(!separator->isVisible());
    QTest::keyPress(Form1, Qt::Key_Control);
    // With Control still down, releasing another key hides them too.
    QTest::keyRelease(Form1, Qt::Key_A); // any key release hides them
    QVERIFY(!item->isVisible());
    // Shift alone does not show the item.
    QTest::keyPress(Form1, Qt::Key_Shift);
    QVERIFY(!item->isVisible());
}

void TestMainWindow::backgroundDraws()
{
    // Draw 4 maps back to img1, so img5 is never drawn.
    const QStringList expected{QStringLiteral("img1"), QStringLiteral("img2"), QStringLiteral("img3"),
                               QStringLiteral("img4"), QStringLiteral("img1"), QStringLiteral("img6")};
    for (int draw = 0; draw < 6; ++draw)
        QCOMPARE(TForm1::backgroundForDraw(draw), expected[draw]);
    // The picture the window picked is one of the drawable ones.
    QVERIFY(expected.contains(Form1->backgroundName()));
}

// The icon waits for the first picture, then every window carries it at each drawn size.
void TestMainWindow::iconFollowsTheFirstPicture()
{
    // Clears the application icon so that waiting shows it is set again by the first picture.
    QApplication::setWindowIcon(QIcon());
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // The icon can appear after the first paint, so the check is retried until it does.
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    QCOMPARE(Form1->windowIcon().cacheKey(), Resources::appIcon().cacheKey());
    // The icon carries four drawn sizes.
    QCOMPARE(Form1->windowIcon().availableSizes().size(), 4);
}

void TestMainWindow::backgroundPlacement()
{
    // Centred, shrunk per side when larger, never enlarged.
    QCOMPARE(BackgroundView::placement(QSize(1280, 1000), QSize(1600, 1200)), QRect(160, 100, 1280, 1000));
    // Examples, picture 1280×1000: in 1600×1200 it is centred at ((1600−1280)/2, (1200−1000)/2) =
    // (160, 100); in 800×1200 only the width shrinks to 800 at x 0; in 800×600 both sides shrink
    // to fill the area from the corner.
    QCOMPARE(BackgroundView::placement(QSize(1280, 1000), QSize(800, 1200)), QRect(0, 100, 800, 1000));
    QCOMPARE(BackgroundView::placement(QSize(1280, 1000), QSize(800, 600)), QRect(0, 0, 800, 600));
}

void TestMainWindow::backgroundShowsThePicture_data()
{
    QTest::addColumn<QSize>("area");
    QTest::newRow("larger than the picture") << QSize(1400, 1100);
    QTest::newRow("narrower and lower") << QSize(800, 600);
}

// Drawn straight from the picture at each paint: the same pixels as the decoded picture placed
// on black.
void TestMainWindow::backgroundShowsThePicture()
{
    QFETCH(QSize, area);
    // A standalone view, separate from the window's own background.
    BackgroundView view;
    view.setPicture(Form1->backgroundName());
    view.resize(area);
    // Converted to RGB32 so the pixels compare with the image built below.
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QImage picture = Resources::image(Form1->backgroundName());
    QVERIFY(!picture.isNull());
    // The expected image is the picture placed by placement() on a black area of the same size.
    QImage expected(area, QImage::Format_RGB32);
    expected.fill(Qt::black);
    QPainter p(&expected);
    p.drawPixmap(BackgroundView::placement(picture.size(), area), QPixmap::fromImage(picture));
    p.end();
    QCOMPARE(shown.size(), expected.size());
    // Every pixel must match.
    QVERIFY(shown == expected);
}

void TestMainWindow::standardDialogsSpeakFrench()
{
    // Needs a Qt translation that covers QFileDialog and a French default locale.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Ouvrir"));
    QCOMPARE(QLocale().language(), QLocale::French);
}

void TestMainWindow::quitClosesTheMainWindow()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // Quit closes the main window rather than leaving it visible.
    Form1->action(QStringLiteral("actQuitter"))->trigger();
    QVERIFY(!Form1->isVisible());
}

// QTEST_MAIN creates the application and runs each slot between init and cleanup.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

void TestMainWindow::copyOnlyWhileACollectionIsOpen()
{
    // init leaves no collection open, so the copy action starts disabled.
    QVERIFY(!Form1->action(QStringLiteral("actEnregistrerCopie"))->isEnabled());
    // Restarted with a new collection, since init's windows have none open.
    TestSupport::destroyWindows();
    QTemporaryDir dir;
    TestSupport::startWithNewCollection(dir);
    QAction *copy = Form1->action(QStringLiteral("actEnregistrerCopie"));
    QVERIFY(copy->isEnabled());
    // Closing disables the copy action again.
    Form1->action(QStringLiteral("actFermer"))->trigger();
    QVERIFY(!copy->isEnabled());
}

void TestMainWindow::savesACopy_data()
{
    // "=" followed by a suffix names the open collection's own file with that suffix added.
    QTest::addColumn<QString>("target"); // in the collection's folder; "=" the collection itself
    QTest::addColumn<qint64>("sizeLimit");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");

    QTest::newRow("another file") << "copie.vrl" << qint64(-1) << "information"
                                  << "Une copie de la collection a été enregistrée dans le fichier :";
    // Naming the open file itself as the target is refused.
    QTest::newRow("the collection itself") << "=" << qint64(-1) << "error"
                                           << "La copie ne peut pas remplacer la collection ouverte ni son journal";
    // Naming the open file's journal is refused as well.
    QTest::newRow("its journal") << "=-journal" << qint64(-1) << "error"
                                 << "La copie ne peut pas remplacer la collection ouverte ni son journal";
    QTest::newRow("missing folder") << "absent/copie.vrl" << qint64(-1) << "error"
                                    << "Le dossier n'existe pas ou n'accepte pas l'écriture.";
    // The copy is about 100 KB, above this 40 KB size limit, so it fails as a full disk.
    QTest::newRow("full disk") << "copie.vrl" << qint64(40 * 1024) << "error"
                               << "Le disque est plein.";
}

// "Enregistrer une copie...": the copy holds what the collection holds, and the user is told what
// happened; a refused copy leaves no file behind and the collection as it was.
void TestMainWindow::savesACopy()
{
    QFETCH(QString, target);
    QFETCH(qint64, sizeLimit);
    QFETCH(QString, kind);
    QFETCH(QString, says);
    TestSupport::destroyWindows();
    QTemporaryDir dir;
    const QString file = TestSupport::startWithNewCollection(dir);
    // 100 rows, each with the 1000 hex characters of 500 random bytes, making a copy of about 100
    // KB.
    TestSupport::exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                       "INSERT INTO categorie (nom) SELECT 'Balise ' || i || hex(randomblob(500)) FROM n"));
    // For "=" targets, the path is the collection's file name with the rest of the target
    // appended, such as "-journal".
    const QString path = target.startsWith(QLatin1Char('=')) ? file + target.mid(1) : dir.filePath(target);
    const QByteArray before = TestSupport::readBytes(file);
    // Hidden files are listed too, so a journal or partial copy left behind would show.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    FileDialogs::Testing::push(path);
    {
        // The limit only exists during the trigger and is lifted when this block ends.
        std::unique_ptr<TestSupport::FileSizeLimit> limit;
        if (sizeLimit > 0)
            limit = std::make_unique<TestSupport::FileSizeLimit>(sizeLimit);
        Form1->action(QStringLiteral("actEnregistrerCopie"))->trigger();
    }
    // The dialog asked for a target with this caption.
    QCOMPARE(FileDialogs::Testing::log().last().caption, QStringLiteral("Enregistrer une copie de la collection"));
    QCOMPARE(Dialogs::Testing::last().kind, kind);
    QVERIFY2(Dialogs::Testing::last().message.contains(says), qPrintable(Dialogs::Testing::last().message));
    QVERIFY(Dialogs::Testing::last().message.contains(QDir::toNativeSeparators(path)));
    // Whatever happened to the copy, the open collection keeps its bytes, stays open and keeps its
    // 100 rows.
    QCOMPARE(TestSupport::readBytes(file), before);
    QVERIFY(Form1->isCollectionOpen());
    QCOMPARE(TestSupport::count(QStringLiteral("categorie")), 100);
    // A successful copy opens on its own and holds the same 100 rows and collection name.
    if (kind == QLatin1String("information")) {
        Collection copy(QStringLiteral("copy"));
        QVERIFY(copy.open(path));
        QSqlQuery &q = copy.query();
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM categorie")) && q.next());
        QCOMPARE(q.value(0).toInt(), 100);
        q.finish();
        QCOMPARE(CollectionStore::inspect(copy.database()).name, QStringLiteral("Essai"));
    } else {
        // A refused copy leaves the folder's list of files as it was.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    }
}
