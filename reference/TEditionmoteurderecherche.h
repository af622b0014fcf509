#pragma once

#include "reference/WebRecordEditor.h"

class QCheckBox;

// Creates or edits one web search engine.
class TEditionmoteurderecherche : public WebRecordEditor
{
    Q_OBJECT
public:
    explicit TEditionmoteurderecherche(QWidget *parent = nullptr);

    QCheckBox *activeBox() const { return part(m_active); }

protected:
    void build() override;

private:
    QCheckBox *m_active = nullptr;
};

// The one instance, created at start-up.
extern TEditionmoteurderecherche *Editionmoteurderecherche;
