#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QApplication;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

// Alt+letter for the buttons of every window and for the main menu, and the letter of each item
// of an open menu. The letters are chosen here, without clashes inside a window or a menu, and
// drawn underlined by the style; the captions themselves keep no "&", so a caption reads
// exactly as written wherever the program or its tests read it.
namespace Mnemonics {

// The index in each caption of its letter, or -1 when no letter is left for it. Letters of
// `taken` are not used; first letters of words come first. Letters compare without accents or
// case (Alt+E for "É").
QVector<int> choose(const QStringList &captions, const QString &taken = QString());

// The key a caption's character answers to ('E' for 'é'); a null QChar when it answers to none.
QChar keyOf(QChar c);

// The buttons of `window` that take a letter: push buttons with a caption, visible in it.
QVector<QPushButton *> buttonsOf(QWidget *window);
// Chooses the letters of the buttons of `window` again (their captions or their number changed).
void assign(QWidget *window);
// The index of `button`'s letter in its caption, or -1.
int indexOf(const QPushButton *button);
// The same for an item of a menu or a title of a menu bar (separators have none).
int indexOf(const QMenu *menu, const QString &caption);
int indexOf(const QMenuBar *bar, const QString &caption);

// The caption as Qt draws a mnemonic: "&" before the letter at `index`, other "&" doubled.
QString marked(const QString &caption, int index);

// Installs the style and the key handling for every window of `app`; once.
void install(QApplication &app);

} // namespace Mnemonics
