/*
 * Builds and runs the dialog that creates or edits one technical sheet over three pages: general
 * fields, a music grid and a cue page that shows one cue at a time. Sheet columns go through
 * RecordEditor's bindings, while the three times and the number type are mapped in showValues and
 * addValues, which keep a stored value untouched until the user changes its widget. Music rows
 * live only in the grid until saveRecord writes them, and only when MusicChanged is set. Cues are
 * written to the database as the user steps through them: each step saves the shown cue at rank
 * CurrentCue, then moves and reads, with CueCount tracking how many ranks exist. Closing without
 * saving deletes the cues of a never-saved sheet, or closes the slot left by an unstored new cue.
 */
#include "sheets/TEditionfichetechnique.h"

#include "common/Dialogs.h"
#include "common/FieldActions.h"
#include "common/FieldBinding.h"
#include "common/PictureArea.h"
#include "common/StoreMessages.h"
#include "sheets/SheetPdf.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A fixed-size dialog without RecordEditor's step buttons; the duplicate-name message and the
// column list come from Sheets.
RecordEditorSpec spec()
{
    RecordEditorSpec s{QStringLiteral("Editionfichetechnique"),
                       QSize(1039, 703),
                       QStringLiteral("Création d'une nouvelle fiche technique"),
                       QStringLiteral("Edition d'une fiche technique"),
                       QStringLiteral("Edition d'une fiche technique"),
                       Sheets::DuplicateText,
                       &Sheets::kind()};
    s.windowFlags = fixedDialogFlags();
    s.stepButtons = false;
    return s;
}

// Text form of the three stored time columns, both read and written.
const QString TimeFormat = QStringLiteral("hh:mm:ss");
// Indexes 0, 1 and 2 stand for the stored type_numero values 1, 2 and 3 (see showValues and
// addValues).
const char *const TypeCaptions[] = {"Bande-son uniquement", "Voix uniquement",
                                    "Mixte (voix et utilisation d'une bande son)"};
// Column 0 holds the music row id and is hidden in the grid.
const char *const MusicCaptions[] = {"ID", "Artiste", "Titre", "Album", "Durée"};

QTimeEdit *timeField(QWidget *parent, const QString &objectName)
{
    auto *t = new QTimeEdit(parent);
    t->setObjectName(objectName);
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return t;
}

// A stored time as the field shows it; `exact` when the field writes it back unchanged.
QTime storedTime(const QVariant &value, bool *exact)
{
    const QString text = value.toString();
    // Example: "01:05:30" reads exactly; "1:05:30" fails this format, is then read by H:m:s as
    // 01:05:30 but is not exact; empty or unreadable text shows 00:00:00.
    QTime t = QTime::fromString(text, TimeFormat);
    *exact = t.isValid() && t.toString(TimeFormat) == text && !value.isNull();
    // The closest reading of a looser form ("1:05:30", "00:45").
    for (const char *loose : {"H:m:s", "H:m"})
        if (!t.isValid())
            t = QTime::fromString(text.trimmed(), QLatin1String(loose));
    return t.isValid() ? t : QTime(0, 0);
}

QPushButton *pushButton(QWidget *parent, const QString &objectName, const QString &caption, const QString &hint)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setToolTip(hint);
    // Not auto-default, so it never becomes the dialog's default button pressed by Enter.
    b->setAutoDefault(false);
    return b;
}

QToolButton *stepButton(QWidget *parent, const QString &objectName, const QString &caption, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setToolTip(hint);
    b->setMinimumSize(40, 28);
    return b;
}
} // namespace

TEditionfichetechnique::TEditionfichetechnique(QWidget *parent) : RecordEditor(spec(), parent) {}

