/*
 * Defines constant column lists for the branch, user, user-group, sales-rep, report,
 * general-ledger account and VIP-progress tables, each entry naming a column and its ColKind in
 * table order. Each list is exposed through an accessor that wraps it once in a named ColumnTable.
 * The arrays have internal linkage through the unnamed namespace, so the accessors are their only
 * way out. The two VIP-progress lists also fill a third and fourth field on their text columns,
 * which no other list here sets.
 */
#include "records/sys_columns.h"

namespace bs {
namespace {

// Thirty-two columns, all kText apart from DisplaySeq; the repeated business and postal address
// lines are numbered 1 to 4.
constexpr ColumnDef kSysBranch[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"BRName", ColKind::kText},
    {"ShortName", ColKind::kText},
    {"BRBusAddress1", ColKind::kText},
    {"BRBusAddress2", ColKind::kText},
    {"BRBusAddress3", ColKind::kText},
    {"BRBusAddress4", ColKind::kText},
    {"BRPostAddress1", ColKind::kText},
    {"BRPostAddress2", ColKind::kText},
    {"BRPostAddress3", ColKind::kText},
    {"BRPostAddress4", ColKind::kText},
    {"BRTel", ColKind::kText},
    {"BRFax", ColKind::kText},
    {"BREmail", ColKind::kText},
    {"TradingBranch", ColKind::kText},
    {"BranchCategory", ColKind::kText},
    {"BranchType", ColKind::kText},
    {"Online", ColKind::kText},
    {"Licence", ColKind::kText},
    {"BRWebSite", ColKind::kText},
    {"Loyalty", ColKind::kText},
    {"BRBankName", ColKind::kText},
    {"BRBranchName", ColKind::kText},
    {"BRBranchCode", ColKind::kText},
    {"BRAccNo", ColKind::kText},
    {"BRAccName", ColKind::kText},
    {"BRRegNo", ColKind::kText},
    {"BRVATNo", ColKind::kText},
    {"DisplaySeq", ColKind::kInt},
    {"DCBranch", ColKind::kText},
    {"BRStatusBarColor", ColKind::kText},
};

// Sixty-two columns with no CO or Branch at the front: UserCode comes first, and company and
// branch appear only as the defaults DefCO and DefBranch. The Allow flags are kText while the
// matching Limit columns are kDouble. UserID is the only kInt.
constexpr ColumnDef kSysUser[] = {
    {"UserCode", ColKind::kText},
    {"UserPswd", ColKind::kText},
    {"Username", ColKind::kText},
    {"Status", ColKind::kText},
    {"DefCO", ColKind::kText},
    {"PswdDate", ColKind::kText},
    {"DefBranch", ColKind::kText},
    {"DefSalesRep", ColKind::kText},
    {"DefAccount", ColKind::kText},
    {"DefTillNo", ColKind::kText},
    {"InUse", ColKind::kText},
    {"UserGroup", ColKind::kText},
    {"Supervisor", ColKind::kText},
    {"SuperCardNo", ColKind::kText},
    {"AllowCash", ColKind::kText},
    {"AllowCheques", ColKind::kText},
    {"AllowCreditCards", ColKind::kText},
    {"AllowVouchers", ColKind::kText},
    {"AllowTransfers", ColKind::kText},
    {"AllowWallets", ColKind::kText},
    {"AllowTenderType1", ColKind::kText},
    {"AllowTenderType2", ColKind::kText},
    {"AllowTenderType3", ColKind::kText},
    {"AllowTenderType4", ColKind::kText},
    {"TenderType1", ColKind::kText},
    {"TenderType2", ColKind::kText},
    {"TenderType3", ColKind::kText},
    {"TenderType4", ColKind::kText},
    {"LimitCash", ColKind::kDouble},
    {"LimitCheques", ColKind::kDouble},
    {"LimitCreditCards", ColKind::kDouble},
    {"LimitVouchers", ColKind::kDouble},
    {"LimitTransfers", ColKind::kDouble},
    {"LimitWallets", ColKind::kDouble},
    {"LimitTenderType1", ColKind::kDouble},
    {"LimitTenderType2", ColKind::kDouble},
    {"LimitTenderType3", ColKind::kDouble},
    {"LimitTenderType4", ColKind::kDouble},
    {"DefWH", ColKind::kText},
    {"TenderForm1", ColKind::kText},
    {"TenderForm2", ColKind::kText},
    {"TenderForm3", ColKind::kText},
    {"TenderForm4", ColKind::kText},
    {"License", ColKind::kText},
    {"DefaultPrinter", ColKind::kText},
    {"AllowViewCost", ColKind::kText},
    {"AllowViewProfit", ColKind::kText},
    {"LastLogDate", ColKind::kText},
    {"LastLogTime", ColKind::kText},
    {"LastLogMacID", ColKind::kText},
    {"LastLogEXE", ColKind::kText},
    {"UseSession", ColKind::kText},
    {"Email", ColKind::kText},
    {"CellNo", ColKind::kText},
    {"UserID", ColKind::kInt},
    {"ProfitCalcCost", ColKind::kText},
    {"AllowCCY", ColKind::kText},
    {"CCYCode1", ColKind::kText},
    {"CCYCode2", ColKind::kText},
    {"CCYCode3", ColKind::kText},
    {"CCYCode4", ColKind::kText},
    {"CCYCode5", ColKind::kText},
};

// Rows carry CO, Branch, UserCode and ModCode, then AccessNo as kInt. kSysGrpAccess keeps the same
// shape with UserGroup in place of Branch and UserCode.
constexpr ColumnDef kSysUserAccess[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"UserCode", ColKind::kText},
    {"ModCode", ColKind::kText},
    {"AccessNo", ColKind::kInt},
    {"AccessName", ColKind::kText},
    {"Options", ColKind::kText},
};

