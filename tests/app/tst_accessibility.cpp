/*
 * Qt Test suite that walks every application window from the VORELIS_WINDOWS list and checks what
 * keyboard and screen reader users rely on: icon buttons named by their tooltips, Tab
 * reachability, mnemonic letters without clashes, menus and lookups opened by keys, and editors
 * saved by Return. Windows are created once for the suite; tests that need data tear them down,
 * start again on a new collection in a temporary folder, then drive one window with simulated keys
 * inside TestSupport's show helpers. Faults are gathered across all windows before failing, so one
 * run reports all of them.
 */
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Windows.h"
#include "common/DeferredBuild.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/LookupField.h"
#include "common/Mnemonics.h"
#include "common/RecordEditor.h"
#include "common/Trecherchesql.h"
#include "documentation/TEditionmedia.h"
#include "equipment/TEditionmateriel.h"
#include "routines/TAffecterpublic.h"
#include "routines/TGestionroutines.h"
#include "routines/Teditiontour.h"
#include "sheets/TGenererchecklist.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The instance's name as spelt in the window list, with its widget; returnSavesTheEditor picks
// editors by this name.
struct Window {
    const char *name;
    QWidget *widget;
};

// Every window with its contents: those built on first need are built here.
template <typename T> QWidget *built(T *window)
{
    // Windows that build their contents on first need are built now, so findChildren sees their
    // buttons.
    if (auto *deferred = dynamic_cast<DeferredBuild *>(window))
        deferred->ensureBuilt();
    return window;
}

QVector<Window> everyWindow()
{
    QVector<Window> all;
// The window list macro calls this once per window with folder, class and instance; #instance
// turns the instance into the name string.
#define VORELIS_LIST(folder, Class, instance) all.append({#instance, built(instance)});
    VORELIS_WINDOWS(VORELIS_LIST)
#undef VORELIS_LIST
    return all;
}

QString accessibleName(QWidget *w)
{
    // Empty when the widget has no accessible interface.
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

} // namespace

// Every window, as a user of a screen reader or of the keyboard alone meets it.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::initGui();
        TestSupport::createWindows();
    }
    void cleanupTestCase() { TestSupport::destroyWindows(); }

    void iconButtonsAreNamed();
    void standardIconsShared();
    void buttonsAreReachableByTab();
    void tooltipChangesFollow();
    void listAndEditorFromTheKeyboard();

    void mnemonicChoice_data();
    void mnemonicChoice();
    void mnemonicsWithoutClashes();
    void altLetterPressesTheButton();
    void mainMenuFromTheKeyboard();
    void lookupOpensFromTheKeyboard_data();
    void lookupOpensFromTheKeyboard();
    void audienceAssignedFromTheKeyboard();
    void returnSavesTheEditor_data();
    void returnSavesTheEditor();
};

void TestAccessibility::iconButtonsAreNamed()
{
    QStringList faults;
    for (const Window &w : everyWindow()) {
        w.widget->ensurePolished();
        for (QAbstractButton *b : w.widget->findChildren<QAbstractButton *>()) {
            // Skips buttons of another top-level window, captioned buttons, buttons without an
            // icon and Qt's own qt_ children; what is left is an icon-only button whose accessible
            // name must equal its tooltip.
            if (b->window() != w.widget || !b->text().isEmpty() || b->icon().isNull() ||
                b->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QString where = QStringLiteral("%1/%2").arg(QLatin1String(w.name), b->objectName());
            if (b->toolTip().isEmpty())
                faults << where + QStringLiteral(": no tooltip");
            else if (accessibleName(b) != b->toolTip())
                faults << where + QStringLiteral(": accessible name \"%1\"").arg(accessibleName(b));
        }
    }
    // Every fault is collected first, so one run lists them all, one per line.
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(QLatin1Char('\n'))));
}

// The style hands every window the same standard icon, drawn as its base style draws it.
void TestAccessibility::standardIconsShared()
{
    QStyle *style = QApplication::style();
    auto *proxy = qobject_cast<QProxyStyle *>(style);
    QVERIFY(proxy);
    for (const QStyle::StandardPixmap sp : {QStyle::SP_DialogOkButton, QStyle::SP_FileDialogDetailedView}) {
        const QIcon first = style->standardIcon(sp);
        // Equal cache keys over two calls show the icon is made once and handed out again rather
        // than rebuilt for each call.
        QCOMPARE(style->standardIcon(sp).cacheKey(), first.cacheKey());
        QVERIFY(!first.isNull());
        // The same sizes and the same 16 by 16 image show the proxy draws it exactly as the base
        // style does.
        const QIcon plain = proxy->baseStyle()->standardIcon(sp);
        QCOMPARE(first.availableSizes(), plain.availableSizes());
        QCOMPARE(first.pixmap(16, 16).toImage(), plain.pixmap(16, 16).toImage());
    }
}

