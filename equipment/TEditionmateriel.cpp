#include "equipment/TEditionmateriel.h"

#include "common/AmountField.h"
#include "common/Dialogs.h"
#include "common/FieldActions.h"
#include "common/LinkGrid.h"
#include "common/LookupField.h"
#include "common/PictureArea.h"
#include "common/RecordLinks.h"
#include "common/SelectionDialog.h"
#include "equipment/Equipment.h"
#include "equipment/TInventairemateriel.h"
#include "reference/CardForm.h"
#include "reference/Teditfournisseur.h"
#include "reference/Teditioncontact.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
RecordEditorSpec spec()
{
    return {QStringLiteral("Editionmateriel"),
            QSize(1002, 710),
            QStringLiteral("Nouveau matériel"),
            QStringLiteral("Edition d'un matériel"),
            QStringLiteral("Edition d'un matériel"),
            QStringLiteral("Ce matériel existe déjà !"),
            &Equipment::kind()};
}
} // namespace

TEditionmateriel::TEditionmateriel(QWidget *parent) : RecordEditor(spec(), parent)
{
    buildLayout();
}

void TEditionmateriel::buildLayout()
{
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
    m_purchaseValue = new AmountField(c, Equipment::kind().column(QStringLiteral("valeur_achat"))->limit);
    m_purchaseValue->setObjectName(QStringLiteral("purchaseValue"));
    m_supplier = new LookupField(QStringLiteral("fournisseurs"), SelectionDialog::Supplier, c);
    m_supplier->setObjectName(QStringLiteral("supplier"));
    m_storage = new LookupField(QStringLiteral("rangement"), SelectionDialog::StoragePlace, c);
    m_storage->setObjectName(QStringLiteral("storage"));
    m_lender = new LookupField(QStringLiteral("contacts"), SelectionDialog::Contact, c);
    m_lender->setObjectName(QStringLiteral("lender"));
    m_link = textField(c, QStringLiteral("link"));
    m_description = longText(c, QStringLiteral("description"));
    m_tags =
        new LinkGrid(RecordLinks::tags(RecordLinks::Equipment), QStringLiteral("Balises"), SelectionDialog::Tag, c);
    m_tags->setObjectName(QStringLiteral("tags"));

    const QString webHint = QStringLiteral("Visualiser sur The Conjuring Archive");
    const QString web = QStringLiteral("btn-websearch"), card = QStringLiteral("btn-card"),
                  clear = QStringLiteral("btn-clear");
    const QStyle::StandardPixmap webFallback = QStyle::SP_FileDialogContentsView,
                                 cardFallback = QStyle::SP_FileDialogDetailedView,
                                 clearFallback = QStyle::SP_DialogDiscardButton;
    QToolButton *webName = iconButton(c, QStringLiteral("webSearchName"), webHint, web, webFallback);
    QToolButton *webDesignation = iconButton(c, QStringLiteral("webSearchDesignation"), webHint, web, webFallback);
    QToolButton *supplierCard =
        iconButton(c, QStringLiteral("supplierCard"), QStringLiteral("Voir la fiche fournisseur"), card, cardFallback);
    QToolButton *supplierClear = iconButton(c, QStringLiteral("supplierClear"),
                                            QStringLiteral("Supprimer le fournisseur"), clear, clearFallback);
    QToolButton *storageInfo = iconButton(c, QStringLiteral("storageInfo"), QStringLiteral("Infos sur le rangement"),
                                          QStringLiteral("btn-info"), QStyle::SP_MessageBoxInformation);
    QToolButton *storageClear =
        iconButton(c, QStringLiteral("storageClear"), QStringLiteral("Supprimer le rangement"), clear, clearFallback);
    QToolButton *visit = iconButton(c, QStringLiteral("visitLink"), QStringLiteral("Visiter le site internet"),
                                    QStringLiteral("btn-visit-small"), QStyle::SP_DriveNetIcon);
    QToolButton *tagAdd = iconButton(c, QStringLiteral("tagAdd"), QStringLiteral("Ajouter une balise"),
                                     QStringLiteral("btn-add-small"), QStyle::SP_FileDialogNewFolder);
    QToolButton *tagRemove = iconButton(c, QStringLiteral("tagRemove"), QStringLiteral("Supprimer une balise"),
                                        QStringLiteral("btn-remove-small"), QStyle::SP_TrashIcon);
    QToolButton *lenderCard = iconButton(c, QStringLiteral("lenderCard"),
                                         QStringLiteral("Visualiser la fiche de l'emprunteur"), card, cardFallback);
    QToolButton *lenderClear =
        iconButton(c, QStringLiteral("lenderClear"), QStringLiteral("Supprimer le prêt"), clear, clearFallback);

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
    addLookup(m_supplier, QStringLiteral("id_fournisseur"), supplierClear, supplierCard);
    addLookup(m_storage, QStringLiteral("id_rangement"), storageClear);
    addLookup(m_lender, QStringLiteral("id_pret"), lenderClear, lenderCard);
    setPictureArea(picture, QStringLiteral("visuel"));
    addLinkGrid(m_tags, tagAdd, tagRemove);

    connect(m_consumable, &QCheckBox::toggled, m_quantity, &QWidget::setEnabled);
    connect(storageInfo, &QToolButton::clicked, this, &TEditionmateriel::ShowStorageInfo);
    connect(visit, &QToolButton::clicked, this, &TEditionmateriel::VisitLink);
    addWebSearch(webName, [this] { return m_nameField->text(); });
    addWebSearch(webDesignation, [this] { return m_designation->text(); });
    m_supplier->setCardOpener([](qint64 id) { Editfournisseur->openRecord(ModeView, id); });
    m_lender->setCardOpener([](qint64 id) { Editioncontact->openRecord(ModeView, id); });

    // Left: the picture with the name and designation, the flags, then the fields; the
    // description fills the rest. Right: the tags.
    auto *top = new QGridLayout;
    top->setHorizontalSpacing(8);
    addGridRow(top, 0, label(c, QStringLiteral("Nom du matériel :"), m_nameField), m_nameField, {webName});
    addGridRow(top, 1, label(c, QStringLiteral("Désignation :"), m_designation), m_designation, {webDesignation});
    auto *flags = new QHBoxLayout;
    for (QCheckBox *b : {m_toOrder, m_outOfService, m_maintenance, m_consumable})
        flags->addWidget(b);
    flags->addStretch(1);
    top->addLayout(flags, 2, 0, 1, 3);
    auto *quantity = new QHBoxLayout;
    quantity->addWidget(label(c, QStringLiteral("Quantité restante :"), m_quantity));
    quantity->addSpacing(6);
    m_quantity->setFixedWidth(120);
    quantity->addWidget(m_quantity);
    quantity->addStretch(1);
    top->addLayout(quantity, 3, 0, 1, 3);
    top->setColumnStretch(1, 1);

    auto *head = new QHBoxLayout;
    head->addWidget(picture, 0, Qt::AlignTop);
    head->addSpacing(6);
    head->addLayout(top, 1);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    auto *purchase = new QHBoxLayout;
    m_purchaseDate->setFixedWidth(110);
    purchase->addWidget(m_purchaseDate);
    purchase->addSpacing(24);
    purchase->addWidget(label(c, QStringLiteral("Valeur d'achat ( € )  :"), m_purchaseValue));
    purchase->addSpacing(6);
    m_purchaseValue->setFixedWidth(120);
    purchase->addWidget(m_purchaseValue);
    purchase->addStretch(1);
    fields->addWidget(label(c, QStringLiteral("Date d'achat :"), m_purchaseDate), 0, 0);
    fields->addLayout(purchase, 0, 1);
    addGridRow(fields, 1, label(c, QStringLiteral("Fournisseur :"), m_supplier), m_supplier,
               {supplierCard, supplierClear});
    addGridRow(fields, 2, label(c, QStringLiteral("Rangement :"), m_storage), m_storage, {storageInfo, storageClear});
    addGridRow(fields, 3, label(c, QStringLiteral("Preté à :"), m_lender), m_lender, {lenderCard, lenderClear});
    addGridRow(fields, 4, label(c, QStringLiteral("Lien Internet :"), m_link), m_link, {visit});
    fields->setColumnStretch(1, 1);
    fields->setColumnMinimumWidth(0, 130);

    auto *left = new QVBoxLayout;
    left->addLayout(head);
    left->addSpacing(6);
    left->addLayout(fields);
    left->addSpacing(6);
    left->addWidget(label(c, QStringLiteral("Description :"), m_description));
    left->addWidget(m_description, 1);

    auto *layout = new QHBoxLayout(c);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addLayout(left, 3);
    layout->addLayout(linkGridWithButtons(m_tags, tagAdd, tagRemove), 1);
}

qint64 TEditionmateriel::SupplierId() const
{
    return m_supplier->id();
}

qint64 TEditionmateriel::StorageId() const
{
    return m_storage->id();
}

qint64 TEditionmateriel::LenderId() const
{
    return m_lender->id();
}

void TEditionmateriel::startNew()
{
    RecordEditor::startNew();
    m_purchaseValue->showStored(QStringLiteral("0"));
}

void TEditionmateriel::afterShowing()
{
    m_quantity->setEnabled(m_consumable->isChecked());
}

void TEditionmateriel::ShowStorageInfo()
{
    showStorageInfo(m_storage);
}

void TEditionmateriel::VisitLink()
{
    visitLink(m_link);
}
