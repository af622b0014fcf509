#include "routines/Teditiontour.h"

#include "common/FieldActions.h"
#include "common/FieldBinding.h"
#include "common/LinkGrid.h"
#include "common/LookupField.h"
#include "common/PathField.h"
#include "common/PictureArea.h"
#include "common/RecordLinks.h"
#include "common/SelectionDialog.h"
#include "documentation/TEditionmedia.h"
#include "equipment/TEditionmateriel.h"
#include "reference/Teditioncontact.h"
#include "routines/RoutineRtf.h"
#include "routines/Routines.h"
#include "sheets/SheetPdf.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
RecordEditorSpec spec()
{
    return {QStringLiteral("Editiontour"),
            QSize(1002, 710),
            QStringLiteral("Création d'une nouvelle routine"),
            QStringLiteral("Edition d'une routine"),
            QStringLiteral("Visualisation d'une routine"),
            QStringLiteral("Une routine portant ce nom existe déjà !"),
            &Routines::kind()};
}

// A new routine starts half-way on both scales.
const int StartingMark = 5;

// The status flags in the order they are laid out: column, object name, caption.
struct FlagBox {
    const char *column;
    const char *objectName;
    const char *caption;
};
const FlagBox Flags[] = {
    {"isMaitrise", "mastered", "Maitrisée"},     {"isAtravailler", "toWork", "A travailler"},
    {"isIdee", "idea", "Idée à développer"},     {"isAbandon", "abandoned", "Abandonnée"},
    {"isCulture", "culture", "Culture magique"},
};

QToolButton *clearButton(QWidget *parent, const QString &objectName, const QString &hint)
{
    return RecordEditor::iconButton(parent, objectName, hint, QStringLiteral("btn-clear"),
                                    QStyle::SP_DialogDiscardButton);
}

// A slider 0 to 10 and its "n/10" label.
QSlider *markSlider(QWidget *parent, const QString &objectName, QLabel **mark)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(objectName);
    s->setRange(0, 10);
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBelow);
    auto *l = new QLabel(parent);
    l->setObjectName(objectName + QStringLiteral("Mark"));
    l->setMinimumWidth(40);
    *mark = l;
    return s;
}

// A link list titled by its grid, with add and remove buttons named after `what`.
struct LinkList {
    LinkGrid *grid;
    QToolButton *add;
    QToolButton *remove;
    QString caption;
};
LinkList linkList(QWidget *parent, const RecordLinks::LinkSpec &links, const QString &caption, int creation,
                  const QString &objectName, const QString &addHint, const QString &removeHint)
{
    auto *g = new LinkGrid(links, caption, creation, parent);
    g->setObjectName(objectName);
    QToolButton *add = RecordEditor::iconButton(parent, objectName + QStringLiteral("Add"), addHint,
                                                QStringLiteral("btn-add-small"), QStyle::SP_FileDialogNewFolder);
    QToolButton *remove = RecordEditor::iconButton(parent, objectName + QStringLiteral("Remove"), removeHint,
                                                   QStringLiteral("btn-remove-small"), QStyle::SP_TrashIcon);
    return {g, add, remove, caption};
}

PathField *pathField(QWidget *parent, const PathFieldSpec &spec, const QString &objectName)
{
    auto *p = new PathField(spec, parent);
    p->setObjectName(objectName);
    return p;
}
} // namespace

Teditiontour::Teditiontour(QWidget *parent) : RecordEditor(spec(), parent)
{
    addPage(generalPage(), QStringLiteral("Informations générales"));
    addPage(detailsPage(), QStringLiteral("Routine détaillée"));
    addPage(complementsPage(), QStringLiteral("Compléments"));
}

