#include "support/TestSupport.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/LinkGrid.h"
#include "common/Trecherchesql.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using TestSupport::count;
using TestSupport::doubleClick;
using TestSupport::exec;
using TestSupport::insertNamed;
using TestSupport::scalar;

namespace {

// One window of a nested path: `open` runs in the window below it and shows `window`. The last
// hop of a path has no window of its own: it is the click that would reach the window at the
// root of the path, still open beneath.
struct Hop {
    QDialog *window;
    std::function<void()> open;
};

// Walks the hops from `at`, each inside the one before; on the way back every window still open
// is cancelled, as the user would leave it.
void walk(const QVector<Hop> &hops, int at = 0)
{
    if (at >= hops.size())
        return;
    const Hop &hop = hops[at];
    if (hop.window)
        TestSupport::onNextShowing(hop.window, [&hops, at] { walk(hops, at + 1); });
    hop.open();
}

// The root of a path: `list` shown by its menu item, its first row edited with its edit button;
// `inEditor` runs in the editor that opens.
void editFirstRowOf(const QString &menuItem, QDialog *list, QDialog *editor, const std::function<void()> &inEditor)
{
    TestSupport::onNextShowing(list, [list, editor, inEditor] {
        TestSupport::onNextShowing(editor, inEditor);
        auto *button = list->findChild<QToolButton *>(QStringLiteral("edit"));
        QVERIFY(button);
        button->click();
    });
    Form1->action(menuItem)->trigger();
}

void showPage(RecordEditor *editor, int page)
{
    editor->pages()->setCurrentIndex(page);
}

QToolButton *button(RecordEditor *editor, const char *name)
{
    QToolButton *b = editor->button(QString::fromLatin1(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

} // namespace

class TestNestedOpen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    void init() { TestSupport::startWithNewCollection(m_dir); }
    void cleanup() { TestSupport::destroyWindows(); }

    void techniqueStaysEdited_data();
    void techniqueStaysEdited();
    void contactCardStaysEdited_data();
    void contactCardStaysEdited();

private:
    QTemporaryDir m_dir;
};

// Every path from an open technique editor back to it: the technique creator of the selection
// dialogs, through an editor the technique's own lists open.
void TestNestedOpen::techniqueStaysEdited_data()
{
    QTest::addColumn<int>("through");
    QTest::newRow("Documentations liées > resource > Ajouter une technique > add") << 1;
    QTest::newRow("Routines liées > routine > Ajouter une technique > add") << 2;
}

void TestNestedOpen::techniqueStaysEdited()
{
    QFETCH(int, through);
    const qint64 technique = insertNamed(QStringLiteral("techniques"), QStringLiteral("Double lift"));
    exec(QStringLiteral("INSERT INTO medias (id,nom,isImport) VALUES (1,'Expert',0)"));
    exec(QStringLiteral("INSERT INTO routines (id,nom,isImport) VALUES (1,'Ambitieuse',0)"));
    exec(QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (?,2,1)"), {technique});
    exec(QStringLiteral("INSERT INTO lnk_techniques (id_technique,dest,id_dest) VALUES (?,3,1)"), {technique});

    RecordEditor *middle = through == 1 ? static_cast<RecordEditor *>(Editionmedia) : Editiontour;
    const QVector<Hop> hops{
        {middle,
         [through] {
             showPage(Editiontechnique, through);
             doubleClick(through == 1 ? Editiontechnique->documentationGrid() : Editiontechnique->routineGrid(), 0);
         }},
        {Recherchesql, [middle] { button(middle, "techniqueAdd")->click(); }},
        {nullptr, [] { Recherchesql->addButton()->click(); }},
    };
    bool saved = false;
    editFirstRowOf(QStringLiteral("actTechniques"), Gestiontechniques, Editiontechnique, [&] {
        walk(hops);
        showPage(Editiontechnique, 0);
        Editiontechnique->nameField()->setText(QStringLiteral("Double lift renommé"));
        Editiontechnique->validateButton()->click();
        saved = !Editiontechnique->isVisible();
    });
    QVERIFY(saved);
    QCOMPARE(count(QStringLiteral("techniques")), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT nom FROM techniques WHERE id=?"), {technique}).toString(),
             QStringLiteral("Double lift renommé"));
    QCOMPARE(count(QStringLiteral("medias")), 1);
    QCOMPARE(count(QStringLiteral("routines")), 1);
}

// Every path from an open contact card back to it: the borrower's card of a record that a routine
// the contact saw needs or cites.
void TestNestedOpen::contactCardStaysEdited_data()
{
    QTest::addColumn<bool>("throughEquipment");
    QTest::newRow("Routines vues > routine > Matériel nécessaire > item > borrower card") << true;
    QTest::newRow("Routines vues > routine > Documentation de référence > resource > borrower card") << false;
}

void TestNestedOpen::contactCardStaysEdited()
{
    QFETCH(bool, throughEquipment);
    const qint64 alice = exec(QStringLiteral("INSERT INTO contacts (nom,tel) VALUES ('Alice','01')"));
    const qint64 bruno = exec(QStringLiteral("INSERT INTO contacts (nom,tel) VALUES ('Bruno','09')"));
    exec(QStringLiteral("INSERT INTO routines (id,nom,isImport) VALUES (1,'Ambitieuse',0)"));
    exec(QStringLiteral("INSERT INTO lnk_spectateurs (id_spectateur,id_dest) VALUES (?,1)"), {alice});
    exec(QStringLiteral("INSERT INTO materiels (id,nom,id_pret,isImport) VALUES (1,'Gobelets',?,0)"), {bruno});
    exec(QStringLiteral("INSERT INTO lnk_materiels (id_materiel,id_dest) VALUES (1,1)"));
    exec(QStringLiteral("INSERT INTO medias (id,nom,id_pret,isImport) VALUES (1,'Expert',?,0)"), {bruno});
    exec(QStringLiteral("INSERT INTO lnk_medias (id_media,id_dest) VALUES (1,1)"));

    RecordEditor *item = throughEquipment ? static_cast<RecordEditor *>(Editionmateriel) : Editionmedia;
    const QVector<Hop> hops{
        {Editiontour,
         [] {
             Editioncontact->tabs()->setCurrentIndex(2);
             doubleClick(Editioncontact->routinesGrid(), 0);
         }},
        {item, [throughEquipment] {
             doubleClick(throughEquipment ? static_cast<RecordGrid *>(Editiontour->equipmentGrid())
                                          : Editiontour->documentationGrid(),
                         0);
         }},
        {nullptr, [item] { button(item, "lenderCard")->click(); }},
    };
    bool saved = false;
    editFirstRowOf(QStringLiteral("actContacts"), Gestioncontacts, Editioncontact, [&] {
        Editioncontact->field(QStringLiteral("tel"))->setText(QStringLiteral("02"));
        walk(hops);
        Editioncontact->tabs()->setCurrentIndex(0);
        QCOMPARE(Editioncontact->field(QStringLiteral("tel"))->text(), QStringLiteral("02"));
        Editioncontact->validateButton()->click();
        saved = !Editioncontact->isVisible();
    });
    QVERIFY(saved);
    QCOMPARE(count(QStringLiteral("contacts")), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT tel FROM contacts WHERE id=?"), {alice}).toString(), QStringLiteral("02"));
    QCOMPARE(scalar(QStringLiteral("SELECT tel FROM contacts WHERE id=?"), {bruno}).toString(), QStringLiteral("09"));
}

QTEST_MAIN(TestNestedOpen)
#include "tst_nestedopen.moc"
