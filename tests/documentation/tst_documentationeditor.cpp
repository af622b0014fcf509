/*
 * Tests for the documentation resource editor: creating and reading back a resource, storing and
 * resolving its file path, read-only viewing, tag and technique links, refusing duplicate titles,
 * keeping an unreadable picture, opening from other windows, and reloading the inventory after a
 * save. Each test starts on a new collection and writes rows straight into the medias table and
 * its link tables. showEditor opens the editor for one record and runs a step while it is up.
 * pickNext arms the next selection dialog before the click that opens it. Dialog answers, chosen
 * file paths and opened URLs are queued or logged through the Dialogs, FileDialogs and Desktop
 * testing hooks, then checked after the editor closes.
 */
#include "support/TestSupport.h"

#include "common/TestPictures.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/AmountField.h"
#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "common/FieldRules.h"
#include "common/FileDialogs.h"
#include "common/LinkGrid.h"
#include "common/LookupField.h"
#include "common/PathField.h"
#include "common/PictureArea.h"
#include "common/ReportWindow.h"
#include "common/Trecherchesql.h"
#include "documentation/TEditionmedia.h"
#include "documentation/TInventairemedias.h"
#include "documentation/TVisualisationglobaledocs.h"
#include "reference/Teditioncontact.h"
#include "search/TEditiontechnique.h"
#include "store/Session.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using Dialogs::Result;

namespace {

using TestSupport::column;
using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::scalar;

// A file inside the collection's folder is stored as this marker plus its path relative to that
// folder, with forward slashes after the marker.
const QString Prefix = QStringLiteral("%%DATABASE_PATH%%\\");
// The error reported when a title is refused as a duplicate.
const QString Duplicate = QStringLiteral("Un média portant ce nom existe déjà !");

qint64 insertResource(const QString &title)
{
    return exec(QStringLiteral("INSERT INTO medias (nom) VALUES (?)"), {title});
}

// Shows the editor once in `mode` for `id`, running `step` while it is up.
void showEditor(EditorMode mode, qint64 id, const std::function<void()> &step)
{
    // inDialog runs the opening lambda and then step while the editor is up, so step must close
    // the editor itself.
    TestSupport::inDialog(
        Editionmedia, [mode, id] { Editionmedia->openRecord(mode, id); }, step);
}

QString stored(const QString &column, qint64 id)
{
    // The column text is put into the SQL as it is, so an expression also works:
    // newResourceRoundTrip concatenates four flags through it.
    return scalar(QStringLiteral("SELECT %1 FROM medias WHERE id=?").arg(column), {id}).toString();
}

// The next selection dialog picks the candidate named `name` and reports its creation kind.
void pickNext(const QString &name, int *kind = nullptr)
{
    // A zero timer with Recherchesql as context fires once the next event loop runs, which is the
    // modal loop of the selection dialog opened by the following click. pickNext must therefore be
    // called just before that click. The creation kind is read before the search text filters the
    // rows and row 0 is chosen.
    QTimer::singleShot(0, Recherchesql, [name, kind] {
        if (kind)
            *kind = Recherchesql->creationKind();
        Recherchesql->searchField()->setText(name);
        Recherchesql->grid()->selectRowAt(0);
        Recherchesql->selectButton()->click();
    });
}

void click(QWidget *w)
{
    // The click lands near the widget's top-left corner, inside even small fields.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

void writeFile(const QString &path)
{
    // Creates the parent folders first, so nested paths such as docs/... can be written.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // If the file cannot be opened, QVERIFY fails the test and returns from this helper only.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("contenu");
}

} // namespace

class TestDocumentationEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init();
    void cleanup() { TestSupport::destroyWindows(); }

    void newResourceRoundTrip();
    void fileInsideCollectionFollowsIt();
    void untickingTheFileForgetsIt();
    void missingFileMarkedAndKept();
    void viewModeIsReadOnly();
    void techniquesOnceAndEmptiedGrids();
    void duplicateTitleKeepsEditorOpen();
    void badStoredPictureKept();
    void openedFromElsewhere();
    void listReloadedAfterSave();

private:
    // Holds the collection that init creates anew for every test; fileInsideCollectionFollowsIt
    // also makes its own collection inside it.
    QTemporaryDir m_dir;
};

void TestDocumentationEditor::init()
{
    TestSupport::startWithNewCollection(m_dir);
}

