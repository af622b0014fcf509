#include "documentation/TEditionmedia.h"

#include "common/AmountField.h"
#include "common/LinkGrid.h"
#include "common/LookupField.h"
#include "common/PathField.h"
#include "common/PictureArea.h"
#include "common/RecordLinks.h"
#include "common/SelectionDialog.h"
#include "documentation/Documentation.h"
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
    return {QStringLiteral("Editionmedia"),
            QSize(1002, 711),
            QStringLiteral("Création d'une nouvelle ressource documentaire"),
            QStringLiteral("Edition d'une ressource documentaire"),
            QStringLiteral("Edition d'une ressource documentaire"),
            QStringLiteral("Un média portant ce nom existe déjà !"),
            &Documentation::kind()};
}

// The kind boxes in the order they are laid out: column, object name, caption.
struct KindBox {
    const char *column;
    const char *objectName;
    const char *caption;
};
const KindBox Kinds[] = {
    {"isLivre", "book", "Livre"},     {"isEbook", "ebook", "Ebook"},
    {"isNotice", "notice", "Notice"}, {"isNotes", "notes", "Notes de conférence"},
    {"isVideo", "video", "Vidéo"},    {"isDVD", "dvd", "DVD"},
    {"isK7", "vhs", " VHS"},          {"isStreaming", "streaming", "Streaming"},
};

const QString Card = QStringLiteral("btn-card"), Clear = QStringLiteral("btn-clear");
const QStyle::StandardPixmap CardFallback = QStyle::SP_FileDialogDetailedView,
                             ClearFallback = QStyle::SP_DialogDiscardButton;

QToolButton *clearButton(QWidget *parent, const QString &objectName, const QString &hint)
{
    return RecordEditor::iconButton(parent, objectName, hint, Clear, ClearFallback);
}

QToolButton *cardButton(QWidget *parent, const QString &objectName, const QString &hint)
{
    return RecordEditor::iconButton(parent, objectName, hint, Card, CardFallback);
}

} // namespace

TEditionmedia::TEditionmedia(QWidget *parent) : RecordEditor(spec(), parent)
{
    buildLayout();
}

void TEditionmedia::buildLayout()
{
    addPage(generalPage(), QStringLiteral("Informations générales"));
    addPage(contentsPage(), QStringLiteral("Contenu"));
    addPage(remarksPage(), QStringLiteral("Compléments"));
}

