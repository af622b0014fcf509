/*
 * Checks TMyMessageForm's layout and keys, and the Requests that the Dialogs helpers build for it.
 * Most tests build a Request with question(), construct the form directly and compare widget
 * geometry against fixed pixel rules: a 10-pixel margin, 30 between icon and text, 16 between
 * blocks, 8 between buttons and 25-high buttons. Tests that need the form shown modally arm a
 * zero-delay timer before exec(), so the lambda runs inside the dialog's own event loop. The
 * Dialogs tests go through Dialogs::Testing. clear() empties its record, push() queues the answer
 * a helper receives, and last() returns the latest Request. The real form is shown only between
 * disable() and enable().
 */
#include "support/TestSupport.h"

#include "common/Dialogs.h"
#include "common/TMyMessageForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using Dialogs::Request;
using Dialogs::Result;

namespace {

// Builds a two-button request: Yes before No, with No as the default, which keyboardRules relies
// on for focus. The icon is Question unless the caller picks another one.
Request question(const QString &message, Dialogs::Icon icon = Dialogs::Icon::Question)
{
    Request r;
    r.caption = QStringLiteral("Vorelis");
    r.message = message;
    r.icon = icon;
    r.buttons = {{Result::Yes, QStringLiteral("Supprimer")}, {Result::No, QStringLiteral("Annuler")}};
    r.defaultKind = Result::No;
    return r;
}

} // namespace

class TestMessageForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initGui(); }
    void layoutRules();
    void longMessageWrapsAt700();
    void noIconStartsAt10();
    void embeddedControlUnderMessage();
    void wideButtonsAndCentredRow();
    void keyboardRules();
    void titleBarCloseIsCancel();
    void fixedDialogs_data();
    void fixedDialogs();
    void searchAndDeleteAnswers();
    void wideSearchCheckBoxPlace();
};

void TestMessageForm::layoutRules()
{
    TMyMessageForm f(question(QStringLiteral("Voulez-vous supprimer le rangement Valise ?")), nullptr);
    QCOMPARE(f.windowTitle(), QStringLiteral("Vorelis"));
    // The icon sits inside the 10-pixel margin at 32x32, so the message starts at 10 + 32 + 30 =
    // 72.
    QCOMPARE(f.iconLabel()->geometry(), QRect(10, 10, 32, 32));
    QCOMPARE(f.messageLabel()->x(), 10 + 32 + 30);
    QCOMPARE(f.messageLabel()->y(), 18);
    QPushButton *yes = f.button(Result::Yes);
    QPushButton *no = f.button(Result::No);
    QCOMPARE(yes->height(), 25);
    // A button is its label's advance plus 16, but never under 75: a 50-pixel label gives 75, a
    // 70-pixel label gives 86.
    QCOMPARE(yes->width(), qMax(75, yes->fontMetrics().horizontalAdvance(QStringLiteral("Supprimer")) + 16));
    QCOMPARE(no->width(), qMax(75, no->fontMetrics().horizontalAdvance(QStringLiteral("Annuler")) + 16));
    QCOMPARE(no->x() - (yes->x() + yes->width()), 8);
    QVERIFY(yes->x() < no->x());
    // geometry().bottom() is the last occupied row, so adding 1 gives the first free row; the
    // button row starts 16 below the lower of icon and message.
    const int lowest = qMax(f.iconLabel()->geometry().bottom(), f.messageLabel()->geometry().bottom()) + 1;
    QCOMPARE(yes->y(), lowest + 16);
    // Form height = button top + 25 of button + 8 of bottom margin.
    QCOMPARE(f.height(), yes->y() + 25 + 8);
    // Width is the larger of the message's right edge plus the 10 margin and the button row plus
    // 10 on each side.
    QCOMPARE(f.width(),
             qMax(f.messageLabel()->geometry().right() + 1 + 10, no->geometry().right() + 1 - yes->x() + 20));
    QCOMPARE(f.minimumSize(), f.maximumSize()); // fixed border
}

void TestMessageForm::longMessageWrapsAt700()
{
    // 120 repetitions of a 12-character word give 1440 characters, far wider than the cap, so the
    // label must wrap onto more than three lines.
    const QString message = QString(QStringLiteral("abracadabra ")).repeated(120);
    TMyMessageForm f(question(message), nullptr);
    QVERIFY(f.messageLabel()->width() <= 702);
    QVERIFY(f.messageLabel()->width() > 600);
    QVERIFY(f.messageLabel()->height() > 3 * f.messageLabel()->fontMetrics().height());
    QVERIFY(f.button(Result::Yes)->y() > f.messageLabel()->geometry().bottom());
}

