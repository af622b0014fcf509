#pragma once

#include "common/RecordEditor.h"

class LinkGrid;
class LookupField;
class PathField;
class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTimeEdit;
class QToolButton;

// The routine editor: creates, edits or shows one routine with its creator, picture, status
// flags, duration, rating and difficulty, long texts, four file slots, associated technical
// sheet and five linked lists, over three pages. Openers call openRecord() and read GoPrevious /
// GoNext.
class Teditiontour : public RecordEditor
{
    Q_OBJECT
public:
    explicit Teditiontour(QWidget *parent = nullptr);

    // The contact card shows a routine the contact saw: read-only, and the audience list does
    // not open that card again over itself.
    bool openFromContact(qint64 id);
    bool openedFromContact() const { return m_fromContact; }

    qint64 CreatorId() const;
    qint64 InternalSheetId() const;

    LookupField *creatorField() const { return part(m_creator); }
    LookupField *sheetField() const { return part(m_sheet); }
    // The flag boxes, by column ("isMaitrise", ...).
    QCheckBox *flagBox(const QString &column) const;
    QTimeEdit *durationField() const { return part(m_duration); }
    QSlider *ratingSlider() const { return part(m_rating); }
    QSlider *difficultySlider() const { return part(m_difficulty); }
    QLabel *ratingLabel() const { return part(m_ratingLabel); }
    QLabel *difficultyLabel() const { return part(m_difficultyLabel); }
    QPlainTextEdit *descriptionText() const { return part(m_description); }
    QPlainTextEdit *preparationText() const { return part(m_preparation); }
    QPlainTextEdit *executionText() const { return part(m_execution); }
    QPlainTextEdit *remarksText() const { return part(m_remarks); }
    QLineEdit *linkField() const { return part(m_link); }
    PathField *demonstrationField() const { return part(m_demo); }
    PathField *runningOrderField() const { return part(m_runningOrder); }
    PathField *soundtrackField() const { return part(m_soundtrack); }
    PathField *fileField() const { return part(m_file); }
    LinkGrid *equipmentGrid() const { return part(m_equipment); }
    LinkGrid *documentationGrid() const { return part(m_documentation); }
    LinkGrid *tagGrid() const { return part(m_tags); }
    LinkGrid *techniqueGrid() const { return part(m_techniques); }
    LinkGrid *audienceGrid() const { return part(m_audiences); }
    QPushButton *rtfButton() const { return part(m_rtf); }

protected:
    void build() override;
    void startNew() override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *generalPage();
    // The picture beside the name, creator and flags.
    QLayout *head(QWidget *picture, const LookupRow &creator);
    // The duration, rating and difficulty.
    QLayout *marks();
    QWidget *detailsPage();
    QWidget *complementsPage();
    void exportRtf();

    QLineEdit *m_title = nullptr;
    LookupField *m_creator = nullptr;
    QVector<QCheckBox *> m_flags;
    QTimeEdit *m_duration = nullptr;
    QSlider *m_rating = nullptr;
    QSlider *m_difficulty = nullptr;
    QLabel *m_ratingLabel = nullptr;
    QLabel *m_difficultyLabel = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QPlainTextEdit *m_preparation = nullptr;
    QPlainTextEdit *m_execution = nullptr;
    QPlainTextEdit *m_remarks = nullptr;
    QLineEdit *m_link = nullptr;
    PathField *m_demo = nullptr;
    PathField *m_runningOrder = nullptr;
    PathField *m_soundtrack = nullptr;
    PathField *m_file = nullptr;
    LookupField *m_sheet = nullptr;
    LinkGrid *m_equipment = nullptr;
    LinkGrid *m_documentation = nullptr;
    LinkGrid *m_tags = nullptr;
    LinkGrid *m_techniques = nullptr;
    LinkGrid *m_audiences = nullptr;
    QPushButton *m_rtf = nullptr;
    bool m_fromContact = false;
};

// The one instance, created at start-up.
extern Teditiontour *Editiontour;
