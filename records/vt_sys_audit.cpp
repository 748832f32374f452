/*
 * Builds one SYSAUDIT row through the RecordBuilder base. The column table gives each field's kind
 * and width. The tests check the company, branch and module codes. GenerateSQL runs those tests,
 * applies the default stamps and yields an INSERT statement. AddSysAudit fills a builder from the
 * context's default company and branch plus the given AuditValues, and queues the statement only
 * on a "0" result. WriteSysAudit wraps that with a log line, a last-error text and a false return
 * on failure.
 */
#include "records/vt_sys_audit.h"

#include <array>

#include "db/context.h"
#include "db/sysgen.h"
#include "db/text.h"

namespace bs {
namespace {

// Where a fifth field is given, it is the spelling that Set and the tests use, e.g. "Fielddesc" is
// set as "FieldDesc" and "ModCode" as "MODCode".
constexpr ColumnDef kColumns[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"ModCode", ColKind::kText, nullptr, 0, "MODCode"},
    {"FormCode", ColKind::kText, nullptr, 10},
    {"Account", ColKind::kText, nullptr, 10},
    {"StockCode", ColKind::kText, nullptr, 25},
    {"LinkCode", ColKind::kText, nullptr, 25},
    {"Description1", ColKind::kText, nullptr, 50},
    {"FieldName", ColKind::kText, nullptr, 50},
    {"Fielddesc", ColKind::kText, nullptr, 50, "FieldDesc"},
    {"Oldtext", ColKind::kText, nullptr, 50, "OldText"},
    {"Newtext", ColKind::kText, nullptr, 50, "NewText"},
    {"OldValue", ColKind::kDouble},
    {"NewValue", ColKind::kDouble},
    {"DTODate", ColKind::kText, nullptr, 10},
    {"DTOTime", ColKind::kText, nullptr, 8},
    {"DTOUser", ColKind::kText, nullptr, 10},
    {"DTOMacID", ColKind::kText, nullptr, 20, "DTOMACID"},
};

// The tests name columns by that set spelling, so module code is "MODCode" here.
constexpr RecordTest kTests[] = {
    {"1", "Company Code is Blank", BlankText, "CO"},
    {"2", "Branch Code is Blank", BlankText, "Branch"},
    {"3", "Module Code is Blank", BlankText, "MODCode"},
};

}  // namespace

const ColumnTable& TSysAudit::Table() {
  // A function-local static, built on the first call and shared by every TSysAudit.
  static const ColumnTable table("SYSAUDIT", kColumns);
  return table;
}

TSysAudit::TSysAudit() : RecordBuilder(Table()) {}

std::string TSysAudit::GenerateSQL(Context& ctx) {
  BeginGenerate();
  // All tests run and the stamps are applied whether or not they pass; on failure Result() carries
  // the last failing test's code and message.
  const bool ok = RunTests(kTests, TestRule::kLastFailureReported);
  DefaultStamps(ctx, "DTODate", "DTOTime", "DTOUser", "DTOMACID");
  if (!ok) return Result();
  std::string sql;
  // An InsertSQL failure also returns Result() and leaves zReturnSQL unchanged.
  if (!InsertSQL(&sql, ")")) return Result();
  zReturnSQL = std::move(sql);
  return "0";
}

std::string AddSysAudit(Context& ctx, const AuditValues& a) {
  TSysAudit audit;
  audit.Prepare();
  audit.Set("CO", ctx.DefCO());
  audit.Set("Branch", ctx.DefBranch());
  audit.Set("MODCode", a.MODCode);
  audit.Set("FormCode", a.FormCode);
  audit.Set("Account", a.Account);
  audit.Set("StockCode", a.StockCode);
  audit.Set("LinkCode", a.LinkCode);
  audit.Set("Description1", a.Description1);
  audit.Set("FieldName", a.FieldName);
  audit.Set("FieldDesc", a.FieldDesc);
  audit.Set("OldText", a.OldText);
  audit.Set("NewText", a.NewText);
  audit.SetDouble("OldValue", a.OldValue);
  audit.SetDouble("NewValue", a.NewValue);
  audit.Set("DTODate", a.DTODate);
  audit.Set("DTOTime", a.DTOTime);
  audit.Set("DTOUser", a.DTOUser);
  audit.Set("DTOMACID", a.DTOMACID);
  const std::string result = audit.GenerateSQL(ctx);
  // Only a "0" result reaches the batch; any other result adds nothing.
  if (result == "0") sg_AddSQL(ctx, audit.ReturnSQL());
  return result;
}

bool WriteSysAudit(Context& ctx) {
  const std::string result = AddSysAudit(ctx, ctx.audit);
  if (result != "0") {
    sg_WriteLog(ctx, "Error Writing SysAudit \r" + result);
    sg_SetLastError(ctx, "Error Writing SysAudit " + result);
    return false;
  }
  return true;
}

bool WriteSysAudit(Context& ctx, AuditValues values) {
  // Overwrites ctx.audit, so a later WriteSysAudit(ctx) reuses these values.
  ctx.audit = std::move(values);
  return WriteSysAudit(ctx);
}

}  // namespace bs