void TEditionfichetechnique::build()
{
    RecordEditor::build();
    addPage(generalPage(), QStringLiteral("Informations générales"));
    addPage(musicPage(), QStringLiteral("Musiques utilisées"));
    addPage(cuePage(), QStringLiteral("Séquentiel"));

    m_pdf = pushButton(this, QStringLiteral("pdfExport"), QStringLiteral("Exporter en PDF"), QString());
    addBottomWidget(m_pdf);
    connect(m_pdf, &QPushButton::clicked, this, &TEditionfichetechnique::ExportPdf);
    // The title and the cue name decide which buttons are enabled, so each of their edits re-runs
    // updateButtons.
    connect(m_title, &QLineEdit::textChanged, this, &TEditionfichetechnique::updateButtons);
    connect(m_cueName, &QLineEdit::textChanged, this, &TEditionfichetechnique::updateButtons);
    const QTimeEdit *times[] = {m_duration, m_setUp, m_strike};
    // Any time change, setTime from code included, drops the kept stored value so that the field's
    // time is saved instead.
    for (int i = 0; i < 3; ++i)
        connect(times[i], &QTimeEdit::timeChanged, this, [this, i] { m_timeKept[i] = false; });
    // A toggle on any type button likewise drops the kept type, including the automatic untoggle
    // of the other button.
    for (QRadioButton *type : m_types)
        connect(type, &QRadioButton::toggled, this, [this] { m_typeKept = false; });
}

QWidget *TEditionfichetechnique::generalPage()
{
    auto *c = new QWidget;
    c->setObjectName(QStringLiteral("generalPage"));
    m_title = textField(c, QStringLiteral("name"));
    m_duration = timeField(c, QStringLiteral("duration"));
    m_setUp = timeField(c, QStringLiteral("setUp"));
    m_strike = timeField(c, QStringLiteral("strike"));
    const char *typeNames[] = {"typeSoundtrack", "typeVoice", "typeMixed"};
    auto *types = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_types[i] = new QRadioButton(QString::fromUtf8(TypeCaptions[i]), c);
        m_types[i]->setObjectName(QLatin1String(typeNames[i]));
        types->addWidget(m_types[i]);
    }
    m_start = textField(c, QStringLiteral("start"));
    m_start->setToolTip(QStringLiteral("Ordre du démarrage du numéro.\nEx : \n       -  Rideau / Lumière / Son\n"
                                       "       - Son / Rideau / Lumière\n       - ..."));
    m_remarks = longText(c, QStringLiteral("remarks"));
    m_constraints = longText(c, QStringLiteral("constraints"));

    // Only the title, start, remarks and constraints are bound here; times and type are mapped in
    // showValues and addValues.
    setNameField(m_title);
    addTextField(m_start, QStringLiteral("demarrage"));
    addLongText(m_remarks, QStringLiteral("remarques"));
    addLongText(m_constraints, QStringLiteral("contraintes"));

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    int row = 0;
    fields->addWidget(label(c, QStringLiteral("Titre de la fiche technique :"), m_title), row, 0);
    fields->addWidget(m_title, row++, 1, 1, 3);
    fields->addWidget(label(c, QStringLiteral("Durée du numéro : "), m_duration), row, 0);
    fields->addWidget(m_duration, row++, 1, Qt::AlignLeft);
    fields->addWidget(label(c, QStringLiteral("Temps d'installation : "), m_setUp), row, 0);
    fields->addWidget(m_setUp, row, 1, Qt::AlignLeft);
    fields->addWidget(label(c, QStringLiteral("Temps de désinstallation : "), m_strike), row, 2);
    fields->addWidget(m_strike, row++, 3, Qt::AlignLeft);
    fields->addWidget(label(c, QStringLiteral("Type de numéro : "), m_types[0]), row, 0, Qt::AlignTop);
    fields->addLayout(types, row++, 1, 1, 3);
    fields->addWidget(label(c, QStringLiteral("Chronologie de démarrage du numéro : "), m_start), row, 0);
    fields->addWidget(m_start, row++, 1, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto *layout = new QVBoxLayout(c);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addWidget(label(c, QStringLiteral("Remarques :"), m_remarks));
    layout->addWidget(m_remarks, 1);
    layout->addWidget(label(c, QStringLiteral("Contraintes particulières :"), m_constraints));
    layout->addWidget(m_constraints, 1);
    return c;
}

