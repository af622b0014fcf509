/*
 * Builds a fixed-size modal message dialog by placing, at computed absolute positions, an optional
 * icon, a word-wrapped plain-text message, an optional embedded widget and a centred row of
 * buttons. Each button stores its result kind and ends the dialog through finish, which records
 * the answer before accepting. The title-bar close records Cancel, and Escape is swallowed. When
 * shown, the dialog centres itself on the main window and gives focus to the default button.
 */
#include "common/TMyMessageForm.h"

#include "resources/Resources.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int Margin = 10;
constexpr int IconGap = 30;
constexpr int MessageTop = 18;
constexpr int WrapWidth = 700;
constexpr int Gap = 16;
constexpr int ButtonHeight = 25;
constexpr int ButtonMinWidth = 75;
constexpr int ButtonSpacing = 8;
constexpr int BottomMargin = 8;
} // namespace

// Five kinds come from named resources and Application from the application icon at 32×32; None
// gives a null pixmap, so the constructor makes no icon label.
QPixmap TMyMessageForm::iconPixmap(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Info:
        return Resources::pixmap(QStringLiteral("info"));
    case Dialogs::Icon::Error:
        return Resources::pixmap(QStringLiteral("error"));
    case Dialogs::Icon::Question:
        return Resources::pixmap(QStringLiteral("question"));
    case Dialogs::Icon::Search:
        return Resources::pixmap(QStringLiteral("search"));
    case Dialogs::Icon::Armoire:
        return Resources::pixmap(QStringLiteral("armoire"));
    case Dialogs::Icon::Application:
        return Resources::appIcon().pixmap(32, 32);
    case Dialogs::Icon::None:
        break;
    }
    return QPixmap();
}

// Prefers the active modal widget, so a message raised from a modal dialog stacks above it; then
// the main window, then the active window, which may be null.
QWidget *TMyMessageForm::dialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidget *main = Dialogs::mainWindow();
    return main ? main : QApplication::activeWindow();
}

TMyMessageForm::TMyMessageForm(const Dialogs::Request &request, QWidget *embedded, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      m_default(request.defaultKind)
{
    setObjectName(QStringLiteral("TMyMessageForm"));
    setWindowTitle(request.caption.isEmpty() ? QStringLiteral("Vorelis") : request.caption);
    setModal(true);

    // These track the right and bottom edges of everything placed so far; the dialog's width and
    // the buttons' top are derived from them.
    int contentRight = Margin;
    int contentBottom = 0;
    int textLeft = Margin;

    const QPixmap pix = iconPixmap(request.icon);
    if (!pix.isNull()) {
        m_icon = new QLabel(this);
        m_icon->setObjectName(QStringLiteral("icon"));
        m_icon->setPixmap(pix);
        m_icon->setGeometry(Margin, Margin, pix.width(), pix.height());
        // Example: a 32-pixel-wide icon puts the text at 10 + 32 + 30 = 72.
        textLeft = Margin + pix.width() + IconGap;
        contentRight = m_icon->geometry().right() + 1;
        contentBottom = m_icon->geometry().bottom() + 1;
    }

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setText(request.message);
    QSize textSize(0, 0);
    // An empty message keeps a 0×0 label, so only the icon and the embedded widget set the content
    // height.
    if (!request.message.isEmpty()) {
        const QRect r =
            m_message->fontMetrics().boundingRect(QRect(0, 0, WrapWidth, 100000), Qt::TextWordWrap, request.message);
        textSize = QSize(r.width() + 2, r.height());
    }
    m_message->setGeometry(textLeft, MessageTop, textSize.width(), textSize.height());
    contentRight = qMax(contentRight, textLeft + textSize.width());
    contentBottom = qMax(contentBottom, MessageTop + textSize.height());

    if (embedded) {
        m_embedded = embedded;
        embedded->setParent(this);
        const QSize s = embedded->size();
        // The embedded widget keeps its own size and sits one Gap below the message, aligned with
        // the text.
        embedded->setGeometry(textLeft, MessageTop + textSize.height() + Gap, s.width(), s.height());
        embedded->show();
        contentRight = qMax(contentRight, embedded->geometry().right() + 1);
        contentBottom = qMax(contentBottom, embedded->geometry().bottom() + 1);
    }

    const int buttonsTop = contentBottom + Gap;
    QVector<QPushButton *> row;
    int rowWidth = 0;
    for (const Dialogs::Button &b : request.buttons) {
        auto *button = new QPushButton(b.caption, this);
        // Example: a caption 40 pixels wide gives max(75, 40 + 16) = 75.
        const int w = qMax(ButtonMinWidth, button->fontMetrics().horizontalAdvance(b.caption) + 16);
        button->resize(w, ButtonHeight);
        // With auto-default off, focusing a button does not make it the Enter target, so Enter
        // stays on the default kind.
        button->setAutoDefault(false);
        const Dialogs::Result kind = b.kind;
        connect(button, &QPushButton::clicked, this, [this, kind] { finish(kind); });
        // Keyed by result kind: a second button of the same kind replaces the first in the map,
        // though both stay in the row.
        m_buttons.insert(int(kind), button);
        row.append(button);
        rowWidth += w;
    }
    if (row.size() > 1)
        rowWidth += ButtonSpacing * (row.size() - 1);

    // Example: two 75-pixel buttons make a 158-pixel row; with contentRight 300 the dialog is
    // max(310, 178) = 310 wide and the row starts at x = 76.
    const int width = qMax(contentRight + Margin, rowWidth + 2 * Margin);
    int x = (width - rowWidth) / 2;
    for (QPushButton *button : row) {
        button->move(x, buttonsTop);
        x += button->width() + ButtonSpacing;
    }
    setFixedSize(width, buttonsTop + ButtonHeight + BottomMargin);

    // No default is set when the request has no button of the default kind.
    if (QPushButton *def = button(m_default))
        def->setDefault(true);
}

void TMyMessageForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres on the main window's frame; without a main window the position is left to the window
    // system.
    if (QWidget *main = Dialogs::mainWindow()) {
        const QRect g = main->frameGeometry();
        move(g.center() - rect().center());
    }
    if (QPushButton *def = button(m_default))
        def->setFocus(Qt::OtherFocusReason);
}

void TMyMessageForm::keyPressEvent(QKeyEvent *event)
{
    // Escape is accepted and dropped so it cannot reject the dialog; only a button or the
    // title-bar close ends it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMyMessageForm::closeEvent(QCloseEvent *event)
{
    m_answer = Dialogs::Result::Cancel;
    QDialog::closeEvent(event);
}

void TMyMessageForm::finish(Dialogs::Result result)
{
    // Every button, whatever its kind, ends with accept, so callers must read answer() rather than
    // the exec result.
    m_answer = result;
    accept();
}
