/*
 * Chooses Alt-letters for push buttons and menu items without writing "&" into their captions.
 * choose() picks one letter per caption, assign() stores each button's pick in properties beside
 * the caption it was chosen for, and Style inserts an "&" only while drawing so Qt underlines that
 * letter. KeyHandler, installed application-wide by install(), chooses a window's letters again
 * when it or a new button shows. It turns Alt+letter into opening a menu-bar title or clicking a
 * button, and a letter in an open menu into triggering that item. Menu letters are never stored:
 * they are worked out from the action captions each time an item is drawn or a key arrives.
 */
#include "common/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>

namespace Mnemonics {

namespace {

// Dynamic properties: on buttons the chosen index and the caption it was chosen for (a changed
// text makes the index stale), on windows whether the window is currently shown.
const char *const IndexProperty = "vorelisMnemonic";
const char *const CaptionProperty = "vorelisMnemonicCaption";
const char *const ShownProperty = "vorelisMnemonicWindowShown";

// A letter starts a word at index 0 or after a space, hyphen, apostrophe or opening parenthesis;
// in "Fiche (nom)" the 'n' at index 7 qualifies.
bool startsWord(const QString &caption, int i)
{
    if (i == 0)
        return true;
    const QChar before = caption.at(i - 1);
    return before.isSpace() || before == QLatin1Char('-') || before == QLatin1Char('\'') || before == QLatin1Char('(');
}

// A "&" Qt reads as a mnemonic (not "&&"): the caption keeps its own letter.
int ownMnemonic(const QString &caption)
{
    // "&&" pairs are skipped, since Qt draws them as a literal ampersand: "R&&D &Nouveau" gives 6,
    // the index of 'N'; a lone "&" at the very end is never examined, so it yields -1.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

// Separators become empty captions, so positions stay aligned with the actions while choose()
// gives them no letter.
QStringList captionsOf(const QList<QAction *> &actions)
{
    QStringList captions;
    for (const QAction *a : actions)
        captions << (a->isSeparator() ? QString() : a->text());
    return captions;
}

// Letters are chosen over the whole list each time, so an item's letter depends on its neighbours;
// an empty caption or one absent from the list gets -1, and of duplicate captions the first one's
// letter is returned.
int indexAmong(const QList<QAction *> &actions, const QString &caption)
{
    const QStringList captions = captionsOf(actions);
    const int at = captions.indexOf(caption);
    return at < 0 || caption.isEmpty() ? -1 : choose(captions).value(at, -1);
}

// Hidden and disabled actions still take part in choose(), so they keep their letters reserved and
// the others keep theirs; they are only never returned.
QAction *actionFor(const QList<QAction *> &actions, int key)
{
    const QStringList captions = captionsOf(actions);
    const QVector<int> chosen = choose(captions);
    for (int i = 0; i < actions.size(); ++i) {
        QAction *a = actions.at(i);
        if (chosen.at(i) >= 0 && a->isVisible() && a->isEnabled() &&
            keyOf(captions.at(i).at(chosen.at(i))).unicode() == key)
            return a;
    }
    return nullptr;
}

// An icon whose pictures are made when it is first drawn or measured.
class DeferredIcon : public QIconEngine
{
public:
    // The maker runs at most once, on the first paint, pixmap, size or null query; a clone copies
    // the maker and, if already made, the icon.
    explicit DeferredIcon(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QString key() const override { return QStringLiteral("DeferredIcon"); }
    QIconEngine *clone() const override { return new DeferredIcon(*this); }
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override
    {
        return icon().isNull();
    }
#else
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        return icon().availableSizes(mode, state);
    }
    void virtual_hook(int id, void *data) override
    {
        if (id == QIconEngine::IsNullHook)
            *static_cast<bool *>(data) = icon().isNull();
        else
            QIconEngine::virtual_hook(id, data);
    }
#endif

private:
    const QIcon &icon() const
    {
        if (!m_made) {
            m_icon = m_make();
            m_made = true;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make;
    mutable QIcon m_icon;
    mutable bool m_made = false;
};

// Draws the chosen letters underlined: Qt underlines the letter after a "&" in what it draws.
// It is the program's one style, so it also keeps the standard icons it hands out.
class Style : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // The marked text replaces the label only when the option's text equals the button's
        // caption, so an option carrying any other text is drawn as given.
        if (element == CE_PushButtonLabel) {
            const auto *b = qobject_cast<const QPushButton *>(widget);
            const auto *o = qstyleoption_cast<const QStyleOptionButton *>(option);
            // A caption changed while its window is up: the letters are chosen again.
            if (b && b->property(IndexProperty).isValid() && b->property(CaptionProperty).toString() != b->text())
                assign(b->window());
            const int index = b && o ? indexOf(b) : -1;
            if (index >= 0 && o->text == b->text()) {
                QStyleOptionButton marked = *o;
                marked.text = Mnemonics::marked(o->text, index);
                QProxyStyle::drawControl(element, &marked, painter, widget);
                return;
            }
        } else if (element == CE_MenuItem || element == CE_MenuBarItem) {
            const auto *o = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
            // Items already carrying a Qt mnemonic are left to Qt; otherwise the letter is looked
            // up by the caption before the tab and the shortcut part is appended unchanged, so
            // "Ouvrir\tCtrl+O" with index 0 draws as "&Ouvrir\tCtrl+O".
            if (o && !o->text.isEmpty() && ownMnemonic(o->text) < 0) {
                // A menu item's text may carry its shortcut after a tab.
                const int tab = o->text.indexOf(QLatin1Char('\t'));
                const QString caption = tab < 0 ? o->text : o->text.left(tab);
                int index = -1;
                if (const auto *menu = qobject_cast<const QMenu *>(widget))
                    index = indexOf(menu, caption);
                else if (const auto *bar = qobject_cast<const QMenuBar *>(widget))
                    index = indexOf(bar, caption);
                if (index >= 0) {
                    QStyleOptionMenuItem marked = *o;
                    marked.text = Mnemonics::marked(caption, index) + (tab < 0 ? QString() : o->text.mid(tab));
                    QProxyStyle::drawControl(element, &marked, painter, widget);
                    return;
                }
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // The windows ask for standard icons over a hundred times at start-up, mostly as fallbacks
    // they never show, and each answer would read and decode several pictures: one icon each,
    // shared by every button, decoded when first drawn.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        // Requests tied to an option or a widget go straight to the base style; the rest get one
        // icon per StandardPixmap, stored once and returned to every caller.
        if (option || widget)
            return QProxyStyle::standardIcon(icon, option, widget);
        auto found = m_icons.constFind(icon);
        if (found == m_icons.constEnd())
            found = m_icons.insert(icon, QIcon(new DeferredIcon([this, icon] {
                                       return QProxyStyle::standardIcon(icon, nullptr, nullptr);
                                   })));
        return *found;
    }

private:
    // Mutable because standardIcon is const.
    mutable QHash<int, QIcon> m_icons;
};

class KeyHandler : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show and Hide are never consumed, only used to refresh letters; the window's
        // ShownProperty lets a button showing later know its window is already up.
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            // A window as it shows (its buttons have shown just before), or a button that shows
            // in a window already up.
            if (w->isWindow()) {
                w->setProperty(ShownProperty, event->type() == QEvent::Show);
                if (event->type() == QEvent::Show)
                    assign(w);
            } else if (event->type() == QEvent::Show && qobject_cast<QPushButton *>(w) &&
                       w->window()->property(ShownProperty).toBool()) {
                assign(w->window());
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QChar letter = letterOf(key->key());
        if (letter.isNull())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        // In an open menu a bare letter or Alt+letter triggers an item; anywhere else only
        // Alt+letter counts.
        if (auto *menu = qobject_cast<QMenu *>(w)) {
            if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::AltModifier)
                return false;
            return triggerInMenu(menu, letter);
        }
        if (key->modifiers() != Qt::AltModifier)
            return false;
        QWidget *window = w->window();
        // The menu bar must belong to this very window and be visible; only a title with a submenu
        // is opened, and a letter matching none falls through to the buttons.
        if (auto *bar = window->findChild<QMenuBar *>(); bar && bar->window() == window && bar->isVisible()) {
            if (QAction *a = actionFor(bar->actions(), letter.unicode()); a && a->menu()) {
                bar->setActiveAction(a);
                return true;
            }
        }
        return clickInWindow(window, letter);
    }

private:
    // Qt::Key_A to Key_Z and Key_0 to Key_9 equal their ASCII codes, so the key converts directly;
    // every other key gives a null QChar.
    static QChar letterOf(int key)
    {
        if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
            return QChar(key);
        return QChar();
    }

    static bool triggerInMenu(QMenu *menu, QChar letter)
    {
        QAction *a = actionFor(menu->actions(), letter.unicode());
        if (!a)
            return false;
        // Return on the item: the menu closes, with its menu bar, before the command runs.
        menu->setActiveAction(a);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
        return true;
    }

    static bool clickInWindow(QWidget *window, QChar letter)
    {
        // Letters are assigned again first, so a caption changed since the window showed matches
        // its current letter; the first visible, enabled button with that letter is clicked, after
        // taking focus if it accepts focus.
        assign(window);
        for (QPushButton *b : buttonsOf(window)) {
            const int index = indexOf(b);
            if (index < 0 || keyOf(b->text().at(index)) != letter || !b->isVisible() || !b->isEnabled())
                continue;
            if (b->focusPolicy() != Qt::NoFocus)
                b->setFocus(Qt::ShortcutFocusReason);
            b->click();
            return true;
        }
        return false;
    }
};

} // namespace

QChar keyOf(QChar c)
{
    // A canonically decomposed character is reduced to its base, so 'é' becomes 'e' and then 'E';
    // anything outside A to Z and 0 to 9 after upper-casing, such as '-', gives null.
    if (c.decompositionTag() == QChar::Canonical)
        c = c.decomposition().at(0);
    const ushort u = c.toUpper().unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return QChar(u);
    return QChar();
}

QVector<int> choose(const QStringList &captions, const QString &taken)
{
    // Letters of `taken` that have a key are reserved first, so no caption gets a letter Qt
    // already answers to.
    QString used;
    for (const QChar c : taken)
        if (!keyOf(c).isNull())
            used += keyOf(c);
    QVector<int> chosen(captions.size(), -1);
    // Takes the first free letter of the caption, left to right: with "Ajouter" then "Annuler",
    // "Ajouter" takes 'A' at 0, "Annuler" finds no free word start, and the second pass gives it
    // 'n' at 1.
    const auto take = [&](int caption, bool wordStartsOnly) {
        const QString &text = captions.at(caption);
        for (int i = 0; i < text.size(); ++i) {
            const QChar key = keyOf(text.at(i));
            if (key.isNull() || used.contains(key) || (wordStartsOnly && !startsWord(text, i)))
                continue;
            used += key;
            chosen[caption] = i;
            return;
        }
    };
    // The first letters of words for every caption, then any letter for those left without one.
    for (bool wordStartsOnly : {true, false})
        for (int c = 0; c < captions.size(); ++c)
            if (chosen.at(c) < 0)
                take(c, wordStartsOnly);
    return chosen;
}

QString marked(const QString &caption, int index)
{
    // Every literal "&" is doubled so Qt draws it, and one "&" goes before `index`: ("A & B", 4)
    // gives "A && &B"; an index of -1 or past the end adds none.
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (i == index)
            out += QLatin1Char('&');
        out += caption.at(i);
        if (caption.at(i) == QLatin1Char('&'))
            out += QLatin1Char('&');
    }
    return out;
}

QVector<QPushButton *> buttonsOf(QWidget *window)
{
    QVector<QPushButton *> buttons;
    // A button counts only if this is its own window, it has text, it is visible within the window
    // and its name does not start with "qt_"; findChildren's order decides who gets a contested
    // letter first.
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        if (b->window() == window && !b->text().isEmpty() && b->isVisibleTo(window) &&
            !b->objectName().startsWith(QLatin1String("qt_")))
            buttons << b;
    }
    return buttons;
}