QWidget *TEditionfichetechnique::musicPage()
{
    auto *c = new QWidget;
    c->setObjectName(QStringLiteral("musicPage"));
    // Five columns: the hidden id, then artiste, titre, album and duree, the order in which
    // Sheets::music returns them.
    m_music = new QTableWidget(0, 5, c);
    m_music->setObjectName(QStringLiteral("musicGrid"));
    QStringList captions;
    for (const char *caption : MusicCaptions)
        captions << QString::fromUtf8(caption);
    m_music->setHorizontalHeaderLabels(captions);
    m_music->setColumnHidden(0, true);
    m_music->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_music->verticalHeader()->setVisible(false);
    m_music->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_music->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any cell edit marks the music as changed, so saveRecord replaces the stored rows; code that
    // fills the grid blocks this signal.
    connect(m_music, &QTableWidget::itemChanged, this, [this] { MusicChanged = true; });
    QToolButton *add = iconButton(c, QStringLiteral("musicAdd"), QStringLiteral("Ajouter une musique"),
                                  QStringLiteral("btn-add-small"), QStyle::SP_FileDialogNewFolder);
    QToolButton *remove = iconButton(c, QStringLiteral("musicRemove"), QStringLiteral("Supprimer la musique"),
                                     QStringLiteral("btn-remove-small"), QStyle::SP_TrashIcon);
    connect(add, &QToolButton::clicked, this, &TEditionfichetechnique::AddMusicRow);
    connect(remove, &QToolButton::clicked, this, &TEditionfichetechnique::RemoveMusicRow);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(c);
    layout->addWidget(m_music, 1);
    layout->addLayout(buttons);
    return c;
}

