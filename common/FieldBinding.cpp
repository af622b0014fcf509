/*
 * Binds each kind of record-editor control to one stored column value. The base class keeps the
 * value as it was read and, at save time, decides whether to write it back untouched or to write
 * what the control now holds. The calls come in order: showStored displays and remembers, settle
 * takes what the control ended up showing, noteEdit compares against that snapshot, value picks
 * what to write, and remember adopts the written value after a save. Subclasses supply only clear,
 * display and current, plus optional blank, writesAsShown and columnSet rules; the Binding
 * factories build one per control type.
 */
#include "common/FieldBinding.h"

#include "common/AmountField.h"
#include "common/EditorContract.h"
#include "common/FieldActions.h"
#include "common/FieldRules.h"
#include "common/LinkGrid.h"
#include "common/LookupField.h"
#include "common/PathField.h"
#include "common/PictureArea.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextDocument>
#include <QTimeEdit>
#include <QToolButton>

void FieldBinding::reset()
{
    clear();
    m_held = m_edited = false;
    m_stored = m_shown = QVariant();
}

void FieldBinding::showStored(const QVariant &stored)
{
    display(stored);
    m_stored = stored;
    m_held = true;
    m_edited = false;
}

// The snapshot is taken from the control, not from the stored value, because display may show a
// normalised form (an unparsable time shows 00:00:00); noteEdit must compare against that form.
// Nothing is recorded while no value is held.
void FieldBinding::settle()
{
    if (m_held)
        m_shown = current();
}

bool FieldBinding::noteEdit()
{
    // Only a held value can count as edited. Example: stored integer 5 in a text field shows "5",
    // so m_shown is "5"; an untouched field compares equal and m_edited stays false.
    m_edited = m_held && current() != m_shown;
    return m_edited;
}

QVariant FieldBinding::value(bool recordEdited) const
{
    // current() wins in four cases: nothing was read; the user changed the control; the control's
    // kind always writes its shown form; or the stored value counts as never written and another
    // field was edited. Otherwise the value read goes back through RecordKind::stored. Example:
    // NULL in a check column with recordEdited true writes the box's false; with recordEdited
    // false it stays NULL.
    if (!m_held || m_edited || writesAsShown() || (recordEdited && blank(m_stored)))
        return current();
    return RecordKind::stored(m_stored);
}

void FieldBinding::remember(const QVariant &written)
{
    // Until setColumn has run, remember changes nothing and the earlier stored state stays.
    if (!m_hasColumn)
        return;
    // The written value is converted through the column. m_shown is taken again so that the next
    // noteEdit compares against the control as it stands after the save.
    m_stored = RecordKind::bound(m_column, written);
    m_held = true;
    m_edited = false;
    m_shown = current();
}

void FieldBinding::setColumn(const RecordKind::Column &column)
{
    m_column = column;
    m_hasColumn = true;
    columnSet(column);
}

