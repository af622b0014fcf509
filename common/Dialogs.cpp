/*
 * Every message, question and input dialog goes through show(). While testing, show() records the
 * request and answers it from a queue. Otherwise it builds the embedded field or detail label,
 * runs TMyMessageForm modally and reads back the button, the text and the check box. The fixed
 * dialogs, the questions, search and input only fill a Request and read the Answer. errorReport
 * and failure use a plain QMessageBox instead, yet still pass through show() while testing, so the
 * log sees them.
 */
#include "common/Dialogs.h"

#include "common/TMyMessageForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QQueue>

namespace {
// Shared by show() and the Testing functions. enable() and disable() empty the queue and the log
// together, so nothing carries over from one test to the next.
bool g_testing = false;
QQueue<Dialogs::Answer> g_answers;
QVector<Dialogs::Request> g_log;

using Dialogs::Button;
using Dialogs::Icon;
using Dialogs::Request;
using Dialogs::Result;

// A one-button dialog whose button answers Ok and is the default.
Request fixed(const QString &kind, const QString &caption, Icon icon, const QString &button, const QString &message,
              bool beep)
{
    Request r;
    r.kind = kind;
    r.caption = caption;
    r.icon = icon;
    r.message = message;
    r.buttons = {{Result::Ok, button}};
    r.defaultKind = Result::Ok;
    r.beep = beep;
    return r;
}

// The embedded control: a text field, in a borderless panel unless the panel width is 0.
QWidget *buildField(const Request &r, QLineEdit **field, QCheckBox **check)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("field"));
    edit->setText(r.fieldText);
    *field = edit;
    *check = nullptr;
    // For a bare field only the width is set; the height comes from the size hint.
    if (r.panelWidth <= 0) {
        edit->resize(r.fieldWidth, edit->sizeHint().height());
        return edit;
    }
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("panel"));
    panel->resize(r.panelWidth, r.panelHeight);
    edit->setParent(panel);
    edit->setGeometry(0, 0, r.fieldWidth, edit->sizeHint().height());
    if (!r.checkCaption.isEmpty()) {
        auto *box = new QCheckBox(r.checkCaption, panel);
        box->setObjectName(QStringLiteral("check"));
        box->setChecked(r.checked);
        // The check box sits 30 pixels down, under the field at the top of the panel.
        box->setGeometry(0, 30, r.checkWidth, box->sizeHint().height());
        *check = box;
    }
    return panel;
}

QWidget *buildDetail(const QString &detail)
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("detail"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Measures the text wrapped at 600 pixels, so the label is sized to hold all its lines.
    const QRect r = label->fontMetrics().boundingRect(QRect(0, 0, 600, 100000), Qt::TextWordWrap, detail);
    label->setText(detail);
    label->resize(r.width() + 2, r.height());
    return label;
}
} // namespace