QWidget *Teditiontour::generalPage()
{
    auto *c = new QWidget;
    c->setObjectName(QStringLiteral("generalPage"));
    auto *picture = pictureSlot(c, QStringLiteral("Cliquez pour ajouter une image"));

    m_title = textField(c, QStringLiteral("name"));
    m_creator = new LookupField(QStringLiteral("auteurs"), SelectionDialog::Author, c);
    m_creator->setObjectName(QStringLiteral("creator"));
    for (const FlagBox &f : Flags)
        m_flags << checkBox(c, QLatin1String(f.objectName), QString::fromUtf8(f.caption));
    m_duration = new QTimeEdit(c);
    m_duration->setObjectName(QStringLiteral("duration"));
    m_duration->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_rating = markSlider(c, QStringLiteral("rating"), &m_ratingLabel);
    m_difficulty = markSlider(c, QStringLiteral("difficulty"), &m_difficultyLabel);
    m_description = longText(c, QStringLiteral("description"));
    m_demo = pathField(c, PathFieldSpec::demonstration(), QStringLiteral("demonstration"));

    const QString webHint = QStringLiteral("Visualiser sur The Conjuring Archive");
    const QString web = QStringLiteral("btn-websearch");
    QToolButton *webTitle =
        iconButton(c, QStringLiteral("webSearchTitle"), webHint, web, QStyle::SP_FileDialogContentsView);
    QToolButton *webCreator =
        iconButton(c, QStringLiteral("webSearchCreator"), webHint, web, QStyle::SP_FileDialogContentsView);
    QToolButton *creatorClear = clearButton(c, QStringLiteral("creatorClear"), QStringLiteral("Supprimer le créateur"));

    const LinkList equipment = linkList(c, RecordLinks::equipment(), QStringLiteral("Matériel nécessaire"),
                                        SelectionDialog::NoCreation, QStringLiteral("equipment"),
                                        QStringLiteral("Ajouter un matériel"), QStringLiteral("Supprimer un matériel"));
    const LinkList documentation =
        linkList(c, RecordLinks::documentation(), QStringLiteral("Documentation de référence"),
                 SelectionDialog::NoCreation, QStringLiteral("documentation"),
                 QStringLiteral("Ajouter une documentation"), QStringLiteral("Supprimer une documentation"));
    const LinkList tags =
        linkList(c, RecordLinks::tags(RecordLinks::Routine), QStringLiteral("Balises"), SelectionDialog::Tag,
                 QStringLiteral("tag"), QStringLiteral("Ajouter une balise"), QStringLiteral("Supprimer une balise"));
    const LinkList techniques =
        linkList(c, RecordLinks::techniques(RecordLinks::Routine), QStringLiteral("Techniques :"),
                 SelectionDialog::Technique, QStringLiteral("technique"), QStringLiteral("Ajouter une technique"),
                 QStringLiteral("Supprimer une technique"));
    m_equipment = equipment.grid;
    m_documentation = documentation.grid;
    m_tags = tags.grid;
    m_techniques = techniques.grid;

    setNameField(m_title);
    addLookup(m_creator, QStringLiteral("id_createur"), creatorClear);
    for (int i = 0; i < m_flags.size(); ++i)
        addCheckBox(m_flags[i], QLatin1String(Flags[i].column));
    addLongText(m_description, QStringLiteral("description"));
    addPathField(m_demo, QStringLiteral("demo"));
    addBinding(Binding::time(m_duration), QStringLiteral("duree"));
    addBinding(Binding::mark(m_rating, m_ratingLabel), QStringLiteral("evaluation"));
    addBinding(Binding::mark(m_difficulty, m_difficultyLabel), QStringLiteral("difficulte"));
    setPictureArea(picture, QStringLiteral("visuel"));
    for (const LinkList &l : {equipment, documentation, tags})
        addLinkGrid(l.grid, l.add, l.remove);
    // The technique links are rewritten at every save.
    addLinkGrid(techniques.grid, techniques.add, techniques.remove, true);
    addWebSearch(webTitle, [this] { return m_title->text(); });
    addWebSearch(webCreator, [this] { return m_creator->text(); });
    m_equipment->setRecordOpener([](qint64 id) { Editionmateriel->openRecord(ModeView, id); });
    m_documentation->setRecordOpener([](qint64 id) { Editionmedia->openRecord(ModeView, id); });

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    addGridRow(fields, 0, label(c, QStringLiteral("Nom :"), m_title), m_title, {webTitle});
    addGridRow(fields, 1, label(c, QStringLiteral("Créateur :"), m_creator), m_creator, {webCreator, creatorClear});
    auto *flags = new QGridLayout;
    for (int i = 0; i < m_flags.size(); ++i)
        flags->addWidget(m_flags[i], i / 2, i % 2);
    fields->addLayout(flags, 2, 0, 1, 4);
    fields->setColumnStretch(1, 1);
    auto *head = new QHBoxLayout;
    head->addWidget(picture, 0, Qt::AlignTop);
    head->addSpacing(6);
    head->addLayout(fields, 1);

    auto *marks = new QGridLayout;
    marks->setHorizontalSpacing(8);
    marks->addWidget(label(c, QStringLiteral("Durée :"), m_duration), 0, 0);
    marks->addWidget(m_duration, 0, 1, Qt::AlignLeft);
    marks->addWidget(label(c, QStringLiteral("Evaluation :"), m_rating), 1, 0);
    marks->addWidget(m_rating, 1, 1);
    marks->addWidget(m_ratingLabel, 1, 2);
    marks->addWidget(label(c, QStringLiteral("Difficulté :"), m_difficulty), 2, 0);
    marks->addWidget(m_difficulty, 2, 1);
    marks->addWidget(m_difficultyLabel, 2, 2);
    marks->setColumnStretch(1, 1);

    auto *left = new QVBoxLayout;
    left->addLayout(head);
    left->addSpacing(6);
    left->addLayout(marks);
    left->addWidget(label(c, QStringLiteral("Description :"), m_description));
    left->addWidget(m_description, 1);
    auto *demo = new QHBoxLayout;
    demo->addWidget(label(c, QStringLiteral("Démonstration : "), m_demo));
    demo->addWidget(m_demo, 1);
    left->addLayout(demo);

    auto *lists = new QGridLayout;
    lists->setSpacing(6);
    int at = 0;
    for (const LinkList &l : {equipment, documentation, tags, techniques}) {
        // Wide enough for its title ("Documentation de référence") beside the scroll bar.
        l.grid->setMinimumWidth(qMax(160, l.grid->fontMetrics().horizontalAdvance(l.caption) + 36));
        lists->addLayout(linkGridWithButtons(l.grid, l.add, l.remove), at / 2, at % 2);
        ++at;
    }

    auto *layout = new QHBoxLayout(c);
    layout->setSpacing(14);
    layout->addLayout(left, 5);
    layout->addLayout(lists, 4);
    return c;
}

