#pragma once

#include "common/LinkKinds.h"

#include <QString>

// The kinds of record a search result can be, and the texts the result lists name them by:
// the codes 1 to 3 are those of the link tables.
namespace ResultKinds {

using namespace LinkKinds;
// Kinds that only the instant search lists: their rows carry no kind text.
enum OtherKind { Sequence = 5, Sheet, Technique, Contact, Supplier };

inline QString text(int kind)
{
    switch (kind) {
    case Equipment:
        return QStringLiteral("Materiel");
    case Documentation:
        return QStringLiteral("Documentation");
    case Routine:
        return QStringLiteral("Routine");
    case WebLink:
        return QStringLiteral("Lien Internet");
    default:
        return QString();
    }
}

// None for a text that names no kind.
inline int fromText(const QString &text)
{
    for (int kind = Equipment; kind <= WebLink; ++kind)
        if (text == ResultKinds::text(kind))
            return kind;
    return None;
}

} // namespace ResultKinds
