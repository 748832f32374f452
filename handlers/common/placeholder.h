// Handlers of areas this version does not replicate yet. Each area lists its
// missing handlers in one macro (BS_<AREA>_PENDING); the area's header
// declares them and its placeholders.cpp defines them all with one body that
// fails with "[<TxTp>] - handler not available in this version", so such
// rows are never marked done. Building a handler means taking its name out
// of the list and writing it.
#pragma once

#include "db/context.h"

namespace bs {

// The placeholders' shared body.
bool HandlerNotAvailable(Context& ctx);

}  // namespace bs

#define BS_DECLARE_HANDLER(name) bool name(Context& ctx);
#define BS_DEFINE_PLACEHOLDER(name) \
  bool name(Context& ctx) { return HandlerNotAvailable(ctx); }