QWidget *TEditionfichetechnique::cuePage()
{
    auto *c = new QWidget;
    c->setObjectName(QStringLiteral("cuePage"));
    m_cueHeader = new QLabel(c);
    m_cueHeader->setObjectName(QStringLiteral("cueHeader"));
    m_cueHeader->setAlignment(Qt::AlignCenter);
    QFont big = m_cueHeader->font();
    big.setPointSize(18);
    big.setBold(true);
    m_cueHeader->setFont(big);

    m_cuePicture = new PictureArea(c);
    m_cuePicture->setObjectName(QStringLiteral("cuePicture"));
    m_cuePicture->setPlaceholderName(QStringLiteral("nophoto-big"));
    m_cuePicture->setFixedSize(300, 300);
    m_cuePicture->setToolTip(QStringLiteral("Cliquez pour ajouter une image"));
    auto *frame = new QFrame(c);
    frame->setStyleSheet(QStringLiteral("QFrame { background-color: grey; }"));
    auto *framed = new QVBoxLayout(frame);
    framed->setContentsMargins(6, 6, 6, 6);
    framed->addWidget(m_cuePicture);

    m_cueName = textField(c, QStringLiteral("cueName"));
    m_cueName->setMaxLength(Sheets::CueTitleLimit);
    m_cueName->setToolTip(QStringLiteral("Identifiant unique de la séquence"));
    m_event = longText(c, QStringLiteral("cueEvent"));
    m_event->setToolTip(QStringLiteral("Evenement se produisant sur scène ou timecode permettant à l'opérateur de "
                                       "déterminer l'élément déclencheur de la séquence"));
    m_light = longText(c, QStringLiteral("cueLight"));
    m_sound = longText(c, QStringLiteral("cueSound"));

    m_cuePrevious = stepButton(c, QStringLiteral("cuePrevious"), QStringLiteral("<"),
                               QStringLiteral("Valider la séquence et afficher la séquence précédente"));
    m_cueAdd = pushButton(c, QStringLiteral("cueAdd"), QStringLiteral("Ajouter une séquence"),
                          QStringLiteral("Valider la séquence et créer une nouvelle séquence en fin de séquentiel"));
    m_cueNext = stepButton(c, QStringLiteral("cueNext"), QStringLiteral(">"),
                           QStringLiteral("Valider la séquence et afficher la séquence suivante"));
    m_cueInsert = pushButton(c, QStringLiteral("cueInsert"), QStringLiteral("Insérer une séquence"),
                             QStringLiteral("Valider la séquence et insérer une séquence après la séquence courante"));
    m_cueDelete = iconButton(c, QStringLiteral("cueDelete"), QStringLiteral("Supprimer la séquence"),
                             QStringLiteral("btn-delete"), QStyle::SP_TrashIcon);
    connect(m_cuePrevious, &QToolButton::clicked, this, &TEditionfichetechnique::PreviousCue);
    connect(m_cueNext, &QToolButton::clicked, this, &TEditionfichetechnique::NextCue);
    connect(m_cueAdd, &QPushButton::clicked, this, &TEditionfichetechnique::AddCue);
    connect(m_cueInsert, &QPushButton::clicked, this, &TEditionfichetechnique::InsertCue);
    connect(m_cueDelete, &QToolButton::clicked, this, &TEditionfichetechnique::DeleteCue);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Visuel de la séquence :"), c));
    left->addWidget(frame, 0, Qt::AlignLeft);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(label(c, QStringLiteral("Nom de la séquence :"), m_cueName));
    right->addWidget(m_cueName);
    right->addWidget(label(c, QStringLiteral("Evénement :"), m_event));
    right->addWidget(m_event, 1);
    right->addWidget(label(c, QStringLiteral("Lumière et effets :"), m_light));
    right->addWidget(m_light, 1);
    right->addWidget(label(c, QStringLiteral("Son :"), m_sound));
    right->addWidget(m_sound, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addSpacing(10);
    body->addLayout(right, 1);
    auto *steps = new QHBoxLayout;
    steps->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{m_cuePrevious, m_cueAdd, m_cueNext, m_cueInsert, m_cueDelete})
        steps->addWidget(w);
    steps->addStretch(1);

    auto *layout = new QVBoxLayout(c);
    layout->addWidget(m_cueHeader);
    layout->addLayout(body, 1);
    layout->addLayout(steps);
    return c;
}

namespace {
// Same order as m_duration, m_setUp and m_strike, and as the indexes of m_timeKept and
// m_keptTimes.
const char *const TimeColumns[] = {"duree_numero", "temps_installation", "temps_desinstallation"};
}

void TEditionfichetechnique::startNew()
{
    RecordEditor::startNew();
    // Above the ids that cue or music rows still name, so that a new sheet starts without any.
    if (RecordId() > 0) {
        // A result of 0 leaves the new record without an id and is reported as a read failure.
        QString error;
        setNewRecordId(Sheets::newSheetId(db(), &error));
        if (RecordId() == 0)
            Dialogs::failure(StoreMessages::NotRead, error);
    }
    // Defaults for a new sheet: zero times and the soundtrack type, saved as shown since the kept
    // flags are cleared below.
    for (QTimeEdit *t : {m_duration, m_setUp, m_strike})
        t->setTime(QTime(0, 0));
    m_types[0]->setChecked(true);
    for (bool &kept : m_timeKept)
        kept = false;
    m_typeKept = false;
}

bool TEditionfichetechnique::loadRecord(QString *error)
{
    // Nothing of the previous record is kept, even when this one cannot be read.
    for (bool &kept : m_timeKept)
        kept = false;
    m_typeKept = false;
    return RecordEditor::loadRecord(error);
}

