#pragma once

class QBoxLayout;
class QString;
class QPushButton;
class QWidget;

// "Annuler" then "Valider" appended to a row of a dialog: "Valider" is the default button (Return
// in a field presses it, Return on a focused "Annuler" presses that) and starts disabled until
// the window's rule enables it.
struct CancelValidate {
    QPushButton *cancel = nullptr;
    QPushButton *validate = nullptr;
};
CancelValidate addCancelValidate(QWidget *parent, QBoxLayout *row);

// A window's action then "Fermer", right-aligned on a row of their own under `outer`: the action
// starts disabled until the window's rule enables it; neither takes Return by itself.
struct ActionClose {
    QPushButton *action = nullptr;
    QPushButton *close = nullptr;
};
ActionClose addActionClose(QWidget *parent, QBoxLayout *outer, const QString &caption, const QString &objectName,
                           int minimumWidth);
// The same with the action at the left edge, wide, and "Fermer" at the right edge.
ActionClose addActionCloseApart(QWidget *parent, QBoxLayout *outer, const QString &caption, const QString &objectName);