void TestMessageForm::noIconStartsAt10()
{
    TMyMessageForm f(question(QStringLiteral("Sans icône"), Dialogs::Icon::None), nullptr);
    // With Icon::None no icon label exists at all, and the text takes the icon's place at the left
    // margin.
    QVERIFY(!f.iconLabel());
    QCOMPARE(f.messageLabel()->x(), 10);
}

void TestMessageForm::embeddedControlUnderMessage()
{
    auto *panel = new QWidget;
    panel->resize(300, 60);
    Request r = question(QStringLiteral("Rechercher un rangement :"), Dialogs::Icon::Search);
    // The form adopts the panel, aligns it with the message's left edge, puts it 16 below the
    // message and the buttons 16 below it.
    TMyMessageForm f(r, panel);
    QCOMPARE(panel->parentWidget(), &f);
    QCOMPARE(panel->x(), f.messageLabel()->x());
    QCOMPARE(panel->y(), f.messageLabel()->geometry().bottom() + 1 + 16);
    QCOMPARE(f.button(Result::Yes)->y(), panel->geometry().bottom() + 1 + 16);
    QVERIFY(f.width() >= panel->geometry().right() + 1 + 10);
}

void TestMessageForm::wideButtonsAndCentredRow()
{
    Request r;
    r.message = QStringLiteral("x");
    r.buttons = {{Result::Ok, QStringLiteral("Un libellé de bouton vraiment très long")}};
    TMyMessageForm f(r, nullptr);
    QCOMPARE(f.windowTitle(), QStringLiteral("Vorelis")); // empty caption
    QPushButton *b = f.button(Result::Ok);
    // A label wider than 75 pixels sets the width by itself; the form is then just the button plus
    // 20.
    QCOMPARE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 16);
    QCOMPARE(f.width(), b->width() + 20);
    // The single button is centred: left and right gaps may differ by one pixel when the spare
    // width is odd.
    QVERIFY(qAbs(b->x() - (f.width() - b->geometry().right() - 1)) <= 1);
}

void TestMessageForm::keyboardRules()
{
    TMyMessageForm f(question(QStringLiteral("Supprimer ?")), nullptr);
    QWidget *focused = nullptr;
    bool visibleAfterEscape = false;
    // The timer fires only once exec() has entered its loop, so the keys reach the shown form;
    // done(0) ends exec() if Return did not, so the test cannot hang.
    QTimer::singleShot(0, &f, [&] {
        focused = f.focusWidget();
        QTest::keyClick(&f, Qt::Key_Escape);
        visibleAfterEscape = f.isVisible();
        QTest::keyClick(&f, Qt::Key_Return);
        if (f.isVisible())
            f.done(0);
    });
    f.exec();
    QCOMPARE(focused, f.button(Result::No));
    QVERIFY(visibleAfterEscape);      // no button answers Escape
    QCOMPARE(f.answer(), Result::No); // Return presses the focused default
}

void TestMessageForm::titleBarCloseIsCancel()
{
    TMyMessageForm f(question(QStringLiteral("Supprimer ?")), nullptr);
    // Closing without any button yields Cancel, even though the form has no Cancel button.
    QTimer::singleShot(0, &f, [&f] { f.close(); });
    f.exec();
    QCOMPARE(f.answer(), Result::Cancel);
}

void TestMessageForm::fixedDialogs_data()
{
    // "which" picks the helper called in fixedDialogs' switch; the icon is stored as an int so the
    // column needs no enum metatype.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("beep");
    QTest::newRow("error") << 0 << "Erreur !" << int(Dialogs::Icon::Error) << "Ok" << true;
    QTest::newRow("warning") << 1 << "Attention !" << int(Dialogs::Icon::Info) << "Ok" << true;
    QTest::newRow("information") << 2 << "Vorelis" << int(Dialogs::Icon::Application) << "Ok" << false;
    QTest::newRow("storage") << 3 << "Rangement ..." << int(Dialogs::Icon::Armoire) << " Retour " << true;
}