// A button the Tab key never reaches and without a shortcut can only be clicked.
void TestAccessibility::buttonsAreReachableByTab()
{
    QStringList faults;
    for (const Window &w : everyWindow()) {
        w.widget->ensurePolished();
        for (QAbstractButton *b : w.widget->findChildren<QAbstractButton *>()) {
            // A button counts as a fault only when it is visible, refuses Tab focus and has no
            // shortcut.
            if (b->window() != w.widget || !b->isVisibleTo(w.widget) || (b->focusPolicy() & Qt::TabFocus) ||
                !b->shortcut().isEmpty())
                continue;
            // The buttons Qt's own widgets carry (scroll arrows, header corners) are theirs.
            if (b->objectName().startsWith(QLatin1String("qt_")) || b->parentWidget()->inherits("QAbstractScrollArea"))
                continue;
            // Icon-only buttons are identified by their tooltip.
            faults << QStringLiteral("%1/%2 (%3)")
                          .arg(QLatin1String(w.name), b->objectName(), b->text().isEmpty() ? b->toolTip() : b->text());
        }
    }
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestAccessibility::tooltipChangesFollow()
{
    QWidget window;
    auto *named = new QToolButton(&window);
    // The standard file icon is used when the theme has no edit-find, so the button always has an
    // icon.
    named->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"), window.style()->standardIcon(QStyle::SP_FileIcon)));
    named->setToolTip(QStringLiteral("Rechercher"));
    auto *chosen = new QToolButton(&window);
    chosen->setIcon(named->icon());
    // An accessible name set explicitly wins over any tooltip, so chosen keeps it when its tooltip
    // differs.
    chosen->setAccessibleName(QStringLiteral("Nom choisi"));
    chosen->setToolTip(QStringLiteral("Autre chose"));
    window.ensurePolished();
    QCOMPARE(accessibleName(named), QStringLiteral("Rechercher"));
    named->setToolTip(QStringLiteral("Rechercher un matériel"));
    QCOMPARE(accessibleName(named), QStringLiteral("Rechercher un matériel"));
    QCOMPARE(accessibleName(chosen), QStringLiteral("Nom choisi"));
}

// The routine list and its editor, used without the mouse: arrows and Enter open a row, Escape
// leaves the editor, Tab reaches the list's buttons.
void TestAccessibility::listAndEditorFromTheKeyboard()
{
    // Starts over on a fresh collection in a temporary folder, so only the two routines below
    // exist.
    TestSupport::destroyWindows();
    QTemporaryDir dir;
    TestSupport::startWithNewCollection(dir);
    TestSupport::insertNamed(QStringLiteral("routines"), QStringLiteral("Anneaux chinois"));
    TestSupport::insertNamed(QStringLiteral("routines"), QStringLiteral("Bonneteau"));
    QString opened;
    bool closedByEscape = false;
    QStringList tabStops;
    TestSupport::whileShown(Gestionroutines, [&] {
        QVERIFY(QTest::qWaitForWindowActive(Gestionroutines));
        QWidget *grid = Gestionroutines->findChild<QWidget *>(QStringLiteral("grid"));
        QCOMPARE(QApplication::focusWidget(), grid);
        // From the starting row, Down moves to Bonneteau, which Return is expected to open.
        QTest::keyClick(grid, Qt::Key_Down);
        // Registered before the Return press that opens the editor.
        TestSupport::onNextShowing(Editiontour, [&] {
            QVERIFY(QTest::qWaitForWindowActive(Editiontour));
            QLineEdit *name = Editiontour->findChild<QLineEdit *>(QStringLiteral("name"));
            opened = name->text();
            QTest::keyClick(name, Qt::Key_Escape);
            closedByEscape = !Editiontour->isVisible();
        });
        QTest::keyClick(grid, Qt::Key_Return);
        // Back in the list: the offscreen platform does not hand the keyboard back as a window system does.
        Gestionroutines->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Gestionroutines));
        grid->setFocus();
        // Five Tab presses from the grid must visit the list's buttons in this order; the fifth
        // lands on close.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(Gestionroutines->focusWidget(), Qt::Key_Tab);
            tabStops << Gestionroutines->focusWidget()->objectName();
        }
        QTest::keyClick(Gestionroutines->focusWidget(), Qt::Key_Space); // "Fermer"
    });
    QCOMPARE(opened, QStringLiteral("Bonneteau"));
    QVERIFY(closedByEscape);
    QCOMPARE(tabStops, (QStringList{QStringLiteral("search"), QStringLiteral("edit"), QStringLiteral("add"),
                                    QStringLiteral("delete"), QStringLiteral("close")}));
    QVERIFY(!Gestionroutines->isVisible());
}