void TEditionfichetechnique::showValues(const RecordKind::Values &values)
{
    QTimeEdit *times[] = {m_duration, m_setUp, m_strike};
    for (int i = 0; i < 3; ++i) {
        const QVariant stored = values.value(QLatin1String(TimeColumns[i]));
        bool exact = false;
        times[i]->setTime(storedTime(stored, &exact));
        // The raw stored value is kept for addValues; the flag is set after setTime, whose
        // timeChanged handler would otherwise clear it.
        m_keptTimes[i] = stored;
        m_timeKept[i] = !exact;
    }
    const QVariant storedType = values.value(QStringLiteral("type_numero"));
    // Example: stored 2 checks the voice button, 3 the mixed one, and anything else (1, 0, NULL)
    // the soundtrack button.
    const int type = storedType.toInt();
    m_types[type == 2 ? 1 : type == 3 ? 2 : 0]->setChecked(true);
    m_keptType = storedType;
    // The stored type is written back unchanged unless it is exactly "1", "2" or "3"; e.g. 5
    // bounds to 3, "3" differs from "5", so 5 is kept, and NULL stays NULL.
    m_typeKept = storedType.isNull() || storedType.toString() != QString::number(qBound(1, type, 3));
}

void TEditionfichetechnique::addValues(RecordKind::Values &values) const
{
    const QTimeEdit *times[] = {m_duration, m_setUp, m_strike};
    // Example: stored "1:30" is shown as 01:30:00 and written back as "1:30" until the field
    // changes; from then on "01:30:00" is written.
    for (int i = 0; i < 3; ++i)
        values.insert(QLatin1String(TimeColumns[i]),
                      m_timeKept[i] ? m_keptTimes[i] : QVariant(times[i]->time().toString(TimeFormat)));
    // A checked voice or mixed button maps back to 2 or 3; otherwise 1.
    values.insert(QStringLiteral("type_numero"), m_typeKept ? m_keptType
                                                            : QVariant(m_types[1]->isChecked()   ? 2
                                                                       : m_types[2]->isChecked() ? 3
                                                                                                 : 1));
}

void TEditionfichetechnique::afterShowing()
{
    MusicChanged = false;
    // The title names the sheet for good once it is stored.
    m_title->setReadOnly(EditorMode() != ModeNew);
    loadMusicAndFirstCue();
    updateButtons();
    // In edit mode Validate is enabled after updateButtons has run, so the record can be saved
    // with no change.
    if (EditorMode() == ModeEdit)
        validateButton()->setEnabled(true);
}

bool TEditionfichetechnique::acceptable() const
{
    // A sheet can be saved or exported only with both a title and a name for the shown cue.
    return !m_title->text().isEmpty() && !m_cueName->text().isEmpty();
}

void TEditionfichetechnique::updateButtons()
{
    updateValidate();
    const bool named = !m_cueName->text().isEmpty();
    m_pdf->setEnabled(acceptable());
    m_cueAdd->setEnabled(named);
    m_cueInsert->setEnabled(named);
    // Stepping needs a named cue, since every step saves it; previous and next stop at the first
    // and last rank.
    m_cuePrevious->setEnabled(named && CurrentCue > 1);
    m_cueNext->setEnabled(named && CurrentCue < CueCount);
    // Example: the third of five cues shows "Séquence 3 / 5".
    m_cueHeader->setText(QStringLiteral("Séquence ") + QString::number(CurrentCue) + QStringLiteral(" / ") +
                         QString::number(CueCount));
}

