/*
 * Sets up the general selection dialog, sortable and able to show a creator column, and passes
 * each selection request through unchanged.
 */
#include "common/Trecherchesql.h"

Trecherchesql::Trecherchesql(QWidget *parent)
    : SelectionDialog({QStringLiteral("Recherchesql"), QStringLiteral("Selectionnez une affectation"), true, true},
                      parent)
{
}

// authorColumn decides on each call whether the creator column shows.
int Trecherchesql::SelectRecord(const QString &baseStatement, const QString &filteredStatement,
                                const QString &orderColumn, int creationKind, bool authorColumn)
{
    return select(baseStatement, filteredStatement, orderColumn, creationKind, authorColumn);
}