void TestAccessibility::mnemonicChoice_data()
{
    QTest::addColumn<QString>("captions"); // separated by "|"
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("marked"); // as Qt would draw them

    QTest::newRow("first letters") << "Annuler|Valider"
                                   << ""
                                   << "&Annuler|&Valider";
    QTest::newRow("a later letter when the first is taken") << "Annuler|Ajouter"
                                                            << ""
                                                            << "&Annuler|A&jouter";
    QTest::newRow("the start of another word first") << "Liste des routines|Liste par type de routines"
                                                     << ""
                                                     << "&Liste des routines|Liste &par type de routines";
    // With V taken, Annuler gets A as a word start, so Valider loses both V and a and falls to its
    // third letter, l.
    QTest::newRow("word starts of every caption before inner letters") << "Valider|Annuler"
                                                                       << "V"
                                                                       << "Va&lider|&Annuler";
    // É and e share one key, so effacer falls back to f.
    QTest::newRow("accents and case compare as their key") << "Éditer|effacer"
                                                           << ""
                                                           << "&Éditer|e&ffacer";
    QTest::newRow("blanks around the caption") << "Supprimer| Retour "
                                               << ""
                                               << "&Supprimer| &Retour ";
    QTest::newRow("no letter at all") << "?|A propos ..."
                                      << ""
                                      << "?|&A propos ...";
    // Qt draws && as one ampersand, so the literal & is doubled in the marked text.
    QTest::newRow("a literal ampersand") << "Pile & face"
                                         << ""
                                         << "&Pile && face";
    // A and B go to the first two captions and Aa has no free letter left, so it stays unmarked.
    QTest::newRow("letters run out") << "Ab|Ba|Aa"
                                     << ""
                                     << "&Ab|&Ba|Aa";
}

void TestAccessibility::mnemonicChoice()
{
    QFETCH(QString, captions);
    QFETCH(QString, taken);
    QFETCH(QString, marked);
    const QStringList list = captions.split(QLatin1Char('|'));
    // One index per caption, negative when none was chosen; marked places the & before that
    // position.
    const QVector<int> chosen = Mnemonics::choose(list, taken);
    QStringList seen;
    for (int i = 0; i < list.size(); ++i)
        seen << Mnemonics::marked(list.at(i), chosen.at(i));
    QCOMPARE(seen.join(QLatin1Char('|')), marked);
}

// Every button of every window and every item of the main menu gets a letter of its own.
void TestAccessibility::mnemonicsWithoutClashes()
{
    QStringList faults;
    const auto check = [&faults](const QString &where, const QStringList &captions, const QVector<int> &indexes) {
        QHash<QChar, QString> byKey;
        for (int i = 0; i < captions.size(); ++i) {
            const QString &caption = captions.at(i);
            if (caption.isEmpty())
                continue;
            // A caption without a chosen letter is a fault only if it holds a character with a
            // key, so a lone ? passes.
            if (indexes.at(i) < 0) {
                bool hasLetter = false;
                for (QChar c : caption)
                    hasLetter = hasLetter || !Mnemonics::keyOf(c).isNull();
                if (hasLetter)
                    faults << QStringLiteral("%1: \"%2\" has no letter").arg(where, caption);
                continue;
            }
            // Letters are compared by key, so É and e clash.
            const QChar key = Mnemonics::keyOf(caption.at(indexes.at(i)));
            if (byKey.contains(key))
                faults
                    << QStringLiteral("%1: \"%2\" and \"%3\" both take %4").arg(where, byKey.value(key), caption, key);
            byKey.insert(key, caption);
        }
    };
    for (const Window &w : everyWindow()) {
        Mnemonics::assign(w.widget);
        QStringList captions;
        QVector<int> indexes;
        for (QPushButton *b : Mnemonics::buttonsOf(w.widget)) {
            captions << b->text();
            indexes << Mnemonics::indexOf(b);
        }
        check(QLatin1String(w.name), captions, indexes);
    }
    QMenuBar *bar = Form1->menuBar();
    QStringList titles;
    QVector<int> titleIndexes;
    for (QAction *top : bar->actions()) {
        titles << top->text();
        titleIndexes << Mnemonics::indexOf(bar, top->text());
        QStringList items;
        QVector<int> itemIndexes;
        for (QAction *a : top->menu()->actions()) {
            // Separators enter as empty captions so that items and indexes stay aligned; check
            // skips them.
            items << (a->isSeparator() ? QString() : a->text());
            itemIndexes << Mnemonics::indexOf(top->menu(), items.last());
        }
        check(top->text(), items, itemIndexes);
    }
    check(QStringLiteral("menu bar"), titles, titleIndexes);
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(QLatin1Char('\n'))));
}

