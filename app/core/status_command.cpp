#include "app/core/status_command.h"

#include <ostream>
#include <sstream>

#include "app/core/backlog.h"
#include "app/core/headless.h"
#include "db/sysgen.h"

namespace bs {

Status WithHqQueue(const Clock& clock, CycleConfig config, const std::vector<std::string>& codes, bool open_branch,
                   std::string* log, const std::function<Status(Context&)>& body, bool lock_branch,
                   bool* another_server) {
  std::ostringstream lines;
  StreamUi ui(lines, lines);
  Context ctx(clock, ui);
  config.escaped_errors = EscapedErrors::kLogAndContinue;
  config.lock_branch = lock_branch;  // without it, it works beside a running server
  TfrmVBIS000 form(ctx, config);
  form.FormShow(codes);
  form.RequestStop();  // no tick runs here
  if (another_server != nullptr) *another_server = form.AnotherServer();
  Status s = form.StartupDone() ? Status::OK() : Status::Error("start-up failed (settings file, common database or service row)");
  if (s.ok()) {
    s = ctx.data.Connect_HQ_Corvane(ctx);
    if (!s.ok()) s = Status::Error("HQ cannot be reached: " + s.message());
  }
  if (s.ok()) {
    // Without the branch the body still reads HQ's queue; the log says why.
    if (open_branch) {
      if (const Status b = ctx.data.Connect_Branch_Corvane(ctx); !b.ok()) {
        sg_WriteLog(ctx, "The branch cannot be reached: " + b.message());
      }
    }
    s = body(ctx);
  }
  ctx.data.CloseALLDatabases(ctx, CloseDisplay::kSilent);
  form.FormClose();
  *log = lines.str();
  return s;
}

int RunStatus(const Clock& clock, CycleConfig config, const std::vector<std::string>& codes, bool json,
              std::ostream& out, std::ostream& err) {
  Backlog backlog;
  std::string log;
  const Status s = WithHqQueue(clock, std::move(config), codes, /*open_branch=*/true, &log, [&](Context& ctx) {
    // The branch only adds what it applied without the status reaching HQ.
    return ReadBacklog(ctx, clock.Now(), &backlog);
  });
  if (!s.ok()) {
    err << log << "Cannot read the trigger queue at HQ: " << s.message() << "\n";
    return 1;
  }
  out << (json ? BacklogJson(backlog) + "\n" : BacklogText(backlog));
  return 0;
}

}  // namespace bs