void TestMessageForm::fixedDialogs()
{
    QFETCH(int, which);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QFETCH(QString, button);
    QFETCH(bool, beep);
    // Cleared first so last() reports the request made by this row alone.
    Dialogs::Testing::clear();
    const QString text = QStringLiteral("Message");
    switch (which) {
    case 0:
        Dialogs::error(text);
        break;
    case 1:
        Dialogs::warning(text);
        break;
    case 2:
        Dialogs::information(text);
        break;
    default:
        Dialogs::storagePlace(text);
        break;
    }
    const Request r = Dialogs::Testing::last();
    QCOMPARE(r.caption, caption);
    QCOMPARE(int(r.icon), icon);
    QCOMPARE(r.buttons.size(), 1);
    QCOMPARE(r.buttons.first().caption, button);
    QCOMPARE(r.beep, beep);
    QCOMPARE(r.message, text);
}

void TestMessageForm::searchAndDeleteAnswers()
{
    Dialogs::Testing::clear();
    // The queued answer stands in for the user: search() returns its text without any form being
    // shown.
    Dialogs::Testing::push(Result::Ok, QStringLiteral("valise"));
    QCOMPARE(Dialogs::search(QStringLiteral("Rechercher un rangement :")), QStringLiteral("valise"));
    Request r = Dialogs::Testing::last();
    QCOMPARE(r.caption, QStringLiteral("Recherche ..."));
    QCOMPARE(r.buttons.at(0).caption, QStringLiteral("Annuler"));
    QCOMPARE(r.buttons.at(1).caption, QStringLiteral("Rechercher"));
    QCOMPARE(r.defaultKind, Result::Ok);
    QCOMPARE(r.fieldWidth, 280);
    QCOMPARE(r.panelWidth, 300);
    // Closing it by the title bar drops the search.
    Dialogs::Testing::push(Result::Cancel, QStringLiteral("valise"));
    QCOMPARE(Dialogs::search(QStringLiteral("x")), QString());

    // askDelete is true only for Yes: a queued Cancel gives false, a queued Yes gives true.
    Dialogs::Testing::push(Result::Cancel);
    QVERIFY(!Dialogs::askDelete(QStringLiteral("Voulez-vous supprimer X ?")));
    r = Dialogs::Testing::last();
    QCOMPARE(r.defaultKind, Result::No);
    QCOMPARE(r.buttons.at(0).caption, QStringLiteral("Supprimer"));
    Dialogs::Testing::push(Result::Yes);
    QVERIFY(Dialogs::askDelete(QStringLiteral("Voulez-vous supprimer X ?")));

    // The real dialog with its embedded field, answered through the widgets.
    Dialogs::Testing::disable();
    int fieldWidth = 0;
    // Runs inside the modal loop that search() starts; if no form is the active modal widget, it
    // does nothing and clicks nothing.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TMyMessageForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        if (auto *field = form->findChild<QLineEdit *>(QStringLiteral("field"))) {
            fieldWidth = field->width();
            QTest::keyClicks(field, QStringLiteral("gobelet"));
        }
        form->button(Result::Ok)->click();
    });
    const QString typed = Dialogs::search(QStringLiteral("Rechercher une balise :"));
    // Re-enabled before the checks, because a failing QCOMPARE returns at once and would leave the
    // recorder off for the following tests.
    Dialogs::Testing::enable();
    QCOMPARE(fieldWidth, 280);
    QCOMPARE(typed, QStringLiteral("gobelet"));
}

void TestMessageForm::wideSearchCheckBoxPlace()
{
    Dialogs::Testing::disable();
    QRect field, box;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TMyMessageForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        if (auto *f = form->findChild<QLineEdit *>(QStringLiteral("field")))
            field = f->geometry();
        if (auto *b = form->findChild<QCheckBox *>(QStringLiteral("check")))
            box = b->geometry();
        // Cancel ends the modal search so search() returns and the recorded geometries can be
        // compared.
        form->button(Result::Cancel)->click();
    });
    Dialogs::SearchSpec spec;
    spec.prompt = QStringLiteral("Rechercher un matériel :");
    spec.checkCaption = QStringLiteral("Rechercher également dans la description");
    Dialogs::search(spec);
    Dialogs::Testing::enable();
    // Positions are relative to the embedded panel: the field at its origin, the check box 30
    // pixels below it.
    QCOMPARE(field.topLeft(), QPoint(0, 0));
    QCOMPARE(field.width(), 280);
    QCOMPARE(box.topLeft(), QPoint(0, 30));
    QCOMPARE(box.width(), 250);
}

QTEST_MAIN(TestMessageForm)
#include "tst_messageform.moc"
