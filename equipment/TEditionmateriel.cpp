/*
 * Edits one equipment item on a single content widget of a RecordEditor described by spec() and
 * bound to Equipment::kind(). build() runs the base build and then buildLayout(). buildLayout()
 * creates every widget, ties each one to its column and arranges them, calling head() and
 * purchaseRow() for parts of the layout. The consumable box enables the quantity field both when
 * toggled and after each showing. startNew() shows 0 as the purchase value of a new item.
 */
#include "equipment/TEditionmateriel.h"

#include "common/AmountField.h"
#include "common/LinkGrid.h"
#include "common/LookupField.h"
#include "common/PictureArea.h"
#include "common/RecordLinks.h"
#include "equipment/Equipment.h"
#include "reference/ReferenceRows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
RecordEditorSpec spec()
{
    // Object name and size, three captions (the third equal to the second), the text for a name
    // already in use, then the item's columns.
    return {QStringLiteral("Editionmateriel"),
            QSize(1002, 710),
            QStringLiteral("Nouveau matériel"),
            QStringLiteral("Edition d'un matériel"),
            QStringLiteral("Edition d'un matériel"),
            QStringLiteral("Ce matériel existe déjà !"),
            &Equipment::kind()};
}
} // namespace

TEditionmateriel::TEditionmateriel(QWidget *parent) : RecordEditor(spec(), parent) {}

void TEditionmateriel::build()
{
    RecordEditor::build();
    buildLayout();
}

void TEditionmateriel::buildLayout()
{
    // Unlike the documentation editor there are no pages; everything goes on the base's content()
    // widget.
    QWidget *c = content();
    auto *picture = pictureSlot(c, QStringLiteral("Cliquez pour ajouter une photo"));
    m_nameField = textField(c, QStringLiteral("name"));
    m_designation = textField(c, QStringLiteral("designation"));
    m_toOrder = checkBox(c, QStringLiteral("toOrder"), QStringLiteral("A commander"));
    m_outOfService = checkBox(c, QStringLiteral("outOfService"), QStringLiteral("Hors-service"));
    m_maintenance = checkBox(c, QStringLiteral("maintenance"), QStringLiteral("En maintenance"));
    m_consumable = checkBox(c, QStringLiteral("consumable"), QStringLiteral("Consommable"));
    m_quantity = textField(c, QStringLiteral("quantity"));
    m_purchaseDate = textField(c, QStringLiteral("purchaseDate"));
    // The amount field's limit comes from the valeur_achat column, so widget and column share one
    // bound.
    m_purchaseValue = new AmountField(c, Equipment::kind().column(QStringLiteral("valeur_achat"))->limit);
    m_purchaseValue->setObjectName(QStringLiteral("purchaseValue"));
    const LookupRow supplier = addLookupRow(c, ReferenceRows::supplier(QStringLiteral("Voir la fiche fournisseur")));
    const LookupRow storage = addLookupRow(c, ReferenceRows::storage());
    const LookupRow lender = addLookupRow(c, ReferenceRows::lender());
    m_supplier = supplier.field;
    m_storage = storage.field;
    m_lender = lender.field;
    m_link = textField(c, QStringLiteral("link"));
    m_description = longText(c, QStringLiteral("description"));
    const LinkList tags = addLinkList(c, LinkListSpec::tags(RecordLinks::Equipment, QStringLiteral("tags")));
    m_tags = tags.grid;

    // The widgets above are tied to their columns from here on; lookups and tags were set up by
    // their add... calls.
    setNameField(m_nameField);
    addTextField(m_designation, QStringLiteral("designation"));
    addTextField(m_quantity, QStringLiteral("quantite"));
    addTextField(m_purchaseDate, QStringLiteral("date_achat"));
    addTextField(m_purchaseValue, QStringLiteral("valeur_achat"));
    addTextField(m_link, QStringLiteral("url"));
    addCheckBox(m_toOrder, QStringLiteral("isAcommander"));
    addCheckBox(m_outOfService, QStringLiteral("isHS"));
    addCheckBox(m_maintenance, QStringLiteral("isMaintenance"));
    addCheckBox(m_consumable, QStringLiteral("isConsommable"));
    addLongText(m_description, QStringLiteral("description"));
    setPictureArea(picture, QStringLiteral("visuel"));
    // toggled also fires when a loaded record sets the box, so the quantity is editable only for a
    // consumable.
    connect(m_consumable, &QCheckBox::toggled, m_quantity, &QWidget::setEnabled);

    // Left: the picture with the name and designation, the flags, then the fields; the
    // description fills the rest. Right: the tags.
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    // Row 0 holds the purchase date and value, then supplier, storage, lender and link fill rows 1
    // to 4.
    fields->addWidget(label(c, QStringLiteral("Date d'achat :"), m_purchaseDate), 0, 0);
    fields->addLayout(purchaseRow(), 0, 1);
    addGridRow(fields, 1, supplier);
    addGridRow(fields, 2, storage);
    addGridRow(fields, 3, lender);
    addGridRow(fields, 4, label(c, QStringLiteral("Lien Internet :"), m_link), m_link,
               {visitButton(c, QStringLiteral("Visiter le site internet"), m_link)});
    fields->setColumnStretch(1, 1);
    fields->setColumnMinimumWidth(0, 130);

    auto *left = new QVBoxLayout;
    left->addLayout(head(picture));
    left->addSpacing(6);
    left->addLayout(fields);
    left->addSpacing(6);
    left->addWidget(label(c, QStringLiteral("Description :"), m_description));
    left->addWidget(m_description, 1);

    auto *layout = new QHBoxLayout(c);
    // The content widget gets no margins of its own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addLayout(left, 3);
    // The left side takes three parts of the spare width and the tags one part.
    layout->addLayout(linkGridWithButtons(tags), 1);
}

