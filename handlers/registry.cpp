// The dispatcher's rule table, in dispatch order. Every rule whose test holds
// runs; the rules are not exclusive (STKAS also catches STKAST and STKASS,
// DEBR also catches DEBRGN and DEBROT). A new handler is declared in its
// area's header and named in one row here.
#include "handlers/registry.h"

#include "handlers/creditors/creditors.h"
#include "handlers/debtors/debtors.h"
#include "handlers/pos/pos.h"
#include "handlers/stock/stock.h"
#include "handlers/stockdocs/stockdocs.h"
#include "handlers/system/system.h"

namespace bs {
namespace {

// With FIRST, the fourth field counts the leading characters compared. So rule 9 (STKAS, 5) also
// runs for STKAST and STKASS, rule 21 (STKPS, 5) for STKPSD, rule 24 (STKVX, 5) for STKVXD, and
// rule 56 (DEBR, 4) for DEBRGN and DEBROT.
constexpr auto FIRST = MatchTest::kFirstN;
// Every EX and TR row here carries 0 in the length field; with EX the listed type must be the
// whole transaction type, so rule 45 (DEBGRP) runs for that type alone.
constexpr auto EX = MatchTest::kExact;
// TR rows such as STKAST and STKASS follow the FIRST rule whose prefix they share, so for those
// types the prefix handler runs first and then their own.
constexpr auto TR = MatchTest::kTrimmed;
// PL marks the ordinary rows; the POS documents use kDocSelf, the debtor payment documents
// kDocUpload and the GRV row kGrv.
constexpr auto PL = RuleStep::kPlain;

// Failure texts built from the row. SC, LC, Acc, Doc and T1 are the row's
// StockCode, LinkCode, Account, DocNo and Text1.
#define TEXT(body) [](const Context& c) -> std::string { const TriggerRow& t = c.trig; (void)t; return body; }
// Short names for row fields used inside TEXT bodies, where t is the current trigger row; they
// stay defined to the end of the file.
#define SC t.StockCode
// LC is labelled Link Code, BOM Code or Prop.No depending on the rule; the STKPR text shows it
// before the stock code.
#define LC t.LinkCode
// ACC appears in the stock pre-authorisation and master-file texts (rules 36 to 41) as well as in
// the debtors and creditors texts.
#define ACC t.Account
// DOC names the promotion or the deal sheet in the STKVX and STKXB texts.
#define DOC t.DocNo
// T1 is shown by the scale rebate, system user and user group texts.
#define T1 t.Text1

// Each row gives its number, the types it matches, the test, the prefix length, the step kind, the
// handler, a second handler and a failure-text builder, which is null where the rule has none.
// Rule 42 pairs DEBMS with debcontacts_Process, and rules 54 and 55 pair sud_UploadDoc with
// spm_Process and spr_Process. Rule 35 has no handler but a ninth entry, grv_CopyVoucher. Rule 74
// takes its text from the context's RebateCodeError rather than the row, and rules 85 and 88 share
// sysusr_Process.
const std::vector<Rule> kRules = {
    {1, {"POSCSH", "POSCSR", "POSASL", "POSART"}, FIRST, 6, RuleStep::kDocSelf, poscsh_Process, nullptr, nullptr},
    {2, {"POSVCA", "POSVCU", "POSVCD"}, FIRST, 6, RuleStep::kDocSelf, posvc_Process, nullptr, nullptr},
    {3, {"POSCQA", "POSCQU", "POSCQD"}, FIRST, 6, RuleStep::kDocSelf, poscq_Process, nullptr, nullptr},
    {4, {"STKMS"}, FIRST, 5, PL, stkms_Process, nullptr, nullptr},
    {5, {"STKACU"}, EX, 0, PL, sacu_Process, nullptr, TEXT("ERROR - Update Stock Master Avg.Costs NOT processed : ")},
    {6, {"STKLCU"}, EX, 0, PL, slcu_Process, nullptr, TEXT("ERROR - Update Stock Master Last.Costs NOT processed : ")},
    {7, {"STKSP"}, FIRST, 5, PL, stksp_Process, nullptr, nullptr},
    {8, {"STKAB"}, FIRST, 5, PL, stkab_Process, nullptr,
     TEXT("ERROR - Alternate Barcode NOT processed : \rStock Code : " + SC + " - Link Code : " + LC)},
    {9, {"STKAS"}, FIRST, 5, PL, stkas_Process, nullptr,
     TEXT("ERROR - Alternate Suppliers NOT processed : \rStock Code : " + SC + " - Link Code : " + LC)},
    {10, {"STKAST"}, TR, 0, PL, stkast_Process, nullptr,
     TEXT("ERROR - Alternate Stock Codes NOT processed : \rStock Code : " + SC + " - Link Code : " + LC)},
    {11, {"STKASS"}, TR, 0, PL, stkass_Process, nullptr,
     TEXT("ERROR - Associated Stock Items NOT processed : \rStock Code : " + SC + " - Link Code : " + LC)},
    {12, {"STKBOM"}, TR, 0, PL, stkbom_Process, nullptr,
     TEXT("ERROR - Bill Of Material Items NOT processed : \rStock Code : " + SC + " - BOM Code : " + LC)},
    {13, {"STKSIZ"}, TR, 0, PL, stksiz_Process, nullptr,
     TEXT("ERROR - Size Items NOT processed : \rStock Code : " + SC + " - BOM Code : " + LC)},
    {14, {"STKC0"}, FIRST, 5, PL, stkc0_Process, nullptr, TEXT("ERROR - Stock Category 0 NOT processed : " + SC)},
    {15, {"STKC1"}, FIRST, 5, PL, stkc1_Process, nullptr, TEXT("ERROR - Stock Category 1 NOT processed : " + SC)},
    {16, {"STKC2"}, FIRST, 5, PL, stkc2_Process, nullptr, TEXT("ERROR - Stock Category 2 NOT processed : " + SC)},
    {17, {"STKC3"}, FIRST, 5, PL, stkc3_Process, nullptr, TEXT("ERROR - Stock Category 3 NOT processed : " + SC)},
    {18, {"STKC4"}, FIRST, 5, PL, stkc4_Process, nullptr, TEXT("ERROR - Stock Category 4 NOT processed : " + SC)},
    {19, {"STKDEP"}, EX, 0, PL, stkdep_Process, nullptr, TEXT("ERROR - Stock Department NOT processed : " + SC)},
    {20, {"STKSD"}, FIRST, 5, PL, stksd_Process, nullptr,
     TEXT("ERROR - Stock Sub-Department NOT processed : \rDept : " + SC + " - Sub-Dept : " + LC)},
    {21, {"STKPS"}, FIRST, 5, PL, stkps_Process, nullptr, TEXT("ERROR - Stock Pack Size NOT processed : " + SC)},
    {22, {"STKPR"}, FIRST, 5, PL, stkpr_Process, nullptr,
     TEXT("ERROR - Stock Properties NOT processed : \rProp.No : " + LC + " - Prop.Code : " + SC)},
    {23, {"STKVR"}, FIRST, 5, PL, stkvr_Process, nullptr, TEXT("ERROR - Stock Variants NOT processed : " + SC)},
    {24, {"STKVX"}, FIRST, 5, PL, stkvx_Process, nullptr, TEXT("ERROR - Stock Variants Promotion NOT processed : " + DOC)},
    {25, {"STKSN"}, FIRST, 5, PL, stksn_Process, nullptr, TEXT("ERROR - Stock Season Master file NOT processed : " + SC)},
    {26, {"STKIBI"}, EX, 0, PL, stkibi_Process, nullptr, nullptr},
    {27, {"STKIBC"}, TR, 0, PL, stkibc_Process, nullptr, nullptr},
    {28, {"STKIBB"}, TR, 0, PL, stkibb_Process, nullptr, nullptr},
    {29, {"STKIBA"}, TR, 0, PL, stkiba_Process, nullptr, nullptr},
    {30, {"STKIRI"}, TR, 0, PL, stkiri_Process, nullptr, nullptr},
    {31, {"STKXA"}, FIRST, 5, PL, stkxa_Process, nullptr, nullptr},
    {32, {"STKCX"}, FIRST, 5, PL, stkcx_Process, nullptr, nullptr},
    {33, {"STKXB"}, FIRST, 5, PL, stkxb_Process, nullptr, TEXT("ERROR - Deal Sheet updates NOT processed : " + DOC)},
    {34, {"STKXC"}, FIRST, 5, PL, stkxc_Process, nullptr, nullptr},
    {35, {"STKGRV", "STKRTD"}, EX, 0, RuleStep::kGrv, nullptr, nullptr, nullptr, grv_CopyVoucher},
    {36, {"STKSRA"}, TR, 0, PL, ssra_Process, nullptr,
     TEXT("ERROR - Stock : Account Returns Pre-Authorisation NOT processed : " + ACC)},
    {37, {"STKBRD"}, TR, 0, PL, stkbrd_Process, nullptr,
     TEXT("ERROR - Stock : Product Brands Master file NOT processed : " + ACC)},
    {38, {"STKUOM"}, TR, 0, PL, stkuom_Process, nullptr,
     TEXT("ERROR - Stock : Unit of Measure Master file NOT processed : " + ACC)},
    {39, {"STKUMC"}, TR, 0, PL, stkumc_Process, nullptr,
     TEXT("ERROR - Stock : Unit of Measure Conversion file NOT processed : " + ACC)},
    {40, {"STKPCT"}, TR, 0, PL, stkpct_Process, nullptr,
     TEXT("ERROR - Stock : Product Containers Master file NOT processed : " + ACC)},
    {41, {"STKPKG"}, TR, 0, PL, stkpkg_Process, nullptr,
     TEXT("ERROR - Stock : Product Packages Master file NOT processed : " + ACC)},
    {42, {"DEBMS"}, FIRST, 5, PL, debms_Process, debcontacts_Process, nullptr},
    {43, {"DEBPA"}, FIRST, 5, PL, debpa_Process, nullptr,
     TEXT("ERROR - Debtors : Account Sale Pre-Authorisation NOT processed : " + ACC)},
    {44, {"DEBPR"}, FIRST, 5, PL, debpr_Process, nullptr,
     TEXT("ERROR - Debtors : Account Returns Pre-Authorisation NOT processed : " + ACC)},
    {45, {"DEBGRP"}, EX, 0, PL, debcg_Process, nullptr, nullptr},
    {46, {"DEBCT1"}, EX, 0, PL, debc1_Process, nullptr, nullptr},
    {47, {"DEBCT2"}, EX, 0, PL, debc2_Process, nullptr, nullptr},
    {48, {"DEBACT"}, EX, 0, PL, debcontacts_Process, nullptr, nullptr},
    {49, {"DEBRGN"}, EX, 0, PL, debrg_Process, nullptr, nullptr},
    {50, {"DEBARE"}, EX, 0, PL, debar_Process, nullptr, nullptr},
    {51, {"DEBROT"}, EX, 0, PL, debrt_Process, nullptr, nullptr},
    {52, {"DEBDL"}, FIRST, 5, PL, debdl_Process, nullptr,
     TEXT("ERROR - Debtors : Debtors Deals NOT processed : " + ACC + " - " + SC)},
    {53, {"DEBJ"}, FIRST, 4, PL, debj_Process, nullptr,
     TEXT("ERROR - Debtors : Debtors JOURNAL NOT processed : " + ACC + " - " + SC)},
    {54, {"DEBPMT", "DEBPMX"}, EX, 0, RuleStep::kDocUpload, sud_UploadDoc, spm_Process, nullptr},
    {55, {"DEBPMR", "DEBPXR"}, EX, 0, RuleStep::kDocUpload, sud_UploadDoc, spr_Process, nullptr},
    {56, {"DEBR"}, FIRST, 4, PL, debr_Process, nullptr,
     TEXT("ERROR - Debtors : Debtors Refund NOT processed : " + ACC + " - " + SC)},
    {57, {"DEBCRM"}, FIRST, 6, PL, debcrm_Process, nullptr, nullptr},
    {58, {"DEBBUD"}, FIRST, 6, PL, debbud_Process, nullptr, nullptr},
    {59, {"DEBMIN"}, TR, 0, PL, debmin_Process, nullptr, nullptr},
    {60, {"DEBMCR"}, TR, 0, PL, debmcr_Process, nullptr, nullptr},
    {61, {"PURORD"}, EX, 0, PL, puro_Process, nullptr, nullptr},
    {62, {"PURCMP"}, EX, 0, PL, purc_Process, nullptr, nullptr},
    {63, {"PUROCF"}, EX, 0, PL, purocf_Process, nullptr, nullptr},
    {64, {"PURDL"}, FIRST, 5, PL, purdls_Process, nullptr, nullptr},
    {65, {"CRDMS"}, FIRST, 5, PL, crdms_Process, nullptr, TEXT("ERROR - Creditors : Master File NOT processed : " + ACC)},
    {66, {"CRDHBY"}, EX, 0, PL, crdhby_Process, nullptr, nullptr},
    {67, {"CRDBUY"}, EX, 0, PL, crdbuy_Process, nullptr, nullptr},
    {68, {"CRDAT"}, FIRST, 5, PL, crdat_Process, nullptr,
     TEXT("ERROR - Creditors : Additional Terms NOT processed : " + ACC)},
    {69, {"CRDBR"}, FIRST, 5, PL, crdbr_Process, nullptr,
     TEXT("ERROR - Creditors : Branch/Purchasing Data NOT processed : " + ACC)},
    {70, {"CRDAC"}, FIRST, 5, PL, crdac_Process, nullptr,
     TEXT("ERROR - Creditors : Additional Contacts NOT processed : " + ACC)},
    {71, {"CRDCA"}, FIRST, 5, PL, crdca_Process, nullptr, TEXT("ERROR - Creditors : Category NOT processed : " + SC)},
    {72, {"CRDGRP"}, FIRST, 6, PL, crdgrp_Process, nullptr, TEXT("ERROR - Creditors : Groups NOT processed : " + SC)},
    {73, {"CRDCT"}, FIRST, 5, PL, crdct_Process, nullptr,
     TEXT("ERROR - Creditors : Claim Types/Reasons NOT processed : " + SC)},
    {74, {"CRDRB"}, FIRST, 5, PL, crdrb_Process, nullptr, TEXT(c.RebateCodeError)},
    {75, {"CRDXA"}, FIRST, 5, PL, crdxa_Process, nullptr, nullptr},
    {76, {"CRDSR"}, FIRST, 5, PL, crdsr_Process, nullptr,
     TEXT("ERROR - Creditors : Statement Recon Reasons NOT processed : " + SC)},
    {77, {"CRDRS"}, FIRST, 5, PL, crdrs_Process, nullptr, TEXT("ERROR - For Scale Rebates : " + T1)},
    {78, {"CRDBUD"}, FIRST, 6, PL, crdbud_Process, nullptr, nullptr},
    {79, {"GSMVPL"}, EX, 0, PL, gsmvpl_Process, nullptr, TEXT("ERROR - VIP Progress Levels Was Not Processed")},
    {80, {"GLGMST"}, EX, 0, PL, glgmst_Process, nullptr, TEXT("ERROR - GLGAccMaster Not Processed")},
    {81, {"GLGCAT"}, EX, 0, PL, glgcat_Process, nullptr, TEXT("ERROR - GLGAccCategory Not Processed")},
    {82, {"DEBDSP"}, EX, 0, PL, sysbrdsp_Process, nullptr, TEXT("ERROR - SysBRDispatch Not Processed")},
    {83, {"DEBDSR"}, EX, 0, PL, sysbddspr_Process, nullptr, TEXT("ERROR - SysBRDispatch Not Processed")},
    {84, {"SYSBR"}, FIRST, 5, PL, sysbr_Process, nullptr, nullptr},
    {85, {"SYSUSR"}, EX, 0, PL, sysusr_Process, nullptr, TEXT("ERROR - For System User : " + T1)},
    {86, {"SYSUSG"}, EX, 0, PL, sysusg_Process, nullptr, TEXT("ERROR - User Group : " + T1)},
    {87, {"SYSREP"}, EX, 0, PL, sysrep_Process, nullptr, nullptr},
    {88, {"SYSUSA"}, EX, 0, PL, sysusr_Process, nullptr, nullptr},
    {89, {"SYSUDR"}, EX, 0, PL, sysudr_Process, nullptr, nullptr},
};

}  // namespace

// Returns the one static table by reference; it is built during static initialisation and lives
// for the whole program, so callers may keep the reference.
const std::vector<Rule>& RuleTable() { return kRules; }

}  // namespace bs
