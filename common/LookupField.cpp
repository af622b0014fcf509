/*
 * Keeps the id of a linked record and shows its name, read from the current session's database
 * each time the id is set or refreshed. A left click released on the field, or an opening key,
 * runs the record-selection dialog through choose(), which sets the id, clears it or just rereads
 * the name. setId is the only place the id changes, so every change updates the text and emits
 * idChanged, even for the same id.
 */
#include "common/LookupField.h"

#include "common/RecordLinks.h"
#include "common/Trecherchesql.h"
#include "store/Session.h"

#include <QKeyEvent>
#include <QMouseEvent>

LookupField::LookupField(const QString &table, int creationKind, QWidget *parent)
    : QLineEdit(parent), m_table(table), m_kind(creationKind)
{
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
}

void LookupField::setId(qint64 id)
{
    m_id = id;
    refreshName();
    emit idChanged(id);
}

void LookupField::refreshName()
{
    setText(RecordLinks::nameOf(Session::current().database(), m_table, m_id));
    setCursorPosition(0);
}

void LookupField::choose()
{
    if (m_viewOnly)
        return;
    const int chosen = Recherchesql->SelectRecord(RecordLinks::candidatesStatement(m_table),
                                                  RecordLinks::filteredCandidatesStatement(m_table),
                                                  QStringLiteral("nom"), m_kind, false);
    // Only a result above zero counts as a choice.
    if (chosen > 0)
        setId(chosen);
    else if (m_clearedOnCancel)
        setId(0);
    else
        refreshName(); // the record may have been renamed through the dialog's add button
}

void LookupField::clearChoice()
{
    if (!m_viewOnly)
        setId(0);
}

void LookupField::openCard()
{
    if (m_id > 0 && m_openCard)
        m_openCard(m_id);
}

bool LookupField::isOpeningKey(const QKeyEvent *event)
{
    // The keypad flag is masked out so keypad Enter, which carries KeypadModifier, still counts as
    // unmodified.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Down:
        return modifiers == Qt::AltModifier;
    default:
        return false;
    }
}

void LookupField::keyPressEvent(QKeyEvent *event)
{
    // Read-only: the keys go on (Return to the window's default button).
    if (!m_viewOnly && isOpeningKey(event)) {
        event->accept();
        choose();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LookupField::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(event);
}

void LookupField::mouseReleaseEvent(QMouseEvent *event)
{
    // The press and the release must both be left-button and the release inside the field, so
    // dragging out before letting go opens nothing; the dialog runs after the line edit has
    // finished its own release handling.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressed = false;
    QLineEdit::mouseReleaseEvent(event);
    if (click)
        choose();
}