// Alt and a button's letter press it when it is enabled; its caption reads as written.
void TestAccessibility::altLetterPressesTheButton()
{
    bool stayedWhileDisabled = false;
    // whileShown returns the dialog's result.
    const int result = TestSupport::whileShown(Form2, [&] {
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QCOMPARE(Form2->validateButton()->text(), QStringLiteral("Valider"));
        QCOMPARE(Form2->cancelButton()->text(), QStringLiteral("Annuler"));
        QVERIFY(!Form2->validateButton()->isEnabled());
        // Valider starts disabled, so Alt+V must not close the dialog; Alt+A then presses Annuler,
        // giving Rejected.
        QTest::keyClick(Form2->nameEdit(), Qt::Key_V, Qt::AltModifier);
        stayedWhileDisabled = Form2->isVisible();
        QTest::keyClick(Form2->nameEdit(), Qt::Key_A, Qt::AltModifier);
    });
    QVERIFY(stayedWhileDisabled);
    QCOMPARE(result, int(QDialog::Rejected));
}

// Alt+F opens "Fichier", a letter chooses its item.
void TestAccessibility::mainMenuFromTheKeyboard()
{
    // No collection open: "Ouvrir collection" is enabled.
    TestSupport::destroyWindows();
    // Fresh windows with no collection open.
    TestSupport::createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // Clears the recorded messages, so last() is the one this menu action shows.
    Dialogs::Testing::clear();
    QMenu *file = Form1->menu(QStringLiteral("menuFichier"));
    QTest::keyClick(Form1, Qt::Key_F, Qt::AltModifier);
    // Keeps checking until the menu is visible or the timeout passes.
    QTRY_VERIFY(file->isVisible());
    FileDialogs::Testing::push(QString()); // the open dialog, cancelled
    QTest::keyClick(file, Qt::Key_O);
    QVERIFY(!file->isVisible());
    QCOMPARE(Dialogs::Testing::last().message, QStringLiteral("Ouverture de collection annulée"));
    Form1->hide();
}

void TestAccessibility::lookupOpensFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");

    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    // A keypad Enter press carries the keypad modifier, as a real keypad sends it.
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << true;
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << true;
    QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << false;
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << int(Qt::AltModifier) << false;
    QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << false;
    QTest::newRow("a letter") << int(Qt::Key_G) << int(Qt::NoModifier) << false;
}

void TestAccessibility::lookupOpensFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    TestSupport::destroyWindows();
    QTemporaryDir dir;
    TestSupport::startWithNewCollection(dir);
    // Gala is the only sequence, so a lookup that opens picks it and the field takes its id.
    const qint64 gala = TestSupport::insertNamed(QStringLiteral("enchainements"), QStringLiteral("Gala"));
    LookupField *field = Genererchecklist->sequenceField();
    bool dialogShown = false;
    TestSupport::whileShown(Genererchecklist, [&] {
        QVERIFY(QTest::qWaitForWindowActive(Genererchecklist));
        QCOMPARE(QApplication::focusWidget(), field);
        // The pick is queued only when the key should open the dialog; its callback records that
        // the search dialog was on screen.
        if (opens)
            TestSupport::pickNext(QStringLiteral("Gala"), [&] { dialogShown = Recherchesql->isVisible(); });
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // 0 means the field still holds no record.
        QCOMPARE(field->id(), opens ? gala : qint64(0));
        // Read-only, the field lets every key go on.
        field->setViewOnly(true);
        QTest::keyClick(field, Qt::Key_Space);
        field->setViewOnly(false);
    });
    QCOMPARE(dialogShown, opens);
    QVERIFY(!Recherchesql->isVisible());
}

