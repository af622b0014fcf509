/*
 * Routine editor on the RecordEditor base, spread over three pages: general information with
 * creator, status flags, duration, rating and difficulty sliders, description, demonstration path
 * and four link lists; the preparation and execution texts with an RTF export; and complements
 * with remarks, file paths, web link, technical sheet and audiences. Each page creates its
 * widgets, then registers them under a stored column name through setNameField, addCheckBox,
 * addLongText, addPathField, addTextField and addBinding. m_fromContact is set only by
 * openFromContact and cleared on hide, so the audience list does not open that contact card over
 * itself.
 */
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
#include "sheets/SheetSlot.h"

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
// In order: object name, window size, the captions for creating, editing and viewing, the message
// for a duplicate name, and the record kind from Routines.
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
    // column is the stored flag column handed to addCheckBox; objectName and caption make the box.
    const char *column;
    const char *objectName;
    const char *caption;
};
// The order matters: m_flags is filled in this order, generalPage and flagBox pair m_flags[i] with
// Flags[i], and head lays the boxes out two per row.
const FlagBox Flags[] = {
    {"isMaitrise", "mastered", "Maitrisée"},     {"isAtravailler", "toWork", "A travailler"},
    {"isIdee", "idea", "Idée à développer"},     {"isAbandon", "abandoned", "Abandonnée"},
    {"isCulture", "culture", "Culture magique"},
};

// A slider 0 to 10 and its "n/10" label.
QSlider *markSlider(QWidget *parent, const QString &objectName, QLabel **mark)
{
    // Range 0 to 10 with page step 1, so each click on the track moves one point; the label's text
    // is not set here, it is handed to Binding::mark with the slider.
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

// The lists of the first page, two by two.
QVector<LinkListSpec> generalLists()
{
    LinkListSpec techniques = LinkListSpec::techniques(RecordLinks::Routine, QStringLiteral("technique"));
    // The technique links are rewritten at every save.
    techniques.alwaysSaved = true;
    // The order is relied on: generalPage reads equipment, documentation, tags and techniques at
    // indexes 0 to 3 and lays them out two by two.
    return {{RecordLinks::equipment(), QStringLiteral("Matériel nécessaire"), SelectionDialog::NoCreation,
             QStringLiteral("equipment"), QStringLiteral("equipment"), QStringLiteral("Ajouter un matériel"),
             QStringLiteral("Supprimer un matériel")},
            {RecordLinks::documentation(), QStringLiteral("Documentation de référence"), SelectionDialog::NoCreation,
             QStringLiteral("documentation"), QStringLiteral("documentation"),
             QStringLiteral("Ajouter une documentation"), QStringLiteral("Supprimer une documentation")},
            LinkListSpec::tags(RecordLinks::Routine, QStringLiteral("tag")),
            techniques};
}

PathField *pathField(QWidget *parent, const PathFieldSpec &spec, const QString &objectName)
{
    auto *p = new PathField(spec, parent);
    p->setObjectName(objectName);
    return p;
}
} // namespace

Teditiontour::Teditiontour(QWidget *parent) : RecordEditor(spec(), parent) {}

