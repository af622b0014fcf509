#pragma once

#include "common/RecordEditor.h"
#include "reference/WebRecords.h"

#include <functional>

class QGridLayout;
class QLineEdit;

struct WebRecordEditorSpec {
    QString objectName;
    QSize size;
    QString captionNew, captionEdit, captionView;
    const WebRecords::Spec *records = nullptr;
    QString duplicateMessage;
    // The enabling rule of "Valider", applied to name and address as typed.
    std::function<bool(const QString &name, const QString &address)> acceptable;
    // The address as it is stored; empty: as typed.
    std::function<QString(const QString &)> storedAddress;
};

// What the link and search-engine editors share: the name and address fields over rows of their
// own, the enabling rule of "Valider" and the address's stored form. The modes and the save are
// the record editor's.
class WebRecordEditor : public RecordEditor
{
    Q_OBJECT
public:
    QLineEdit *nameEdit() const { return part(m_name); }
    QLineEdit *urlEdit() const { return part(m_url); }

protected:
    WebRecordEditor(const WebRecordEditorSpec &spec, QWidget *parent);
    // The name and address rows; an editor adds its own rows after calling this.
    void build() override;

    bool acceptable() const override;
    void tidyFields() override;

    // A row under the address: a label (may be empty) and a widget spanning the other columns.
    void addRow(const QString &label, QWidget *widget, int stretch = 0);
    void addRow(QWidget *widget, int stretch = 0);
    // Empty space under the rows added so far.
    void addStretch();
    // A button at the right of the address field.
    void setUrlButton(QWidget *button);

private:
    WebRecordEditorSpec m_web;
    QGridLayout *m_fields = nullptr;
    int m_nextRow = 0;
    int m_urlRow = 0;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_url = nullptr;
};