void TestDocumentationEditor::newResourceRoundTrip()
{
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Vernon"));
    const qint64 supplier = insertNamed(QStringLiteral("fournisseurs"), QStringLiteral("Magicland"));
    const qint64 storage = insertNamed(QStringLiteral("rangement"), QStringLiteral("Bibliothèque"));
    const qint64 lender = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Cartes"));
    const qint64 technique = insertNamed(QStringLiteral("techniques"), QStringLiteral("Double lift"));
    // With one resource already stored, the new one is expected to take id 2, which the editor
    // shows before saving.
    insertResource(QStringLiteral("Ancien"));
    TEditionmedia *e = Editionmedia;
    // Each entry starts at -1, so a selection dialog that never opened shows up in the comparison.
    QList<int> kinds{-1, -1, -1, -1, -1, -1};
    showEditor(ModeNew, 0, [&] {
        QCOMPARE(e->windowTitle(), QStringLiteral("Création d'une nouvelle ressource documentaire"));
        // Validation stays disabled while the name is empty.
        QVERIFY(!e->validateButton()->isEnabled());
        QCOMPARE(e->pages()->count(), 3);
        QCOMPARE(e->pages()->currentIndex(), 0);
        QCOMPARE(e->RecordId(), qint64(2));
        // Not "0" as for equipment.
        QCOMPARE(e->purchaseValueField()->text(), QString());
        // The file field is only enabled once the file box is ticked.
        QVERIFY(!e->fileField()->isEnabled());
        QVERIFY(e->pictureArea()->isPlaceholder());
        // The title is typed with surrounding spaces and stored trimmed, as "Card College".
        QTest::keyClicks(e->nameField(), QStringLiteral(" Card College "));
        e->kindBox(QStringLiteral("isLivre"))->click();
        e->kindBox(QStringLiteral("isDVD"))->click();
        e->linkField()->setText(QStringLiteral("http://exemple.fr"));
        e->purchaseDateField()->setText(QStringLiteral("01/02/2003"));
        e->purchaseValueField()->setText(QStringLiteral("12,5"));
        e->yearField()->setText(QStringLiteral("1994"));
        e->descriptionText()->setPlainText(QStringLiteral("Cinq tomes"));
        e->contentsText()->setPlainText(QStringLiteral("Tome 1"));
        e->remarksText()->setPlainText(QStringLiteral("Dédicacé"));
        // Each lookup opens the selection dialog with its own creation kind; the six kinds are
        // compared after the editor closes.
        pickNext(QStringLiteral("Vernon"), &kinds[0]);
        click(e->authorField());
        pickNext(QStringLiteral("Magic"), &kinds[1]);
        click(e->supplierField());
        pickNext(QStringLiteral("Biblio"), &kinds[2]);
        click(e->storageField());
        pickNext(QStringLiteral("Alice"), &kinds[3]);
        click(e->lenderField());
        pickNext(QStringLiteral("Cartes"), &kinds[4]);
        e->button(QStringLiteral("tagAdd"))->click();
        pickNext(QStringLiteral("Double"), &kinds[5]);
        e->button(QStringLiteral("techniqueAdd"))->click();
        QCOMPARE(e->authorField()->text(), QStringLiteral("Vernon"));
        e->validateButton()->click();
    });
    // Lists the creation kinds in click order: author, supplier, storage, lender, tag, technique.
    QCOMPARE(kinds, (QList<int>{3, 5, 1, 4, 2, 6}));
    const qint64 id = 2;
    QCOMPARE(stored(QStringLiteral("nom"), id), QStringLiteral("Card College"));
    // The four flags are concatenated in the order isLivre, isDVD, isEbook, isFichier, so "1100"
    // means book and DVD ticked.
    QCOMPARE(stored(QStringLiteral("isLivre") + QStringLiteral("||isDVD||isEbook||isFichier"), id),
             QStringLiteral("1100"));
    QCOMPARE(stored(QStringLiteral("id_auteur"), id).toLongLong(), author);
    QCOMPARE(stored(QStringLiteral("id_fournisseur"), id).toLongLong(), supplier);
    QCOMPARE(stored(QStringLiteral("id_rangement"), id).toLongLong(), storage);
    QCOMPARE(stored(QStringLiteral("id_pret"), id).toLongLong(), lender);
    QCOMPARE(stored(QStringLiteral("contenu"), id), QStringLiteral("Tome 1"));
    QCOMPARE(stored(QStringLiteral("commentaire"), id), QStringLiteral("Dédicacé"));
    // In both link tables dest 2 marks links that belong to a resource.
    QCOMPARE(scalar(QStringLiteral("SELECT id_categorie FROM lnk_categories WHERE dest=2 AND id_dest=2")).toLongLong(),
             tag);
    QCOMPARE(scalar(QStringLiteral("SELECT id_technique FROM lnk_techniques WHERE dest=2 AND id_dest=2")).toLongLong(),
             technique);

    // Read back on every page; the author removed.
    showEditor(ModeEdit, id, [&] {
        QCOMPARE(e->windowTitle(), QStringLiteral("Edition d'une ressource documentaire"));
        QVERIFY(e->kindBox(QStringLiteral("isLivre"))->isChecked() && e->kindBox(QStringLiteral("isDVD"))->isChecked());
        QVERIFY(!e->kindBox(QStringLiteral("isEbook"))->isChecked());
        QCOMPARE(e->yearField()->text(), QStringLiteral("1994"));
        QCOMPARE(e->storageField()->text(), QStringLiteral("Bibliothèque"));
        QCOMPARE(e->lenderField()->text(), QStringLiteral("Alice"));
        QCOMPARE(e->contentsText()->toPlainText(), QStringLiteral("Tome 1"));
        QCOMPARE(column(e->tagGrid(), QStringLiteral("nom")), QStringList{QStringLiteral("Cartes")});
        QCOMPARE(column(e->techniqueGrid(), QStringLiteral("nom")), QStringList{QStringLiteral("Double lift")});
        // The editor is left on the last page so the next showing can check that it opens on the
        // first page again.
        e->pages()->setCurrentIndex(2);
        // Clearing the author must store 0, not keep the old id.
        e->button(QStringLiteral("authorClear"))->click();
        e->validateButton()->click();
    });
    QCOMPARE(stored(QStringLiteral("id_auteur"), id).toInt(), 0);
    // The import flag stays 0 for a resource saved from the editor.
    QCOMPARE(stored(QStringLiteral("iSimport"), id).toInt(), 0);
    // The first page comes back at the next showing.
    showEditor(ModeView, id, [&] { QCOMPARE(e->pages()->currentIndex(), 0); });
}