namespace Dialogs {

Answer show(const Request &request)
{
    if (g_testing) {
        g_log.append(request);
        // Queued answers are used in order, whatever the kind of dialog.
        if (!g_answers.isEmpty())
            return g_answers.dequeue();
        Answer a;
        // With an empty queue, a one-button dialog gets that button (Ok for error()) and any other
        // dialog gets Cancel. So search() returns the empty text and askDelete() returns false.
        a.result = request.buttons.size() == 1 ? request.buttons.first().kind : Result::Cancel;
        a.text = request.fieldText;
        a.checked = request.checked;
        return a;
    }
    if (request.beep)
        QApplication::beep();
    QLineEdit *field = nullptr;
    QCheckBox *check = nullptr;
    QWidget *embedded = request.hasField ? buildField(request, &field, &check) : nullptr;
    // A field takes the embedded place; the detail is shown only when there is no field.
    if (!embedded && !request.detail.isEmpty())
        embedded = buildDetail(request.detail);
    TMyMessageForm form(request, embedded, TMyMessageForm::dialogParent());
    form.exec();
    Answer a;
    a.result = form.answer();
    if (field)
        a.text = field->text();
    // Without a check box, the request's own value comes back unchanged.
    a.checked = check ? check->isChecked() : request.checked;
    return a;
}

void error(const QString &message, const QString &detail)
{
    Request r =
        fixed(QStringLiteral("error"), QStringLiteral("Erreur !"), Icon::Error, QStringLiteral("Ok"), message, true);
    r.detail = detail;
    show(r);
}

void warning(const QString &message)
{
    show(fixed(QStringLiteral("warning"), QStringLiteral("Attention !"), Icon::Info, QStringLiteral("Ok"), message,
               true));
}

void information(const QString &message)
{
    show(fixed(QStringLiteral("information"), QStringLiteral("Vorelis"), Icon::Application, QStringLiteral("Ok"),
               message, false));
}

void storagePlace(const QString &message)
{
    show(fixed(QStringLiteral("storage"), QStringLiteral("Rangement ..."), Icon::Armoire, QStringLiteral(" Retour "),
               message, true));
}

bool askDelete(const QString &question)
{
    Request r;
    r.kind = QStringLiteral("question");
    r.caption = QStringLiteral("Vorelis");
    r.icon = Icon::Question;
    r.message = question;
    r.buttons = {{Result::Yes, QStringLiteral("Supprimer")}, {Result::No, QStringLiteral("Annuler")}};
    r.defaultKind = Result::No;
    // Only Yes means delete; No, Cancel or any other answer returns false.
    return show(r).result == Result::Yes;
}

bool askPictureRemoval()
{
    Request r;
    r.kind = QStringLiteral("picture");
    r.caption = QStringLiteral("Attention");
    r.icon = Icon::Info;
    r.message = QStringLiteral("Voulez-vous supprimer l'image actuelle ?");
    r.buttons = {{Result::Yes, QStringLiteral("Oui")}, {Result::No, QStringLiteral("Non")}};
    r.defaultKind = Result::No;
    return show(r).result == Result::Yes;
}

// The default SearchSpec: a 280-wide field in a 300 by 60 panel, with no check box.
QString search(const QString &prompt)
{
    SearchSpec spec;
    spec.prompt = prompt;
    return search(spec);
}

QString search(const SearchSpec &spec, bool *checked)
{
    Request r;
    r.kind = QStringLiteral("search");
    r.caption = QStringLiteral("Recherche ...");
    r.icon = Icon::Search;
    r.message = spec.prompt;
    r.buttons = {{Result::Cancel, QStringLiteral("Annuler")}, {Result::Ok, QStringLiteral("Rechercher")}};
    r.defaultKind = Result::Ok;
    r.hasField = true;
    r.fieldWidth = spec.fieldWidth;
    r.panelWidth = spec.panelWidth;
    r.panelHeight = spec.panelHeight;
    r.checkCaption = spec.checkCaption;
    r.checked = spec.checked;
    r.checkWidth = spec.checkWidth;
    const Answer a = show(r);
    if (checked)
        *checked = a.checked;
    return a.result == Result::Ok ? a.text : QString();
}

QString input(const InputSpec &spec, bool *accepted)
{
    Request r;
    r.kind = QStringLiteral("input");
    r.caption = spec.caption;
    r.icon = spec.icon;
    r.message = spec.prompt;
    r.buttons = {{Result::Cancel, spec.cancelCaption}, {Result::Ok, spec.okCaption}};
    r.defaultKind = Result::Ok;
    r.hasField = true;
    r.fieldText = spec.text;
    r.fieldWidth = spec.fieldWidth;
    r.panelWidth = spec.panelWidth;
    r.panelHeight = spec.panelHeight;
    const Answer a = show(r);
    // `accepted` tells an accepted empty text apart from a cancelled dialog, since both return the
    // empty string.
    if (accepted)
        *accepted = a.result == Result::Ok;
    return a.result == Result::Ok ? a.text : QString();
}

void errorReport(const QString &text)
{
    Request r;
    r.kind = QStringLiteral("report");
    r.caption = QStringLiteral("Vorelis");
    r.message = text;
    r.buttons = {{Result::Ok, QStringLiteral("OK")}};
    // In tests the report goes through show(), so it is logged and no box blocks.
    if (g_testing) {
        show(r);
        return;
    }
    QMessageBox box(QMessageBox::Critical, r.caption, text, QMessageBox::Ok, TMyMessageForm::dialogParent());
    box.exec();
}

void pictureReadError(const QString &decoderError)
{
    // The decoder's text follows the colon directly, with no space between.
    information(QStringLiteral("Erreur de lecture de l'image :") + decoderError);
}

namespace Testing {
void enable()
{
    g_testing = true;
    clear();
}
void disable()
{
    g_testing = false;
    clear();
}
bool enabled()
{
    return g_testing;
}
void push(Result result, const QString &text, bool checked)
{
    g_answers.enqueue({result, text, checked});
}
QVector<Request> &log()
{
    return g_log;
}
void clear()
{
    g_log.clear();
    g_answers.clear();
}
Request last(const QString &kind)
{
    // Scans from the newest request; an empty kind matches any request.
    for (int i = g_log.size() - 1; i >= 0; --i)
        if (kind.isEmpty() || g_log[i].kind == kind)
            return g_log[i];
    return Request();
}
} // namespace Testing

namespace {
// A QPointer, so it reads null once the main window is destroyed instead of pointing at a deleted
// window.
QPointer<QWidget> g_mainWindow;
} // namespace

void failure(const QString &whatWasNotDone, const QString &detail)
{
    Request r;
    r.kind = QStringLiteral("report");
    r.caption = QStringLiteral("Vorelis");
    // The test log gets what was not done and the detail in one text. The real box shows the
    // detail separately, as its informative text.
    r.message = detail.isEmpty() ? whatWasNotDone : whatWasNotDone + QStringLiteral("\n\n") + detail;
    r.detail = detail;
    r.buttons = {{Result::Ok, QStringLiteral("OK")}};
    if (g_testing) {
        show(r);
        return;
    }
    QMessageBox box(QMessageBox::Critical, r.caption, whatWasNotDone, QMessageBox::Ok, TMyMessageForm::dialogParent());
    box.setInformativeText(detail);
    box.exec();
}

void setMainWindow(QWidget *window)
{
    g_mainWindow = window;
}

QWidget *mainWindow()
{
    return g_mainWindow;
}

} // namespace Dialogs
