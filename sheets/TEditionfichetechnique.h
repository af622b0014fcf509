#pragma once

#include "common/RecordEditor.h"
#include "sheets/Sheets.h"

class PictureArea;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimeEdit;

// The technical sheet editor: general information, the music used and the cues, one cue at a
// time. Cues are written as the user steps through them; the sheet and its music by "Valider"
// and "Exporter en PDF". Openers call openRecord().
class TEditionfichetechnique : public RecordEditor
{
    Q_OBJECT
public:
    explicit TEditionfichetechnique(QWidget *parent = nullptr);

    int cueCount() const { return CueCount; }
    int currentCue() const { return CurrentCue; }
    bool cueStored() const { return CueStored; }
    bool musicChanged() const { return MusicChanged; }
    qint64 CurrentCueId() const { return m_cueId; }

    // The cue page.
    void PreviousCue();
    void NextCue();
    void AddCue();
    void InsertCue();
    void DeleteCue();
    // The music page.
    void AddMusicRow();
    void RemoveMusicRow();
    // "Exporter en PDF": the file, then the sheet saved, then its document.
    void ExportPdf();
    void reject() override;

    QLineEdit *titleField() const { return part(m_title); }
    QTimeEdit *durationField() const { return part(m_duration); }
    QTimeEdit *setUpField() const { return part(m_setUp); }
    QTimeEdit *strikeField() const { return part(m_strike); }
    QRadioButton *typeButton(int code) const
    {
        ensureBuilt();
        return m_types[qBound(1, code, 3) - 1];
    }
    QLineEdit *startField() const { return part(m_start); }
    QPlainTextEdit *remarksText() const { return part(m_remarks); }
    QPlainTextEdit *constraintsText() const { return part(m_constraints); }
    QTableWidget *musicGrid() const { return part(m_music); }
    QLabel *cueHeader() const { return part(m_cueHeader); }
    PictureArea *cuePicture() const { return part(m_cuePicture); }
    QLineEdit *cueName() const { return part(m_cueName); }
    QPlainTextEdit *cueEvent() const { return part(m_event); }
    QPlainTextEdit *cueLight() const { return part(m_light); }
    QPlainTextEdit *cueSound() const { return part(m_sound); }
    QPushButton *pdfButton() const { return part(m_pdf); }

protected:
    void build() override;
    void startNew() override;
    bool loadRecord(QString *error) override;
    void showValues(const RecordKind::Values &values) override;
    void addValues(RecordKind::Values &values) const override;
    void afterShowing() override;
    bool acceptable() const override;
    // The sheet, then its music when edited and the cue on the page: all or nothing.
    RecordKind::SaveResult saveRecord(QString *error) override;
    void recordSaved(bool wasNew) override;

private:
    QWidget *generalPage();
    QWidget *musicPage();
    QWidget *cuePage();

    void loadMusicAndFirstCue();
    bool saveCue(QString *error);
    bool writeCue(qint64 *id, QString *error) const;
    void showCue();
    void showNewCue();
    void clearCuePage();
    void updateButtons();
    QVector<QStringList> musicRows() const;
    void discardNewCue();

    QLineEdit *m_title = nullptr;
    QTimeEdit *m_duration = nullptr;
    QTimeEdit *m_setUp = nullptr;
    QTimeEdit *m_strike = nullptr;
    QRadioButton *m_types[3] = {};
    QLineEdit *m_start = nullptr;
    QPlainTextEdit *m_remarks = nullptr;
    QPlainTextEdit *m_constraints = nullptr;
    QTableWidget *m_music = nullptr;
    QLabel *m_cueHeader = nullptr;
    PictureArea *m_cuePicture = nullptr;
    QLineEdit *m_cueName = nullptr;
    QPlainTextEdit *m_event = nullptr;
    QPlainTextEdit *m_light = nullptr;
    QPlainTextEdit *m_sound = nullptr;
    QToolButton *m_cuePrevious = nullptr;
    QToolButton *m_cueNext = nullptr;
    QPushButton *m_cueAdd = nullptr;
    QPushButton *m_cueInsert = nullptr;
    QToolButton *m_cueDelete = nullptr;
    QPushButton *m_pdf = nullptr;
    // Cues of the sheet, including a new one not yet stored; at least 1.
    int CueCount = 1;
    // Rank of the cue on the cue page, from 1 to CueCount.
    int CurrentCue = 1;
    // The cue on the page is stored (a save updates it) or not (a save inserts it).
    bool CueStored = false;
    bool m_cueUnread = false; // the cue shown could not be read
    // The music grid was edited since the editor was shown.
    bool MusicChanged = false;
    qint64 m_cueId = 0;
    qint64 m_savedCueId = 0; // the cue written by the save in progress
    // The stored cue on the page, and its texts as the page shows them: a text the user did not
    // edit is written back in its stored form.
    Sheets::Cue m_shownCue;
    QString m_shownTexts[3];
    // A stored time or type the fields cannot show as stored ("1:05:30", NULL, 0): written back
    // as it is unless the user edits that field. Null when the field's own value is written.
    QVariant m_keptTimes[3];
    bool m_timeKept[3] = {};
    QVariant m_keptType;
    bool m_typeKept = false;
};

// The one instance, created at start-up.
extern TEditionfichetechnique *Editionfichetechnique;
