/*
 * Qt Test suite for the three named-list windows (storage places, tags and authors) and their add
 * wizards. Each list is picked by an index from 0 to 2 that the helpers map to a window, a wizard
 * and a table. Before each test function and data row, init builds a new collection, and cleanup
 * destroys the windows afterwards. Dialog answers are queued with Dialogs::Testing::push before
 * the click that opens the dialog, and the recorded requests are checked afterwards. Modal windows
 * are driven by zero-delay single-shot timers queued before the blocking call, so their scripts
 * run inside the modal event loop.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/Trecherchesql.h"
#include "reference/TAssistantauteur.h"
#include "reference/TAssistantcategories.h"
#include "reference/TForm3.h"
#include "reference/TForm4.h"
#include "reference/TGestionauteurs.h"
#include "reference/TGestioncategories.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using Dialogs::Result;

namespace {

using TestSupport::column;
using TestSupport::exec;
using TestSupport::scalar;
using TestSupport::whileShown;

// Maps the data-table index to a list window: 0 gives storage places, 1 gives tags, and any other
// value gives authors.
NamedListWindow *window(int which)
{
    switch (which) {
    case 0:
        return Form4;
    case 1:
        return Gestioncategories;
    default:
        return Gestionauteurs;
    }
}

// Uses the same index convention as window(), so wizard(i) is the add wizard of window(i).
AddWizard *wizard(int which)
{
    switch (which) {
    case 0:
        return Form3;
    case 1:
        return Assistantcategories;
    default:
        return Assistantauteur;
    }
}

// Gives the table behind each list, in the same order. There is no default branch here, so which
// must be 0, 1 or 2.
QString table(int which)
{
    return QStringList{QStringLiteral("rangement"), QStringLiteral("categorie"), QStringLiteral("auteurs")}[which];
}

// Queues the wizard script for the next event-loop turn, so it runs after the caller's following
// Add() has shown the wizard modally. It must be called before that Add(). If validation leaves
// the wizard open, for example on a duplicate, the script cancels it so the modal loop always
// ends.
void addThroughWizard(AddWizard *wizard, const QString &name)
{
    QTimer::singleShot(0, wizard, [wizard, name] {
        QTest::keyClicks(wizard->nameEdit(), name);
        wizard->validateButton()->click();
        if (wizard->isVisible())
            wizard->cancelButton()->click();
    });
}

} // namespace

// The data-driven tests take an int which from 0 to 2. The helpers above turn it into the matching
// window, wizard and table.
class TestNamedLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowsAsDesigned_data();
    void windowsAsDesigned();
    void listAndSearch_data();
    void listAndSearch();
    void wildcardSearchAndOddNames();
    void addAndRefuseDuplicates_data();
    void addAndRefuseDuplicates();
    void blankNameRefused();
    void wizardCancel();
    void wizardBuiltWhenFirstNeeded();
    void deleteTagRemovesLinks();
    void deleteStoragePlaceClearsPlaces();
    void deleteAuthorKeepsTechniques();
    void deleteCancelledKeepsAll();
    void firstRowWithoutNameIsNoSelection();
    void reselectionAfterDelete();
    void renameAuthor();
    void closingEmptiesFilter();
    void menuOpensLists();
    void titleClickSorts();
    void selectionDialogCreatesThroughWizard();

private:
    // Holds the collection that init recreates for every test function and data row.
    QTemporaryDir m_dir;
};

void TestNamedLists::initTestCase()
{
    TestSupport::initGui();
}

void TestNamedLists::init()
{
    // Gives each test and each data row an empty collection, so no test sees rows left by another.
    TestSupport::startWithNewCollection(m_dir);
}

void TestNamedLists::cleanup()
{
    // Pairs with init and runs after every test function and data row.
    TestSupport::destroyWindows();
}

void TestNamedLists::windowsAsDesigned_data()
{
    // The headers column lists column captions in grid order. The hints column lists the tooltips
    // of the search, add, delete and edit buttons in that order. Only the authors row has four
    // hints.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("hints");
    QTest::newRow("storage") << 0 << "Gestion des rangements" << QSize(766, 532) << QSize(760, 530)
                             << QStringList{"Nom", "Description"}
                             << QStringList{"Rechercher un rangement", "Ajouter un rangement",
                                            "Supprimer le rangement"};
    QTest::newRow("tags") << 1 << "Gestion des balises" << QSize(591, 533) << QSize(500, 500) << QStringList{"Balises"}
                          << QStringList{"Rechercher une balise", "Ajouter une balise", "Supprimer une balise"};
    QTest::newRow("authors") << 2 << "Gestion des auteurs" << QSize(590, 533) << QSize(500, 500)
                             << QStringList{"ID", "Auteur / Créateur"}
                             << QStringList{"Rechercher un auteur", "Ajouter un auteur", "Supprimer un auteur",
                                            "Editer un auteur"};
}

void TestNamedLists::windowsAsDesigned()
{
    QFETCH(int, which);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(QSize, minimum);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, hints);
    // The NamedListWindow pointer is used through its ListWindow base, which provides grid, button
    // and closeButton.
    ListWindow *w = window(which);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->size(), size);
    QCOMPARE(w->minimumSize(), minimum);
    QStringList seen;
    // Every column is listed, including hidden ones. That is why the authors headers start with
    // "ID".
    for (int c = 0; c < w->grid()->columnCount(); ++c)
        seen << w->grid()->caption(c);
    QCOMPARE(seen, headers);
    // The authors grid counts its ID column in the headers but must keep that column hidden.
    if (which == 2)
        QVERIFY(w->grid()->isColumnHidden(0));
    QStringList tips;
    // Buttons are probed in a fixed order and missing ones are skipped, so hints lists only the
    // buttons a window has.
    for (const char *b : {"search", "add", "delete", "edit"})
        if (QToolButton *tb = w->button(QString::fromLatin1(b)))
            tips << tb->toolTip();
    QCOMPARE(tips, hints);
    QCOMPARE(w->closeButton()->text(), QStringLiteral("Fermer"));
}

void TestNamedLists::listAndSearch_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("storage") << 0 << "Rechercher un rangement :";
    QTest::newRow("tags") << 1 << "Rechercher une balise :";
    QTest::newRow("authors") << 2 << "Rechercher un auteur ou créateur :";
}

void TestNamedLists::listAndSearch()
{
    QFETCH(int, which);
    QFETCH(QString, prompt);
    // Rows are inserted straight into the table, bypassing the wizard, with mixed case and accents
    // to test ordering and matching.
    for (const char *n : {"valise", "Armoire", "étagère", "Boîte noire"})
        exec(QStringLiteral("INSERT INTO %1 (nom) VALUES (?)").arg(table(which)), {QString::fromUtf8(n)});
    // Only storage places have a description. Putting the search word in Armoire's description
    // makes the storage row expect two hits.
    if (which == 0)
        exec(QStringLiteral("UPDATE rangement SET description='dans la valise' WHERE nom='Armoire'"));
    ListWindow *w = window(which);
    QStringList all, filtered, cancelled;
    // Each queued answer is consumed by the next search click. An Ok with "VALISE" still finds
    // "valise", while a Cancel ignores its text.
    whileShown(w, [&] {
        all = column(w->grid(), QStringLiteral("nom"));
        Dialogs::Testing::push(Result::Ok, QStringLiteral("VALISE"));
        w->button(QStringLiteral("search"))->click();
        filtered = column(w->grid(), QStringLiteral("nom"));
        Dialogs::Testing::push(Result::Cancel, QStringLiteral("valise"));
        w->button(QStringLiteral("search"))->click();
        cancelled = column(w->grid(), QStringLiteral("nom"));
    });
    // Name order; LIKE ignores the case of unaccented letters.
    QCOMPARE(all, (QStringList{"Armoire", "Boîte noire", "valise", "étagère"}));
    // Storage places are also found by their description.
    QCOMPARE(filtered, (which == 0 ? QStringList{"Armoire", "valise"} : QStringList{"valise"}));
    // Cancel drops the filter entirely, so the list returns to every row rather than keeping the
    // earlier "VALISE" filter.
    QCOMPARE(cancelled, all);
    // The last "search" request records the prompt's text, caption and the widths it asked for.
    const Dialogs::Request r = Dialogs::Testing::last(QStringLiteral("search"));
    QCOMPARE(r.message, prompt);
    QCOMPARE(r.caption, QStringLiteral("Recherche ..."));
    QCOMPARE(r.panelWidth, 300);
    QCOMPARE(r.fieldWidth, 280);
}

void TestNamedLists::wildcardSearchAndOddNames()
{
    // The names contain LIKE wildcards (% and _), a quote and a backslash, to check both storing
    // and searching.
    const QStringList names{QStringLiteral("100% magie"), QStringLiteral("1000 magies"), QStringLiteral("l'as"),
                            QStringLiteral("a_b"),        QStringLiteral("axb"),         QStringLiteral("C:\\tours")};
    // The comma operator queues the wizard script and then opens the wizard modally. Going through
    // the wizard applies its trimming and duplicate checks.
    for (const QString &n : names)
        addThroughWizard(Assistantcategories, n), Gestioncategories->Add();
    // Each odd name must be stored exactly once and unaltered.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM categorie")).toInt(), names.size());
    for (const QString &n : names)
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM categorie WHERE nom=?"), {n}).toInt(), 1);

    // Each pair is a search text and the expected names in binary order. "100% magie" comes before
    // "1000 magies" because '%' (0x25) is below '0' (0x30). Uppercase 'C' comes before lowercase
    // 'a'. Searching for "%" matches all six names. Searching for "a_b" also finds "axb", so '_'
    // matches any single character. The quote and the backslash match literally.
    const QList<QPair<QString, QStringList>> searches{
        {QStringLiteral("%"),
         {QStringLiteral("100% magie"), QStringLiteral("1000 magies"), QStringLiteral("C:\\tours"),
          QStringLiteral("a_b"), QStringLiteral("axb"), QStringLiteral("l'as")}},
        {QStringLiteral("a_b"), {QStringLiteral("a_b"), QStringLiteral("axb")}},
        {QStringLiteral("'"), {QStringLiteral("l'as")}},
        {QStringLiteral("\\"), {QStringLiteral("C:\\tours")}},
        {QStringLiteral("100"), {QStringLiteral("100% magie"), QStringLiteral("1000 magies")}},
    };
    for (const auto &s : searches) {
        TestSupport::searchList(Gestioncategories, s.first);
        QCOMPARE(column(Gestioncategories->grid(), QStringLiteral("nom")), s.second);
    }
}

void TestNamedLists::addAndRefuseDuplicates_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("message");
    QTest::newRow("storage") << 0 << "Ce rangement existe déjà !";
    QTest::newRow("tags") << 1 << "Cette catégorie existe déjà !";
    QTest::newRow("authors") << 2 << "Cet auteur existe déjà !";
}

void TestNamedLists::addAndRefuseDuplicates()
{
    QFETCH(int, which);
    QFETCH(QString, message);
    AddWizard *wz = wizard(which);
    NamedListWindow *w = window(which);
    // The flags start opposite to the expected values, so the assertions also prove the scripts
    // actually ran.
    bool enabledBefore = true, stillOpen = false;
    QString fieldAfter;
    whileShown(w, [&] {
        // The name has leading spaces and a trailing tab, and it must be stored trimmed as "Valise
        // rouge". The validate button is read before typing, while the field is still empty.
        QTimer::singleShot(0, wz, [&] {
            enabledBefore = wz->validateButton()->isEnabled();
            QTest::keyClicks(wz->nameEdit(), QStringLiteral("  Valise rouge\t"));
            // Only the storage wizard has a description field. The others return null here.
            if (wz->descriptionEdit())
                QTest::keyClicks(wz->descriptionEdit(), QStringLiteral("au grenier"));
            wz->validateButton()->click();
        });
        // The click opens the wizard modally, and the first queued script completes it.
        w->button(QStringLiteral("add"))->click();
        // The same name in other letter case is refused; the wizard stays open.
        QTimer::singleShot(0, wz, [&] {
            QTest::keyClicks(wz->nameEdit(), QStringLiteral("VALISE ROUGE"));
            wz->validateButton()->click();
            // This is read right after the refused validation, before Cancel closes the wizard.
            stillOpen = wz->isVisible();
            fieldAfter = wz->nameEdit()->text();
            wz->cancelButton()->click();
        });
        w->button(QStringLiteral("add"))->click();
    });
    QVERIFY(!enabledBefore);
    QVERIFY(stillOpen);
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message, message);
    // Only the first add reached the table, so the case-different duplicate was refused.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table(which))).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM %1").arg(table(which))).toString(), QStringLiteral("Valise rouge"));
    if (which == 0)
        QCOMPARE(scalar(QStringLiteral("SELECT description FROM rangement")).toString(), QStringLiteral("au grenier"));
    // "Annuler" keeps the field, but for authors.
    QCOMPARE(wz->nameEdit()->text(), which == 2 ? QString() : QStringLiteral("VALISE ROUGE"));
    // fieldAfter is captured but not compared. The check above reads the field after Cancel
    // instead.
    Q_UNUSED(fieldAfter);
}

void TestNamedLists::blankNameRefused()
{
    // One value is spaces only, and one is a tab, a newline and control character 0x01. A
    // non-empty field enables validation, but Validate trims it to nothing.
    for (const QString &blank : {QStringLiteral("   "), QStringLiteral("\t\n\x01")}) {
        Assistantcategories->nameEdit()->setText(blank);
        QVERIFY(Assistantcategories->validateButton()->isEnabled());
        // Validate is called directly, without showing the wizard. It must clear the field,
        // disable the button, insert nothing and open no dialog.
        Assistantcategories->Validate();
        QVERIFY(Assistantcategories->nameEdit()->text().isEmpty());
        QVERIFY(!Assistantcategories->validateButton()->isEnabled());
    }
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM categorie")).toInt(), 0);
    QVERIFY(Dialogs::Testing::log().isEmpty());
}

void TestNamedLists::wizardCancel()
{
    // Titles and help texts are compared exactly, including the author title's trailing space and
    // the double spaces inside the help texts.
    QCOMPARE(Form3->windowTitle(), QStringLiteral("Nouveau rangement"));
    QCOMPARE(Assistantcategories->windowTitle(), QStringLiteral("Nouvelle balise"));
    QCOMPARE(Assistantauteur->windowTitle(), QStringLiteral("Nouvel auteur "));
    QVERIFY(Form3->helpText().startsWith(QStringLiteral("Dans Vorelis, un rangement désigne un endroit ou  un objet")));
    QVERIFY(Assistantcategories->helpText().endsWith(QStringLiteral("un matériel, un livre ...")));
    QVERIFY(Assistantauteur->helpText().contains(QStringLiteral("\n- nom prenom ou  pseudonyme\n")));
    // The Escape is queued before exec, so it reaches the shown dialog and rejects it. Rejecting
    // keeps the typed name and writes no row.
    QTimer::singleShot(0, Form3, [] { QTest::keyClick(Form3, Qt::Key_Escape); });
    Form3->nameEdit()->setText(QStringLiteral("Tiroir"));
    QCOMPARE(Form3->exec(), int(QDialog::Rejected));
    QCOMPARE(Form3->nameEdit()->text(), QStringLiteral("Tiroir"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM rangement")).toInt(), 0);
}

// The wizards are created at start-up with their caption only; their fields come with the
// first showing or the first call that reaches them. Closing one never shown builds nothing.
void TestNamedLists::wizardBuiltWhenFirstNeeded()
{
    QVERIFY(!Assistantauteur->isBuilt());
    // Rejecting a wizard that was never shown must not build its fields, so no QLineEdit child
    // exists afterwards.
    static_cast<QDialog *>(Assistantauteur)->reject();
    QVERIFY(!Assistantauteur->isBuilt());
    QVERIFY(!Assistantauteur->findChild<QLineEdit *>());

    bool fieldShown = false;
    // Showing the wizard builds it, and the name field is then found by its object name "name" and
    // is visible.
    whileShown(Assistantauteur, [&] {
        const auto *name = Assistantauteur->findChild<QLineEdit *>(QStringLiteral("name"));
        fieldShown = name && name->isVisible();
    });
    QVERIFY(fieldShown);

    QVERIFY(!Assistantcategories->isBuilt());
    // Asking for the validate button builds the wizard on demand. The button starts disabled
    // because the name field is empty.
    QVERIFY(!Assistantcategories->validateButton()->isEnabled());
    QVERIFY(Assistantcategories->isBuilt());
}

void TestNamedLists::deleteTagRemovesLinks()
{
    exec(QStringLiteral("INSERT INTO categorie (nom) VALUES ('Close-up'), ('Mentalisme')"));
    const int closeup = scalar(QStringLiteral("SELECT id FROM categorie WHERE nom='Close-up'")).toInt();
    const int mental = scalar(QStringLiteral("SELECT id FROM categorie WHERE nom='Mentalisme'")).toInt();
    // Close-up gets three links, one for each dest value from 1 to 3, and Mentalisme gets one. All
    // links point at id_dest 7.
    for (int dest = 1; dest <= 3; ++dest)
        exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (?, ?, 7)"),
             {closeup, dest});
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (?, 1, 7)"), {mental});
    whileShown(Gestioncategories, [] {
        // Row 0 is Close-up because 'C' sorts before 'M'.
        Gestioncategories->grid()->selectRowAt(0);
        Dialogs::Testing::push(Result::Yes);
        Gestioncategories->button(QStringLiteral("delete"))->click();
    });
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("question")).message,
             QStringLiteral("Voulez-vous supprimer la catégorie Close-up ?"));
    // Deleting a tag removes only its own links, so Mentalisme's single link remains.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_categories WHERE id_categorie=?"), {closeup}).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_categories")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM categorie")).toString(), QStringLiteral("Mentalisme"));
}

void TestNamedLists::deleteStoragePlaceClearsPlaces()
{
    exec(QStringLiteral("INSERT INTO rangement (nom) VALUES ('Valise'), ('Armoire')"));
    const int valise = scalar(QStringLiteral("SELECT id FROM rangement WHERE nom='Valise'")).toInt();
    const int armoire = scalar(QStringLiteral("SELECT id FROM rangement WHERE nom='Armoire'")).toInt();
    // Items and media refer to storage places through id_rangement.
    exec(QStringLiteral("INSERT INTO materiels (nom, id_rangement) VALUES ('Gobelets', ?), ('Cordes', ?)"),
         {valise, armoire});
    exec(QStringLiteral("INSERT INTO medias (nom, id_rangement) VALUES ('Livre', ?)"), {valise});
    whileShown(Form4, [] {
        Form4->grid()->selectRowAt(1); // Armoire, Valise
        Dialogs::Testing::push(Result::Yes);
        Form4->button(QStringLiteral("delete"))->click();
    });
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("question")).message,
             QStringLiteral("Voulez-vous supprimer le rangement Valise ?"));
    // Items and media are kept, and their id_rangement is reset to 0. Items stored elsewhere keep
    // their place.
    QCOMPARE(scalar(QStringLiteral("SELECT id_rangement FROM materiels WHERE nom='Gobelets'")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT id_rangement FROM medias")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT id_rangement FROM materiels WHERE nom='Cordes'")).toInt(), armoire);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM rangement")).toInt(), 1);
}

void TestNamedLists::deleteAuthorKeepsTechniques()
{
    exec(QStringLiteral("INSERT INTO auteurs (nom) VALUES ('Alice Prestige')"));
    const int id = scalar(QStringLiteral("SELECT id FROM auteurs")).toInt();
    // The same author is referenced by a media, a routine (as creator) and a technique.
    exec(QStringLiteral("INSERT INTO medias (nom, id_auteur) VALUES ('Livre', ?)"), {id});
    exec(QStringLiteral("INSERT INTO routines (nom, id_createur) VALUES ('Tour', ?)"), {id});
    exec(QStringLiteral("INSERT INTO techniques (nom, id_auteur) VALUES ('Empalmage', ?)"), {id});
    whileShown(Gestionauteurs, [] {
        Gestionauteurs->grid()->selectRowAt(0);
        Dialogs::Testing::push(Result::Yes);
        Gestionauteurs->button(QStringLiteral("delete"))->click();
    });
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("question")).message,
             QStringLiteral("Voulez-vous supprimer Alice Prestige ?"));
    // Media and routine references are reset to 0, while the technique keeps the deleted author's
    // id.
    QCOMPARE(scalar(QStringLiteral("SELECT id_auteur FROM medias")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT id_createur FROM routines")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT id_auteur FROM techniques")).toInt(), id);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM auteurs")).toInt(), 0);
}

void TestNamedLists::deleteCancelledKeepsAll()
{
    exec(QStringLiteral("INSERT INTO categorie (nom) VALUES ('Close-up')"));
    whileShown(Gestioncategories, [] {
        Gestioncategories->grid()->selectRowAt(0);
        Dialogs::Testing::push(Result::Cancel); // title-bar close
        Gestioncategories->button(QStringLiteral("delete"))->click();
        // An explicit No is refused in the same way as the title-bar close.
        Dialogs::Testing::push(Result::No);
        Gestioncategories->button(QStringLiteral("delete"))->click();
        // No selected row: nothing asked.
        Gestioncategories->grid()->clearSelection();
        Gestioncategories->button(QStringLiteral("delete"))->click();
    });
    // Only the first two clicks asked a question. Neither answer deleted the tag.
    QCOMPARE(Dialogs::Testing::log().size(), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM categorie")).toInt(), 1);
}

void TestNamedLists::firstRowWithoutNameIsNoSelection()
{
    // A description or a hidden id does not make a nameless first row a selection.
    exec(QStringLiteral("INSERT INTO rangement (nom, description) VALUES ('', 'Sous l''escalier'), ('Valise', '')"));
    exec(QStringLiteral("INSERT INTO auteurs (nom) VALUES (''), ('Alice')"));
    // Both pointers are cast to one type so the braced list can deduce a single element type.
    for (NamedListWindow *w : {static_cast<NamedListWindow *>(Form4), static_cast<NamedListWindow *>(Gestionauteurs)}) {
        whileShown(w, [w] {
            // Empty names sort first, so row 0 is the nameless row. Selecting it leaves no
            // selection, and Delete then asks nothing.
            w->grid()->selectRowAt(0);
            QCOMPARE(w->grid()->selectedRow(), -1);
            w->button(QStringLiteral("delete"))->click();
            // The named second row is selectable as usual.
            w->grid()->selectRowAt(1);
            QCOMPARE(w->grid()->selectedRow(), 1);
        });
    }
    QVERIFY(Dialogs::Testing::log().isEmpty());
    QCOMPARE(TestSupport::count(QStringLiteral("rangement")), 2);
    QCOMPARE(TestSupport::count(QStringLiteral("auteurs")), 2);
}

void TestNamedLists::reselectionAfterDelete()
{
    // Inserts eight tags, "Balise A" to "Balise H", which list in that order.
    for (char c = 'A'; c <= 'H'; ++c)
        exec(QStringLiteral("INSERT INTO categorie (nom) VALUES (?)"),
             {QStringLiteral("Balise %1").arg(QLatin1Char(c))});
    int afterFirst = -1, afterFifth = -1;
    QString fourthName;
    whileShown(Gestioncategories, [&] {
        RecordGrid *g = Gestioncategories->grid();
        // Deleting row 0 removes Balise A and leaves row 0, now Balise B, selected.
        g->selectRowAt(0);
        Dialogs::Testing::push(Result::Yes);
        Gestioncategories->Delete();
        afterFirst = g->selectedRow();
        // Rows now run from B to H, so row 4 is Balise F, and row 3 (Balise E) is remembered.
        g->selectRowAt(4);
        fourthName = g->cell(3, QStringLiteral("nom"));
        Dialogs::Testing::push(Result::Yes);
        // After deleting F, the selection falls on row 3, the row just above, which still holds
        // Balise E.
        Gestioncategories->Delete();
        afterFifth = g->selectedRow();
        if (afterFifth >= 0)
            QCOMPARE(g->cell(afterFifth, QStringLiteral("nom")), fourthName);
    });
    QCOMPARE(afterFirst, 0);
    QCOMPARE(afterFifth, 3);
    // Eight tags minus two deletions leaves six.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM categorie")).toInt(), 6);
}

void TestNamedLists::renameAuthor()
{
    exec(QStringLiteral("INSERT INTO auteurs (nom) VALUES ('alice prestige'), ('Bruno Mystere')"));
    QString captionSeen, textSeen;
    whileShown(Gestionauteurs, [&] {
        RecordGrid *g = Gestionauteurs->grid();
        // Binary name order: "Bruno Mystere" comes before "alice prestige".
        g->selectRowAt(1);
        // Own name in other letter case: accepted.
        Dialogs::Testing::push(Result::Ok, QStringLiteral("  Alice PRESTIGE "));
        Gestionauteurs->button(QStringLiteral("edit"))->click();
        // The input dialog is pre-filled with the current name and asks with its own caption.
        const Dialogs::Request r = Dialogs::Testing::last(QStringLiteral("input"));
        captionSeen = r.caption;
        textSeen = r.fieldText;
        // Another author's name, whatever its case: refused.
        const int alice = column(g, QStringLiteral("nom")).indexOf(QStringLiteral("Alice PRESTIGE"));
        g->selectRowAt(alice);
        Dialogs::Testing::push(Result::Ok, QStringLiteral("BRUNO MYSTERE"));
        // Double-clicking opens the same rename prompt. Another author's name in different case is
        // refused.
        emit g->rowActivated(alice); // double-click
        g->selectRowAt(alice);
        // The exact existing name is also refused. This gives the second error.
        Dialogs::Testing::push(Result::Ok, QStringLiteral("Bruno Mystere"));
        Gestionauteurs->Rename();
        // "Annuler" changes nothing.
        Dialogs::Testing::push(Result::Cancel, QStringLiteral("Autre"));
        // With Cancel, the queued text is never applied and no error is shown.
        Gestionauteurs->Rename();
    });
    QCOMPARE(captionSeen, QStringLiteral("Modification d'un nom"));
    QCOMPARE(textSeen, QStringLiteral("alice prestige"));
    const Dialogs::Request input = Dialogs::Testing::last(QStringLiteral("input"));
    QCOMPARE(input.message, QStringLiteral("Modifier le nom de l'auteur ou du créateur :"));
    // The second button of the input dialog is the confirm button.
    QCOMPARE(input.buttons.at(1).caption, QStringLiteral("Modifier"));
    QCOMPARE(input.fieldWidth, 480);
    QCOMPARE(input.icon, Dialogs::Icon::None);
    int errors = 0;
    // Scans the whole dialog log, not just the last request. The two refused renames each produced
    // one error.
    for (const Dialogs::Request &r : Dialogs::Testing::log())
        if (r.kind == QLatin1String("error")) {
            ++errors;
            QCOMPARE(r.message, QStringLiteral("Cet auteur existe déjà !"));
        }
    QCOMPARE(errors, 2);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM auteurs WHERE nom='Alice PRESTIGE'")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM auteurs WHERE nom='Bruno Mystere'")).toInt(), 1);
}

void TestNamedLists::closingEmptiesFilter()
{
    // Searching for "Valise" narrows the two rows to one. Closing the window must then clear the
    // filter, so reopening lists both.
    exec(QStringLiteral("INSERT INTO rangement (nom) VALUES ('Valise'), ('Armoire')"));
    int rowsWhileFiltered = 0, rowsAfter = 0;
    whileShown(Form4, [&] {
        Dialogs::Testing::push(Result::Ok, QStringLiteral("Valise"));
        Form4->Search();
        rowsWhileFiltered = Form4->grid()->rowCount();
    });
    QVERIFY(Form4->searchFilter().isEmpty());
    whileShown(Form4, [&] { rowsAfter = Form4->grid()->rowCount(); });
    QCOMPARE(rowsWhileFiltered, 1);
    QCOMPARE(rowsAfter, 2);
}

void TestNamedLists::menuOpensLists()
{
    for (const char *a : {"actRangements", "actBalises", "actAuteurs"}) {
        QWidget *seen = nullptr;
        // The timer is queued before trigger(), which blocks while the list window is modal.
        // Closing it lets trigger() return.
        QTimer::singleShot(0, [&seen] {
            seen = QApplication::activeModalWidget();
            if (auto *w = qobject_cast<ListWindow *>(seen))
                w->Close();
        });
        // Each menu action, found by its object name on the main form, must open a list window as
        // the active modal widget.
        Form1->action(QString::fromLatin1(a))->trigger();
        // The action name is passed as the failure message.
        QVERIFY2(qobject_cast<ListWindow *>(seen), a);
    }
}

void TestNamedLists::titleClickSorts()
{
    // Binary order gives A, C, b, because uppercase letters come before lowercase ones.
    exec(QStringLiteral("INSERT INTO categorie (nom) VALUES ('b'), ('A'), ('C')"));
    QStringList listed, first, second;
    whileShown(Gestioncategories, [&] {
        RecordGrid *g = Gestioncategories->grid();
        listed = column(g, QStringLiteral("nom"));
        // Clicks inside header section 0, 5 pixels from its left edge and 5 from the top.
        QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(g->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
        first = column(g, QStringLiteral("nom"));
        // A second sort on the same column reverses the case-insensitive order.
        g->sortByClick(0);
        second = column(g, QStringLiteral("nom"));
    });
    QCOMPARE(listed, (QStringList{"A", "C", "b"})); // the statement's binary order
    QCOMPARE(first, (QStringList{"A", "b", "C"}));  // a click: text order without regard to case
    QCOMPARE(second, (QStringList{"C", "b", "A"})); // the next click reverses
}

void TestNamedLists::selectionDialogCreatesThroughWizard()
{
    QStringList listed;
    // The outer script runs inside SelectRecord's modal loop. It types a search text and then
    // queues the wizard script before clicking add, which blocks while the tag wizard is open.
    QTimer::singleShot(0, Recherchesql, [&] {
        QTest::keyClicks(Recherchesql->searchField(), QStringLiteral("gob"));
        QTimer::singleShot(0, Assistantcategories, [] {
            // The new tag contains "gob", so it appears in the filtered grid once the wizard
            // closes.
            QTest::keyClicks(Assistantcategories->nameEdit(), QStringLiteral("Routine de gobelets"));
            Assistantcategories->validateButton()->click();
            if (Assistantcategories->isVisible())
                Assistantcategories->cancelButton()->click();
        });
        Recherchesql->addButton()->click();
        // The grid is read after the wizard returns and shows only the newly created tag.
        listed = column(Recherchesql->grid(), QStringLiteral("nom"));
        Recherchesql->cancelButton()->click();
    });
    // Arguments are a list query, a search query with a :recherche parameter, the field "nom", 2
    // and false.
    const int result = Recherchesql->SelectRecord(
        QStringLiteral("select id,nom from categorie"),
        QStringLiteral("select id,nom from categorie WHERE nom LIKE :recherche"), QStringLiteral("nom"), 2, false);
    // Cancelling the selection returns -1, even though the wizard created a record.
    QCOMPARE(result, -1);
    QCOMPARE(listed, QStringList{QStringLiteral("Routine de gobelets")});
}

// QTEST_MAIN provides main and runs the private slots in declaration order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestNamedLists)
#include "tst_namedlists.moc"
