/*
 * Checks each control adapter of FieldBinding from end to end. A Controls fixture owns one widget
 * of each kind and makes the binding for it. The test first changes the control, then resets the
 * binding, shows a stored value and settles, and compares what the control displays. It may then
 * simulate a user edit, checks that noteEdit reports exactly that edit, and checks the value
 * written back after RecordKind::bound converts it for the column's type. The rows fix the rule
 * that an untouched value is written back as stored, unless it is NULL or empty and the record was
 * edited.
 */
#include "common/FieldBinding.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTimeEdit>
#include <QtTest>

// The adapters of the controls the editors bind: what is shown for a stored value, and what is
// written back, untouched or edited.
namespace {

// What a value binds as: its type and text, or NULL.
QString describe(const QVariant &value)
{
    // QVariant(7) gives "int:7" and a null QVariant(QVariant::String) gives "NULL". The expected
    // texts therefore check the type as well as the value, so int and qlonglong differ.
    return value.isNull() ? QStringLiteral("NULL")
                          : QString::fromLatin1(value.typeName()) + QLatin1Char(':') + value.toString();
}

// One control of each kind, with its binding.
struct Controls {
    // The parent is declared first, so it is built before the controls that take it as parent, and
    // destroying it deletes them all.
    QWidget parent;
    QTimeEdit *time = new QTimeEdit(&parent);
    QSlider *slider = new QSlider(&parent);
    QLabel *mark = new QLabel(&parent);
    QVector<QRadioButton *> radios{new QRadioButton(&parent), new QRadioButton(&parent), new QRadioButton(&parent)};
    QPlainTextEdit *text = new QPlainTextEdit(&parent);
    QCheckBox *box = new QCheckBox(&parent);

    // The range 0 to 10 makes a stored 15 show as 10/10 and an unset mark as 0/10.
    Controls() { slider->setRange(0, 10); }

    // The column type follows the kind: time and long text are Text, mark and choice are
    // Reference, and anything else is the check box with a Flag column. The column is named "c",
    // and RecordKind::bound converts against it.
    std::unique_ptr<FieldBinding> binding(const QString &kind)
    {
        using RecordKind::Type;
        std::unique_ptr<FieldBinding> b;
        Type type = Type::Text;
        if (kind == QLatin1String("time")) {
            b = Binding::time(time);
        } else if (kind == QLatin1String("mark")) {
            b = Binding::mark(slider, mark);
            type = Type::Reference;
        } else if (kind == QLatin1String("choice")) {
            // The codes of the three buttons.
            b = Binding::choice({{radios[0], 1}, {radios[1], 2}, {radios[2], 3}});
            type = Type::Reference;
        } else if (kind == QLatin1String("long text")) {
            b = Binding::longText(text);
        } else {
            b = Binding::check(box);
            type = Type::Flag;
        }
        b->setColumn({QStringLiteral("c"), type});
        return b;
    }

    // What the user does: a time, a mark, a code's button, a text or a click.
    void edit(const QString &kind, const QString &value)
    {
        // The value is read per kind: an hh:mm:ss time, a slider position, a 1-based button number
        // (so "3" clicks radios[2]) or a whole text. For the check box it is ignored and the box
        // is clicked, which flips it.
        if (kind == QLatin1String("time"))
            time->setTime(QTime::fromString(value, QStringLiteral("hh:mm:ss")));
        else if (kind == QLatin1String("mark"))
            slider->setValue(value.toInt());
        else if (kind == QLatin1String("choice"))
            radios[value.toInt() - 1]->click();
        else if (kind == QLatin1String("long text"))
            text->setPlainText(value);
        else
            box->click();
    }

    // Returns what the user sees, in the forms edit takes. The rows show a stored "\r\n" or U+2028
    // reading back as "\n", while U+00A0 stays.
    QString shown(const QString &kind) const
    {
        if (kind == QLatin1String("time"))
            return time->time().toString(QStringLiteral("hh:mm:ss"));
        if (kind == QLatin1String("mark"))
            return mark->text();
        if (kind == QLatin1String("choice"))
            for (int i = 0; i < radios.size(); ++i)
                if (radios[i]->isChecked())
                    return QString::number(i + 1);
        if (kind == QLatin1String("long text"))
            return FieldBinding::longText(text);
        return box->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    }
};

} // namespace

class TestFieldBinding : public QObject
{
    Q_OBJECT
private slots:
    void storedAndWritten_data();
    void storedAndWritten();
};

