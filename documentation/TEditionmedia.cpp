/*
 * Edits one documentation resource over three pages of a RecordEditor described by spec() and
 * bound to the columns of Documentation::kind(). build() runs the base build and then
 * buildLayout(). Each page method first creates its widgets, then ties each one to a column
 * through the add... calls, then arranges them. head() and fields() only place widgets that
 * generalPage() has already made. The kind boxes depend on the Kinds table and m_kinds sharing one
 * index, and the file box and path field are kept in step by a toggled connection and by
 * afterShowing().
 */
#include "documentation/TEditionmedia.h"

#include "common/AmountField.h"
#include "common/LinkGrid.h"
#include "common/LookupField.h"
#include "common/PathField.h"
#include "common/PictureArea.h"
#include "common/RecordLinks.h"
#include "common/SelectionDialog.h"
#include "documentation/Documentation.h"
#include "reference/ReferenceRows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
RecordEditorSpec spec()
{
    // After the object name and size come three window captions (the third equal to the second),
    // then the text shown when the name is already taken, then the column set the editor reads and
    // writes.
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
// Entry i here must stay entry i of m_kinds. generalPage() binds m_kinds[i] to Kinds[i].column,
// head() places it from i, and kindBox() finds it by the same index, so any reordering moves all
// three together.
const KindBox Kinds[] = {
    {"isLivre", "book", "Livre"},     {"isEbook", "ebook", "Ebook"},
    {"isNotice", "notice", "Notice"}, {"isNotes", "notes", "Notes de conférence"},
    {"isVideo", "video", "Vidéo"},    {"isDVD", "dvd", "DVD"},
    {"isK7", "vhs", " VHS"},          {"isStreaming", "streaming", "Streaming"},
};

} // namespace

TEditionmedia::TEditionmedia(QWidget *parent) : RecordEditor(spec(), parent) {}

void TEditionmedia::build()
{
    // The base part is built before the three pages are added to it.
    RecordEditor::build();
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
    // The title is made early on this page: fields() later takes this page as m_title's parent.
    m_title = textField(c, QStringLiteral("name"));
    LookupRowSpec author{QStringLiteral("author"),    QStringLiteral("auteurs"),  SelectionDialog::Author,
                         QStringLiteral("id_auteur"), QStringLiteral("Auteur :"), QStringLiteral("Supprimer l'auteur")};
    author.webSearch = QStringLiteral("webSearchAuthor");
    const LookupRow authorRow = addLookupRow(c, author);
    m_author = authorRow.field;
    // One box per Kinds entry, appended in table order, so the eight entries give eight boxes.
    for (const KindBox &k : Kinds)
        m_kinds << checkBox(c, QLatin1String(k.objectName), QString::fromUtf8(k.caption));
    m_fileBox = checkBox(c, QStringLiteral("fileBox"), QStringLiteral("Assigner un fichier :"));
    m_file = new PathField(PathFieldSpec::documentationFile(), c);
    m_file->setObjectName(QStringLiteral("file"));
    m_link = textField(c, QStringLiteral("link"));
    m_purchaseDate = textField(c, QStringLiteral("purchaseDate"));
    // The amount field takes its limit from the valeur_achat column itself, so the widget and the
    // stored column share one bound.
    m_purchaseValue = new AmountField(c, Documentation::kind().column(QStringLiteral("valeur_achat"))->limit);
    m_purchaseValue->setObjectName(QStringLiteral("purchaseValue"));
    m_year = textField(c, QStringLiteral("year"));
    const LookupRow supplier =
        addLookupRow(c, ReferenceRows::supplier(QStringLiteral("Visualiser la fiche fournisseur")));
    const LookupRow storage = addLookupRow(c, ReferenceRows::storage());
    m_supplier = supplier.field;
    m_storage = storage.field;
    m_description = longText(c, QStringLiteral("description"));
    const LinkList tags = addLinkList(c, LinkListSpec::tags(RecordLinks::Documentation, QStringLiteral("tags")));
    const LinkList techniques =
        addLinkList(c, LinkListSpec::techniques(RecordLinks::Documentation, QStringLiteral("techniques")));
    m_tags = tags.grid;
    m_techniques = techniques.grid;

    // The widgets above are tied to their columns from here on. Each kind box gets the column of
    // the Kinds entry with the same index.
    setNameField(m_title);
    for (int i = 0; i < m_kinds.size(); ++i)
        addCheckBox(m_kinds[i], QLatin1String(Kinds[i].column));
    // The box before the file, so that a stored file is shown in a slot already enabled.
    addCheckBox(m_fileBox, QStringLiteral("isFichier"));
    addPathField(m_file, QStringLiteral("nom_fichier"));
    addTextField(m_link, QStringLiteral("url"));
    addTextField(m_purchaseDate, QStringLiteral("date_achat"));
    addTextField(m_purchaseValue, QStringLiteral("valeur_achat"));
    addTextField(m_year, QStringLiteral("annee_publication"));
    addLongText(m_description, QStringLiteral("description"));
    setPictureArea(picture, QStringLiteral("visuel"));
    // toggled also fires when a loaded record sets the box, so the path field's enabling follows
    // the data. clicked fires only on a user's click, so loading a record whose box is unticked
    // leaves its stored path alone.
    connect(m_fileBox, &QCheckBox::toggled, m_file, &QWidget::setEnabled);
    connect(m_fileBox, &QCheckBox::clicked, this, &TEditionmedia::fileBoxClicked);

    // Left: the picture with the title, author and kinds, then the fields; the description fills
    // the rest. Right: the tags over the techniques.
    auto *left = new QVBoxLayout;
    left->addLayout(head(picture, authorRow));
    left->addSpacing(6);
    left->addLayout(fields(supplier, storage));
    left->addSpacing(6);
    left->addWidget(label(c, QStringLiteral("Description :"), m_description));
    left->addWidget(m_description, 1);

    // Wide enough for the names, whatever the fields beside ask.
    m_tags->setFixedWidth(230);
    m_techniques->setFixedWidth(230);
    auto *right = new QVBoxLayout;
    right->addLayout(linkGridWithButtons(tags), 1);
    right->addSpacing(6);
    right->addLayout(linkGridWithButtons(techniques), 1);

    auto *layout = new QHBoxLayout(c);
    layout->setSpacing(14);
    // The 3 to 1 stretch gives spare width mostly to the left side, beside the fixed-width grids
    // on the right.
    layout->addLayout(left, 3);
    layout->addLayout(right, 1);
    return c;
}