// Here UserCode comes first, with CO and Branch after it. This reverses kSysUserAccess,
// kSysUserMenu, kSysUserParam and kSysUserForms, where CO and Branch lead, so positional copies
// between these lists do not line up.
constexpr ColumnDef kSysUserComp[] = {
    {"UserCode", ColKind::kText},
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"ModCode", ColKind::kText},
};

// The transaction-type column is spelled Txtp with a lowercase p, while the stock-document lists
// use TxTp. PrtCopies is the only kInt.
constexpr ColumnDef kSysUserForms[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"UserCode", ColKind::kText},
    {"Txtp", ColKind::kText},
    {"FormCode", ColKind::kText},
    {"FormName", ColKind::kText},
    {"PrinterName", ColKind::kText},
    {"PrtCopies", ColKind::kInt},
    {"PrtMsgModCode", ColKind::kText},
    {"PrtMsgCode", ColKind::kText},
    {"DirectPrint", ColKind::kText},
};

constexpr ColumnDef kSysUserMenu[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"UserCode", ColKind::kText},
    {"ModCode", ColKind::kText},
    {"MenuKey", ColKind::kText},
    {"Options", ColKind::kText},
};

// ParamValue is kText whatever the parameter numbered by ParamNo holds. kSysGrpParam repeats this
// with UserGroup in place of Branch and UserCode.
constexpr ColumnDef kSysUserParam[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"UserCode", ColKind::kText},
    {"ModCode", ColKind::kText},
    {"ParamNo", ColKind::kInt},
    {"ParamValue", ColKind::kText},
};

// Shares the tender Allow, TenderType, TenderForm and Limit columns with kSysUser, but in a
// different order. Here TenderForm1 to 4 come before the limits, while kSysUser places them after
// DefWH, past the limits, so matching the two lists must go by name. AllowSaleGroup,
// BlockSaleGroup, PswdExp and PswdExpDays have no column of the same name in kSysUser.
constexpr ColumnDef kSysUserGroup[] = {
    {"CO", ColKind::kText},
    {"UserGroup", ColKind::kText},
    {"GroupDesc", ColKind::kText},
    {"GroupType", ColKind::kText},
    {"AllowCash", ColKind::kText},
    {"AllowCheques", ColKind::kText},
    {"AllowCreditCards", ColKind::kText},
    {"AllowVouchers", ColKind::kText},
    {"AllowTransfers", ColKind::kText},
    {"AllowWallets", ColKind::kText},
    {"AllowTenderType1", ColKind::kText},
    {"AllowTenderType2", ColKind::kText},
    {"AllowTenderType3", ColKind::kText},
    {"AllowTenderType4", ColKind::kText},
    {"TenderType1", ColKind::kText},
    {"TenderType2", ColKind::kText},
    {"TenderType3", ColKind::kText},
    {"TenderType4", ColKind::kText},
    {"TenderForm1", ColKind::kText},
    {"TenderForm2", ColKind::kText},
    {"TenderForm3", ColKind::kText},
    {"TenderForm4", ColKind::kText},
    {"LimitCash", ColKind::kDouble},
    {"LimitCheques", ColKind::kDouble},
    {"LimitCreditCards", ColKind::kDouble},
    {"LimitVouchers", ColKind::kDouble},
    {"LimitTransfers", ColKind::kDouble},
    {"LimitWallets", ColKind::kDouble},
    {"LimitTenderType1", ColKind::kDouble},
    {"LimitTenderType2", ColKind::kDouble},
    {"LimitTenderType3", ColKind::kDouble},
    {"LimitTenderType4", ColKind::kDouble},
    {"AllowSaleGroup", ColKind::kText},
    {"BlockSaleGroup", ColKind::kText},
    {"AllowViewCost", ColKind::kText},
    {"AllowViewProfit", ColKind::kText},
    {"PswdExp", ColKind::kText},
    {"PswdExpDays", ColKind::kInt},
    {"ProfitCalcCost", ColKind::kText},
    {"AllowCCY", ColKind::kText},
    {"CCYCode1", ColKind::kText},
    {"CCYCode2", ColKind::kText},
    {"CCYCode3", ColKind::kText},
    {"CCYCode4", ColKind::kText},
    {"CCYCode5", ColKind::kText},
};

