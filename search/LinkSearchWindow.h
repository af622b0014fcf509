#pragma once

#include "search/CriteriaListWindow.h"

struct LinkSearchSpec {
    CriteriaListSpec list;
    const SearchStatements::LinkSearch *search = nullptr; // the criteria's table and link table
};

// The search by tags and the search by techniques: criteria chosen in the selection dialog, each
// at most once; results are the records carrying any or all of them.
class LinkSearchWindow : public CriteriaListWindow
{
    Q_OBJECT
public:
    void Search() override;

protected:
    LinkSearchWindow(const LinkSearchSpec &spec, QWidget *parent);
    void addCriterion() override;

private:
    const SearchStatements::LinkSearch &m_search;
};
