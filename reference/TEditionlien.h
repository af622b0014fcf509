#pragma once

#include "reference/WebRecordEditor.h"

class QPlainTextEdit;
class QToolButton;

// Creates, edits or shows one web link; in ModeView it can step through the opener's list.
class TEditionlien : public WebRecordEditor
{
    Q_OBJECT
public:
    explicit TEditionlien(QWidget *parent = nullptr);

    QPlainTextEdit *descriptionEdit() const { return part(m_description); }
    QToolButton *visitButton() const { return part(m_visit); }
    QToolButton *previousButton() const { return part(m_previous); }
    QToolButton *nextButton() const { return part(m_next); }

    // "Visiter le site internet": the address, encoded, in the browser.
    void Visit();

protected:
    void build() override;
    void afterShowing() override;

private:
    QPlainTextEdit *m_description = nullptr;
    QToolButton *m_visit = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
};

// The one instance, created at start-up.
extern TEditionlien *Editionlien;
