#pragma once

#include "common/RecordKind.h"

// The kinds of records an exchange file carries, declared once for their editors, the imports and
// the XML export: the columns, what each element of the file becomes and where it is exported.
// Also the authors, which the imports create.
namespace RecordKinds {

const RecordKind::Kind &equipment();     // materiels
const RecordKind::Kind &documentation(); // medias
const RecordKind::Kind &routines();      // routines
const RecordKind::Kind &authors();       // auteurs: a name, ids chosen by the database

} // namespace RecordKinds
