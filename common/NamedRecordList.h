#pragma once

#include "common/ListWindow.h"

class EditorContract;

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
    // `window` gets its two columns, the name's titled `nameCaption`.
    NamedRecordList(ListWindowSpec window, const QString &nameCaption, const QString &aRecord, QWidget *parent);

    // The window's table of differences.
    virtual EditorContract *editor() const = 0;
    virtual QString deleteQuestion(const QString &name) const = 0;
    // Deletes the record (with what hangs on it); a failure leaves the driver's text in `error`.
    virtual bool remove(qint64 id, QString *error) const = 0;
    // After the editor was asked to show a record.
    virtual void afterEditor() {}
};