void Teditiontour::build()
{
    // Base build first, then the three pages in tab order.
    RecordEditor::build();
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
    LookupRowSpec creatorRow{QStringLiteral("creator"),    QStringLiteral("auteurs"),
                             SelectionDialog::Author,      QStringLiteral("id_createur"),
                             QStringLiteral("Créateur :"), QStringLiteral("Supprimer le créateur")};
    creatorRow.webSearch = QStringLiteral("webSearchCreator");
    const LookupRow creator = addLookupRow(c, creatorRow);
    m_creator = creator.field;
    for (const FlagBox &f : Flags)
        m_flags << checkBox(c, QLatin1String(f.objectName), QString::fromUtf8(f.caption));
    m_duration = new QTimeEdit(c);
    m_duration->setObjectName(QStringLiteral("duration"));
    m_duration->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_rating = markSlider(c, QStringLiteral("rating"), &m_ratingLabel);
    m_difficulty = markSlider(c, QStringLiteral("difficulty"), &m_difficultyLabel);
    m_description = longText(c, QStringLiteral("description"));
    m_demo = pathField(c, PathFieldSpec::demonstration(), QStringLiteral("demonstration"));
    const QVector<LinkListSpec> specs = generalLists();
    QVector<LinkList> lists;
    for (const LinkListSpec &spec : specs)
        lists << addLinkList(c, spec);
    // Indexes follow generalLists(): 0 equipment, 1 documentation, 2 tags, 3 techniques.
    m_equipment = lists[0].grid;
    m_documentation = lists[1].grid;
    m_tags = lists[2].grid;
    m_techniques = lists[3].grid;

    setNameField(m_title);
    // Bound by index: m_flags[i] was made from Flags[i] above, so its column is Flags[i].column.
    for (int i = 0; i < m_flags.size(); ++i)
        addCheckBox(m_flags[i], QLatin1String(Flags[i].column));
    addLongText(m_description, QStringLiteral("description"));
    addPathField(m_demo, QStringLiteral("demo"));
    addBinding(Binding::time(m_duration), QStringLiteral("duree"));
    // The marks go through Binding::mark with their labels, so each slider and its label are
    // loaded and saved as one value.
    addBinding(Binding::mark(m_rating, m_ratingLabel), QStringLiteral("evaluation"));
    addBinding(Binding::mark(m_difficulty, m_difficultyLabel), QStringLiteral("difficulte"));
    setPictureArea(picture, QStringLiteral("visuel"));
    // Opening a linked equipment or documentation row shows it read-only in its own editor.
    m_equipment->setRecordOpener([](qint64 id) { Editionmateriel->openRecord(ModeView, id); });
    m_documentation->setRecordOpener([](qint64 id) { Editionmedia->openRecord(ModeView, id); });

    auto *left = new QVBoxLayout;
    left->addLayout(head(picture, creator));
    left->addSpacing(6);
    left->addLayout(marks());
    left->addWidget(label(c, QStringLiteral("Description :"), m_description));
    left->addWidget(m_description, 1);
    auto *demo = new QHBoxLayout;
    demo->addWidget(label(c, QStringLiteral("Démonstration : "), m_demo));
    demo->addWidget(m_demo, 1);
    left->addLayout(demo);

    auto *grids = new QGridLayout;
    grids->setSpacing(6);
    for (int i = 0; i < lists.size(); ++i) {
        // Wide enough for its title ("Documentation de référence") beside the scroll bar.
        LinkGrid *g = lists[i].grid;
        // The caption's width plus 36 pixels, never under 160: a caption 130 pixels wide gives
        // 166, one 100 wide gives 160.
        g->setMinimumWidth(qMax(160, g->fontMetrics().horizontalAdvance(specs[i].caption) + 36));
        // Two per row: lists 0 and 1 on row 0, lists 2 and 3 on row 1.
        grids->addLayout(linkGridWithButtons(lists[i]), i / 2, i % 2);
    }

    auto *layout = new QHBoxLayout(c);
    layout->setSpacing(14);
    // The left column and the link grids share the width 5 to 4.
    layout->addLayout(left, 5);
    layout->addLayout(grids, 4);
    return c;
}

QLayout *Teditiontour::head(QWidget *picture, const LookupRow &creator)
{
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    // Row 0 is the name with its web-search button, row 1 the creator lookup; the flags fill row 2
    // across four columns, two per line, so five flags take three lines.
    addSearchedRow(fields, 0, QStringLiteral("Nom :"), m_title, QStringLiteral("webSearchTitle"));
    addGridRow(fields, 1, creator);
    auto *flags = new QGridLayout;
    for (int i = 0; i < m_flags.size(); ++i)
        flags->addWidget(m_flags[i], i / 2, i % 2);
    fields->addLayout(flags, 2, 0, 1, 4);
    fields->setColumnStretch(1, 1);
    return besidePicture(picture, fields);
}

