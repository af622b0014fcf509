#include "app/Windows.h"
#include "routines/TGestionroutines.h"
#include "routines/Teditiontour.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

struct Window {
    const char *name;
    QWidget *widget;
};

QVector<Window> everyWindow()
{
    QVector<Window> all;
#define VORELIS_LIST(folder, Class, instance) all.append({#instance, instance});
    VORELIS_WINDOWS(VORELIS_LIST)
#undef VORELIS_LIST
    return all;
}

QString accessibleName(QWidget *w)
{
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
    void buttonsAreReachableByTab();
    void tooltipChangesFollow();
    void listAndEditorFromTheKeyboard();
};

void TestAccessibility::iconButtonsAreNamed()
{
    QStringList faults;
    for (const Window &w : everyWindow()) {
        w.widget->ensurePolished();
        for (QAbstractButton *b : w.widget->findChildren<QAbstractButton *>()) {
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
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(QLatin1Char('\n'))));
}

// A button the Tab key never reaches and without a shortcut can only be clicked.
void TestAccessibility::buttonsAreReachableByTab()
{
    QStringList faults;
    for (const Window &w : everyWindow()) {
        w.widget->ensurePolished();
        for (QAbstractButton *b : w.widget->findChildren<QAbstractButton *>()) {
            if (b->window() != w.widget || !b->isVisibleTo(w.widget) || (b->focusPolicy() & Qt::TabFocus) ||
                !b->shortcut().isEmpty())
                continue;
            // The buttons Qt's own widgets carry (scroll arrows, header corners) are theirs.
            if (b->objectName().startsWith(QLatin1String("qt_")) || b->parentWidget()->inherits("QAbstractScrollArea"))
                continue;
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
    named->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"), window.style()->standardIcon(QStyle::SP_FileIcon)));
    named->setToolTip(QStringLiteral("Rechercher"));
    auto *chosen = new QToolButton(&window);
    chosen->setIcon(named->icon());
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
        QTest::keyClick(grid, Qt::Key_Down);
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

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
