// Small steps many handlers share.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "db/connection.h"
#include "db/context.h"
#include "db/rowset.h"

namespace bs {

// Every row of `sql` on a connection of the data module; an error when the
// connection is not open.
Status ReadRows(std::unique_ptr<Connection>& conn, std::string_view sql, RowSet* out);

// A document handler's refusal: the trigger status "5", `text` as the last
// error text (logged), false.
bool RefuseDocument(Context& ctx, const std::string& text);

// The branch sells online (SysBranch.Online "Y"): changes queue notices
// for the online store.
bool BranchSellsOnline(const Context& ctx);
// System parameter 134 "Y": changes are handed to the offline tills.
bool OfflineTillsWanted(Context& ctx);

// A refusal of the trigger row's own data (a field that is no number, an
// item the branch lacks): the trigger status "2", `text` as the row's
// message in place of the rule's failure text (logged), false.
bool RefuseTrigger(Context& ctx, const std::string& text);

// The number a trigger field holds (blanks around it allowed), or nothing
// when the field is empty or holds anything else.
std::optional<double> FieldNumber(std::string_view text);
// The same for a whole number that fits 32 bits.
std::optional<int32_t> FieldWholeNumber(std::string_view text);

}  // namespace bs
