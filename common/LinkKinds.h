#pragma once

// The record kinds as the collection codes them: 1 to 3 in the link tables (the `dest` column of
// lnk_categories and lnk_techniques), 4 only in the result lists, for web links.
namespace LinkKinds {

enum Kind { None = 0, Equipment = 1, Documentation = 2, Routine = 3, WebLink = 4 };

} // namespace LinkKinds
