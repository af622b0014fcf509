#pragma once

#include <QtGlobal>

#include <functional>

enum EditorMode { ModeNew, ModeEdit, ModeView };

// Whether the opener's list has a row before / after the one it opens. An opener that does not
// step leaves both false.
struct Stepping {
    bool hasPrevious = false;
    bool hasNext = false;
};

// How a window hands a record to its editor. The editor is a single instance that a nested dialog
// may reach while it is already open beneath: its inputs are therefore set only by openRecord(), which
// refuses an editor already showing, and read through the getters. The outputs (the step the user
// asked for) are read once openRecord() has returned; they keep their values until the next opening.
class EditorContract
{
public:
    virtual ~EditorContract() = default;

    // Shows the record `id` in `mode` modally, with the opener's stepping flags. A new record has
    // neither id nor neighbours: both are ignored in ModeNew. False, with nothing changed, when the
    // editor is already showing.
    bool openRecord(::EditorMode mode, qint64 id = 0, Stepping stepping = {});

    // Inputs.
    ::EditorMode EditorMode() const { return m_mode; }
    qint64 RecordId() const { return m_id; } // in ModeNew: the id chosen for the record, or 0
    bool HasPrevious() const { return m_stepping.hasPrevious; }
    bool HasNext() const { return m_stepping.hasNext; }
    bool isReadOnly() const { return m_mode == ModeView; }
    // Outputs: the user asked for the previous / next record.
    bool GoPrevious() const { return m_goPrevious; }
    bool GoNext() const { return m_goNext; }

protected:
    // openRecord(), `alsoConfigure` setting what else the opener hands over for that showing.
    bool openRecordWith(::EditorMode mode, qint64 id, Stepping stepping, const std::function<void()> &alsoConfigure);

    // Runs the editor modally, `configure` having set its inputs first, unless the editor is
    // busy: then `configure` is not run and false is returned.
    virtual bool runGuarded(const std::function<void()> &configure) = 0;

    // The editor's own changes to the contract, each keeping it consistent.
    void askStep(bool previous, bool next)
    {
        m_goPrevious = previous;
        m_goNext = next;
    }
    // A new record gets the id chosen for it (0: none could be chosen).
    void setNewRecordId(qint64 id)
    {
        if (m_mode == ModeNew)
            m_id = id;
    }
    // A new record once written under its id is stored: the editor goes on editing it.
    void continueAsStored()
    {
        if (m_mode == ModeNew && m_id > 0)
            m_mode = ModeEdit;
    }

private:
    ::EditorMode m_mode = ModeNew;
    qint64 m_id = 0;
    Stepping m_stepping;
    bool m_goPrevious = false;
    bool m_goNext = false;
};

inline bool EditorContract::openRecord(::EditorMode mode, qint64 id, Stepping stepping)
{
    return openRecordWith(mode, id, stepping, {});
}

inline bool EditorContract::openRecordWith(::EditorMode mode, qint64 id, Stepping stepping,
                                           const std::function<void()> &alsoConfigure)
{
    return runGuarded([&] {
        m_mode = mode;
        m_id = mode == ModeNew ? 0 : id;
        m_stepping = mode == ModeNew ? Stepping() : stepping;
        // Outputs of the previous showing must not start another step.
        m_goPrevious = m_goNext = false;
        if (alsoConfigure)
            alsoConfigure();
    });
}

// What an opener's current row opens: the editor that suits it (null: nothing to open), its
// record and whether the opener's list has rows around it.
struct EditorStep {
    EditorContract *editor = nullptr;
    qint64 id = 0;
    Stepping stepping;
};

// The opener's stepping loop, across editors that may differ from row to row. `current` gives
// what the opener's current row opens; each showing opens that editor in `mode`; `movePrevious` /
// `moveNext` move the opener's row and return false when there is no row to move to. Loops while
// the editor shown asks for another record; stops when an editor is busy (already open beneath).
inline void runSteppingEditors(::EditorMode mode, const std::function<EditorStep()> &current,
                               const std::function<bool()> &movePrevious, const std::function<bool()> &moveNext)
{
    for (;;) {
        const EditorStep step = current();
        if (!step.editor || !step.editor->openRecord(mode, step.id, step.stepping))
            return;
        bool moved = false;
        if (step.editor->GoPrevious())
            moved = movePrevious();
        else if (step.editor->GoNext())
            moved = moveNext();
        // A request the list cannot follow ends the loop rather than reopening the same row.
        if (!moved)
            return;
    }
}
