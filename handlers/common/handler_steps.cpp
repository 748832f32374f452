#include "handlers/common/handler_steps.h"

#include "db/sysgen.h"

namespace bs {

Status ReadRows(std::unique_ptr<Connection>& conn, std::string_view sql, RowSet* out) {
  out->clear();
  if (conn == nullptr || !conn->IsOpen()) return Status::Error("Connection is not open");
  return conn->Query(sql, out);
}

bool RefuseDocument(Context& ctx, const std::string& text) {
  ctx.trig.Status = "5";
  return Fail(ctx, text);
}

}  // namespace bs
