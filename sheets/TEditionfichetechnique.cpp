#include "sheets/TEditionfichetechnique.h"

#include "common/Dialogs.h"
#include "common/PictureArea.h"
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

const QString TimeFormat = QStringLiteral("hh:mm:ss");
const char *const TypeCaptions[] = {"Bande-son uniquement", "Voix uniquement",
                                    "Mixte (voix et utilisation d'une bande son)"};
const char *const MusicCaptions[] = {"ID", "Artiste", "Titre", "Album", "Durée"};

QTimeEdit *timeField(QWidget *parent, const QString &objectName)
{
    auto *t = new QTimeEdit(parent);
    t->setObjectName(objectName);
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return t;
}

QTime storedTime(const QVariant &value)
{
    const QTime t = QTime::fromString(value.toString(), TimeFormat);
    return t.isValid() ? t : QTime(0, 0);
}

QPushButton *pushButton(QWidget *parent, const QString &objectName, const QString &caption, const QString &hint)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setToolTip(hint);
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

TEditionfichetechnique::TEditionfichetechnique(QWidget *parent) : RecordEditor(spec(), parent)
{
    addPage(generalPage(), QStringLiteral("Informations générales"));
    addPage(musicPage(), QStringLiteral("Musiques utilisées"));
    addPage(cuePage(), QStringLiteral("Séquentiel"));

    m_pdf = pushButton(this, QStringLiteral("pdfExport"), QStringLiteral("Exporter en PDF"), QString());
    addBottomWidget(m_pdf);
    connect(m_pdf, &QPushButton::clicked, this, &TEditionfichetechnique::ExportPdf);
    connect(m_title, &QLineEdit::textChanged, this, &TEditionfichetechnique::updateButtons);
    connect(m_cueName, &QLineEdit::textChanged, this, &TEditionfichetechnique::updateButtons);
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

void TEditionfichetechnique::startNew()
{
    RecordEditor::startNew();
    for (QTimeEdit *t : {m_duration, m_setUp, m_strike})
        t->setTime(QTime(0, 0));
    m_types[0]->setChecked(true);
}

void TEditionfichetechnique::showValues(const RecordKind::Values &values)
{
    m_duration->setTime(storedTime(values.value(QStringLiteral("duree_numero"))));
    m_setUp->setTime(storedTime(values.value(QStringLiteral("temps_installation"))));
    m_strike->setTime(storedTime(values.value(QStringLiteral("temps_desinstallation"))));
    const int type = values.value(QStringLiteral("type_numero")).toInt();
    m_types[type == 2 ? 1 : type == 3 ? 2 : 0]->setChecked(true);
}

void TEditionfichetechnique::addValues(RecordKind::Values &values) const
{
    values.insert(QStringLiteral("duree_numero"), m_duration->time().toString(TimeFormat));
    values.insert(QStringLiteral("temps_installation"), m_setUp->time().toString(TimeFormat));
    values.insert(QStringLiteral("temps_desinstallation"), m_strike->time().toString(TimeFormat));
    values.insert(QStringLiteral("type_numero"), m_types[1]->isChecked() ? 2 : m_types[2]->isChecked() ? 3 : 1);
}

void TEditionfichetechnique::afterShowing()
{
    MusicChanged = false;
    // The title names the sheet for good once it is stored.
    m_title->setReadOnly(EditorMode() != ModeNew);
    loadMusicAndFirstCue();
    updateButtons();
    if (EditorMode() == ModeEdit)
        validateButton()->setEnabled(true);
}

bool TEditionfichetechnique::acceptable() const
{
    return !m_title->text().isEmpty() && !m_cueName->text().isEmpty();
}

void TEditionfichetechnique::updateButtons()
{
    updateValidate();
    const bool named = !m_cueName->text().isEmpty();
    m_pdf->setEnabled(acceptable());
    m_cueAdd->setEnabled(named);
    m_cueInsert->setEnabled(named);
    m_cuePrevious->setEnabled(named && CurrentCue > 1);
    m_cueNext->setEnabled(named && CurrentCue < CueCount);
    m_cueHeader->setText(QStringLiteral("Séquence ") + QString::number(CurrentCue) + QStringLiteral(" / ") +
                         QString::number(CueCount));
}

void TEditionfichetechnique::loadMusicAndFirstCue()
{
    {
        const QSignalBlocker quiet(m_music);
        m_music->setRowCount(0);
        bool ok = true;
        const QVector<QStringList> rows = Sheets::music(db(), RecordId(), &ok);
        for (const QStringList &row : rows) {
            const int r = m_music->rowCount();
            m_music->insertRow(r);
            for (int col = 0; col < 5; ++col)
                m_music->setItem(r, col, new QTableWidgetItem(row.value(col)));
        }
    }
    CurrentCue = 1;
    const int stored = Sheets::cueCount(db(), RecordId());
    if (stored < 1) {
        CueCount = 1;
        showNewCue();
    } else {
        CueCount = stored;
        showCue();
    }
}

void TEditionfichetechnique::clearCuePage()
{
    m_cueName->clear();
    m_event->clear();
    m_light->clear();
    m_sound->clear();
}

void TEditionfichetechnique::showNewCue()
{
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
    if (Sheets::cueAt(db(), RecordId(), CurrentCue, &cue)) {
        CueStored = true;
        m_cueId = cue.id;
        m_cueName->setText(cue.title);
        m_cueName->setCursorPosition(0);
        m_event->setPlainText(cue.event);
        m_light->setPlainText(cue.light);
        m_sound->setPlainText(cue.sound);
        updateButtons();
        // Last, so that a picture that cannot be read is reported over a page already filled.
        m_cuePicture->setPictureBytes(cue.picture);
    } else {
        // Nothing at that rank: the page must not update a cue it does not show.
        CueStored = false;
        m_cueId = 0;
        updateButtons();
    }
}

bool TEditionfichetechnique::writeCue(qint64 *id) const
{
    Sheets::Cue cue;
    cue.id = CueStored ? m_cueId : 0;
    cue.title = m_cueName->text();
    cue.picture = m_cuePicture->pictureBytes();
    cue.event = m_event->toPlainText();
    cue.light = m_light->toPlainText();
    cue.sound = m_sound->toPlainText();
    if (!Sheets::saveCue(db(), RecordId(), CurrentCue, &cue))
        return false;
    *id = cue.id;
    return true;
}

bool TEditionfichetechnique::saveCue()
{
    qint64 id = 0;
    if (!writeCue(&id))
        return false;
    CueStored = true;
    m_cueId = id;
    return true;
}

void TEditionfichetechnique::PreviousCue()
{
    if (!saveCue())
        return Dialogs::writeFailure();
    if (CurrentCue > 1)
        --CurrentCue;
    showCue();
}

void TEditionfichetechnique::NextCue()
{
    if (!saveCue())
        return Dialogs::writeFailure();
    if (CurrentCue < CueCount)
        ++CurrentCue;
    showCue();
}

void TEditionfichetechnique::AddCue()
{
    if (!saveCue())
        return Dialogs::writeFailure();
    ++CueCount;
    CurrentCue = CueCount;
    showNewCue();
}

void TEditionfichetechnique::InsertCue()
{
    if (!saveCue())
        return Dialogs::writeFailure();
    if (CurrentCue < CueCount && !Sheets::shiftCuesAbove(db(), RecordId(), CurrentCue, 1))
        return Dialogs::writeFailure();
    ++CueCount;
    ++CurrentCue;
    showNewCue();
}

void TEditionfichetechnique::DeleteCue()
{
    if (CueCount < 2)
        return Dialogs::error(Sheets::LastCueText);
    if (CueStored) {
        if (!Dialogs::askDelete(QStringLiteral("Voulez-vous supprimer la séquence courante ?")))
            return;
        if (!Sheets::deleteCueAt(db(), RecordId(), CurrentCue))
            return Dialogs::writeFailure();
        --CueCount;
        CurrentCue = qMin(CurrentCue, CueCount);
        return showCue();
    }
    // A new cue inserted before others: those after it come back down, leaving no gap.
    if (!Sheets::shiftCuesAbove(db(), RecordId(), CurrentCue, -1))
        return Dialogs::writeFailure();
    if (CurrentCue > 1) {
        --CurrentCue;
        --CueCount;
    }
    showCue();
}

void TEditionfichetechnique::AddMusicRow()
{
    if (m_music->rowCount() >= Sheets::MaxMusicRows)
        return;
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
        for (int col = 1; col < 5; ++col)
            cells << (m_music->item(r, col) ? m_music->item(r, col)->text() : QString());
        rows << cells;
    }
    return rows;
}