void assign(QWidget *window)
{
    const QVector<QPushButton *> buttons = buttonsOf(window);
    QStringList captions;
    QString taken;
    for (QPushButton *b : buttons) {
        // A button with its own "&" keeps it: its letter is reserved, and its empty caption gets
        // no new one.
        const int own = ownMnemonic(b->text());
        if (own >= 0) {
            taken += b->text().at(own);
            captions << QString(); // Qt's own mnemonic stands
        } else {
            captions << b->text();
        }
    }
    const QVector<int> chosen = choose(captions, taken);
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton *b = buttons.at(i);
        // Properties are rewritten and the button repainted only on a change; the validity test
        // matters when the chosen index is 0, because an unset property also reads as 0.
        if (b->property(IndexProperty).toInt() != chosen.at(i) ||
            b->property(CaptionProperty).toString() != b->text() || !b->property(IndexProperty).isValid()) {
            b->setProperty(IndexProperty, chosen.at(i));
            b->setProperty(CaptionProperty, b->text());
            b->update();
        }
    }
}

int indexOf(const QPushButton *button)
{
    const QVariant index = button->property(IndexProperty);
    // An index recorded for an older caption is stale and gives -1; Style's drawControl assigns
    // again when it sees that mismatch.
    if (!index.isValid() || button->property(CaptionProperty).toString() != button->text())
        return -1;
    return index.toInt();
}

int indexOf(const QMenu *menu, const QString &caption)
{
    return indexAmong(menu->actions(), caption);
}

int indexOf(const QMenuBar *bar, const QString &caption)
{
    return indexAmong(bar->actions(), caption);
}

void install(QApplication &app)
{
    // A second call does nothing while the handler lives; the QPointer turns null once the
    // application, its parent, is destroyed, so a later application gets a new style and handler.
    static QPointer<KeyHandler> handler;
    if (handler)
        return;
    // QApplication takes ownership of the style.
    app.setStyle(new Style);
    handler = new KeyHandler(&app);
    app.installEventFilter(handler);
}

} // namespace Mnemonics