QWidget *TEditionmedia::generalPage()
{
    auto *c = new QWidget;
    c->setObjectName(QStringLiteral("generalPage"));
    auto *picture = pictureSlot(c, QStringLiteral("Cliquez pour ajouter une image"));

    m_title = textField(c, QStringLiteral("name"));
    m_author = new LookupField(QStringLiteral("auteurs"), SelectionDialog::Author, c);
    m_author->setObjectName(QStringLiteral("author"));
    for (const KindBox &k : Kinds)
        m_kinds << checkBox(c, QLatin1String(k.objectName), QString::fromUtf8(k.caption));
    m_fileBox = checkBox(c, QStringLiteral("fileBox"), QStringLiteral("Assigner un fichier :"));
    m_file = new PathField(PathFieldSpec::documentationFile(), c);
    m_file->setObjectName(QStringLiteral("file"));
    m_link = textField(c, QStringLiteral("link"));
    m_purchaseDate = textField(c, QStringLiteral("purchaseDate"));
    m_purchaseValue = new AmountField(c, Documentation::kind().column(QStringLiteral("valeur_achat"))->limit);
    m_purchaseValue->setObjectName(QStringLiteral("purchaseValue"));
    m_year = textField(c, QStringLiteral("year"));
    m_supplier = new LookupField(QStringLiteral("fournisseurs"), SelectionDialog::Supplier, c);
    m_supplier->setObjectName(QStringLiteral("supplier"));
    m_storage = new LookupField(QStringLiteral("rangement"), SelectionDialog::StoragePlace, c);
    m_storage->setObjectName(QStringLiteral("storage"));
    m_description = longText(c, QStringLiteral("description"));
    m_tags =
        new LinkGrid(RecordLinks::tags(RecordLinks::Documentation), QStringLiteral("Balises"), SelectionDialog::Tag, c);
    m_tags->setObjectName(QStringLiteral("tags"));
    m_techniques = new LinkGrid(RecordLinks::techniques(RecordLinks::Documentation), QStringLiteral("Techniques :"),
                                SelectionDialog::Technique, c);
    m_techniques->setObjectName(QStringLiteral("techniques"));

    const QString webHint = QStringLiteral("Visualiser sur The Conjuring Archive");
    const QString web = QStringLiteral("btn-websearch");
    QToolButton *webTitle =
        iconButton(c, QStringLiteral("webSearchTitle"), webHint, web, QStyle::SP_FileDialogContentsView);
    QToolButton *webAuthor =
        iconButton(c, QStringLiteral("webSearchAuthor"), webHint, web, QStyle::SP_FileDialogContentsView);
    QToolButton *authorClear = clearButton(c, QStringLiteral("authorClear"), QStringLiteral("Supprimer l'auteur"));
    QToolButton *supplierCard =
        cardButton(c, QStringLiteral("supplierCard"), QStringLiteral("Visualiser la fiche fournisseur"));
    QToolButton *supplierClear =
        clearButton(c, QStringLiteral("supplierClear"), QStringLiteral("Supprimer le fournisseur"));
    QToolButton *storageInfo = iconButton(c, QStringLiteral("storageInfo"), QStringLiteral("Infos sur le rangement"),
                                          QStringLiteral("btn-info"), QStyle::SP_MessageBoxInformation);
    QToolButton *storageClear =
        clearButton(c, QStringLiteral("storageClear"), QStringLiteral("Supprimer le rangement"));
    QToolButton *visit = iconButton(c, QStringLiteral("visitLink"), QStringLiteral("Visualiser le site internet"),
                                    QStringLiteral("btn-visit-small"), QStyle::SP_DriveNetIcon);
    const QString add = QStringLiteral("btn-add-small"), remove = QStringLiteral("btn-remove-small");
    QToolButton *tagAdd = iconButton(c, QStringLiteral("tagAdd"), QStringLiteral("Ajouter une balise"), add,
                                     QStyle::SP_FileDialogNewFolder);
    QToolButton *tagRemove = iconButton(c, QStringLiteral("tagRemove"), QStringLiteral("Supprimer une balise"), remove,
                                        QStyle::SP_TrashIcon);
    QToolButton *techniqueAdd = iconButton(c, QStringLiteral("techniqueAdd"), QStringLiteral("Ajouter une technique"),
                                           add, QStyle::SP_FileDialogNewFolder);
    QToolButton *techniqueRemove = iconButton(c, QStringLiteral("techniqueRemove"),
                                              QStringLiteral("Supprimer une technique"), remove, QStyle::SP_TrashIcon);

    setNameField(m_title);
    addLookup(m_author, QStringLiteral("id_auteur"), authorClear);
    for (int i = 0; i < m_kinds.size(); ++i)
        addCheckBox(m_kinds[i], QLatin1String(Kinds[i].column));
    // The box before the file, so that a stored file is shown in a slot already enabled.
    addCheckBox(m_fileBox, QStringLiteral("isFichier"));
    addPathField(m_file, QStringLiteral("nom_fichier"));
    addTextField(m_link, QStringLiteral("url"));
    addTextField(m_purchaseDate, QStringLiteral("date_achat"));
    addTextField(m_purchaseValue, QStringLiteral("valeur_achat"));
    addTextField(m_year, QStringLiteral("annee_publication"));
    addLookup(m_supplier, QStringLiteral("id_fournisseur"), supplierClear, supplierCard);
    addLookup(m_storage, QStringLiteral("id_rangement"), storageClear);
    addLongText(m_description, QStringLiteral("description"));
    setPictureArea(picture, QStringLiteral("visuel"));
    addLinkGrid(m_tags, tagAdd, tagRemove);
    addLinkGrid(m_techniques, techniqueAdd, techniqueRemove);

    connect(m_fileBox, &QCheckBox::toggled, m_file, &QWidget::setEnabled);
    connect(m_fileBox, &QCheckBox::clicked, this, &TEditionmedia::fileBoxClicked);
    connect(storageInfo, &QToolButton::clicked, this, [this] { showStorageInfo(m_storage); });
    connect(visit, &QToolButton::clicked, this, [this] { visitLink(m_link); });
    addWebSearch(webTitle, [this] { return m_title->text(); });
    addWebSearch(webAuthor, [this] { return m_author->text(); });
    m_supplier->setCardOpener([](qint64 id) { Editfournisseur->openRecord(ModeView, id); });

    // Left: the picture with the title, author and kinds, then the fields; the description fills
    // the rest. Right: the tags over the techniques.
    auto *top = new QGridLayout;
    top->setHorizontalSpacing(8);
    addGridRow(top, 0, label(c, QStringLiteral("Titre :"), m_title), m_title, {webTitle});
    addGridRow(top, 1, label(c, QStringLiteral("Auteur :"), m_author), m_author, {webAuthor, authorClear});
    auto *kinds = new QGridLayout;
    for (int i = 0; i < m_kinds.size(); ++i)
        kinds->addWidget(m_kinds[i], i / 4, i % 4);
    kinds->setColumnStretch(4, 1);
    top->addLayout(kinds, 2, 0, 1, 4);
    top->setColumnStretch(1, 1);

    auto *head = new QHBoxLayout;
    head->addWidget(picture, 0, Qt::AlignTop);
    head->addSpacing(6);
    head->addLayout(top, 1);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(m_fileBox, 0, 0);
    fields->addWidget(m_file, 0, 1, 1, 3);
    addGridRow(fields, 1, label(c, QStringLiteral("Lien Internet :"), m_link), m_link, {visit});
    auto *purchase = new QHBoxLayout;
    m_purchaseDate->setFixedWidth(100);
    m_purchaseValue->setFixedWidth(100);
    m_year->setFixedWidth(100);
    purchase->addWidget(m_purchaseDate);
    purchase->addSpacing(24);
    purchase->addWidget(label(c, QStringLiteral("Valeur d'achat (€) :"), m_purchaseValue));
    purchase->addSpacing(6);
    purchase->addWidget(m_purchaseValue);
    purchase->addStretch(1);
    fields->addWidget(label(c, QStringLiteral("Date d'achat :"), m_purchaseDate), 2, 0);
    fields->addLayout(purchase, 2, 1, 1, 3);
    fields->addWidget(label(c, QStringLiteral("Année de parution :"), m_year), 3, 0);
    fields->addWidget(m_year, 3, 1, Qt::AlignLeft);
    addGridRow(fields, 4, label(c, QStringLiteral("Fournisseur :"), m_supplier), m_supplier,
               {supplierCard, supplierClear});
    addGridRow(fields, 5, label(c, QStringLiteral("Rangement :"), m_storage), m_storage, {storageInfo, storageClear});
    fields->setColumnStretch(1, 1);
    fields->setColumnMinimumWidth(0, 130);

    auto *left = new QVBoxLayout;
    left->addLayout(head);
    left->addSpacing(6);
    left->addLayout(fields);
    left->addSpacing(6);
    left->addWidget(label(c, QStringLiteral("Description :"), m_description));
    left->addWidget(m_description, 1);

    // Wide enough for the names, whatever the fields beside ask.
    m_tags->setFixedWidth(230);
    m_techniques->setFixedWidth(230);
    auto *right = new QVBoxLayout;
    right->addLayout(linkGridWithButtons(m_tags, tagAdd, tagRemove), 1);
    right->addSpacing(6);
    right->addLayout(linkGridWithButtons(m_techniques, techniqueAdd, techniqueRemove), 1);

    auto *layout = new QHBoxLayout(c);
    layout->setSpacing(14);
    layout->addLayout(left, 3);
    layout->addLayout(right, 1);
    return c;
}

