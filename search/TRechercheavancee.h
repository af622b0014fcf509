#pragma once

#include "search/SearchWindow.h"

class QTableWidget;

// "Recherche avancée": documentation, routines and equipment matching field / condition / value
// criteria, joined all with AND or all with OR.
class TRechercheavancee : public SearchWindow
{
    Q_OBJECT
public:
    explicit TRechercheavancee(QWidget *parent = nullptr);

    QTableWidget *criteriaTable() const { return part(m_table); }
    // The criteria as the table shows them.
    QVector<SearchStatements::Criterion> criteria() const;
    // Fills row `row` (appending rows as needed); for tests and the add button.
    void setCriterion(int row, const SearchStatements::Criterion &criterion);

    // The add button: a row "Titre", "Contient", empty value.
    void Add();
    // The remove button: the current row, unless it is the first.
    void Remove();
    void Search() override;
    void Clear() override;

protected:
    void build() override;

private:
    QTableWidget *m_table = nullptr;
};

// The one instance, created at start-up.
extern TRechercheavancee *Rechercheavancee;
