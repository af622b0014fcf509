#pragma once

#include "common/RecordKind.h"

#include <QPair>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class AmountField;
class LinkGrid;
class LookupField;
class PathField;
class PictureArea;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class QTimeEdit;
class QToolButton;
class QWidget;

// One control of a record editor, and the column it shows and writes when it has one.
//
// A stored value the control cannot show as it is (an integer in a text column, a text that is
// not a time, a no-break space or a CR LF in a long text, a picture that does not decode, NULL)
// is remembered with what the control showed for it: as long as the user leaves that control as
// it was shown, the value is written back byte for byte. A NULL (never written) gets the
// control's own form when the user edits another field of the record, as a new record would.
class FieldBinding
{
public:
    virtual ~FieldBinding() = default;

    // Empties the control and forgets the stored value.
    void reset();
    virtual void setReadOnly(bool readOnly) = 0;
    // Shows `stored` (as read) and remembers it.
    void showStored(const QVariant &stored);
    // Once the editor is shown: what the control shows now stands for the stored value.
    void settle();
    // Before a save, ahead of the editor's tidying: whether the user changed the control.
    bool noteEdit();
    // What to write: the stored value unless the control was edited (see above).
    QVariant value(bool recordEdited) const;
    // After a save that leaves the editor open: `written` is the stored value from now on.
    void remember(const QVariant &written);

    // Shown after the other controls of the record (a picture that cannot be read is reported
    // over a record already shown).
    virtual bool showsLast() const { return false; }

    const RecordKind::Column *column() const { return m_hasColumn ? &m_column : nullptr; }
    void setColumn(const RecordKind::Column &column);

    // The text of a long text as the user sees it: lines ended by LF, no-break spaces kept
    // (QPlainTextEdit::toPlainText() turns them into blanks).
    static QString longText(const QPlainTextEdit *text);

protected:
    virtual void clear() = 0;
    virtual void display(const QVariant &stored) = 0;
    // The value to write for what the control holds.
    virtual QVariant current() const = 0;
    // A stored value that stands for "never written".
    virtual bool blank(const QVariant &stored) const { return stored.isNull(); }
    // Written as shown even when untouched: the rule of the control's values.
    virtual bool writesAsShown() const { return false; }
    virtual void columnSet(const RecordKind::Column &) {}

private:
    RecordKind::Column m_column;
    bool m_hasColumn = false;
    bool m_held = false;
    bool m_edited = false;
    QVariant m_stored;
    QVariant m_shown;
};

// The adapters, one per kind of control. Buttons given with a control are disabled with it.
namespace Binding {

std::unique_ptr<FieldBinding> text(QLineEdit *field);
// Shows its stored value normalised, and writes it as shown.
std::unique_ptr<FieldBinding> amount(AmountField *field);
std::unique_ptr<FieldBinding> check(QCheckBox *box);
std::unique_ptr<FieldBinding> longText(QPlainTextEdit *text);
std::unique_ptr<FieldBinding> lookup(LookupField *field, QToolButton *clearButton = nullptr);
std::unique_ptr<FieldBinding> path(PathField *field);
// The placeholder when there is no picture; bytes that do not decode are reported.
std::unique_ptr<FieldBinding> picture(PictureArea *area);
// Only cleared and locked: its rows are read and written by the editor with the record.
std::unique_ptr<FieldBinding> linkGrid(LinkGrid *grid, QToolButton *addButton, QToolButton *removeButton);

// Durations are stored as the text "hh:mm:ss" (a text column, read by the reports and the sheet
// PDF as it stands); anything else shows 00:00:00. An empty text counts as never written.
extern const QString TimeFormat;
std::unique_ptr<FieldBinding> time(QTimeEdit *edit);

// A mark out of 10 on a slider, with its "n/10" label kept in step.
std::unique_ptr<FieldBinding> mark(QSlider *slider, QLabel *label);
// The label's text for a mark.
QString markText(int mark);

// A group of radio buttons, each standing for the integer code stored for it; a stored value
// that is no code shows the first button.
using Choices = QVector<QPair<QAbstractButton *, int>>;
std::unique_ptr<FieldBinding> choice(const Choices &choices);

// A value the editor holds itself rather than in a control.
struct Held {
    std::function<void()> clear;
    std::function<void(bool)> setReadOnly;
    std::function<void(const QVariant &)> show;
    std::function<QVariant()> value;
};
std::unique_ptr<FieldBinding> held(const Held &held);

} // namespace Binding
