#include "records/deb_columns.h"

namespace bs {
namespace {

constexpr ColumnDef kDEBContacts[] = {
    {"CO", ColKind::kText},           {"Branch", ColKind::kText},       {"DebtorType", ColKind::kText},
    {"Account", ColKind::kText},      {"Title", ColKind::kText},        {"Name", ColKind::kText},
    {"Surname", ColKind::kText},      {"Birthday", ColKind::kText},     {"Designation", ColKind::kText},
    {"ResTelCode1", ColKind::kText},  {"ResTelPhone1", ColKind::kText}, {"ResTelCode2", ColKind::kText},
    {"ResTelPhone2", ColKind::kText}, {"BizTelCode1", ColKind::kText},  {"BizTelPhone1", ColKind::kText},
    {"BizFaxCode1", ColKind::kText},  {"BizFax", ColKind::kText},       {"CellPhone", ColKind::kText},
    {"Telphone", ColKind::kText},     {"Fax", ColKind::kText},          {"Department", ColKind::kText},
    {"Email", ColKind::kText},        {"Website", ColKind::kText},      {"MailStmt", ColKind::kText},
    {"MailInv", ColKind::kText},      {"MailOTP", ColKind::kText},      {"SMSOTP", ColKind::kText},
    {"Status", ColKind::kText},       {"PrtySeq", ColKind::kInt},       {"SMSTxans", ColKind::kText},
    {"SMSMarketing", ColKind::kText}, {"DTODate", ColKind::kText},      {"DTOTime", ColKind::kText},
    {"DTOUser", ColKind::kText},      {"DTOMacID", ColKind::kText},
};

}  // namespace

const ColumnTable& DEBContactsColumns() {
  static const ColumnTable table("DEBContacts", kDEBContacts);
  return table;
}

}  // namespace bs
