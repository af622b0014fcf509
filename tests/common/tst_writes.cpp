/*
 * Checks nested WriteUnit transactions and what windows, editors and exports do when the
 * collection file is locked or is the export target. init opens a new collection and sets a short
 * busy timeout, so an OtherWriter's lock fails quickly. Results are judged by row counts, by the
 * requests logged in Dialogs::Testing and by the bytes of files. Tests that need a lock create
 * OtherWriter on m_path, either for one step or for a whole scope.
 */
#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/FieldActions.h"
#include "common/FileDialogs.h"
#include "common/InventoryWindow.h"
#include "common/LinkGrid.h"
#include "common/StoreMessages.h"
#include "common/Trecherchesql.h"
#include "documentation/TInventairemedias.h"
#include "equipment/TEditionmateriel.h"
#include "exchange/XmlExport.h"
#include "reference/TGestioncategories.h"
#include "routines/TGestionenchainements.h"
#include "routines/TGestionroutines.h"
#include "search/TRecherchemotscles.h"
#include "sheets/ChecklistPdf.h"
#include "sheets/SheetPdf.h"
#include "sheets/TGestionFichesTechniques.h"
#include "store/WriteUnit.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QUuid>
#include <QtTest>

using TestSupport::count;
using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::OtherWriter;
using TestSupport::scalar;

namespace {

// The main form's connection, on which every WriteUnit here is built.
QSqlDatabase db()
{
    return Form1->database();
}

} // namespace

class TestWrites : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init()
    {
        m_path = TestSupport::startWithNewCollection(m_dir);
        // A lock is waited for a little, not the usual seconds.
        exec(QStringLiteral("PRAGMA busy_timeout=100"));
    }
    void cleanup() { TestSupport::destroyWindows(); }

    void nestedUnitsUndoOnlyTheirOwn();
    void lockedFileStartsNothing();
    void lockedSaveKeepsTypedRecord();
    void lockedDeleteSaysWhy_data();
    void lockedDeleteSaysWhy();
    void lockedListKeepsItsRows();
    void lockedSearchKeepsItsStatus();
    void exportsNeverReplaceTheCollection_data();
    void exportsNeverReplaceTheCollection();
    void failedSheetPdfKeepsTheOldFile();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// A dropped inner unit undoes only its own insert, a committed inner unit survives the outer
// commit, and no transaction stays open.
void TestWrites::nestedUnitsUndoOnlyTheirOwn()
{
    {
        WriteUnit outer(db());
        QVERIFY(outer.started());
        insertNamed(QStringLiteral("categorie"), QStringLiteral("Gardée"));
        {
            WriteUnit inner(db());
            QVERIFY(inner.started());
            insertNamed(QStringLiteral("categorie"), QStringLiteral("Abandonnée"));
        } // dropped: only its own row goes
        {
            WriteUnit inner(db());
            insertNamed(QStringLiteral("categorie"), QStringLiteral("Validée"));
            QVERIFY(inner.commit());
        }
        QVERIFY(outer.commit());
    }
    // "Gardée" from the outer unit and "Validée" from the committed inner one; "Abandonnée" is
    // gone.
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(nom) FROM categorie")).toString(),
             QStringLiteral("Gardée,Validée"));
    QVERIFY(!WriteUnit::inTransaction(db()));

    {
        WriteUnit outer(db());
        WriteUnit inner(db());
        insertNamed(QStringLiteral("categorie"), QStringLiteral("Perdue"));
        QVERIFY(inner.commit());
    } // the outer unit is dropped, with what its inner unit kept
    // Still the two rows from the first block; "Perdue" left with the dropped outer unit.
    QCOMPARE(count(QStringLiteral("categorie")), 2);
    QVERIFY(!WriteUnit::inTransaction(db()));
}