QLayout *TEditionmedia::head(QWidget *picture, const LookupRow &author)
{
    auto *top = new QGridLayout;
    top->setHorizontalSpacing(8);
    // Row 0 holds the title with its search control named webSearchTitle, row 1 the author, and
    // row 2 the kind boxes across four columns.
    addSearchedRow(top, 0, QStringLiteral("Titre :"), m_title, QStringLiteral("webSearchTitle"));
    addGridRow(top, 1, author);
    auto *kinds = new QGridLayout;
    for (int i = 0; i < m_kinds.size(); ++i)
        kinds->addWidget(m_kinds[i], i / 4, i % 4);
    kinds->setColumnStretch(4, 1);
    top->addLayout(kinds, 2, 0, 1, 4);
    top->setColumnStretch(1, 1);
    return besidePicture(picture, top);
}

QLayout *TEditionmedia::fields(const LookupRow &supplier, const LookupRow &storage)
{
    // The labels need the general page as parent; m_title was made on it in generalPage(), so this
    // must run after that.
    QWidget *c = m_title->parentWidget();
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(m_fileBox, 0, 0);
    // The file box sits in the label column and its path field spans columns 1 to 3.
    fields->addWidget(m_file, 0, 1, 1, 3);
    addGridRow(fields, 1, label(c, QStringLiteral("Lien Internet :"), m_link), m_link,
               {visitButton(c, QStringLiteral("Visualiser le site internet"), m_link)});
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
    // Left alignment keeps the 100-pixel year field at the start of its cell.
    fields->addWidget(m_year, 3, 1, Qt::AlignLeft);
    addGridRow(fields, 4, supplier);
    addGridRow(fields, 5, storage);
    fields->setColumnStretch(1, 1);
    // Column 0 holds the labels and never shrinks below 130 pixels, while column 1 takes the extra
    // width.
    fields->setColumnMinimumWidth(0, 130);
    return fields;
}

QWidget *TEditionmedia::contentsPage()
{
    auto *c = new QWidget;
    c->setObjectName(QStringLiteral("contentsPage"));
    m_contents = longText(c, QStringLiteral("contents"));
    // The detailed contents are bound to contenu, apart from the description on the first page.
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
    // The lender lookup lives on this page, not with supplier and storage on the first.
    const LookupRow lender = addLookupRow(c, ReferenceRows::lender());
    m_lender = lender.field;
    addLongText(m_remarks, QStringLiteral("commentaire"));

    auto *lenderRow = new QGridLayout;
    lenderRow->setHorizontalSpacing(8);
    addGridRow(lenderRow, 0, lender);
    lenderRow->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(c);
    layout->addWidget(label(c, QStringLiteral("Remarques :"), m_remarks));
    layout->addWidget(m_remarks, 1);
    layout->addSpacing(6);
    layout->addLayout(lenderRow);
    return c;
}

QCheckBox *TEditionmedia::kindBox(const QString &column) const
{
    // ensureBuilt() fills m_kinds before the search, so a box can be asked for before the editor
    // is first shown. A column not in Kinds, for example "isCD", gives nullptr.
    ensureBuilt();
    for (int i = 0; i < m_kinds.size(); ++i)
        if (column == QLatin1String(Kinds[i].column))
            return m_kinds[i];
    return nullptr;
}

void TEditionmedia::afterShowing()
{
    // Also in ModeView, so that an attached file can still be opened.
    m_file->setEnabled(m_fileBox->isChecked());
}

void TEditionmedia::fileBoxClicked(bool checked)
{
    // Only an untick clears the path, by storing an empty value. A tick changes nothing here,
    // since the toggled connection already enables the field.
    if (!checked)
        m_file->setStoredValue(QString());
}
