// The audit-trail record (table SYSAUDIT) and the audit writer every
// handler uses to record a change at the branch.
#pragma once

#include <string>

#include "records/audit_values.h"
#include "records/record_builder.h"

namespace bs {

struct Context;

// One SYSAUDIT row. Properties: CO, Branch, MODCode, FormCode, Account,
// StockCode, LinkCode, Description1, FieldName, FieldDesc, OldText, NewText
// (texts), OldValue, NewValue (doubles), DTODate, DTOTime, DTOUser, DTOMACID.
// Texts are cut to their column widths in the statement.
class TSysAudit : public RecordBuilder {
 public:
  TSysAudit();

  // "0" with the INSERT in ReturnSQL(), or code + " - " + message:
  // 1 Company Code is Blank, 2 Branch Code is Blank, 3 Module Code is Blank
  // (all tests run; the last failing one is reported). Empty stamps are
  // then filled with the local date and time, "vsHQInSvr", "00-00-00-00".
  std::string GenerateSQL(Context& ctx);

  static const ColumnTable& Table();
};

// Builds one audit row from ctx.audit with CO = DefCO and Branch =
// DefBranch and adds it to the local batch (it runs with the handler's other
// statements). On a validation failure logs "Error Writing SysAudit \r" +
// result, sets the last error text and returns false; the batch is untouched.
bool WriteSysAudit(Context& ctx);
// The audit row of `values` (CO DefCO, Branch DefBranch) added to the local
// batch; the builder's result, "0" or code + " - " + message (nothing added
// then). For a caller with failure texts of its own.
std::string AddSysAudit(Context& ctx, const AuditValues& values);
// The same for `values`, which become the audit work values:
//   WriteSysAudit(ctx, {.MODCode = "STK", .FormCode = "STKPRC", ...})
bool WriteSysAudit(Context& ctx, AuditValues values);

}  // namespace bs
