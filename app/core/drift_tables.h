// The tables the drift check compares between a branch and HQ: every
// replicated master and reference table whose rows the branch keeps as HQ
// holds them. Each names the copy plan that writes its rows (the plan gives
// the column list, the HQ table, the branch's scope and the columns the
// branch owns), the columns that name one row within that scope, and how a
// row HQ no longer has leaves the branch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "handlers/common/copy_plan.h"

namespace bs {

struct DriftTable {
  enum class Removal {
    kKept,      // no trigger type removes a single row: extra rows are only reported
    kDelete,    // the remover's handler deletes the row: so does the repair
    kHandler,   // the repair runs the remover's handler for the row (it has checks of its own)
  };
  const char* plan;                   // the plan's name in the catalogue (handlers/plan_catalogue.h)
  std::vector<const char*> identity;  // the columns that name one row within the scope
  const char* remover = nullptr;      // the trigger type whose handler removes a row HQ lacks
  Removal removal = Removal::kKept;
};

// Every compared table, in the order a comparison of all of them runs.
const std::vector<DriftTable>& DriftTables();

// The table's copy plan (null when the catalogue has no such name).
const CopyPlan* DriftPlan(const DriftTable& table);
// The branch table's name ("STKMaster").
std::string DriftTableName(const DriftTable& table);
// The table of that name, its letters in any case; null when none.
const DriftTable* FindDriftTable(std::string_view name);

}  // namespace bs