// A file chosen inside the collection's folder is stored relative to it and still found once the
// whole folder has moved; one outside is stored as it is.
void TestDocumentationEditor::fileInsideCollectionFollowsIt()
{
    const QString folder = m_dir.filePath(QStringLiteral("collection"));
    QVERIFY(QDir().mkpath(folder));
    const QString collection = TestSupport::newCollection(m_dir, QStringLiteral("collection/magie.vrl"));
    // The quote, space and percent characters must survive storing and resolving unchanged.
    const QString inside = folder + QStringLiteral("/docs/tour 'de' 100%.pdf");
    // This folder's name begins with the collection folder's name, yet the file lies outside it
    // and must be stored as its full path.
    const QString outside = m_dir.filePath(QStringLiteral("collection-bis/notes.pdf"));
    writeFile(inside);
    writeFile(outside);
    const qint64 id = insertResource(QStringLiteral("Livre"));
    const qint64 other = insertResource(QStringLiteral("Autre"));
    TEditionmedia *e = Editionmedia;
    // The inside file goes to the first resource and the outside file to the second, each in its
    // own editor showing.
    for (const auto &chosen : {qMakePair(id, inside), qMakePair(other, outside)}) {
        showEditor(ModeEdit, chosen.first, [&] {
            e->fileBox()->click();
            QVERIFY(e->fileField()->isEnabled());
            // The queued path answers the file dialog that the choose button opens.
            FileDialogs::Testing::push(chosen.second);
            e->fileField()->findChild<QToolButton *>(QStringLiteral("pathChoose"))->click();
            e->validateButton()->click();
        });
    }
    // The first file dialog must use the documentation file filter.
    QCOMPARE(FileDialogs::Testing::log().first().filter, PathFieldSpec::documentationFile().filter);
    QCOMPARE(stored(QStringLiteral("nom_fichier"), id), Prefix + QStringLiteral("docs/tour 'de' 100%.pdf"));
    QCOMPARE(stored(QStringLiteral("isFichier"), id), QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral("nom_fichier"), other), outside);

    // The whole folder moved and the collection opened there; read-only, the file still opens.
    Form1->CloseCollection();
    QVERIFY(QDir(m_dir.path()).rename(QStringLiteral("collection"), QStringLiteral("ailleurs")));
    FileDialogs::Testing::push(m_dir.filePath(QStringLiteral("ailleurs/magie.vrl")));
    Form1->OpenCollection();
    QVERIFY(Form1->isCollectionOpen());
    QVERIFY(collection != Session::current().DatabasePath);
    // The log is emptied so that only the open button below is counted.
    Desktop::Testing::opened().clear();
    showEditor(ModeView, id, [&] {
        QVERIFY(e->fileField()->isEnabled());
        QVERIFY(!e->fileField()->isMissing());
        // Only the part after the marker is shown, with a tooltip saying the path is relative.
        QCOMPARE(e->fileField()->shownText(), QStringLiteral("docs/tour 'de' 100%.pdf"));
        QCOMPARE(e->fileField()->box()->toolTip(), QStringLiteral("Ceci est un chemin relatif vers le fichier"));
        e->fileField()->findChild<QToolButton *>(QStringLiteral("pathOpen"))->click();
        e->validateButton()->click();
    });
    // The relative path is resolved against the moved folder, not the old one.
    QCOMPARE(Desktop::Testing::opened(),
             QList<QUrl>{QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("ailleurs/docs/tour 'de' 100%.pdf")))});
}