QLayout *TEditionmateriel::head(QWidget *picture)
{
    QWidget *c = content();
    auto *top = new QGridLayout;
    top->setHorizontalSpacing(8);
    // Rows 0 and 1 hold the name and designation with their search controls, row 2 the four flags,
    // and row 3 the quantity.
    addSearchedRow(top, 0, QStringLiteral("Nom du matériel :"), m_nameField, QStringLiteral("webSearchName"));
    addSearchedRow(top, 1, QStringLiteral("Désignation :"), m_designation, QStringLiteral("webSearchDesignation"));
    auto *flags = new QHBoxLayout;
    for (QCheckBox *b : {m_toOrder, m_outOfService, m_maintenance, m_consumable})
        flags->addWidget(b);
    flags->addStretch(1);
    top->addLayout(flags, 2, 0, 1, 3);
    auto *quantity = new QHBoxLayout;
    quantity->addWidget(label(c, QStringLiteral("Quantité restante :"), m_quantity));
    quantity->addSpacing(6);
    // The quantity field is fixed at 120 pixels, and the stretch after it keeps it at the left.
    m_quantity->setFixedWidth(120);
    quantity->addWidget(m_quantity);
    quantity->addStretch(1);
    top->addLayout(quantity, 3, 0, 1, 3);
    top->setColumnStretch(1, 1);
    return besidePicture(picture, top);
}

QLayout *TEditionmateriel::purchaseRow()
{
    auto *purchase = new QHBoxLayout;
    // This only sizes and places m_purchaseDate and m_purchaseValue, so it must run after
    // buildLayout() has created them.
    m_purchaseDate->setFixedWidth(110);
    purchase->addWidget(m_purchaseDate);
    purchase->addSpacing(24);
    purchase->addWidget(label(content(), QStringLiteral("Valeur d'achat ( € )  :"), m_purchaseValue));
    purchase->addSpacing(6);
    m_purchaseValue->setFixedWidth(120);
    purchase->addWidget(m_purchaseValue);
    purchase->addStretch(1);
    return purchase;
}

void TEditionmateriel::startNew()
{
    // The base reset runs first; then the purchase value shows 0 instead of staying empty.
    RecordEditor::startNew();
    m_purchaseValue->showStored(QStringLiteral("0"));
}

void TEditionmateriel::afterShowing()
{
    // This does for a record just shown what the toggled connection does live: the quantity is
    // enabled exactly when the consumable box is ticked.
    m_quantity->setEnabled(m_consumable->isChecked());
}
