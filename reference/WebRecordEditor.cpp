/*
 * Base of the link and search-engine editors. Its record editor spec is derived from the web spec
 * with fixed dialog margins, spacing and buttons. build lays the name and URL rows on a grid,
 * registers both fields with the record editor, and lets subclasses add rows below. The "Valider"
 * state follows the spec's acceptable rule, and tidyFields rewrites the URL into its stored form.
 */
#include "reference/WebRecordEditor.h"

#include "common/FieldActions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
RecordEditorSpec editorSpec(const WebRecordEditorSpec &spec)
{
    // The record kind is taken from the records spec, so records must be set before construction.
    RecordEditorSpec s{spec.objectName,       spec.size,          spec.captionNew, spec.captionEdit, spec.captionView,
                       spec.duplicateMessage, &spec.records->kind};
    s.windowFlags = fixedDialogFlags();
    s.margins = QMargins(16, 16, 16, 12);
    s.spacing = 12;
    s.buttonWidth = 90;
    s.validateIsDefault = true;
    s.stepButtons = false;
    return s;
}
} // namespace

WebRecordEditor::WebRecordEditor(const WebRecordEditorSpec &spec, QWidget *parent)
    : RecordEditor(editorSpec(spec), parent), m_web(spec)
{
    setWindowTitle(spec.captionNew);
}

void WebRecordEditor::build()
{
    RecordEditor::build();
    m_fields = new QGridLayout(content());
    m_fields->setContentsMargins(0, 0, 0, 0);
    m_fields->setHorizontalSpacing(8);
    m_fields->setVerticalSpacing(10);
    // Column 1 holds the fields and takes all spare width; column 2 is only used alone by
    // setUrlButton.
    m_fields->setColumnStretch(1, 1);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_url = new QLineEdit(this);
    m_url->setObjectName(QStringLiteral("url"));
    addRow(QStringLiteral("Nom :"), m_name);
    // The URL row index is saved before addRow advances m_nextRow; with the name on row 0, it is
    // 1.
    m_urlRow = m_nextRow;
    addRow(QStringLiteral("URL :"), m_url);
    setNameField(m_name);
    addTextField(m_url, QStringLiteral("url"));
    // "Valider" is re-evaluated on each change of the address.
    connect(m_url, &QLineEdit::textChanged, this, &WebRecordEditor::updateValidate);
}

bool WebRecordEditor::acceptable() const
{
    return m_web.acceptable(m_name->text(), m_url->text());
}

void WebRecordEditor::tidyFields()
{
    // Without a storedAddress rule, as for links, the address stays as typed.
    if (!m_web.storedAddress)
        return;
    // The stored form may be longer than the field allows ("%20" for each blank): shown whole.
    const QString address = m_web.storedAddress(m_url->text());
    // The field is rewritten only when the stored form differs; for example, " a b " becomes
    // "a%20b" under the engine rule.
    if (m_url->text() != address)
        FieldActions::showStoredText(m_url, address, WebRecords::AddressMaxLength);
}

void WebRecordEditor::addRow(const QString &label, QWidget *widget, int stretch)
{
    // Each row takes the next index. A stretching row aligns its label to the top so it stays
    // beside the first line of a tall widget.
    const int row = m_nextRow++;
    if (!label.isEmpty()) {
        auto *l = new QLabel(label, this);
        l->setBuddy(widget);
        m_fields->addWidget(l, row, 0, Qt::AlignRight | (stretch ? Qt::AlignTop : Qt::AlignVCenter));
    }
    // The widget spans columns 1 and 2, so without a button it fills the row.
    m_fields->addWidget(widget, row, 1, 1, 2);
    m_fields->setRowStretch(row, stretch);
}

void WebRecordEditor::addRow(QWidget *widget, int stretch)
{
    addRow(QString(), widget, stretch);
}

void WebRecordEditor::addStretch()
{
    m_fields->setRowStretch(m_nextRow++, 1);
}

void WebRecordEditor::setUrlButton(QWidget *button)
{
    // The address is narrowed from two columns to column 1 to free column 2 for the button. This
    // must run after build, which sets m_url and m_urlRow.
    m_fields->removeWidget(m_url);
    m_fields->addWidget(m_url, m_urlRow, 1);
    m_fields->addWidget(button, m_urlRow, 2);
}
