/*
 * Builds the widget rows that the exchange and import windows share: a read-only path field with
 * its caption and chooser button, and a row of three section boxes. Each function parents its
 * widgets to `parent`, adds one new horizontal layout to `outer` and returns the widgets, so the
 * caller connects and reads them.
 */
#include "exchange/ExchangeForm.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace ExchangeForm {

ChosenPath addChosenPath(QWidget *parent, QBoxLayout *outer, const QString &caption, const QString &fieldName)
{
    ChosenPath p;
    p.row = new QHBoxLayout;
    p.label = new QLabel(caption, parent);
    p.field = new QLineEdit(parent);
    p.field->setObjectName(fieldName);
    p.field->setReadOnly(true);
    // A mnemonic in the caption moves the focus to the field.
    p.label->setBuddy(p.field);
    p.choose = new QPushButton(QStringLiteral("Choisir ..."), parent);
    p.choose->setObjectName(QStringLiteral("choose"));
    // Keeps a focused button from becoming the default that Return presses.
    p.choose->setAutoDefault(false);
    p.row->addWidget(p.label);
    p.row->addWidget(p.field, 1);
    p.row->addWidget(p.choose);
    outer->addLayout(p.row);
    return p;
}

SectionBoxes addSections(QWidget *parent, QBoxLayout *outer, const QString &caption,
                         const std::function<void()> &toggled)
{
    // Indexed in step with the boxes, so both arrays need at least three entries in the
    // SectionBoxes order.
    static const char *const captions[] = {"Matériel", "Ressources documentaires", "Routines"};
    static const char *const names[] = {"equipment", "documentation", "routines"};
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, parent));
    SectionBoxes boxes{};
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = new QCheckBox(QString::fromUtf8(captions[i]), parent);
        boxes[i]->setObjectName(QLatin1String(names[i]));
        boxes[i]->setChecked(true);
        row->addWidget(boxes[i]);
        // The context `parent` ends the connection with it; the checked state is dropped, so
        // `toggled` rereads the boxes.
        QObject::connect(boxes[i], &QCheckBox::toggled, parent, [toggled] { toggled(); });
    }
    row->addStretch(1);
    outer->addLayout(row);
    return boxes;
}

bool anyChecked(const SectionBoxes &boxes)
{
    return std::any_of(boxes.cbegin(), boxes.cend(), [](const QCheckBox *b) { return b->isChecked(); });
}

} // namespace ExchangeForm
