/*
 * Copies the eight online-store product tables of one stock item from HQ into the local batch for
 * the stock master sync. Every table gets a copy plan from WooPlan over the same two keys, so each
 * table is read and written by store application and stock code alone. AddCopy receives all eight
 * plans in one call, and the notification is added only after all of them have succeeded. The same
 * plans are also handed out by name through SysStkOnlineDataCopyPlans.
 */
#include "handlers/stock/sys_stk_online_data.h"

#include "db/sysgen.h"
#include "db/text.h"
#include "handlers/common/copy_plan.h"
#include "handlers/plan_catalogue.h"
#include "handlers/stock/sys_stk_master.h"
#include "records/stk_columns.h"

namespace bs {
namespace {

// The rows of one item in one table: the service's store application and
// the trigger's stock code, whatever their link code; copied as HQ holds
// them.
constexpr CopyKey kWooKeys[] = {{"AppId", kKeyAppID}, {"StockCode", KeyTrigger(&TriggerRow::StockCode)}};

// Only the column table and the read error differ between the eight plans; the keys are shared,
// and every other plan field keeps its default.
constexpr CopyPlan WooPlan(const ColumnTable& (*columns)(), const char* read_error) {
  return CopyPlan{.columns = columns, .keys = kWooKeys, .read_error = read_error};
}

// Shared by six of the plans; the up-sell and cross-sell plans carry their own wording.
constexpr const char* kObjectError = "SQL Error Reading object \"{table}\". Details: {}";

const CopyPlan kWooProductAttributes = WooPlan(WooProductAttributesColumns, kObjectError);
const CopyPlan kWooProductAttributeTerms = WooPlan(WooProductAttributeTermsColumns, kObjectError);
const CopyPlan kWooProductDefaultAttributes = WooPlan(WooProductDefaultAttributesColumns, kObjectError);
const CopyPlan kWooProductCategories = WooPlan(WooProductCategoriesColumns, kObjectError);
const CopyPlan kWooProductTags = WooPlan(WooProductTagsColumns, kObjectError);
const CopyPlan kWooRelatedProducts = WooPlan(WooRelatedProductsColumns, kObjectError);
const CopyPlan kWooUpSellProducts =
    WooPlan(WooUpSellProductsColumns, "[stkms_WooUpSellProducts] SQL Error Reading : WooUpSellProducts\r{}");
const CopyPlan kWooCrossSellProducts =
    WooPlan(WooCrossSellProductsColumns, "[stkms_WooCrossSellProducts] SQL Error Reading : WooCrossSellProducts\r{}");

}  // namespace

bool stkms_WriteOnlineData(Context& ctx) {
  // Any return before Keep leaves the guard to drop what this call added, so a failed read leaves
  // no deletes queued for the caller's transaction.
  BatchGuard guard(ctx.batch1);
  if (!AddCopy(ctx, {&kWooProductAttributes, &kWooProductAttributeTerms, &kWooProductDefaultAttributes,
                     &kWooProductCategories, &kWooProductTags, &kWooRelatedProducts, &kWooUpSellProducts,
                     &kWooCrossSellProducts})) {
    return false;
  }
  // The parameter is looked up with the trigger's company and branch, not this server's. Any value
  // other than "Y" (case ignored) skips the notification without an error.
  if (EqualsNoCase(GetModuleParameter(ctx, ctx.trig.CO, ctx.trig.Branch, "SYS", "222"), "Y") &&
      !stkms_WriteOnlineSvrTrig(ctx)) {
    return false;
  }
  // Reached only after every table and the notification were added, so the batch keeps either all
  // of them or none.
  guard.Keep();
  return true;
}

// Appends each of the eight plans under a name prefixed with this file. The plans are file-scope
// constants, so the pointers stay valid for the whole run.
void SysStkOnlineDataCopyPlans(std::vector<NamedPlan>* out) {
  out->insert(out->end(), {{"sys_stk_online_data: kWooProductAttributes", &kWooProductAttributes},
                            {"sys_stk_online_data: kWooProductAttributeTerms", &kWooProductAttributeTerms},
                            {"sys_stk_online_data: kWooProductDefaultAttributes", &kWooProductDefaultAttributes},
                            {"sys_stk_online_data: kWooProductCategories", &kWooProductCategories},
                            {"sys_stk_online_data: kWooProductTags", &kWooProductTags},
                            {"sys_stk_online_data: kWooRelatedProducts", &kWooRelatedProducts},
                            {"sys_stk_online_data: kWooUpSellProducts", &kWooUpSellProducts},
                            {"sys_stk_online_data: kWooCrossSellProducts", &kWooCrossSellProducts}});
}

}  // namespace bs