void TestDocumentationEditor::untickingTheFileForgetsIt()
{
    const QString file = m_dir.filePath(QStringLiteral("notice.pdf"));
    writeFile(file);
    const qint64 id = insertResource(QStringLiteral("Notice"));
    // This update has no WHERE clause; it only touches this resource because it is the only row.
    exec(QStringLiteral("UPDATE medias SET isFichier='1', nom_fichier=?"), {file});
    TEditionmedia *e = Editionmedia;
    showEditor(ModeEdit, id, [&] {
        QVERIFY(e->fileBox()->isChecked() && e->fileField()->isEnabled());
        QCOMPARE(e->fileField()->shownText(), file);
        // Unticking the box disables the field and clears both its text and its tooltip.
        e->fileBox()->click();
        QVERIFY(!e->fileField()->isEnabled());
        QCOMPARE(e->fileField()->shownText(), QString());
        QCOMPARE(e->fileField()->box()->toolTip(), QString());
        e->validateButton()->click();
    });
    QCOMPARE(stored(QStringLiteral("nom_fichier"), id), QString());
    QCOMPARE(stored(QStringLiteral("isFichier"), id), QStringLiteral("0"));
    // The stored name is empty text rather than NULL.
    QCOMPARE(scalar(QStringLiteral("SELECT typeof(nom_fichier) FROM medias")).toString(), QStringLiteral("text"));
}

// A file gone from the disk: red, reported on opening, and the record saved with its path unchanged.
void TestDocumentationEditor::missingFileMarkedAndKept()
{
    // This relative path points into a folder that does not exist.
    const QString value = Prefix + QStringLiteral("disparu/livre.pdf");
    const qint64 id = insertResource(QStringLiteral("Livre"));
    exec(QStringLiteral("UPDATE medias SET isFichier='1', nom_fichier=?"), {value});
    TEditionmedia *e = Editionmedia;
    showEditor(ModeEdit, id, [&] {
        QVERIFY(e->fileField()->isMissing());
        QCOMPARE(e->fileField()->box()->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
        QCOMPARE(e->fileField()->box()->toolTip(), QStringLiteral("Fichier introuvable"));
        // Double-clicking a missing file raises the warning checked below and opens nothing.
        QTest::mouseDClick(e->fileField()->box(), Qt::LeftButton);
        e->validateButton()->click();
    });
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("warning")).message, QStringLiteral("Fichier introuvable"));
    QVERIFY(Desktop::Testing::opened().isEmpty());
    // Saving keeps both the unresolved path and the file flag.
    QCOMPARE(stored(QStringLiteral("nom_fichier"), id), value);
    QCOMPARE(stored(QStringLiteral("isFichier"), id), QStringLiteral("1"));
}

