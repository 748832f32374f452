/*
 * Checks the fan-out values in ctx.otl and writes one pending SVRTrig row per offline till, for
 * one branch or for every company branch whose category is not "H", in the local batch.
 * otltrig_Process validates and chooses the path, otltrig_Read_Branches calls
 * otltrig_Read_Offline_Tills once per branch, and that function queries the tills and runs the
 * inserts. ctx.otl.ErrorText is shared: the reads set it on failure, and otltrig_Process reads it
 * afterwards to fill *write_failed.
 */
#include "triggers/sys_otl_triggers.h"

#include "db/sysgen.h"
#include "db/text.h"

namespace bs {

void otltrig_Reset(Context& ctx) { ctx.otl = FanOutValues{}; }

bool otltrig_Process(Context& ctx, bool* write_failed) {
  FanOutValues& v = ctx.otl;
  std::string fail;
  // The checks run in order and the first failing one is reported. Branch is required only when
  // AllBranches is exactly "N", while the single-branch path below is taken for any value other
  // than "Y".
  if (IsBlank(v.Company)) fail = "Company Code is Blank";
  else if (v.AllBranches == "N" && v.Branch.empty()) fail = "Branch Code is Blank";
  else if (v.TxTp.empty()) fail = "Transaction Type is Blank";
  else if (v.SubAccount.empty()) fail = "Sub-Account Transaction Action CANNOT be Blank";
  if (!fail.empty()) {
    v.ErrorText = fail;
    ctx.GRVMessage = fail;
    return false;
  }
  // Cleared so that any text found after the reads comes from this run only.
  v.ErrorText.clear();
  if (v.AllBranches != "Y") otltrig_Read_Offline_Tills(ctx, v.Branch, "");
  else otltrig_Read_Branches(ctx);
  // Having no offline till (or branch) is not a failure to write.
  if (write_failed != nullptr) {
    *write_failed = !v.ErrorText.empty() && v.ErrorText != "NO Offline TILLS FOUND " &&
                    v.ErrorText != "NO Branch Records FOUND";
  }
  return true;
}

bool otltrig_Read_Branches(Context& ctx) {
  Query& q = ctx.data.vQuery11;
  Status s = q.Open("SELECT [Branch], [BranchCategory], [BranchType]  FROM SYSBranch WITH (NOLOCK) WHERE [CO] = " +
                    QuotedStr(ctx.otl.Company) + " AND [BranchCategory] <> " + QuotedStr("H") + " ORDER BY [Branch]");
  if (!s.ok()) {
    ctx.otl.ErrorText = "[otltrig_Read_Branches] SQL Error on Table: SYSBranch :-" + s.message();
    sg_WriteLog(ctx, ctx.otl.ErrorText);
    return false;
  }
  if (q.IsEmpty()) {
    ctx.otl.ErrorText = "NO Branch Records FOUND";
    sg_WriteLog(ctx, ctx.otl.ErrorText);
    return false;
  }
  bool all = true;
  // The rows are copied so the branch query can be closed before the per-branch till reads.
  const RowSet branches = q.rows();
  q.Close();
  const int col = branches.Find("Branch");
  // The call comes before `&& all` so every branch is still visited after a failure. The result is
  // false if any branch fails, including a branch with no offline tills.
  for (const auto& row : branches.rows) all = otltrig_Read_Offline_Tills(ctx, row[static_cast<size_t>(col)].AsText(), "") && all;
  return all;
}

bool otltrig_Read_Offline_Tills(Context& ctx, const std::string& branch, const std::string& till) {
  const FanOutValues& v = ctx.otl;
  Query& q = ctx.data.vQuery12;
  std::string sql = "SELECT [TillNo] FROM POSTillMaster WITH (NOLOCK) WHERE [CO] = " + QuotedStr(v.Company) +
                    " AND [Branch] = " + QuotedStr(branch) + " AND [OfflineTill] = " + QuotedStr("Y");
  // An empty till selects every offline till of the branch.
  if (!till.empty()) sql += " AND [TillNo] = " + QuotedStr(till);
  sql += " ORDER BY [TillNo] ";
  Status s = q.Open(sql);
  if (!s.ok()) {
    ctx.otl.ErrorText = "[otltrig_Read_Offline_Tills] SQL Error on Table: POSTillMaster :-\r" + s.message();
    sg_WriteLog(ctx, ctx.otl.ErrorText);
    return false;
  }
  if (q.IsEmpty()) {
    ctx.otl.ErrorText = "NO Offline TILLS FOUND ";
    sg_WriteLog(ctx, ctx.otl.ErrorText);
    return false;
  }
  // The batch is cleared once per call, so the execute below runs only this branch's inserts.
  sg_ClearBatch(ctx, Batch::kLocal);
  // Built once, so every till row of this branch gets the same create date, time, user and
  // machine.
  const std::string stamp = QuotedStr(sg_ServerDate(ctx)) + "," + QuotedStr(sg_LocalTime(ctx)) + "," +
                            QuotedStr(ctx.ServerUser) + "," + QuotedStr(ctx.ComputerName);
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string tillno = q.Str("TillNo");
    // Status "0" marks the row pending. The till number fills both TillNo and Text3, and the eight
    // empty values fill ProcessDate through SAPKey.
    const std::string values = QuotedStr("0") + "," + QuotedStr(v.Company) + "," + QuotedStr(branch) + "," +
                               QuotedStr(v.TxTp) + "," + QuotedStr(v.StockCode) + "," + QuotedStr(v.LinkCode) + "," +
                               QuotedStr(v.Description1) + "," + QuotedStr(v.PriceCode) + "," + QuotedStr(v.Account) +
                               "," + QuotedStr(v.SubAccount) + "," + QuotedStr(v.DocNo) + "," + QuotedStr(tillno) +
                               "," + QuotedStr(v.Text1) + "," + QuotedStr(v.Text2) + "," + QuotedStr(tillno) + "," +
                               stamp + ",'','','','','','','',''," + QuotedStr(std::to_string(v.RetryCnt));
    sg_AddSQL(ctx,
              "INSERT INTO SVRTrig ( [Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [Description1], "
              "[PriceCode], [Account], [SubAccount], [DocNo], [TillNo], [Text1], [Text2], [Text3], [CreateDate], "
              "[CreateTime], [CreateUser], [CreateMacID], [ProcessDate], [ProcessTime], [ProcessUser], "
              "[ProcessMacID], [ReturnMsg], [SAPRetnCode], [SAPRetnMsg], [SAPKey], [RetryCnt] ) VALUES ( " +
                  values + ")");
  }
  q.Close();
  // A failed execute leaves ctx.LastError as the error text that otltrig_Process reports.
  const bool ok = sg_ExecSQL(ctx, Batch::kLocal);
  if (!ok) ctx.otl.ErrorText = ctx.LastError;
  return ok;
}

}  // namespace bs