QWidget *Teditiontour::detailsPage()
{
    auto *c = new QWidget;
    c->setObjectName(QStringLiteral("detailsPage"));
    m_preparation = longText(c, QStringLiteral("preparation"));
    m_execution = longText(c, QStringLiteral("execution"));
    m_rtf = new QPushButton(QStringLiteral("Générer un fichier RTF de la routine"), c);
    m_rtf->setObjectName(QStringLiteral("rtfExport"));
    m_rtf->setAutoDefault(false);
    addLongText(m_preparation, QStringLiteral("preparation"));
    addLongText(m_execution, QStringLiteral("modus"));
    connect(m_rtf, &QPushButton::clicked, this, &Teditiontour::exportRtf);

    auto *layout = new QVBoxLayout(c);
    layout->addWidget(label(c, QStringLiteral("Préparation :"), m_preparation));
    layout->addWidget(m_preparation, 1);
    layout->addWidget(label(c, QStringLiteral("Execution :"), m_execution));
    layout->addWidget(m_execution, 2);
    layout->addWidget(m_rtf, 0, Qt::AlignRight);
    return c;
}

QWidget *Teditiontour::complementsPage()
{
    auto *c = new QWidget;
    c->setObjectName(QStringLiteral("complementsPage"));
    m_remarks = longText(c, QStringLiteral("remarks"));
    m_runningOrder = pathField(c, PathFieldSpec::runningOrder(), QStringLiteral("runningOrder"));
    m_soundtrack = pathField(c, PathFieldSpec::soundtrack(), QStringLiteral("soundtrack"));
    m_file = pathField(c, PathFieldSpec::routineFile(), QStringLiteral("file"));
    m_link = textField(c, QStringLiteral("link"));
    QToolButton *visit = iconButton(c, QStringLiteral("visitLink"), QStringLiteral("Visiter le lien internet"),
                                    QStringLiteral("btn-visit-small"), QStyle::SP_DriveNetIcon);
    m_sheet = new LookupField(QStringLiteral("fiches_techniques"), SelectionDialog::NoCreation, c);
    m_sheet->setObjectName(QStringLiteral("sheet"));
    // Cancelling the choice of a sheet removes the association.
    m_sheet->setClearedOnCancel(true);
    QToolButton *sheetPdf = iconButton(c, QStringLiteral("sheetPdf"), QStringLiteral("Exporter au format PDF"),
                                       QStringLiteral("btn-pdf"), QStyle::SP_FileIcon);
    QToolButton *sheetClear =
        clearButton(c, QStringLiteral("sheetClear"), QStringLiteral("Supprimer la fiche technique associée"));
    const LinkList audiences = linkList(
        c, RecordLinks::audiences(), QStringLiteral("Présenté à :"), SelectionDialog::Contact,
        QStringLiteral("audience"), QStringLiteral("Ajouter un spectateur"), QStringLiteral("Supprimer un spectateur"));
    m_audiences = audiences.grid;

    addLongText(m_remarks, QStringLiteral("remarques"));
    addPathField(m_runningOrder, QStringLiteral("fiche_technique"));
    addPathField(m_soundtrack, QStringLiteral("bande_son"));
    addPathField(m_file, QStringLiteral("nom_fichier"));
    addTextField(m_link, QStringLiteral("url"));
    addLookup(m_sheet, QStringLiteral("fiche_technique_interne"), sheetClear);
    addLinkGrid(audiences.grid, audiences.add, audiences.remove);
    connect(visit, &QToolButton::clicked, this, [this] { visitLink(m_link); });
    connect(sheetPdf, &QToolButton::clicked, this, [this] { SheetPdf::exportForSheet(this, m_sheet->id()); });
    m_audiences->setRecordOpener([this](qint64 id) {
        // Shown from that card, the card is not opened over itself.
        if (!m_fromContact)
            Editioncontact->openRecord(ModeView, id);
    });

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    // The slots bring their own buttons: they span the button columns.
    int row = 0;
    for (const auto &slot : {qMakePair(QStringLiteral("Fichier conduite :"), m_runningOrder),
                             qMakePair(QStringLiteral("Bande son :"), m_soundtrack),
                             qMakePair(QStringLiteral("Lien vers fichier :"), m_file)}) {
        fields->addWidget(label(c, slot.first, slot.second), row, 0);
        fields->addWidget(slot.second, row++, 1, 1, 3);
    }
    addGridRow(fields, 3, label(c, QStringLiteral("Lien Internet :"), m_link), m_link, {visit});
    addGridRow(fields, 4, label(c, QStringLiteral("Fiche technique associée :"), m_sheet), m_sheet,
               {sheetPdf, sheetClear});
    fields->setColumnStretch(1, 1);

    auto *left = new QVBoxLayout;
    left->addWidget(label(c, QStringLiteral("Remarques :"), m_remarks));
    left->addWidget(m_remarks, 1);
    left->addSpacing(6);
    left->addLayout(fields);
    auto *layout = new QHBoxLayout(c);
    layout->setSpacing(14);
    layout->addLayout(left, 2);
    layout->addLayout(linkGridWithButtons(audiences.grid, audiences.add, audiences.remove), 1);
    return c;
}