void TestDocumentationEditor::viewModeIsReadOnly()
{
    const qint64 storage = insertNamed(QStringLiteral("rangement"), QStringLiteral("Armoire"));
    exec(QStringLiteral("UPDATE rangement SET description='au grenier'"));
    const qint64 author = insertNamed(QStringLiteral("auteurs"), QStringLiteral("Vernon"));
    insertNamed(QStringLiteral("categorie"), QStringLiteral("Cartes"));
    const qint64 id = insertResource(QStringLiteral("Card College"));
    exec(QStringLiteral("UPDATE medias SET isEbook='1', id_rangement=?, id_auteur=?, url='http://a.fr/b c'"),
         {storage, author});
    TEditionmedia *e = Editionmedia;
    bool selectionOpened = false;
    // The zero timer notes whether the selection dialog is visible when it fires, and rejects it
    // so no loop is left open; the test expects it never showing.
    QTimer::singleShot(0, Recherchesql, [&] {
        selectionOpened = Recherchesql->isVisible();
        Recherchesql->reject();
    });
    // Every change attempted in view mode must leave the record as it was stored.
    showEditor(ModeView, id, [&] {
        QCOMPARE(e->validateButton()->text(), QStringLiteral("Retour"));
        QVERIFY(e->validateButton()->isEnabled() && !e->cancelButton()->isVisible());
        QVERIFY(e->nameField()->isReadOnly() && e->yearField()->isReadOnly());
        QVERIFY(e->contentsText()->isReadOnly() && e->remarksText()->isReadOnly());
        QVERIFY(e->kindBox(QStringLiteral("isEbook"))->isChecked());
        QVERIFY(!e->kindBox(QStringLiteral("isEbook"))->isEnabled() && !e->fileBox()->isEnabled());
        QVERIFY(e->fileField()->isReadOnly());
        // In view mode the author field, the tag add button and the author clear button change
        // nothing.
        click(e->authorField());
        e->button(QStringLiteral("tagAdd"))->click();
        e->button(QStringLiteral("authorClear"))->click();
        QCOMPARE(e->authorField()->text(), QStringLiteral("Vernon"));
        QVERIFY(e->tagGrid()->rowCount() == 0);
        // What only shows still works.
        e->button(QStringLiteral("storageInfo"))->click();
        e->button(QStringLiteral("visitLink"))->click();
        // The text is set directly, yet leaving through "Retour" saves nothing, as the stored name
        // below shows.
        e->nameField()->setText(QStringLiteral("Autre"));
        e->validateButton()->click();
    });
    QVERIFY(!selectionOpened);
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("storage")).message, QStringLiteral("Armoire - au grenier"));
    QCOMPARE(Desktop::Testing::opened().size(), 1);
    QCOMPARE(Desktop::Testing::opened().first().toEncoded(), QByteArray("http://a.fr/b%20c"));
    QCOMPARE(stored(QStringLiteral("nom"), id), QStringLiteral("Card College"));
}

void TestDocumentationEditor::techniquesOnceAndEmptiedGrids()
{
    insertNamed(QStringLiteral("techniques"), QStringLiteral("Double lift"));
    insertNamed(QStringLiteral("techniques"), QStringLiteral("Forçage"));
    const qint64 tag = insertNamed(QStringLiteral("categorie"), QStringLiteral("Cartes"));
    const qint64 id = insertResource(QStringLiteral("Card College"));
    // The same tag is linked to this id both as a resource (dest 2) and as equipment (dest 1).
    // Only the first link belongs to the editor.
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (?, 2, ?)"), {tag, id});
    // The same ids on equipment stay.
    exec(QStringLiteral("INSERT INTO lnk_categories (id_categorie, dest, id_dest) VALUES (?, 1, ?)"), {tag, id});
    TEditionmedia *e = Editionmedia;
    showEditor(ModeEdit, id, [&] {
        // "Double" is picked twice, yet the technique appears only once in the grid and is stored
        // once.
        for (const QString &name : {QStringLiteral("Double"), QStringLiteral("Double"), QStringLiteral("Forç")}) {
            pickNext(name);
            e->button(QStringLiteral("techniqueAdd"))->click();
        }
        QCOMPARE(column(e->techniqueGrid(), QStringLiteral("nom")),
                 (QStringList{QStringLiteral("Double lift"), QStringLiteral("Forçage")}));
        e->validateButton()->click();
    });
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_techniques WHERE dest=2 AND id_dest=?"), {id}).toInt(), 2);

    showEditor(ModeEdit, id, [&] {
        // Every row of both grids is removed before saving.
        for (LinkGrid *g : {e->tagGrid(), e->techniqueGrid()})
            while (g->rowCount() > 0) {
                g->selectRowAt(0);
                g->removeSelected();
            }
        // Removing rows must mark the links as changed, or the save would leave the old links.
        QVERIFY(e->LinksChanged);
        e->validateButton()->click();
    });
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_techniques")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_categories WHERE dest=2")).toInt(), 0);
    // The equipment link with the same id survives the save.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM lnk_categories WHERE dest=1")).toInt(), 1);
}