// With the file held, the unit does not start: it carries an error text, its commit fails, and no
// transaction is left open.
void TestWrites::lockedFileStartsNothing()
{
    OtherWriter other(m_path);
    WriteUnit unit(db());
    QVERIFY(!unit.started());
    QVERIFY(!unit.error().isEmpty());
    QVERIFY(!unit.commit());
    QVERIFY(!WriteUnit::inTransaction(db()));
}

// A save refused by a lock keeps the editor open with what was typed, reports why, and writes
// neither the record nor its tag link.
void TestWrites::lockedSaveKeepsTypedRecord()
{
    insertNamed(QStringLiteral("categorie"), QStringLiteral("Close-up"));
    TEditionmateriel *e = Editionmateriel;
    bool stayedOpen = false;
    QString typed;
    TestSupport::onNextShowing(e, [&] {
        e->nameField()->setText(QStringLiteral("Gobelets"));
        // Queued with zero delay, so it runs once the search window that tagAdd opens is waiting;
        // it finds "Close-up", selects it and returns it.
        QTimer::singleShot(0, Recherchesql, [] {
            Recherchesql->searchField()->setText(QStringLiteral("Close"));
            Recherchesql->grid()->selectRowAt(0);
            Recherchesql->selectButton()->click();
        });
        e->button(QStringLiteral("tagAdd"))->click();
        // The chosen tag is in the editor's grid before saving.
        QCOMPARE(e->tagGrid()->rowCount(), 1);
        {
            // The lock lasts only for the validate click.
            OtherWriter other(m_path);
            e->validateButton()->click();
        }
        stayedOpen = e->isVisible();
        typed = e->nameField()->text();
    });
    // Showing the editor triggers the body registered above.
    e->openRecord(ModeNew);

    QVERIFY(stayedOpen);
    QCOMPARE(typed, QStringLiteral("Gobelets"));
    const Dialogs::Request report = Dialogs::Testing::last(QStringLiteral("report"));
    QVERIFY2(report.message.startsWith(StoreMessages::NotSaved), qPrintable(report.message));
    QVERIFY2(report.message.contains(QStringLiteral("locked")), qPrintable(report.message));
    QCOMPARE(count(QStringLiteral("materiels")), 0);
    // The tag link row was not written either.
    QCOMPARE(count(QStringLiteral("lnk_categories")), 0);
}

namespace {
// Any other table, "categorie" here, falls through to the category window.
ListWindow *listWindow(const QString &table)
{
    if (table == QLatin1String("routines"))
        return Gestionroutines;
    if (table == QLatin1String("medias"))
        return Inventairemedias;
    if (table == QLatin1String("fiches_techniques"))
        return GestionFichesTechniques;
    if (table == QLatin1String("enchainements"))
        return Gestionenchainements;
    return Gestioncategories;
}
} // namespace

void TestWrites::lockedDeleteSaysWhy_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("routine") << "routines";
    QTest::newRow("resource") << "medias";
    QTest::newRow("technical sheet") << "fiches_techniques";
    QTest::newRow("sequence") << "enchainements";
    QTest::newRow("tag") << "categorie";
}

// Another program holds the file: the delete is refused with what was not done and the driver's
// reason, and the record stays.
void TestWrites::lockedDeleteSaysWhy()
{
    QFETCH(QString, table);
    insertNamed(table, QStringLiteral("Zombie"));
    ListWindow *w = listWindow(table);
    TestSupport::whileShown(w, [&] {
        w->grid()->selectRowAt(0);
        // Held from after the row is selected until the end of the body, so the delete meets the
        // lock.
        OtherWriter other(m_path, "IMMEDIATE");
        // A Yes is queued for the next question, so a confirmation does not block the click.
        Dialogs::Testing::push(Dialogs::Result::Yes);
        w->button(QStringLiteral("delete"))->click();
    });
    const Dialogs::Request r = Dialogs::Testing::last(QStringLiteral("report"));
    QCOMPARE(r.caption, QStringLiteral("Vorelis"));
    QVERIFY2(r.message.startsWith(StoreMessages::NotDeleted), qPrintable(r.message));
    QVERIFY2(r.message.contains(QStringLiteral("database is locked")), qPrintable(r.message));
    // The record is still there.
    QCOMPARE(count(table), 1);
}

