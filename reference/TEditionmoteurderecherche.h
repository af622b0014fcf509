#pragma once

#include "reference/WebRecordEditor.h"

class QCheckBox;

// Creates or edits one web search engine.
class TEditionmoteurderecherche : public WebRecordEditor, public EditorContract
{
    Q_OBJECT
public:
    explicit TEditionmoteurderecherche(QWidget *parent = nullptr);

    QCheckBox *activeBox() const { return m_active; }

protected:
    EditorContract &contract() override { return *this; }
    void clearExtra() override;
    void readExtra(const RecordKind::Values &values) override;
    RecordKind::Values extraValues() const override;

private:
    QCheckBox *m_active = nullptr;
};

// The one instance, created at start-up.
extern TEditionmoteurderecherche *Editionmoteurderecherche;