QCheckBox *Teditiontour::flagBox(const QString &column) const
{
    for (int i = 0; i < m_flags.size(); ++i)
        if (column == QLatin1String(Flags[i].column))
            return m_flags[i];
    return nullptr;
}

bool Teditiontour::openFromContact(qint64 id)
{
    return openRecordWith(ModeView, id, {}, [this] { m_fromContact = true; });
}

qint64 Teditiontour::CreatorId() const
{
    return m_creator->id();
}

qint64 Teditiontour::InternalSheetId() const
{
    return m_sheet->id();
}

void Teditiontour::startNew()
{
    RecordEditor::startNew();
    m_rating->setValue(StartingMark);
    m_difficulty->setValue(StartingMark);
}

void Teditiontour::hideEvent(QHideEvent *event)
{
    RecordEditor::hideEvent(event);
    m_fromContact = false;
}

void Teditiontour::exportRtf()
{
    RoutineRtf::Content content;
    content.name = m_title->text();
    content.creator = m_creator->text();
    content.description = FieldBinding::longText(m_description);
    content.preparation = FieldBinding::longText(m_preparation);
    content.execution = FieldBinding::longText(m_execution);
    content.remarks = FieldBinding::longText(m_remarks);
    FieldActions::exportFile(RoutineRtf::Filter, RoutineRtf::document(content), RoutineRtf::DoneText);
}
