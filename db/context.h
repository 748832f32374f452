// The process-wide values of one branch server run, in one object passed by
// reference to every routine. It is built from each layer's part, declared
// in that layer's own header: the database session, identity, service
// settings and tick values (db/session.h), the dispatch state and fan-out
// values (triggers/dispatch_state.h), the audit values
// (records/audit_values.h). Members are reached directly (ctx.batch1,
// ctx.trig, ctx.audit) whichever part holds them.
#pragma once

#include "db/session.h"
#include "db/ui.h"
#include "platform/clock.h"
#include "records/audit_values.h"
#include "triggers/dispatch_state.h"

namespace bs {

struct Context : Identity, DbSession, TickValues, DispatchState {
  Context(const Clock& c, Ui& u) : DbSession(c), clock(c), ui(u) {
    ErrorList.on_add = [this](const std::string& text) { ui.ErrorListed(text); };
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  const Clock& clock;
  Ui& ui;

  ServiceSettings svc;
  AuditValues audit;
  FanOutValues otl;

  const std::string& DefCO() const { return svc.DefCO; }
  const std::string& DefBranch() const { return svc.DefBranch; }
};

}  // namespace bs
