#pragma once

#include "search/SearchWindow.h"

struct CriteriaListSpec {
    SearchWindowSpec window;
    QString criteriaCaption; // title of the criteria column
    QString addHint, removeHint;
    QString limitMessage; // shown in place of a criterion past the limit
};

// A search window whose criteria are a list of at most 20 entries (a hidden id and the text
// shown), added one at a time and removed by selection.
class CriteriaListWindow : public SearchWindow
{
    Q_OBJECT
public:
    RecordGrid *criteria() const { return part(m_criteria); }
    // The add button: the limit message at the limit, otherwise what the window asks for.
    void Add();
    // The remove button: the selected criterion, when the list is not empty.
    void Remove();
    void Clear() override;

protected:
    void build() override;
    CriteriaListWindow(const CriteriaListSpec &spec, QWidget *parent);

    // Asks for one criterion; appends it with appendCriterion() when one is given.
    virtual void addCriterion() = 0;
    void appendCriterion(const QString &id, const QString &text);
    // The criteria's hidden ids and shown texts, in list order.
    QStringList criterionIds() const;
    QStringList criterionTexts() const;

private:
    CriteriaListSpec m_list;
    RecordGrid *m_criteria = nullptr;
};