// A title another resource has, in any letter case: refused, the editor stays open with what was
// typed, and a step asked with that save is dropped.
void TestDocumentationEditor::duplicateTitleKeepsEditorOpen()
{
    insertResource(QStringLiteral("Card College"));
    const qint64 other = insertResource(QStringLiteral("Expert"));
    insertResource(QStringLiteral("Zzz"));
    TEditionmedia *e = Editionmedia;
    bool open = false;
    QString kept;
    showEditor(ModeNew, 0, [&] {
        // Typed in lower case, the title still matches "Card College" and is refused.
        QTest::keyClicks(e->nameField(), QStringLiteral("card college"));
        e->contentsText()->setPlainText(QStringLiteral("Tome 2"));
        e->validateButton()->click();
        // Read right after the refused click: the editor is still visible and keeps what was
        // typed.
        open = e->isVisible();
        kept = e->nameField()->text() + QLatin1Char('/') + e->contentsText()->toPlainText();
    });
    QVERIFY(open);
    QCOMPARE(kept, QStringLiteral("card college/Tome 2"));
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message, Duplicate);
    // No row was added by the refused save.
    QCOMPARE(TestSupport::count(QStringLiteral("medias")), 3);

    // The log is emptied, so the error checked at the end comes from the second part.
    Dialogs::Testing::clear();
    int showings = 0;
    bool goNext = true;
    TestSupport::whileShown(Inventairemedias, [&] {
        // Row 1 is "Expert" in title order (Card College, Expert, Zzz).
        Inventairemedias->grid()->selectRowAt(1); // Expert
        TestSupport::onNextShowing(Editionmedia, [&] {
            ++showings;
            e->nameField()->setText(QStringLiteral("CARD COLLEGE"));
            // Next tries to save before stepping. The refused save keeps the editor open, and
            // GoNext is false, so the editor shows only once.
            e->nextButton()->click();
            open = e->isVisible();
            goNext = e->GoNext();
            e->cancelButton()->click();
        });
        Inventairemedias->Edit();
    });
    QCOMPARE(showings, 1);
    QVERIFY(open);
    QVERIFY(!goNext);
    QCOMPARE(Dialogs::Testing::last(QStringLiteral("error")).message, Duplicate);
    QCOMPARE(stored(QStringLiteral("nom"), other), QStringLiteral("Expert"));
}

void TestDocumentationEditor::badStoredPictureKept()
{
    // The bytes begin like a GIF image but are not one.
    const QByteArray bytes("GIF89a? plutot du texte");
    const qint64 id = insertResource(QStringLiteral("Livre"));
    exec(QStringLiteral("UPDATE medias SET visuel=?"), {bytes});
    TEditionmedia *e = Editionmedia;
    bool placeholder = false;
    showEditor(ModeEdit, id, [&] {
        // An unreadable picture gives the placeholder and an information message, checked below.
        placeholder = e->pictureArea()->isPlaceholder();
        e->yearField()->setText(QStringLiteral("2001"));
        e->validateButton()->click();
    });
    QVERIFY(placeholder);
    QVERIFY(Dialogs::Testing::last(QStringLiteral("information"))
                .message.startsWith(QStringLiteral("Erreur de lecture de l'image :")));
    QCOMPARE(stored(QStringLiteral("annee_publication"), id), QStringLiteral("2001"));
    // The year is saved while the stored picture bytes stay exactly as they were.
    QCOMPARE(scalar(QStringLiteral("SELECT visuel FROM medias")).toByteArray(), bytes);
}