// "Affecter un public à un enchainement" from start to end without the mouse.
void TestAccessibility::audienceAssignedFromTheKeyboard()
{
    TestSupport::destroyWindows();
    QTemporaryDir dir;
    TestSupport::startWithNewCollection(dir);
    const qint64 routine = TestSupport::insertNamed(QStringLiteral("routines"), QStringLiteral("Cordes"));
    const qint64 sequence = TestSupport::insertNamed(QStringLiteral("enchainements"), QStringLiteral("Gala"));
    // Puts the routine into the sequence at position 1, so the sequence holds the routine the
    // assignment reaches.
    TestSupport::exec(
        QStringLiteral("INSERT INTO lnk_enchainements (id_routine,id_enchainement,position) VALUES (?,?,1)"),
        {routine, sequence});
    const qint64 contact = TestSupport::insertNamed(QStringLiteral("contacts"), QStringLiteral("Alice"));
    TestSupport::whileShown(Affecterpublic, [&] {
        QVERIFY(QTest::qWaitForWindowActive(Affecterpublic));
        QCOMPARE(QApplication::focusWidget(), Affecterpublic->sequenceField());
        // Back from the selection dialog: the offscreen platform does not hand the keyboard back as a
        // window system does.
        const auto back = [] {
            Affecterpublic->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Affecterpublic));
        };
        TestSupport::pickNext(QStringLiteral("Gala"));
        // Space on the focused sequence field opens the selection, which takes Gala.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        back();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Affecterpublic->contactField());
        TestSupport::pickNext(QStringLiteral("Alice"));
        // F4 opens the contact lookup, which takes the queued contact.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        back();
        QCOMPARE(Affecterpublic->sequenceField()->text() + Affecterpublic->contactField()->text(),
                 QStringLiteral("GalaAlice"));
        // Alt+V presses Valider and closes the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    });
    QVERIFY(!Affecterpublic->isVisible());
    // The link row ties the contact to the routine inside Gala, not to the sequence's own id.
    QCOMPARE(TestSupport::scalar(QStringLiteral("SELECT id_dest FROM lnk_spectateurs WHERE id_spectateur=?"), {contact})
                 .toLongLong(),
             routine);
}

void TestAccessibility::returnSavesTheEditor_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("table");
    QTest::newRow("equipment") << "Editionmateriel"
                               << "materiels";
    QTest::newRow("documentation") << "Editionmedia"
                                   << "medias";
    QTest::newRow("routine") << "Editiontour"
                             << "routines";
}

// Return in a one-line field presses "Valider"; in a multi-line text it starts a new line.
void TestAccessibility::returnSavesTheEditor()
{
    QFETCH(QString, editor);
    QFETCH(QString, table);
    TestSupport::destroyWindows();
    QTemporaryDir dir;
    TestSupport::startWithNewCollection(dir);
    RecordEditor *e = nullptr;
    // Picks the editor by its instance name from the window list.
    for (const Window &w : everyWindow())
        if (QLatin1String(w.name) == editor)
            e = qobject_cast<RecordEditor *>(w.widget);
    QVERIFY(e);
    bool stayedAfterNewLine = false;
    TestSupport::inDialog(
        e, [e] { e->openRecord(ModeNew); },
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(e));
            e->nameField()->setFocus();
            QTest::keyClicks(e->nameField(), QStringLiteral("Nouveau"));
            // Editors without a multi-line text skip the newline check and pass it.
            if (auto *text = e->findChild<QPlainTextEdit *>()) {
                text->setFocus();
                QTest::keyClick(text, Qt::Key_Return);
                // Still open and nothing saved yet: Return in the text only added a line.
                stayedAfterNewLine = e->isVisible() && TestSupport::count(table) == 0;
            } else {
                stayedAfterNewLine = true;
            }
            e->nameField()->setFocus();
            QTest::keyClick(e->nameField(), Qt::Key_Return);
        });
    QVERIFY(stayedAfterNewLine);
    QVERIFY(!e->isVisible());
    // The single row saved by Return holds the typed name.
    QCOMPARE(TestSupport::scalar(QStringLiteral("SELECT nom FROM %1").arg(table)).toString(),
             QStringLiteral("Nouveau"));

    // Return on a focused "Annuler" presses "Annuler".
    int result = -1;
    TestSupport::inDialog(
        e, [e, &result] { result = e->openRecord(ModeNew) ? e->result() : -1; },
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(e));
            QTest::keyClicks(e->nameField(), QStringLiteral("Autre"));
            e->cancelButton()->setFocus();
            QTest::keyClick(e->cancelButton(), Qt::Key_Return);
        });
    QCOMPARE(result, int(QDialog::Rejected));
    // Still one row: Annuler saved nothing.
    QCOMPARE(TestSupport::count(table), 1);
}

// QTEST_MAIN supplies main with a QApplication; the moc include is needed because the Q_OBJECT
// class is declared in this file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