void TEditionfichetechnique::loadMusicAndFirstCue()
{
    {
        // Signals are blocked so that filling the grid does not set MusicChanged.
        const QSignalBlocker quiet(m_music);
        m_music->setRowCount(0);
        bool ok = true;
        const QVector<QStringList> rows =
            EditorMode() == ModeNew ? QVector<QStringList>() : Sheets::music(db(), RecordId(), &ok);
        for (const QStringList &row : rows) {
            const int r = m_music->rowCount();
            m_music->insertRow(r);
            for (int col = 0; col < 5; ++col)
                m_music->setItem(r, col, new QTableWidgetItem(row.value(col)));
        }
    }
    CurrentCue = 1;
    // Cleared so that a failed read in a previous record does not affect closing this one.
    m_cueUnread = false;
    // A session that ended between making room for a cue and storing it left a gap.
    if (EditorMode() != ModeNew)
        Sheets::closeRankGaps(db(), RecordId());
    // A count of -1 after a failed read is handled like an empty sheet: the page shows one new cue
    // at rank 1.
    const int stored = EditorMode() == ModeNew ? 0 : Sheets::cueCount(db(), RecordId());
    if (stored < 1) {
        // An empty sheet still counts one cue, the new one on screen, so CueCount covers the rank
        // being edited.
        CueCount = 1;
        showNewCue();
    } else {
        CueCount = stored;
        showCue();
    }
}

void TEditionfichetechnique::clearCuePage()
{
    // Forgetting the shown cue and its texts keeps writeCue from reusing stored text for another
    // cue.
    FieldActions::showStoredText(m_cueName, QString(), Sheets::CueTitleLimit);
    m_event->clear();
    m_light->clear();
    m_sound->clear();
    m_shownCue = Sheets::Cue();
    for (QString &t : m_shownTexts)
        t.clear();
}

void TEditionfichetechnique::showNewCue()
{
    // With CueStored false, the next save inserts a cue at CurrentCue.
    CueStored = false;
    m_cueId = 0;
    clearCuePage();
    m_cuePicture->showPlaceholder();
    updateButtons();
}

void TEditionfichetechnique::showCue()
{
    Sheets::Cue cue;
    clearCuePage();
    m_cuePicture->showPlaceholder();
    QString error;
    // On success the page tracks the cue's id, so later saves update that row.
    if (Sheets::cueAt(db(), RecordId(), CurrentCue, &cue, &error)) {
        CueStored = true;
        m_cueId = cue.id;
        // A longer stored name is shown and kept whole.
        FieldActions::showStoredText(m_cueName, cue.title, Sheets::CueTitleLimit);
        m_cueName->setCursorPosition(0);
        m_event->setPlainText(cue.event);
        m_light->setPlainText(cue.light);
        m_sound->setPlainText(cue.sound);
        m_shownCue = cue;
        // The texts as the editors give them back are kept, so writeCue can tell whether the user
        // changed them.
        m_shownTexts[0] = FieldBinding::longText(m_event);
        m_shownTexts[1] = FieldBinding::longText(m_light);
        m_shownTexts[2] = FieldBinding::longText(m_sound);
        updateButtons();
        // Last, so that a picture that cannot be read is reported over a page already filled.
        m_cuePicture->setPictureBytes(cue.picture);
    } else {
        // Nothing at that rank: the page must not update a cue it does not show.
        CueStored = false;
        m_cueId = 0;
        updateButtons();
        if (!error.isNull()) {
            // A cue is there but unread: the empty page is no new cue, neither to store nor to
            // take back out of the ranks when the editor closes.
            m_cueUnread = true;
            readFailed(error);
        }
    }
}

bool TEditionfichetechnique::writeCue(qint64 *id, QString *error) const
{
    Sheets::Cue cue;
    // An unstored cue gets id 0, so Sheets::saveCue inserts it.
    cue.id = CueStored ? m_cueId : 0;
    // What the user typed is text, even when empty.
    const auto typed = [](const QString &t) { return t.isNull() ? QStringLiteral("") : t; };
    cue.title = typed(m_cueName->text());
    cue.picture = m_cuePicture->pictureBytes();
    // The page turns line ends and some blanks into its own: untouched texts keep their stored form.
    const bool shown = CueStored && m_shownCue.id == m_cueId && m_cueId > 0;
    const auto text = [&](const QPlainTextEdit *edit, int i, const QString &stored) {
        const QString now = typed(FieldBinding::longText(edit));
        return shown && now == m_shownTexts[i] ? stored : now;
    };
    cue.event = text(m_event, 0, m_shownCue.event);
    cue.light = text(m_light, 1, m_shownCue.light);
    cue.sound = text(m_sound, 2, m_shownCue.sound);
    // The cue is written at CurrentCue, which also moves a stored cue to that rank.
    if (!Sheets::saveCue(db(), RecordId(), CurrentCue, &cue, error))
        return false;
    *id = cue.id;
    return true;
}

