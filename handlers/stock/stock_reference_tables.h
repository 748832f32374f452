// The stock reference tables of the company this server serves, each copied
// from HQ by a member of one family: the branch rows a trigger concerns
// (the whole company's, one item's, or one code's) are replaced by HQ's.
//
//   company   STKCategory0..4, STKDept with STKSubDept, STKProperty,
//             StkVariant, STKBrands, STKUOMUnits, STKUOMConversion,
//             STKUOMContainer, STKUOMPackage
//   item      STKAltBarcodes, STKAltSuppliers, STKAltStockCodes,
//             STKMstAssItems, STKBOMHdr with STKBOMDet, STKMstSizes
//   one code  STKSubDept, STKPack, STKSEASON, STKVarPromHdr with STKVarPromDet
//
// HQ is read before the branch is touched, and each member's deletes and
// inserts run in one transaction (variants in executions of 1000 rows,
// still one transaction): a failed read or write leaves the branch as it
// was. Where HQ has no rows the branch ends as HQ is (emptied), and the
// member succeeds or fails as its table says; departments and variant
// promotions, which copy two tables, fail without touching either. The delete types "STKPSD",
// "STKSND" and "STKVXD" remove the branch rows by the trigger's key without
// reading HQ.
#pragma once

#include "db/context.h"

namespace bs {

bool stkc0_Process(Context& ctx);   // SysSTKCategory0
bool stkc1_Process(Context& ctx);   // SysSTKCategory1
bool stkc2_Process(Context& ctx);   // SysSTKCategory2
bool stkc3_Process(Context& ctx);   // SysSTKCategory3
bool stkc4_Process(Context& ctx);   // SysSTKCategory4
bool stkdep_Process(Context& ctx);  // SysStkDept
bool stksd_Process(Context& ctx);   // SysStkSubDept
bool stkps_Process(Context& ctx);   // SysStkPack
bool stkpr_Process(Context& ctx);   // SysStkProperty
bool stkvr_Process(Context& ctx);   // SysStkVariant
bool stkvx_Process(Context& ctx);   // SysStkVariantPromo
bool stksn_Process(Context& ctx);   // SysStkSeason
bool stkab_Process(Context& ctx);   // SysStkAltBarcode
bool stkas_Process(Context& ctx);   // SysStkAltSuppliers
bool stkast_Process(Context& ctx);  // SysStkAltStockCodes
bool stkass_Process(Context& ctx);  // SysStkAssStockItems
bool stkbom_Process(Context& ctx);  // SysStkBillOfMaterial
bool stksiz_Process(Context& ctx);  // SysStkSizeItem
bool stkbrd_Process(Context& ctx);  // SysSTKBrands
bool stkuom_Process(Context& ctx);  // SysSTKUOMUnits
bool stkumc_Process(Context& ctx);  // SysSTKUOMConversion
bool stkpct_Process(Context& ctx);  // SysSTKUOMContainer
bool stkpkg_Process(Context& ctx);  // SysSTKUOMPackage

}  // namespace bs
