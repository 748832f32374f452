#include "app/core/status_command.h"

#include <ostream>
#include <sstream>

#include "app/core/backlog.h"
#include "app/core/headless.h"

namespace bs {

int RunStatus(const Clock& clock, CycleConfig config, const std::vector<std::string>& codes, bool json,
              std::ostream& out, std::ostream& err) {
  std::ostringstream log;
  StreamUi ui(log, log);
  Context ctx(clock, ui);
  config.escaped_errors = EscapedErrors::kLogAndContinue;
  config.lock_branch = false;  // it only reads, beside a running server
  TfrmVBIS000 form(ctx, config);
  form.FormShow(codes);
  form.RequestStop();  // no tick runs here
  if (!form.StartupDone()) {
    err << log.str() << "Start-up failed: the backlog cannot be read.\n";
    form.FormClose();
    return 1;
  }
  Status s = ctx.data.Connect_HQ_Corvane(ctx);
  Backlog backlog;
  if (s.ok()) {
    // The branch only adds what it applied without the status reaching HQ.
    ctx.data.Connect_Branch_Corvane(ctx);
    s = ReadBacklog(ctx, clock.Now(), &backlog);
  }
  ctx.data.CloseALLDatabases(ctx, "N");
  form.FormClose();
  if (!s.ok()) {
    err << log.str() << "Cannot read the trigger queue at HQ: " << s.message() << "\n";
    return 1;
  }
  out << (json ? BacklogJson(backlog) + "\n" : BacklogText(backlog));
  return 0;
}

}  // namespace bs
