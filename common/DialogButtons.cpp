/*
 * Creates the standard button pairs of the dialogs. Each button gets an object name, and both
 * pointers are returned so the caller can wire them and enable the action. Both pairs start with
 * their action button disabled.
 */
#include "common/DialogButtons.h"

#include <QBoxLayout>
#include <QPushButton>

CancelValidate addCancelValidate(QWidget *parent, QBoxLayout *row)
{
    CancelValidate b;
    b.cancel = new QPushButton(QStringLiteral("Annuler"), parent);
    b.cancel->setObjectName(QStringLiteral("cancel"));
    // Return presses the focused button, else "Valider".
    b.cancel->setAutoDefault(true);
    b.validate = new QPushButton(QStringLiteral("Valider"), parent);
    b.validate->setObjectName(QStringLiteral("validate"));
    b.validate->setAutoDefault(true);
    b.validate->setDefault(true);
    b.validate->setEnabled(false);
    // The buttons are appended to the caller's row as it stands, with no stretch. Where they sit
    // depends on what the row already holds.
    for (QPushButton *p : {b.cancel, b.validate}) {
        p->setMinimumWidth(90);
        row->addWidget(p);
    }
    return b;
}

namespace {
ActionClose makeActionClose(QWidget *parent, const QString &caption, const QString &objectName)
{
    ActionClose b;
    b.action = new QPushButton(caption, parent);
    b.action->setObjectName(objectName);
    b.action->setEnabled(false);
    b.close = new QPushButton(QStringLiteral("Fermer"), parent);
    b.close->setObjectName(QStringLiteral("close"));
    // With autoDefault off and no default set, Return presses neither button.
    for (QPushButton *p : {b.action, b.close})
        p->setAutoDefault(false);
    return b;
}
} // namespace

ActionClose addActionClose(QWidget *parent, QBoxLayout *outer, const QString &caption, const QString &objectName,
                           int minimumWidth)
{
    const ActionClose b = makeActionClose(parent, caption, objectName);
    auto *row = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right edge.
    row->addStretch(1);
    for (QPushButton *p : {b.action, b.close}) {
        p->setMinimumWidth(minimumWidth);
        row->addWidget(p);
    }
    outer->addLayout(row);
    return b;
}

ActionClose addActionCloseApart(QWidget *parent, QBoxLayout *outer, const QString &caption, const QString &objectName)
{
    const ActionClose b = makeActionClose(parent, caption, objectName);
    b.action->setMinimumWidth(220);
    b.close->setMinimumWidth(120);
    auto *row = new QHBoxLayout;
    row->addWidget(b.action);
    // The stretch between them sends the action to the left and "Fermer" to the right.
    row->addStretch(1);
    row->addWidget(b.close);
    outer->addLayout(row);
    return b;
}
