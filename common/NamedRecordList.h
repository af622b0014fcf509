#pragma once

#include "common/ListWindow.h"

class EditorContract;

// What differs between the lists of named records (the search dialog's widths aside).
struct NamedListSpec {
    QString objectName;
    QString caption;
    QSize size;
    QString nameCaption;  // the title of the name column
    QString aRecord;      // how the buttons' hints end: "une technique"
    QString searchPrompt; // of the search dialog
    ListWindowSpec::Count count;
};

// A list of named records: a hidden id, the name stretched over the grid, and the search, edit,
// add and delete buttons, their hints ending with what a record is ("une technique"). Editing
// and adding go through the kind's editor; deleting asks first, then selects the row above.
class NamedRecordList : public ListWindow
{
    Q_OBJECT
public:
    void Edit();
    void Add();
    void Delete();

protected:
    NamedRecordList(const NamedListSpec &spec, QWidget *parent);
    void build() override;

    // The window's table of differences.
    virtual EditorContract *editor() const = 0;
    virtual QString deleteQuestion(const QString &name) const = 0;
    // Deletes the record (with what hangs on it); a failure leaves the driver's text in `error`.
    virtual bool remove(qint64 id, QString *error) const = 0;
    // After the editor was asked to show a record.
    virtual void afterEditor() {}

private:
    QString m_aRecord;
};