QString FieldBinding::longText(const QPlainTextEdit *text)
{
    // toRawText keeps characters that toPlainText replaces, such as no-break spaces. Qt's
    // paragraph and line separators and the frame marks are then mapped to LF one for one, so the
    // text keeps its length.
    QString raw = text->document()->toRawText();
    for (QChar &c : raw) {
        switch (c.unicode()) {
        case 0xfdd0: // frame marks
        case 0xfdd1:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            c = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return raw;
}

namespace {

// Buttons that act on a control: nothing to do while it is read-only.
void enable(const QVector<QToolButton *> &buttons, bool enabled)
{
    for (QToolButton *b : buttons)
        if (b)
            b->setEnabled(enabled);
}

class TextBinding : public FieldBinding
{
public:
    explicit TextBinding(QLineEdit *field) : m_field(field) {}
    void setReadOnly(bool readOnly) override { m_field->setReadOnly(readOnly); }

protected:
    void clear() override
    {
        // The limit a longer stored text widened comes back.
        if (m_limit > 0)
            m_field->setMaxLength(m_limit);
        m_field->clear();
    }
    void display(const QVariant &stored) override
    {
        FieldActions::showStoredText(m_field, stored.toString(), m_limit);
        // setText leaves the cursor at the end; moving it to 0 shows the start of a long value.
        m_field->setCursorPosition(0);
    }
    QVariant current() const override { return m_field->text(); }
    void columnSet(const RecordKind::Column &column) override
    {
        // A limit of 0 or less leaves the field's own maximum length untouched, both here and in
        // clear.
        m_limit = column.limit;
        if (m_limit > 0)
            m_field->setMaxLength(m_limit);
    }

private:
    QLineEdit *m_field;
    int m_limit = 0;
};

class AmountBinding : public TextBinding
{
public:
    explicit AmountBinding(AmountField *field) : TextBinding(field), m_amount(field) {}

protected:
    void clear() override { m_amount->clear(); }
    void display(const QVariant &stored) override { m_amount->showStored(stored.toString()); }
    // The field keeps its own limit.
    void columnSet(const RecordKind::Column &) override {}
    // A purchase value is saved as displayed, in the one form the reports read.
    bool writesAsShown() const override { return true; }

private:
    AmountField *m_amount;
};

class CheckBinding : public FieldBinding
{
public:
    explicit CheckBinding(QCheckBox *box) : m_box(box) {}
    void setReadOnly(bool readOnly) override { m_box->setEnabled(!readOnly); }

protected:
    void clear() override { m_box->setChecked(false); }
    // Only a non-null value whose text is "1" checks the box.
    void display(const QVariant &stored) override { m_box->setChecked(FieldRules::flagIsSet(stored)); }
    QVariant current() const override { return m_box->isChecked(); }

private:
    QCheckBox *m_box;
};

class LongTextBinding : public FieldBinding
{
public:
    explicit LongTextBinding(QPlainTextEdit *text) : m_text(text) {}
    void setReadOnly(bool readOnly) override { m_text->setReadOnly(readOnly); }

protected:
    void clear() override { m_text->clear(); }
    void display(const QVariant &stored) override { m_text->setPlainText(stored.toString()); }
    QVariant current() const override { return longText(m_text); }

private:
    QPlainTextEdit *m_text;
};

class LookupBinding : public FieldBinding
{
public:
    LookupBinding(LookupField *field, QToolButton *clearButton) : m_field(field), m_clear(clearButton) {}
    void setReadOnly(bool readOnly) override
    {
        m_field->setViewOnly(readOnly);
        enable({m_clear}, !readOnly);
    }

protected:
    // The cleared state is id 0; a stored value that does not convert through toLongLong also
    // gives 0.
    void clear() override { m_field->setId(0); }
    void display(const QVariant &stored) override { m_field->setId(stored.toLongLong()); }
    QVariant current() const override { return m_field->id(); }

private:
    LookupField *m_field;
    QToolButton *m_clear;
};

class PathBinding : public FieldBinding
{
public:
    explicit PathBinding(PathField *field) : m_field(field) {}
    void setReadOnly(bool readOnly) override { m_field->setReadOnly(readOnly); }

protected:
    void clear() override { m_field->setStoredValue(QString()); }
    void display(const QVariant &stored) override { m_field->setStoredValue(stored.toString()); }
    QVariant current() const override { return m_field->storedValue(); }

private:
    PathField *m_field;
};

class PictureBinding : public FieldBinding
{
public:
    explicit PictureBinding(PictureArea *area) : m_area(area) {}
    void setReadOnly(bool readOnly) override { m_area->setEditorMode(readOnly ? ModeView : ModeEdit); }
    bool showsLast() const override { return true; }

protected:
    void clear() override { m_area->showPlaceholder(); }
    void display(const QVariant &stored) override { m_area->setPictureBytes(stored.toByteArray()); }
    QVariant current() const override { return m_area->pictureBytes(); }
    // A zero-length BLOB is a stored picture, empty as it is; only NULL was never written.
    bool blank(const QVariant &stored) const override
    {
        return stored.isNull() && stored.userType() != QMetaType::QByteArray;
    }

private:
    PictureArea *m_area;
};

class LinkGridBinding : public FieldBinding
{
public:
    LinkGridBinding(LinkGrid *grid, QToolButton *add, QToolButton *remove) : m_grid(grid), m_buttons{add, remove} {}
    void setReadOnly(bool readOnly) override
    {
        m_grid->setViewOnly(readOnly);
        enable(m_buttons, !readOnly);
    }

protected:
    void clear() override { m_grid->clearRows(); }
    // The column value plays no part here: display ignores it and current returns an invalid
    // QVariant.
    void display(const QVariant &) override {}
    QVariant current() const override { return QVariant(); }

private:
    LinkGrid *m_grid;
    QVector<QToolButton *> m_buttons;
};

class TimeBinding : public FieldBinding
{
public:
    explicit TimeBinding(QTimeEdit *edit) : m_edit(edit) {}
    void setReadOnly(bool readOnly) override { m_edit->setReadOnly(readOnly); }

protected:
    void clear() override { m_edit->setTime(QTime(0, 0)); }
    void display(const QVariant &stored) override
    {
        const QTime time = QTime::fromString(stored.toString(), Binding::TimeFormat);
        // Example: "01:30:00" shows 1h30, while "90 min" fails the hh:mm:ss parse and shows
        // 00:00:00. settle then records "00:00:00" as shown, so the original text is written back
        // until the user changes the time.
        m_edit->setTime(time.isValid() ? time : QTime(0, 0));
    }
    QVariant current() const override { return m_edit->time().toString(Binding::TimeFormat); }
    // Unlike the default rule, an empty text also counts as never written, so it becomes
    // "00:00:00" once another field of the record is edited.
    bool blank(const QVariant &stored) const override { return stored.toString().isEmpty(); }

private:
    QTimeEdit *m_edit;
};

class MarkBinding : public FieldBinding
{
public:
    MarkBinding(QSlider *slider, QLabel *label) : m_slider(slider), m_label(label)
    {
        // The label follows every slider change, whether made by the user or by code.
        QObject::connect(slider, &QSlider::valueChanged, label,
                         [label](int value) { label->setText(Binding::markText(value)); });
    }
    void setReadOnly(bool readOnly) override { m_slider->setEnabled(!readOnly); }

protected:
    void clear() override { show(0); }
    void display(const QVariant &stored) override { show(stored.toInt()); }
    QVariant current() const override { return m_slider->value(); }

private:
    void show(int mark)
    {
        m_slider->setValue(mark);
        // Also when the slider stayed where it was.
        m_label->setText(Binding::markText(m_slider->value()));
    }
    QSlider *m_slider;
    QLabel *m_label;
};

class ChoiceBinding : public FieldBinding
{
public:
    explicit ChoiceBinding(const Binding::Choices &choices) : m_choices(choices) {}
    void setReadOnly(bool readOnly) override
    {
        for (const auto &c : m_choices)
            c.first->setEnabled(!readOnly);
    }

protected:
    // The first button is the default. choice() asserts that the list is not empty, and both clear
    // and current rely on that.
    void clear() override { m_choices.first().first->setChecked(true); }
    void display(const QVariant &stored) override
    {
        bool isCode = false;
        // A stored value that does not convert to int matches no button. Example: with codes 1, 2,
        // 3, stored "2" checks the second button, while "x" or 7 falls through to clear and the
        // first button.
        const int code = stored.toInt(&isCode);
        for (const auto &c : m_choices)
            if (isCode && c.second == code) {
                c.first->setChecked(true);
                return;
            }
        clear();
    }
    QVariant current() const override
    {
        for (const auto &c : m_choices)
            if (c.first->isChecked())
                return c.second;
        // With no button checked, the first code is written, the same default that clear shows.
        return m_choices.first().second;
    }

private:
    Binding::Choices m_choices;
};

class HeldBinding : public FieldBinding
{
public:
    explicit HeldBinding(const Binding::Held &held) : m_held(held) {}
    void setReadOnly(bool readOnly) override
    {
        // setReadOnly is the only callback tested for emptiness; clear, show and value are called
        // without a check.
        if (m_held.setReadOnly)
            m_held.setReadOnly(readOnly);
    }

protected:
    void clear() override { m_held.clear(); }
    void display(const QVariant &stored) override { m_held.show(stored); }
    QVariant current() const override { return m_held.value(); }

private:
    Binding::Held m_held;
};

} // namespace

namespace Binding {

// Parsing and writing use the same format, so an untouched valid time is written back as the same
// text.
const QString TimeFormat = QStringLiteral("hh:mm:ss");

QString markText(int mark)
{
    return QString::number(mark) + QStringLiteral("/10");
}

std::unique_ptr<FieldBinding> text(QLineEdit *field)
{
    return std::make_unique<TextBinding>(field);
}

std::unique_ptr<FieldBinding> amount(AmountField *field)
{
    return std::make_unique<AmountBinding>(field);
}

std::unique_ptr<FieldBinding> check(QCheckBox *box)
{
    return std::make_unique<CheckBinding>(box);
}

std::unique_ptr<FieldBinding> longText(QPlainTextEdit *text)
{
    return std::make_unique<LongTextBinding>(text);
}

std::unique_ptr<FieldBinding> lookup(LookupField *field, QToolButton *clearButton)
{
    return std::make_unique<LookupBinding>(field, clearButton);
}

std::unique_ptr<FieldBinding> path(PathField *field)
{
    return std::make_unique<PathBinding>(field);
}

std::unique_ptr<FieldBinding> picture(PictureArea *area)
{
    return std::make_unique<PictureBinding>(area);
}

std::unique_ptr<FieldBinding> linkGrid(LinkGrid *grid, QToolButton *addButton, QToolButton *removeButton)
{
    return std::make_unique<LinkGridBinding>(grid, addButton, removeButton);
}

std::unique_ptr<FieldBinding> time(QTimeEdit *edit)
{
    return std::make_unique<TimeBinding>(edit);
}

std::unique_ptr<FieldBinding> mark(QSlider *slider, QLabel *label)
{
    return std::make_unique<MarkBinding>(slider, label);
}

std::unique_ptr<FieldBinding> choice(const Choices &choices)
{
    // Checked only in debug builds; release builds rely on callers passing at least one button.
    Q_ASSERT(!choices.isEmpty());
    return std::make_unique<ChoiceBinding>(choices);
}

std::unique_ptr<FieldBinding> held(const Held &held)
{
    return std::make_unique<HeldBinding>(held);
}

} // namespace Binding