void TestFieldBinding::storedAndWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("edit"); // null: untouched
    // recordEdited is passed to value(). In the rows it matters only when the stored value is NULL
    // or empty; such a value is then replaced by the control's own value (00:00:00, 0, the first
    // code, "0").
    QTest::addColumn<bool>("recordEdited");
    QTest::addColumn<QString>("written");

    const QString none;
    QTest::newRow("time") << "time" << QVariant("01:05:30") << "01:05:30" << none << false << "QString:01:05:30";
    // A time not in hh:mm:ss cannot be shown, yet since nobody touched it, it is written back
    // unchanged even when the record was edited.
    QTest::newRow("time, short form") << "time" << QVariant("1:05:30") << "00:00:00" << none << true
                                      << "QString:1:05:30";
    QTest::newRow("time, past 23 h") << "time" << QVariant("25:00:00") << "00:00:00" << none << false
                                     << "QString:25:00:00";
    QTest::newRow("time, edited") << "time" << QVariant("1:05") << "00:00:00"
                                  << "00:10:00" << false << "QString:00:10:00";
    QTest::newRow("time, empty") << "time" << QVariant("") << "00:00:00" << none << false << "QString:";
    QTest::newRow("time, empty, record edited")
        << "time" << QVariant("") << "00:00:00" << none << true << "QString:00:00:00";
    QTest::newRow("mark") << "mark" << QVariant(7) << "7/10" << none << false << "int:7";
    QTest::newRow("mark past 10") << "mark" << QVariant(15) << "10/10" << none << true << "int:15";
    QTest::newRow("mark, a text") << "mark" << QVariant("x") << "0/10" << none << true << "QString:x";
    // Once the user moves the slider, the value comes from the control and is typed qlonglong
    // rather than the stored int.
    QTest::newRow("mark, edited") << "mark" << QVariant(15) << "10/10"
                                  << "3" << false << "qlonglong:3";
    QTest::newRow("mark, NULL") << "mark" << QVariant(QVariant::String) << "0/10" << none << false << "NULL";
    QTest::newRow("mark, NULL, record edited")
        << "mark" << QVariant(QVariant::String) << "0/10" << none << true << "qlonglong:0";
    QTest::newRow("choice") << "choice" << QVariant(2) << "2" << none << false << "int:2";
    // No button carries code 7, so the first is checked, but the 7 survives because the user
    // picked nothing.
    QTest::newRow("choice, no code") << "choice" << QVariant(7) << "1" << none << true << "int:7";
    QTest::newRow("choice, edited") << "choice" << QVariant(7) << "1"
                                    << "3" << false << "qlonglong:3";
    QTest::newRow("choice, NULL, record edited")
        << "choice" << QVariant(QVariant::String) << "1" << none << true << "qlonglong:1";
    QTest::newRow("long text") << "long text" << QVariant("a\u00a0b\r\nc\u2028d") << "a\u00a0b\nc\nd" << none << true
                               << "QString:a\u00a0b\r\nc\u2028d";
    QTest::newRow("long text, edited") << "long text" << QVariant("a\r\nb") << "a\nb"
                                       << "x\u00a0y\nz" << false << "QString:x\u00a0y\nz";
    QTest::newRow("flag") << "flag" << QVariant("1") << "checked" << none << false << "QString:1";
    QTest::newRow("flag, not a flag") << "flag" << QVariant("oui") << "unchecked" << none << true << "QString:oui";
    QTest::newRow("flag, NULL") << "flag" << QVariant(QVariant::String) << "unchecked" << none << false << "NULL";
    QTest::newRow("flag, NULL, record edited")
        << "flag" << QVariant(QVariant::String) << "unchecked" << none << true << "QString:0";
    QTest::newRow("flag, edited") << "flag" << QVariant("oui") << "unchecked"
                                  << "click" << false << "QString:1";
}

void TestFieldBinding::storedAndWritten()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QFETCH(QString, edit);
    QFETCH(bool, recordEdited);
    QFETCH(QString, written);
    // c is declared before b, so the binding is destroyed before the controls it was made from.
    Controls c;
    std::unique_ptr<FieldBinding> b = c.binding(kind);
    // A value left from an earlier record must not show through.
    c.edit(kind, kind == QLatin1String("long text") ? QStringLiteral("old") : QStringLiteral("2"));
    // The order reset, showStored, settle prepares the binding for a record. noteEdit must then be
    // true only for an edit made after settle, not for the one before reset or the filling by
    // showStored.
    b->reset();
    b->showStored(stored);
    b->settle();
    QCOMPARE(c.shown(kind), shown);
    if (!edit.isNull())
        c.edit(kind, edit);
    QCOMPARE(b->noteEdit(), !edit.isNull());
    // bound converts the binding's value to the column type before it is described, so the
    // expected text is what reaches the record.
    QCOMPARE(describe(RecordKind::bound(*b->column(), b->value(recordEdited))), written);
}

QTEST_MAIN(TestFieldBinding)
#include "tst_fieldbinding.moc"