QLayout *Teditiontour::marks()
{
    // marks() takes no container; it uses the page from the title field, so generalPage must
    // create m_title before calling it.
    QWidget *c = m_title->parentWidget();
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
    return marks;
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
    // Execution gets twice the stretch of preparation.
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
    const LookupRow sheet = addLookupRow(c, SheetSlot::row());
    m_sheet = sheet.field;
    const LinkList audiences =
        addLinkList(c, {RecordLinks::audiences(), QStringLiteral("Présenté à :"), SelectionDialog::Contact,
                        QStringLiteral("audience"), QStringLiteral("audience"), QStringLiteral("Ajouter un spectateur"),
                        QStringLiteral("Supprimer un spectateur")});
    m_audiences = audiences.grid;

    addLongText(m_remarks, QStringLiteral("remarques"));
    addPathField(m_runningOrder, QStringLiteral("fiche_technique"));
    addPathField(m_soundtrack, QStringLiteral("bande_son"));
    addPathField(m_file, QStringLiteral("nom_fichier"));
    addTextField(m_link, QStringLiteral("url"));
    m_audiences->setRecordOpener([this](qint64 id) {
        // Shown from that card, the card is not opened over itself.
        if (!m_fromContact)
            Editioncontact->openRecord(ModeView, id);
    });

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    // The slots bring their own buttons: they span the button columns.
    int row = 0;
    // The three path slots fill rows 0 to 2, which is why the link and sheet rows below are given
    // rows 3 and 4.
    for (const auto &slot : {qMakePair(QStringLiteral("Fichier conduite :"), m_runningOrder),
                             qMakePair(QStringLiteral("Bande son :"), m_soundtrack),
                             qMakePair(QStringLiteral("Lien vers fichier :"), m_file)}) {
        fields->addWidget(label(c, slot.first, slot.second), row, 0);
        fields->addWidget(slot.second, row++, 1, 1, 3);
    }
    // The link row adds a button that visits the address typed in m_link.
    addGridRow(fields, 3, label(c, QStringLiteral("Lien Internet :"), m_link), m_link,
               {visitButton(c, QStringLiteral("Visiter le lien internet"), m_link)});
    addGridRow(fields, 4, sheet);
    fields->setColumnStretch(1, 1);

    auto *left = new QVBoxLayout;
    left->addWidget(label(c, QStringLiteral("Remarques :"), m_remarks));
    left->addWidget(m_remarks, 1);
    left->addSpacing(6);
    left->addLayout(fields);
    auto *layout = new QHBoxLayout(c);
    layout->setSpacing(14);
    layout->addLayout(left, 2);
    layout->addLayout(linkGridWithButtons(audiences), 1);
    return c;
}

QCheckBox *Teditiontour::flagBox(const QString &column) const
{
    // ensureBuilt makes the boxes exist before the search, so callers may ask before build has
    // run; an unknown column gives nullptr.
    ensureBuilt();
    for (int i = 0; i < m_flags.size(); ++i)
        if (column == QLatin1String(Flags[i].column))
            return m_flags[i];
    return nullptr;
}

bool Teditiontour::openFromContact(qint64 id)
{
    // Opens read-only and sets m_fromContact through the callback, so the audience list does not
    // open the contact editor; hideEvent clears the flag again.
    return openRecordWith(ModeView, id, {}, [this] { m_fromContact = true; });
}

qint64 Teditiontour::CreatorId() const
{
    return creatorField()->id();
}

qint64 Teditiontour::InternalSheetId() const
{
    return sheetField()->id();
}

void Teditiontour::startNew()
{
    // Base reset first, then both sliders are set to StartingMark over whatever the base left.
    RecordEditor::startNew();
    m_rating->setValue(StartingMark);
    m_difficulty->setValue(StartingMark);
}

void Teditiontour::hideEvent(QHideEvent *event)
{
    // Clearing on hide means the next ordinary opening lets audience rows open the contact editor
    // again.
    RecordEditor::hideEvent(event);
    m_fromContact = false;
}

void Teditiontour::exportRtf()
{
    // The RTF is built from the current widget contents, so unsaved edits are included.
    RoutineRtf::Content content;
    content.name = m_title->text();
    content.creator = m_creator->text();
    content.description = FieldBinding::longText(m_description);
    content.preparation = FieldBinding::longText(m_preparation);
    content.execution = FieldBinding::longText(m_execution);
    content.remarks = FieldBinding::longText(m_remarks);
    // exportFile gets the file filter, the RTF document and the text shown once it is written.
    FieldActions::exportFile(RoutineRtf::Filter, RoutineRtf::document(content), RoutineRtf::DoneText);
}
