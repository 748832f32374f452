/*
 * Small shared steps: a row read that first checks the connection, two refusals that set the
 * trigger status before failing, two branch switches, and field parsers that accept a number only
 * when it fills the trimmed text.
 */
#include "handlers/common/handler_steps.h"

#include <charconv>
#include <cmath>

#include "db/sysgen.h"
#include "db/text.h"

namespace bs {

Status ReadRows(std::unique_ptr<Connection>& conn, std::string_view sql, RowSet* out) {
  // Cleared first, so a closed connection leaves no rows of an earlier read behind.
  out->clear();
  if (conn == nullptr || !conn->IsOpen()) return Status::Error("Connection is not open");
  return conn->Query(sql, out);
}

bool RefuseDocument(Context& ctx, const std::string& text) {
  ctx.trig.Status = "5";
  return Fail(ctx, text);
}

bool BranchSellsOnline(const Context& ctx) { return Trim(ctx.Online) == "Y"; }

bool OfflineTillsWanted(Context& ctx) {
  return GetModuleParameter(ctx, ctx.DefCO(), ctx.DefBranch(), "", "134") == "Y";
}

bool RefuseTrigger(Context& ctx, const std::string& text) {
  ctx.trig.Status = "2";
  ctx.RefusedData = true;
  return Fail(ctx, text);
}

std::optional<double> FieldNumber(std::string_view text) {
  const std::string t = Trim(text);
  double v = 0;
  const char* end = t.data() + t.size();
  const auto [p, ec] = std::from_chars(t.data(), end, v);
  // from_chars stops at the first character it cannot use, so "12x" leaves p short of end and
  // fails; "inf" parses but isfinite refuses it.
  if (t.empty() || ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int32_t> FieldWholeNumber(std::string_view text) {
  const std::string t = Trim(text);
  int32_t v = 0;
  const char* end = t.data() + t.size();
  const auto [p, ec] = std::from_chars(t.data(), end, v);
  if (t.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

}  // namespace bs
