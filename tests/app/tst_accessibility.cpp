#include "app/Windows.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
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

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