// The contact card's loans, the reports and the technique editor open the resource.
void TestDocumentationEditor::openedFromElsewhere()
{
    const qint64 lender = insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    const qint64 technique = insertNamed(QStringLiteral("techniques"), QStringLiteral("Double lift"));
    const qint64 id = insertResource(QStringLiteral("Card College"));
    exec(QStringLiteral("UPDATE medias SET id_pret=?"), {lender});
    exec(QStringLiteral("INSERT INTO lnk_techniques (id_technique, dest, id_dest) VALUES (?, 2, ?)"), {technique, id});
    TEditionmedia *e = Editionmedia;

    // The defaults are the opposite of what every check expects, so a showing that never happened
    // fails.
    struct Seen {
        int mode = -1;
        qint64 id = 0;
        bool lenderCard = true, stepping = true;
    };
    // Arms the editor's next showing to record its mode, its id, whether the lender card button is
    // visible and whether either stepping button is visible, and then to run then.
    const auto look = [e](Seen *seen, const std::function<void()> &then) {
        TestSupport::onNextShowing(e, [=] {
            *seen = {int(e->EditorMode()), e->RecordId(), e->button(QStringLiteral("lenderCard"))->isVisible(),
                     e->previousButton()->isVisible() || e->nextButton()->isVisible()};
            then();
        });
    };

    Seen loan;
    // Inside the contact editor, activating the first loan row opens the resource, with look armed
    // just before.
    TestSupport::onNextShowing(Editioncontact, [&] {
        Editioncontact->loansGrid()->selectRowAt(0);
        look(&loan, [e] { e->validateButton()->click(); });
        emit Editioncontact->loansGrid()->rowActivated(0);
    });
    Editioncontact->openRecord(ModeEdit, lender);
    QCOMPARE(loan.mode, int(ModeView));
    QCOMPARE(loan.id, id);
    QVERIFY(!loan.lenderCard && !loan.stepping);
    // The lender card button is hidden only for that showing and is not left hidden afterwards.
    QVERIFY(!e->button(QStringLiteral("lenderCard"))->isHidden());

    Seen report;
    // Double-clicking the first row of the report opens the resource for editing, with no stepping
    // buttons.
    TestSupport::whileShown(Visualisationglobaledocs, [&] {
        look(&report, [e] { e->validateButton()->click(); });
        TestSupport::doubleClick(Visualisationglobaledocs->grid(), 0);
    });
    QCOMPARE(report.mode, int(ModeEdit));
    QCOMPARE(report.id, id);
    QVERIFY(!report.stepping);

    // Renamed from the technique editor: its list shows the new title at once.
    Seen fromTechnique;
    QStringList titles;
    TestSupport::inDialog(
        Editiontechnique, [technique] { Editiontechnique->openRecord(ModeEdit, technique); },
        [&] {
            look(&fromTechnique, [e] {
                e->nameField()->setText(QStringLiteral("Card College 2"));
                e->validateButton()->click();
            });
            // The grid is read straight after the editor closes, so the title must already be the
            // renamed one.
            TestSupport::doubleClick(Editiontechnique->documentationGrid(), 0);
            titles = column(Editiontechnique->documentationGrid(), QStringLiteral("nom"));
        });
    QCOMPARE(fromTechnique.mode, int(ModeEdit));
    QCOMPARE(fromTechnique.id, id);
    QCOMPARE(titles, QStringList{QStringLiteral("Card College 2")});
}

// A save lists the inventory again; a new resource empties its search so that it shows.
void TestDocumentationEditor::listReloadedAfterSave()
{
    insertResource(QStringLiteral("Card College"));
    insertResource(QStringLiteral("Expert"));
    QStringList listed;
    TestSupport::whileShown(Inventairemedias, [&] {
        // The search keeps only "Expert" in the list before the first edit.
        TestSupport::searchList(Inventairemedias, QStringLiteral("Expert"));
        Inventairemedias->Reload();
        Inventairemedias->grid()->selectRowAt(0);
        TestSupport::onNextShowing(Editionmedia, [] {
            Editionmedia->nameField()->setText(QStringLiteral("Expert at the table"));
            Editionmedia->validateButton()->click();
        });
        Inventairemedias->Edit();
        // The renamed resource still matches the search and stays the only row.
        listed << column(Inventairemedias->grid(), QStringLiteral("nom")).join(QLatin1Char(','));
        TestSupport::onNextShowing(Editionmedia, [] {
            Editionmedia->nameField()->setText(QStringLiteral("Nouveau"));
            Editionmedia->validateButton()->click();
        });
        // Adding empties the search, so all three resources are listed, including the new one.
        Inventairemedias->Add();
        listed << column(Inventairemedias->grid(), QStringLiteral("nom")).join(QLatin1Char(','));
    });
    QCOMPARE(listed, (QStringList{QStringLiteral("Expert at the table"),
                                  QStringLiteral("Card College,Expert at the table,Nouveau")}));
}

QTEST_MAIN(TestDocumentationEditor)
#include "tst_documentationeditor.moc"