RecordKind::SaveResult TEditionfichetechnique::saveRecord()
{
    const RecordKind::SaveResult result = RecordEditor::saveRecord();
    if (result != RecordKind::SaveResult::Saved)
        return result;
    if (MusicChanged && !Sheets::saveMusic(db(), RecordId(), musicRows()))
        return RecordKind::SaveResult::Failed;
    // The cue counts as stored only once the whole save is kept (see recordSaved()).
    return writeCue(&m_savedCueId) ? RecordKind::SaveResult::Saved : RecordKind::SaveResult::Failed;
}

void TEditionfichetechnique::recordSaved(bool)
{
    CueStored = true;
    m_cueId = m_savedCueId;
    // Saved in place, a new sheet is stored from now on: its title names it for good.
    m_title->setReadOnly(EditorMode() != ModeNew);
}

void TEditionfichetechnique::ExportPdf()
{
    const QString path = SheetPdf::choosePdfFile(this);
    if (path.isEmpty())
        return;
    // From now on the sheet is stored: the editor goes on editing it.
    if (!saveInPlace())
        return;
    MusicChanged = false;
    SheetPdf::exportToFile(RecordId(), path);
}

void TEditionfichetechnique::reject()
{
    // Cues stored while stepping through a sheet that was never saved go with it.
    if (EditorMode() == ModeNew && RecordId() > 0 && !Sheets::deleteCues(db(), RecordId()))
        Dialogs::writeFailure();
    RecordEditor::reject();
}
