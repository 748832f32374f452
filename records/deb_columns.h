// The column lists of the debtor tables the trigger handlers copy from HQ
// without a record builder of their own.
#pragma once

#include "records/record_builder.h"

namespace bs {

const ColumnTable& DEBContactsColumns();  // contact persons of an account
// The customer reference tables: groups, categories, regions, areas,
// routes, CRM groupings, budgets, deals and credit pre-authorisations.
const ColumnTable& DEBGROUPColumns();
const ColumnTable& DEBCategory1Columns();
const ColumnTable& DEBCATEGORY2Columns();
const ColumnTable& DEBREGIONColumns();
const ColumnTable& DEBAreaColumns();
const ColumnTable& DEBROUTEColumns();
const ColumnTable& DEBCRMMasterColumns();
const ColumnTable& DEBBudgetHdrColumns();
const ColumnTable& DEBBudgetDetlColumns();
const ColumnTable& DEBPreAuthColumns();
const ColumnTable& DEBDealsColumns();

}  // namespace bs
