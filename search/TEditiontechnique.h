#pragma once

#include "common/RecordEditor.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class RecordGrid;

// Editor of one technique: name, creator and description, and the documentation and routines
// that use it. ModeNew or ModeEdit (RecordId), no stepping.
class TEditiontechnique : public RecordEditor
{
    Q_OBJECT
public:
    explicit TEditiontechnique(QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return part(m_name); }
    QLineEdit *creatorEdit() const { return part(m_creator); }
    QToolButton *clearCreatorButton() const { return part(m_clearCreator); }
    QPlainTextEdit *descriptionEdit() const { return part(m_description); }
    RecordGrid *documentationGrid() const { return part(m_documentation); }
    RecordGrid *routineGrid() const { return part(m_routines); }
    qint64 creatorId() const { return m_creatorId; }

    // A double-click in "Documentations liées" / "Routines liées": shows that record; the lists
    // are read again after.
    std::function<void(qint64 id)> OpenDocumentation;
    std::function<void(qint64 id)> OpenRoutine;

    // A click on the creator: the author selection dialog.
    void ChooseCreator();
    void ClearCreator();

protected:
    void build() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void afterShowing() override;

private:
    void showCreator();
    void fillLinked();
    void linkedActivated(RecordGrid *grid, const std::function<void(qint64)> &open);

    QLineEdit *m_name = nullptr;
    QLineEdit *m_creator = nullptr;
    QToolButton *m_clearCreator = nullptr;
    QPlainTextEdit *m_description = nullptr;
    RecordGrid *m_documentation = nullptr;
    RecordGrid *m_routines = nullptr;
    qint64 m_creatorId = 0;
};

// The one instance, created at start-up.
extern TEditiontechnique *Editiontechnique;