bool TEditionfichetechnique::saveCue(QString *error)
{
    // The page marks the cue stored with its id only after a successful write, so a failed step
    // leaves it as it was.
    qint64 id = 0;
    if (!writeCue(&id, error))
        return false;
    CueStored = true;
    m_cueId = id;
    return true;
}

void TEditionfichetechnique::PreviousCue()
{
    QString error;
    // The shown cue is saved before moving, and a failed save keeps the page on it; at rank 1 the
    // same cue is read again.
    if (!saveCue(&error))
        return Dialogs::failure(StoreMessages::NotSaved, error);
    if (CurrentCue > 1)
        --CurrentCue;
    showCue();
}

void TEditionfichetechnique::NextCue()
{
    QString error;
    if (!saveCue(&error))
        return Dialogs::failure(StoreMessages::NotSaved, error);
    if (CurrentCue < CueCount)
        ++CurrentCue;
    showCue();
}

void TEditionfichetechnique::AddCue()
{
    QString error;
    if (!saveCue(&error))
        return Dialogs::failure(StoreMessages::NotSaved, error);
    // The new cue takes the rank after all others, so no shift is needed.
    ++CueCount;
    CurrentCue = CueCount;
    showNewCue();
}

void TEditionfichetechnique::InsertCue()
{
    QString error;
    if (!saveCue(&error))
        return Dialogs::failure(StoreMessages::NotSaved, error);
    // After the last cue no shift is needed; otherwise cues above CurrentCue move up one. Example:
    // at 2 of 4, ranks 3 and 4 become 4 and 5, and the new cue takes rank 3.
    if (CurrentCue < CueCount && !Sheets::shiftCuesAbove(db(), RecordId(), CurrentCue, 1, &error))
        return Dialogs::failure(StoreMessages::NotWritten, error);
    ++CueCount;
    ++CurrentCue;
    showNewCue();
}

void TEditionfichetechnique::DeleteCue()
{
    // At least one cue must remain; the new cue shown on an empty sheet counts as one.
    if (CueCount < 2)
        return Dialogs::error(Sheets::LastCueText);
    if (CueStored) {
        if (!Dialogs::askDelete(QStringLiteral("Voulez-vous supprimer la séquence courante ?")))
            return;
        QString error;
        if (!Sheets::deleteCueAt(db(), RecordId(), CurrentCue, &error))
            return Dialogs::failure(StoreMessages::NotDeleted, error);
        --CueCount;
        // Example: deleting 5 of 5 shows 4 of 4; deleting 2 of 5 shows the former third cue as 2
        // of 4.
        CurrentCue = qMin(CurrentCue, CueCount);
        return showCue();
    }
    // A new cue inserted before others: those after it come back down, leaving no gap.
    QString error;
    // An unstored cue has no row to delete; the cues above its rank move down one, taking back the
    // slot that InsertCue opened.
    if (!Sheets::shiftCuesAbove(db(), RecordId(), CurrentCue, -1, &error))
        return Dialogs::failure(StoreMessages::NotWritten, error);
    if (CurrentCue > 1) {
        --CurrentCue;
        --CueCount;
    }
    showCue();
}