// A listing that cannot be read is no empty collection: the rows and their count stay.
void TestWrites::lockedListKeepsItsRows()
{
    insertNamed(QStringLiteral("routines"), QStringLiteral("Zombie"));
    insertNamed(QStringLiteral("routines"), QStringLiteral("Anneaux"));
    QStringList before, after;
    QString countBefore, countAfter;
    TestSupport::whileShown(Gestionroutines, [&] {
        // Reads the "nom" column of the grid's rows.
        before = TestSupport::column(Gestionroutines->grid(), QStringLiteral("nom"));
        countBefore = Gestionroutines->countLabel()->text();
        OtherWriter other(m_path);
        // Reloads while the file is held.
        Gestionroutines->Reload();
        after = TestSupport::column(Gestionroutines->grid(), QStringLiteral("nom"));
        countAfter = Gestionroutines->countLabel()->text();
    });
    QCOMPARE(before.size(), 2);
    QCOMPARE(after, before);
    QCOMPARE(countAfter, countBefore);
    const Dialogs::Request r = Dialogs::Testing::last(QStringLiteral("report"));
    QVERIFY2(r.message.startsWith(StoreMessages::NotListed), qPrintable(r.message));
    QVERIFY2(r.message.contains(QStringLiteral("database is locked")), qPrintable(r.message));
}

void TestWrites::lockedSearchKeepsItsStatus()
{
    insertNamed(QStringLiteral("materiels"), QStringLiteral("Un lapin en mousse"));
    QString statusBefore, statusAfter;
    int rowsAfter = -1;
    TestSupport::whileShown(Recherchemotscles, [&] {
        // Answers the prompt that Add shows with the keyword "lapin".
        Dialogs::Testing::push(Dialogs::Result::Ok, QStringLiteral("lapin"));
        Recherchemotscles->Add();
        // An unlocked search first, which gives the status to keep.
        Recherchemotscles->Search();
        statusBefore = Recherchemotscles->statusLabel()->text();
        OtherWriter other(m_path);
        // The same search with the file held must change neither the status nor the rows.
        Recherchemotscles->Search();
        statusAfter = Recherchemotscles->statusLabel()->text();
        rowsAfter = Recherchemotscles->results()->rowCount();
    });
    QCOMPARE(statusBefore, QStringLiteral("1 résultat(s) trouvé(s)"));
    QCOMPARE(statusAfter, statusBefore);
    QCOMPARE(rowsAfter, 1);
    const Dialogs::Request r = Dialogs::Testing::last(QStringLiteral("report"));
    QVERIFY2(r.message.startsWith(StoreMessages::NotSearched), qPrintable(r.message));
}

void TestWrites::exportsNeverReplaceTheCollection_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("target");
    // 5 kinds × 5 targets gives 25 rows, named such as "csv onto wal".
    for (const char *kind : {"csv", "rtf", "sheet", "checklist", "xml"}) {
        for (const char *target : {"file", "journal", "wal", "relative", "link"})
            QTest::newRow(qPrintable(QStringLiteral("%1 onto %2").arg(QLatin1String(kind), QLatin1String(target))))
                << QString::fromLatin1(kind) << QString::fromLatin1(target);
    }
}