QWidget *TEditionmedia::contentsPage()
{
    auto *c = new QWidget;
    c->setObjectName(QStringLiteral("contentsPage"));
    m_contents = longText(c, QStringLiteral("contents"));
    addLongText(m_contents, QStringLiteral("contenu"));
    auto *layout = new QVBoxLayout(c);
    layout->addWidget(label(c, QStringLiteral("Contenu détaillé :"), m_contents));
    layout->addWidget(m_contents, 1);
    return c;
}

QWidget *TEditionmedia::remarksPage()
{
    auto *c = new QWidget;
    c->setObjectName(QStringLiteral("remarksPage"));
    m_remarks = longText(c, QStringLiteral("remarks"));
    m_lender = new LookupField(QStringLiteral("contacts"), SelectionDialog::Contact, c);
    m_lender->setObjectName(QStringLiteral("lender"));
    QToolButton *lenderCard =
        cardButton(c, QStringLiteral("lenderCard"), QStringLiteral("Visualiser la fiche de l'emprunteur"));
    QToolButton *lenderClear = clearButton(c, QStringLiteral("lenderClear"), QStringLiteral("Supprimer le prêt"));
    addLongText(m_remarks, QStringLiteral("commentaire"));
    addLookup(m_lender, QStringLiteral("id_pret"), lenderClear, lenderCard);
    m_lender->setCardOpener([](qint64 id) { Editioncontact->openRecord(ModeView, id); });

    auto *lender = new QGridLayout;
    lender->setHorizontalSpacing(8);
    addGridRow(lender, 0, label(c, QStringLiteral("Preté à :"), m_lender), m_lender, {lenderCard, lenderClear});
    lender->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(c);
    layout->addWidget(label(c, QStringLiteral("Remarques :"), m_remarks));
    layout->addWidget(m_remarks, 1);
    layout->addSpacing(6);
    layout->addLayout(lender);
    return c;
}

QCheckBox *TEditionmedia::kindBox(const QString &column) const
{
    for (int i = 0; i < m_kinds.size(); ++i)
        if (column == QLatin1String(Kinds[i].column))
            return m_kinds[i];
    return nullptr;
}

qint64 TEditionmedia::AuthorId() const
{
    return m_author->id();
}

qint64 TEditionmedia::SupplierId() const
{
    return m_supplier->id();
}

qint64 TEditionmedia::StorageId() const
{
    return m_storage->id();
}

qint64 TEditionmedia::LenderId() const
{
    return m_lender->id();
}

void TEditionmedia::afterShowing()
{
    // Also in ModeView, so that an attached file can still be opened.
    m_file->setEnabled(m_fileBox->isChecked());
}

void TEditionmedia::fileBoxClicked(bool checked)
{
    if (!checked)
        m_file->setStoredValue(QString());
}