constexpr ColumnDef kSysGrpAccess[] = {
    {"CO", ColKind::kText},
    {"UserGroup", ColKind::kText},
    {"ModCode", ColKind::kText},
    {"AccessNo", ColKind::kInt},
    {"AccessName", ColKind::kText},
    {"Options", ColKind::kText},
};

constexpr ColumnDef kSysGrpParam[] = {
    {"CO", ColKind::kText},
    {"UserGroup", ColKind::kText},
    {"ModCode", ColKind::kText},
    {"ParamNo", ColKind::kInt},
    {"ParamValue", ColKind::kText},
};

// Every column is kText, including BaseLimit, BaseGP, BelowTargetPerc and TargetPerc, so those
// values are described with the text kind rather than a numeric one.
constexpr ColumnDef kSysSalesReps[] = {
    {"CO", ColKind::kText},
    {"Branch", ColKind::kText},
    {"RepCode", ColKind::kText},
    {"RepName", ColKind::kText},
    {"EarnComm", ColKind::kText},
    {"SalesCategory", ColKind::kText},
    {"CommissionType", ColKind::kText},
    {"CommPerWeight", ColKind::kText},
    {"BaseLimit", ColKind::kText},
    {"BaseGP", ColKind::kText},
    {"BelowTargetPerc", ColKind::kText},
    {"TargetPerc", ColKind::kText},
    {"ExcludePromo", ColKind::kText},
    {"ExcludeProp10", ColKind::kText},
    {"Telephone", ColKind::kText},
    {"EMail", ColKind::kText},
};

// Forty columns, of which ReportTemplate is the only kBinary column in this file. The SQL, GroupBy
// and OrderBy texts each come in five numbered slots, and a Design set repeats all three.
constexpr ColumnDef kSysReports[] = {
    {"CO", ColKind::kText},
    {"ModCode", ColKind::kText},
    {"RepName", ColKind::kText},
    {"Version", ColKind::kText},
    {"Template", ColKind::kText},
    {"Description", ColKind::kText},
    {"SQL01", ColKind::kText},
    {"SQL02", ColKind::kText},
    {"SQL03", ColKind::kText},
    {"SQL04", ColKind::kText},
    {"SQL05", ColKind::kText},
    {"GroupBy01", ColKind::kText},
    {"GroupBy02", ColKind::kText},
    {"GroupBy03", ColKind::kText},
    {"GroupBy04", ColKind::kText},
    {"GroupBy05", ColKind::kText},
    {"OrderBy01", ColKind::kText},
    {"OrderBy02", ColKind::kText},
    {"OrderBy03", ColKind::kText},
    {"OrderBy04", ColKind::kText},
    {"OrderBy05", ColKind::kText},
    {"DesignSQL01", ColKind::kText},
    {"DesignSQL02", ColKind::kText},
    {"DesignSQL03", ColKind::kText},
    {"DesignSQL04", ColKind::kText},
    {"DesignSQL05", ColKind::kText},
    {"DesignGroupBy01", ColKind::kText},
    {"DesignGroupBy02", ColKind::kText},
    {"DesignGroupBy03", ColKind::kText},
    {"DesignGroupBy04", ColKind::kText},
    {"DesignGroupBy05", ColKind::kText},
    {"DesignOrderBy01", ColKind::kText},
    {"DesignOrderBy02", ColKind::kText},
    {"DesignOrderBy03", ColKind::kText},
    {"DesignOrderBy04", ColKind::kText},
    {"DesignOrderBy05", ColKind::kText},
    {"ReportTemplate", ColKind::kBinary},
    {"DTODate", ColKind::kText},
    {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},
};

// GLAccNo is kInt, the same kind as FromAccount and ToAccount in kGLGAccCategory. The AccType and
// GLCategory columns appear in both lists.
constexpr ColumnDef kGLGAccMaster[] = {
    {"CO", ColKind::kText},
    {"GLAccNo", ColKind::kInt},
    {"AccType", ColKind::kText},
    {"GLCategory", ColKind::kText},
    {"Description", ColKind::kText},
    {"AllowJnls", ColKind::kText},
    {"AllowVAT", ColKind::kText},
    {"VATCode", ColKind::kText},
    {"ControlAcc", ColKind::kText},
    {"GroupDescription", ColKind::kText},
};

