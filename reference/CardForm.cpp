/*
 * Builds the fields panel that supplier and contact cards share, from a Contacts spec, and binds
 * each widget to its column through the RecordEditor base. editorSpec turns the card spec into the
 * editor's, with fixed dialog flags, 90-pixel buttons, "Valider" as the default button and no step
 * buttons. build() lets the base build first, then makes one line edit per field and one check box
 * per flag, both kept by column. It then registers them with the base, the "nom" column as the
 * name field. visitSite opens the text of the site field.
 */
#include "reference/CardForm.h"

#include "common/FieldActions.h"
#include "resources/Resources.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString NameColumn = QStringLiteral("nom");
const QString SiteColumn = QStringLiteral("site");
// Fields this short (postal code, SIRET) are drawn narrow.
constexpr int ShortField = 20;
} // namespace

namespace {
RecordEditorSpec editorSpec(const CardFormSpec &spec)
{
    RecordEditorSpec s{spec.objectName,       spec.size,         spec.newCaption, spec.editCaption, spec.viewCaption,
                       spec.duplicateMessage, &spec.record->kind};
    s.windowFlags = fixedDialogFlags();
    s.margins = QMargins(-1, -1, -1, -1);
    s.buttonWidth = 90;
    s.validateIsDefault = true;
    s.stepButtons = false;
    return s;
}
} // namespace

CardForm::CardForm(const CardFormSpec &spec, QWidget *parent) : RecordEditor(editorSpec(spec), parent), m_card(spec) {}

void CardForm::build()
{
    RecordEditor::build();
    const CardFormSpec &spec = m_card;
    m_panel = new QWidget(content());
    m_panel->setObjectName(QStringLiteral("fields"));
    auto *column = new QVBoxLayout(m_panel);
    // Labels on the left; a field marked besidePrevious joins the row above with its own label.
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    form->setColumnStretch(1, 1);
    column->addLayout(form);
    QHBoxLayout *row = nullptr;
    int rows = 0;
    for (const Contacts::Field &f : spec.record->fields) {
        auto *label = new QLabel(f.label, m_panel);
        auto *edit = new QLineEdit(m_panel);
        edit->setObjectName(f.column);
        edit->setMaxLength(f.maxLength);
        label->setBuddy(edit);
        m_fields.insert(f.column, edit);
        // A field with a limit of at most 20 gets a fixed width measured in '0' digits plus 2
        // spare digits and 12 pixels.
        if (f.maxLength <= ShortField) {
            // Postal codes are a few characters long whatever their limit; the city beside needs the room.
            const int chars = f.maxLength <= 15 ? 8 : f.maxLength;
            edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (chars + 2) + 12);
        }
        // A field marked besidePrevious joins a row only when there is one; a first field so
        // marked starts its own row.
        if (f.besidePrevious && row) {
            row->addSpacing(12);
            row->addWidget(label);
        } else {
            // Each new row is a horizontal layout in column 1 of the grid, with its label in
            // column 0, so every grid row holds a QHBoxLayout.
            row = new QHBoxLayout;
            row->setSpacing(6);
            form->addWidget(label, rows, 0);
            form->addLayout(row, rows, 1);
            ++rows;
        }
        // Short fields get no stretch, so a field beside them, such as the city after the postal
        // code, takes the rest of the row.
        row->addWidget(edit, f.maxLength <= ShortField ? 0 : 1);
        // The visit button goes at the end of the site's row, after its field.
        if (f.column == SiteColumn) {
            m_site = new QToolButton(m_panel);
            m_site->setObjectName(QStringLiteral("visitSite"));
            m_site->setIcon(Resources::icon(QStringLiteral("btn-visit-small"),
                                            m_panel->style()->standardIcon(QStyle::SP_DriveNetIcon)));
            m_site->setToolTip(QStringLiteral("Visiter le site internet"));
            connect(m_site, &QToolButton::clicked, this, &CardForm::visitSite);
            row->addWidget(m_site);
        }
    }
    // A short field alone on its row keeps its width.
    for (int r = 0; r < rows; ++r) {
        // The cast holds because each row placed in column 1 above is a QHBoxLayout. A single item
        // with stretch 0 is a short field alone, such as the SIRET; a row with the site button has
        // two items.
        auto *line = static_cast<QHBoxLayout *>(form->itemAtPosition(r, 1)->layout());
        if (line->count() == 1 && line->stretch(0) == 0)
            line->addStretch(1);
    }
    if (!spec.record->flags.isEmpty()) {
        auto *box = new QGroupBox(QStringLiteral("Type de contact :"), m_panel);
        box->setObjectName(QStringLiteral("roles"));
        auto *grid = new QGridLayout(box);
        int i = 0;
        for (const Contacts::Flag &f : spec.record->flags) {
            auto *check = new QCheckBox(f.caption, box);
            check->setObjectName(f.column);
            m_flags.insert(f.column, check);
            // The i-th box goes to row i/2, column i%2, so the four contact roles form a 2 × 2
            // grid.
            grid->addWidget(check, i / 2, i % 2);
            ++i;
        }
        column->addSpacing(4);
        column->addWidget(box);
    }
    column->addStretch(1);
    // The name column is registered apart from the other texts; a spec without a "nom" field
    // passes a null edit.
    setNameField(m_fields.value(NameColumn));
    for (const Contacts::Field &f : spec.record->fields)
        if (f.column != NameColumn)
            addTextField(m_fields.value(f.column), f.column);
    for (const Contacts::Flag &f : spec.record->flags)
        addCheckBox(m_flags.value(f.column), f.column);
}

void CardForm::visitSite()
{
    // An empty site opens nothing.
    const QString site = m_fields.value(SiteColumn)->text();
    if (!site.isEmpty())
        FieldActions::openLink(site);
}
