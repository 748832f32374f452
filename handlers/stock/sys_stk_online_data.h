// The online-store product data of a stock item: attributes, attribute
// terms, default attributes, categories, tags, and related, up-sell and
// cross-sell products, kept per store application (AppId). The stock master
// sync copies them from HQ whenever it adds or rewrites an item at a branch
// that runs the online-store link.
#pragma once

#include <string>
#include <vector>

#include "db/context.h"

namespace bs {

// Copies the eight tables of the current trigger's stock code for the
// service's store application (AppID); rows of other applications are
// neither removed nor copied. Each table is read at HQ first, and only when
// every read has succeeded does the local batch receive, per table, the
// delete of the branch's rows followed by the inserts of HQ's rows; the
// caller runs them with the item in one transaction. Then, when module
// parameter "222" of module "SYS" (the trigger's own company and branch) is
// "Y" ignoring case, adds the online-store notification. False, with
// ctx.LastError set and nothing added to the local batch, when a read fails
// or the notification cannot be built.
bool stkms_WriteOnlineData(Context& ctx);

// One copy step: reads HQ's rows of the table for application `app_id` and
// the trigger's stock code and appends the delete and the inserts to `out`.
bool stkms_WooProductAttributes(Context& ctx, int app_id, std::vector<std::string>* out);
bool stkms_WooProductAttributeTerms(Context& ctx, int app_id, std::vector<std::string>* out);
bool stkms_WooProductDefaultAttributes(Context& ctx, int app_id, std::vector<std::string>* out);
bool stkms_WooProductCategories(Context& ctx, int app_id, std::vector<std::string>* out);
bool stkms_WooProductTags(Context& ctx, int app_id, std::vector<std::string>* out);
bool stkms_WooRelatedProducts(Context& ctx, int app_id, std::vector<std::string>* out);
bool stkms_WooUpSellProducts(Context& ctx, int app_id, std::vector<std::string>* out);
bool stkms_WooCrossSellProducts(Context& ctx, int app_id, std::vector<std::string>* out);

}  // namespace bs
