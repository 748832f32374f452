// The online-store product data of a stock item: attributes, attribute
// terms, default attributes, categories, tags, and related, up-sell and
// cross-sell products, kept per store application (AppId). The stock master
// sync copies them from HQ whenever it adds or rewrites an item at a branch
// that runs the online-store link.
#pragma once

#include "db/context.h"

namespace bs {

// Copies the eight tables of the current trigger's stock code (every link
// code) for the service's store application (AppID); rows of other
// applications are neither removed nor copied. Every table is read at HQ
// first, in the order above; only when every read has succeeded does the
// local batch receive, per table, the delete of the branch's rows followed
// by the inserts of HQ's rows, and the caller runs them with the item in
// one transaction. Then, when module parameter "222" of module "SYS" (the
// trigger's own company and branch) is "Y" ignoring case, adds the
// online-store notification. False, with ctx.LastError set and nothing
// added to the local batch, when a read fails, a value cannot be written or
// the notification cannot be built.
bool stkms_WriteOnlineData(Context& ctx);

}  // namespace bs