constexpr ColumnDef kGLGAccCategory[] = {
    {"CO", ColKind::kText},
    {"AccType", ColKind::kText},
    {"GLCategory", ColKind::kText},
    {"Description", ColKind::kText},
    {"DisplaySeq", ColKind::kInt},
    {"FromAccount", ColKind::kInt},
    {"ToAccount", ColKind::kInt},
};

// This list and kPOSVIPProgressSub are the only ones here that set the third and fourth fields.
// Each kText column passes nullptr and a number, while the kInt columns SeqNo, Level and MaxLevel
// leave both fields to aggregate initialization, as every other list does. For example, CO is
// written {"CO", kText, nullptr, 10} here but only {"CO", kText} in kSysBranch.
constexpr ColumnDef kPOSVIPProgress[] = {
    {"CO", ColKind::kText, nullptr, 10},
    {"SeqNo", ColKind::kInt},
    {"Code", ColKind::kText, nullptr, 10},
    {"Description", ColKind::kText, nullptr, 50},
    {"Level", ColKind::kInt},
    {"MaxLevel", ColKind::kInt},
    {"DTODate", ColKind::kText, nullptr, 10},
    {"DTOTime", ColKind::kText, nullptr, 8},
    {"DTOUser", ColKind::kText, nullptr, 10},
    {"DTOMacID", ColKind::kText, nullptr, 20},
};

// Uses the same third and fourth field values as kPOSVIPProgress for the columns both lists have:
// CO, Code, Description and the four DTO columns. SubCode takes the same values as Code, and SeqNo
// and MaxLevel are absent.
constexpr ColumnDef kPOSVIPProgressSub[] = {
    {"CO", ColKind::kText, nullptr, 10},
    {"Code", ColKind::kText, nullptr, 10},
    {"SubCode", ColKind::kText, nullptr, 10},
    {"Description", ColKind::kText, nullptr, 50},
    {"Level", ColKind::kInt},
    {"DTODate", ColKind::kText, nullptr, 10},
    {"DTOTime", ColKind::kText, nullptr, 8},
    {"DTOUser", ColKind::kText, nullptr, 10},
    {"DTOMacID", ColKind::kText, nullptr, 20},
};

}  // namespace

// Like every accessor below, the static table is constructed on the first call only, and the
// language guarantees a single construction under concurrent first calls. Each call returns a
// reference to that same object. Callers may keep the reference, but it ends with static
// destruction at program exit.
const ColumnTable& SysBranchColumns() {
  static const ColumnTable table("SysBranch", kSysBranch);
  return table;
}

const ColumnTable& SysUserColumns() {
  static const ColumnTable table("SysUser", kSysUser);
  return table;
}

const ColumnTable& SysUserAccessColumns() {
  static const ColumnTable table("SysUserAccess", kSysUserAccess);
  return table;
}

const ColumnTable& SysUserCompColumns() {
  static const ColumnTable table("SysUserComp", kSysUserComp);
  return table;
}

const ColumnTable& SysUserFormsColumns() {
  static const ColumnTable table("SysUserForms", kSysUserForms);
  return table;
}

const ColumnTable& SysUserMenuColumns() {
  static const ColumnTable table("SysUserMenu", kSysUserMenu);
  return table;
}

const ColumnTable& SysUserParamColumns() {
  static const ColumnTable table("SysUserParam", kSysUserParam);
  return table;
}

const ColumnTable& SysUserGroupColumns() {
  static const ColumnTable table("SysUserGroup", kSysUserGroup);
  return table;
}

const ColumnTable& SysGrpAccessColumns() {
  static const ColumnTable table("SysGrpAccess", kSysGrpAccess);
  return table;
}

const ColumnTable& SysGrpParamColumns() {
  static const ColumnTable table("SysGrpParam", kSysGrpParam);
  return table;
}

const ColumnTable& SysSalesRepsColumns() {
  static const ColumnTable table("SysSalesReps", kSysSalesReps);
  return table;
}

const ColumnTable& SysReportsColumns() {
  static const ColumnTable table("SysReports", kSysReports);
  return table;
}

const ColumnTable& GLGAccMasterColumns() {
  static const ColumnTable table("GLGAccMaster", kGLGAccMaster);
  return table;
}

const ColumnTable& GLGAccCategoryColumns() {
  static const ColumnTable table("GLGAccCategory", kGLGAccCategory);
  return table;
}

const ColumnTable& POSVIPProgressColumns() {
  static const ColumnTable table("POSVIPProgress", kPOSVIPProgress);
  return table;
}

const ColumnTable& POSVIPProgressSubColumns() {
  static const ColumnTable table("POSVIPProgressSub", kPOSVIPProgressSub);
  return table;
}

}  // namespace bs