void TEditionfichetechnique::AddMusicRow()
{
    // The grid holds at most MaxMusicRows rows; further clicks do nothing.
    if (m_music->rowCount() >= Sheets::MaxMusicRows)
        return;
    // Signals stay blocked while the empty items are created, and MusicChanged is set directly
    // instead.
    const QSignalBlocker quiet(m_music);
    const int r = m_music->rowCount();
    m_music->insertRow(r);
    for (int col = 0; col < 5; ++col)
        m_music->setItem(r, col, new QTableWidgetItem);
    MusicChanged = true;
}

void TEditionfichetechnique::RemoveMusicRow()
{
    const int r = m_music->currentRow();
    // No current row, so there is nothing to remove.
    if (r < 0)
        return;
    m_music->removeRow(r);
    MusicChanged = true;
}

QVector<QStringList> TEditionfichetechnique::musicRows() const
{
    QVector<QStringList> rows;
    for (int r = 0; r < m_music->rowCount(); ++r) {
        QStringList cells;
        // Column 0, the id, is left out, since saveMusic takes artiste, titre, album and duree; a
        // missing item reads as a null string.
        for (int col = 1; col < 5; ++col)
            cells << (m_music->item(r, col) ? m_music->item(r, col)->text() : QString());
        rows << cells;
    }
    return rows;
}

RecordKind::SaveResult TEditionfichetechnique::saveRecord(QString *error)
{
    // The sheet row is written first; music and the shown cue follow only when it was saved.
    const RecordKind::SaveResult result = RecordEditor::saveRecord(error);
    if (result != RecordKind::SaveResult::Saved)
        return result;
    // Music rows are rewritten only when the grid has changed since it was shown.
    if (MusicChanged && !Sheets::saveMusic(db(), RecordId(), musicRows(), error))
        return RecordKind::SaveResult::Failed;
    // The cue counts as stored only once the whole save is kept (see recordSaved()).
    return writeCue(&m_savedCueId, error) ? RecordKind::SaveResult::Saved : RecordKind::SaveResult::Failed;
}

void TEditionfichetechnique::recordSaved(bool)
{
    // Runs once the whole save is kept: the cue written by saveRecord, with the id written there,
    // becomes the stored one.
    CueStored = true;
    m_cueId = m_savedCueId;
    // Saved in place, a new sheet is stored from now on: its title names it for good.
    m_title->setReadOnly(EditorMode() != ModeNew);
}

void TEditionfichetechnique::ExportPdf()
{
    // The path is asked for first, so cancelling the file dialog neither saves nor exports.
    const QString path = SheetPdf::choosePdfFile(this);
    if (path.isEmpty())
        return;
    // From now on the sheet is stored: the editor goes on editing it.
    if (!saveInPlace())
        return;
    MusicChanged = false;
    // The export reads the sheet from the database by its id, after the in-place save has written
    // it.
    SheetPdf::exportToFile(RecordId(), path);
}

void TEditionfichetechnique::discardNewCue()
{
    // The cues after a new cue never stored come back down, leaving no gap.
    QString error;
    // Only an unstored new cue that was readable and is not at the last rank leaves a slot to
    // close. Example: a new cue at rank 3 of 5 moves ranks 4 and 5 back to 3 and 4.
    if (!CueStored && !m_cueUnread && CurrentCue < CueCount &&
        !Sheets::shiftCuesAbove(db(), RecordId(), CurrentCue, -1, &error))
        Dialogs::failure(StoreMessages::NotWritten, error);
}

void TEditionfichetechnique::reject()
{
    // Cues stored while stepping through a sheet that was never saved go with it.
    QString error;
    // A new sheet that was never saved has the cues written while stepping deleted by its id; a
    // stored sheet only closes the slot of an unsaved new cue.
    if (EditorMode() == ModeNew && RecordId() > 0 && !Sheets::deleteCues(db(), RecordId(), &error))
        Dialogs::failure(StoreMessages::NotDeleted, error);
    else if (EditorMode() != ModeNew)
        discardNewCue();
    RecordEditor::reject();
}
