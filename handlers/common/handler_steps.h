// Small steps many handlers share.
#pragma once

#include <memory>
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

}  // namespace bs