// Whatever the user answers to the overwrite question, no export replaces the open collection or
// its journals, reached by whatever name.
void TestWrites::exportsNeverReplaceTheCollection()
{
    QFETCH(QString, kind);
    QFETCH(QString, target);
    const qint64 sheet = insertNamed(QStringLiteral("fiches_techniques"), QStringLiteral("Gala"));
    QString path = m_path;
    const QFileInfo collection(m_path);
    // The targets: the file itself, its "-journal" or "-wal" sidecar, the same file by a
    // "/./../dir/" detour (for example /t/d/c.db as /t/d/./../d/c.db), or a symlink to it.
    if (target == QLatin1String("journal") || target == QLatin1String("wal"))
        path = m_path + (target == QLatin1String("wal") ? QStringLiteral("-wal") : QStringLiteral("-journal"));
    else if (target == QLatin1String("relative"))
        path = collection.absolutePath() + QStringLiteral("/./../") + collection.dir().dirName() + QLatin1Char('/') +
               collection.fileName();
    else if (target == QLatin1String("link")) {
        path = m_dir.filePath(QStringLiteral("lien.pdf"));
        // The directory outlives each row, so a link left by an earlier row is removed;
        // QFile::link fails when the name exists.
        QFile::remove(path);
        QVERIFY(QFile::link(m_path, path));
    }
    // Snapshot of the collection's bytes before the export.
    const QByteArray before = TestSupport::readBytes(m_path);
    FileDialogs::Testing::enable();
    // The queued path answers the save dialog of the CSV and RTF exports; the other kinds are
    // given the path directly.
    FileDialogs::Testing::push(path);
    bool written = true;
    QString error;
    if (kind == QLatin1String("csv"))
        written = FieldActions::exportCsv(QStringLiteral("Nom;"), {{QStringLiteral("a")}});
    else if (kind == QLatin1String("rtf"))
        written = FieldActions::exportFile(QStringLiteral("Document Texte|*.rtf"), "{\\rtf1}", QStringLiteral("ok"));
    else if (kind == QLatin1String("sheet"))
        written = SheetPdf::exportToFile(sheet, path);
    else if (kind == QLatin1String("checklist"))
        written = ChecklistPdf::write(path, QStringLiteral("Gala"), {{QStringLiteral("a")}}, &error);
    else
        written = XmlExport::write(db(), path, XmlExport::Options(), &error);
    FileDialogs::Testing::disable();
    QVERIFY(!written);
    // Exports without an error out-parameter report through Dialogs; the last request's message
    // and detail are checked.
    if (error.isEmpty())
        error = Dialogs::Testing::log().constLast().message + Dialogs::Testing::log().constLast().detail;
    QVERIFY2(error.contains(QStringLiteral("collection ouverte")), qPrintable(error));
    QCOMPARE(TestSupport::readBytes(m_path), before);
    // The collection must still be a regular file, not replaced by a link.
    QVERIFY(collection.isFile() && !collection.isSymLink());
    // The collection still holds its sheet.
    QCOMPARE(count(QStringLiteral("fiches_techniques")), 1);
}

// The disk fills up while the document is written: the previous document stays whole, and the
// report says which file and why.
void TestWrites::failedSheetPdfKeepsTheOldFile()
{
    const qint64 sheet = insertNamed(QStringLiteral("fiches_techniques"), QStringLiteral("Gala"));
    const QString path = m_dir.filePath(QStringLiteral("gala.pdf"));
    // Writes a known earlier document that must survive.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("ancien");
    old.close();
    bool written = true;
    {
        // The size limit lasts only for the export and is lifted before the file is read back.
        const TestSupport::FileSizeLimit limit(512);
        written = SheetPdf::exportToFile(sheet, path);
    }
    QVERIFY(!written);
    QCOMPARE(TestSupport::readBytes(path), QByteArray("ancien"));
    // No temporary file is left next to the document: "gala.pdf" alone matches.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("gala*")}, QDir::Files), QStringList{"gala.pdf"});
    const Dialogs::Request r = Dialogs::Testing::last(QStringLiteral("report"));
    QVERIFY2(r.message.startsWith(QStringLiteral("La fiche technique n'a pas été générée.")), qPrintable(r.message));
    // The report names the file in native separators.
    QVERIFY2(r.message.contains(QDir::toNativeSeparators(path)), qPrintable(r.message));
    QVERIFY2(r.message.contains(QStringLiteral("dépasse la taille permise")), qPrintable(r.message));
}

QTEST_MAIN(TestWrites)
#include "tst_writes.moc"
