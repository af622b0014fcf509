#pragma once

#include <QString>

#include <array>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The pieces the exchange and import windows share.
namespace ExchangeForm {

// A caption, the chosen file or folder (read only, named `fieldName`) and "Choisir ...", on a row
// of their own added to `outer`.
struct ChosenPath {
    QHBoxLayout *row = nullptr;
    QLabel *label = nullptr;
    QLineEdit *field = nullptr;
    QPushButton *choose = nullptr;
};
ChosenPath addChosenPath(QWidget *parent, QBoxLayout *outer, const QString &caption, const QString &fieldName);

// The three kinds of records an exchange file holds, each a box checked at first, after
// `caption` on a row added to `outer`; `toggled` runs when one changes.
using SectionBoxes = std::array<QCheckBox *, 3>; // equipment, documentation, routines
SectionBoxes addSections(QWidget *parent, QBoxLayout *outer, const QString &caption,
                         const std::function<void()> &toggled);
bool anyChecked(const SectionBoxes &boxes);

} // namespace ExchangeForm
