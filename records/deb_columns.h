// The column lists of the debtor tables the trigger handlers copy from HQ
// without a record builder of their own.
#pragma once

#include "records/record_builder.h"

namespace bs {

const ColumnTable& DEBContactsColumns();  // contact persons of an account

}  // namespace bs
