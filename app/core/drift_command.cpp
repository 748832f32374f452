/*
 * Runs the drift check from the command line and reports it. RunCompare takes the last two words
 * as the company and branch codes and every word before them as a table name. Each name is
 * resolved through FindDriftTable and duplicates are dropped; with no names, every compared table
 * is used. Inside WithHqQueue it runs CompareTable per table, locking the branch only when a
 * repair really writes. The results are printed by DriftText or DriftJson. A real repair appends
 * each mended key's line to the service's log file, and the exit code comes from the tables'
 * errors and from Remains.
 */
#include "app/core/drift_command.h"

#include <algorithm>
#include <ostream>

#include "app/core/commands.h"
#include "app/core/local_settings.h"
#include "app/core/log_files.h"
#include "app/core/report_text.h"
#include "app/core/status_command.h"
#include "db/sysgen.h"
#include "platform/platform.h"
#include "triggers/sys_control.h"

namespace bs {
namespace {

// The text report lists at most this many keys of each kind and counts the rest: 13 missing keys
// show ten and then " and 3 more". The JSON report lists every key.
constexpr size_t kKeysShown = 10;

// "1 row", "0 rows", "2 rows": only exactly one takes the singular.
std::string Plural(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Each item passes through Shown, and items are joined by ", "; the text report uses it for the
// lists of column names.
std::string JoinShown(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : ", ") + Shown(s);
  return out;
}

// "  missing: A / 1, B / 2 and 3 more"
std::string KeyLine(const char* what, const std::vector<DriftKey>& keys) {
  // Builds the line from up to kKeysShown keys, each as KeyText passed through Shown. An empty key
  // list still gives the heading, but the callers only call this when the list is not empty.
  std::string line = std::string("  ") + what + ": ";
  for (size_t i = 0; i < keys.size() && i < kKeysShown; ++i) line += (i ? ", " : "") + Shown(KeyText(keys[i]));
  if (keys.size() > kKeysShown) line += " and " + std::to_string(keys.size() - kKeysShown) + " more";
  return line + "\n";
}

// An empty list gives "[]". JsonKeys nests these lists, one inner array per key, with the values
// in the identity columns' order.
std::string JsonList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + Json(items[i]);
  return out + "]";
}

std::string JsonKeys(const std::vector<DriftKey>& keys) {
  std::string out = "[";
  for (size_t i = 0; i < keys.size(); ++i) out += (i ? "," : "") + JsonList(keys[i]);
  return out + "]";
}

// An absent error is written as JSON null, never as "".
std::string JsonOrNull(const std::string& s) { return s.empty() ? "null" : Json(s); }

// Decides what still differs for the exit code. Without a repair, or in a dry run, that is
// anything found. After a repair that wrote, the missing and different rows are taken as mended
// and only the kept extra rows remain. A repair error gives exit code 2 through the failed check
// in RunCompare anyway.
bool Remains(const TableDrift& t, const CompareRequest& r) {
  if (!r.repair || r.dry_run) return t.differs();
  return !t.kept.empty();
}

}  // namespace

// Writes one block per table and then a summary. A table that could not be compared counts as
// failed and skips the rest of its block, including its left-out columns and its repair line.
std::string DriftText(const std::vector<TableDrift>& tables, const CompareRequest& request) {
  std::string out;
  int differing = 0, failed = 0;
  for (const TableDrift& t : tables) {
    out += t.table + ": ";
    if (!t.error.empty()) {
      ++failed;
      out += "not compared: " + Shown(t.error) + "\n";
      continue;
    }
    out += std::to_string(t.hq_rows) + " at HQ, " + std::to_string(t.branch_rows) + " at the branch: ";
    if (!t.differs()) {
      out += "in step\n";
    } else {
      ++differing;
      out += std::to_string(t.missing.size()) + " missing at the branch, " + std::to_string(t.extra.size()) +
             " extra at the branch, " + std::to_string(t.different.size()) + " different\n";
      if (!t.missing.empty()) out += KeyLine("missing", t.missing);
      if (!t.extra.empty()) out += KeyLine("extra", t.extra);
      if (!t.different.empty()) {
        out += "  different:";
        for (size_t i = 0; i < t.different.size() && i < kKeysShown; ++i) {
          out += std::string(i ? "," : "") + " " + Shown(KeyText(t.different[i].key)) + " (" +
                 JoinShown(t.different[i].columns) + ")";
        }
        if (t.different.size() > kKeysShown) out += " and " + std::to_string(t.different.size() - kKeysShown) + " more";
        out += "\n";
      }
    }
    // The left-out columns are grouped by reason with a linear search, which keeps the order in
    // which each reason first appears. For example, [A: stamp, B: own, C: stamp] prints A and C
    // under "stamp" and then B under "own".
    if (!t.left_out.empty()) {
      // By reason, in the order the reasons first come.
      std::vector<std::pair<std::string, std::vector<std::string>>> by_why;
      for (const LeftOut& l : t.left_out) {
        auto it = std::find_if(by_why.begin(), by_why.end(), [&](const auto& b) { return b.first == l.why; });
        if (it == by_why.end()) it = by_why.insert(by_why.end(), {l.why, {}});
        it->second.push_back(l.column);
      }
      out += "  not compared:";
      for (size_t i = 0; i < by_why.size(); ++i) {
        out += std::string(i ? ";" : "") + " " + JoinShown(by_why[i].second) + " (" + by_why[i].first + ")";
      }
      out += "\n";
    }
    // The repair line appears only for a table that differed or whose repair failed; a table in
    // step gets no repair line even with --repair.
    if (request.repair && (t.differs() || !t.repair_error.empty())) {
      const char* verb = request.dry_run ? "  would repair: " : "  repaired: ";
      out += verb + Plural(t.written, "row", "rows") + " copied from HQ, " + std::to_string(t.removed) + " removed\n";
      if (!t.kept.empty()) out += KeyLine("kept (no trigger type removes them, or its handler kept them)", t.kept);
      if (!t.repair_error.empty()) out += "  repair stopped: " + Shown(t.repair_error) + "\n";
    }
  }
  // When nothing differs and nothing failed, the function returns early, so the dry-run note
  // appears only when something differed or failed.
  out += Plural(static_cast<int64_t>(tables.size()), "table", "tables") + " compared: ";
  if (differing == 0 && failed == 0) return out + "nothing differs.\n";
  out += std::to_string(differing) + " with differences";
  if (failed > 0) out += ", " + std::to_string(failed) + " not compared";
  out += ".\n";
  if (request.repair && request.dry_run) out += "Dry run: nothing was changed.\n";
  return out;
}

// Builds one object per table, including tables that could not be compared, which carry their
// error. The "repair" object is present only with --repair, and "cost" is always present.
std::string DriftJson(const std::string& co, const std::string& branch, const std::vector<TableDrift>& tables,
                      const CompareRequest& request) {
  std::string out = "{\"company\":" + Json(co) + ",\"branch\":" + Json(branch) + ",\"tables\":[";
  bool any = false;
  for (size_t i = 0; i < tables.size(); ++i) {
    const TableDrift& t = tables[i];
    // The top-level "differs" counts only found differences, not comparison or repair errors.
    any = any || t.differs();
    out += std::string(i ? "," : "") + "{\"table\":" + Json(t.table) + ",\"key\":" + JsonList(t.identity) +
           ",\"error\":" + JsonOrNull(t.error) + ",\"hq_rows\":" + std::to_string(t.hq_rows) +
           ",\"branch_rows\":" + std::to_string(t.branch_rows) + ",\"missing\":" + JsonKeys(t.missing) +
           ",\"extra\":" + JsonKeys(t.extra) + ",\"different\":[";
    for (size_t d = 0; d < t.different.size(); ++d) {
      out += std::string(d ? "," : "") + "{\"key\":" + JsonList(t.different[d].key) +
             ",\"columns\":" + JsonList(t.different[d].columns) + "}";
    }
    out += "],\"not_compared\":[";
    for (size_t l = 0; l < t.left_out.size(); ++l) {
      out += std::string(l ? "," : "") + "{\"column\":" + Json(t.left_out[l].column) +
             ",\"why\":" + Json(t.left_out[l].why) + "}";
    }
    out += "]";
    if (request.repair) {
      out += ",\"repair\":{\"dry_run\":" + std::string(request.dry_run ? "true" : "false") +
             ",\"copied\":" + std::to_string(t.written) + ",\"removed\":" + std::to_string(t.removed) +
             ",\"kept\":" + JsonKeys(t.kept) + ",\"error\":" + JsonOrNull(t.repair_error) + "}";
    }
    out += ",\"cost\":{\"chunks\":" + std::to_string(t.chunks) + ",\"chunks_differing\":" +
           std::to_string(t.chunks_differing) + ",\"statements\":" + std::to_string(t.statements) +
           ",\"figure_rows\":" + std::to_string(t.figure_rows) + ",\"rows_fetched\":" +
           std::to_string(t.rows_fetched) + ",\"bytes_read\":" + std::to_string(t.bytes_read) + "}}";
  }
  return out + "],\"differs\":" + (any ? "true" : "false") + "}";
}

int RunCompare(const Clock& clock, CycleConfig config, const std::vector<std::string>& words,
               const CompareRequest& request, std::ostream& out, std::ostream& err) {
  // Even with no table named, the two codes are needed; too few words gives exit code 2 before
  // anything is opened.
  if (words.size() < 2) {
    err << "Name the company and branch codes after the tables: --compare [TABLE...] CO BRANCH\n";
    return 2;
  }
  // Every word except the last two must name a compared table.
  const std::vector<std::string> codes(words.end() - 2, words.end());
  std::vector<const DriftTable*> tables;
  for (auto w = words.begin(); w != words.end() - 2; ++w) {
    const DriftTable* t = FindDriftTable(*w);
    if (t == nullptr) {
      std::string known;
      // An unknown name fails the whole command and lists every compared table's branch name, in
      // catalogue order.
      for (const DriftTable& d : DriftTables()) known += (known.empty() ? "" : ", ") + DriftTableName(d);
      err << "No compared table is named " << Shown(*w) << ". The tables compared are: " << known << "\n";
      return 2;
    }
    // Duplicates are detected by pointer into the static catalogue. Because FindDriftTable ignores
    // letter case, "stkmaster STKMaster" compares the table once, in first-mention order.
    if (std::find(tables.begin(), tables.end(), t) == tables.end()) tables.push_back(t);
  }
  if (tables.empty()) {
    for (const DriftTable& d : DriftTables()) tables.push_back(&d);
  }
  // The two flags from the request overwrite those in the copied options, so CompareTable and this
  // function can never disagree about repair or dry run.
  DriftOptions options = request.options;
  options.repair = request.repair;
  options.dry_run = request.dry_run;
  // Only a repair that is not a dry run writes: it alone sets the day and period, takes the branch
  // lock and appends to the log file.
  const bool writes = request.repair && !request.dry_run;

  const std::string path = FolderOf(config.settings_path) + platform::Separator() + kServiceLogFile;
  std::vector<TableDrift> results;
  std::string log;
  bool another_server = false;
  // When another_server comes back set, the failure is reported as a running branch server rather
  // than as a plain error.
  const Status s = WithHqQueue(
      clock, std::move(config), codes, /*open_branch=*/true, &log,
      [&](Context& ctx) {
        if (ctx.data.Corvane == nullptr || !ctx.data.Corvane->IsOpen()) {
          return Status::Error("the branch database cannot be opened");
        }
        sc_GetSharedBranches(ctx);  // tables scoped by a shared branch refuse without it
        if (writes) sg_SetTodayAndPeriod(ctx);
        for (const DriftTable* t : tables) {
          // Tables run in catalogue order (or in the order named). A table's own error stays in
          // its TableDrift and does not stop the rest, and its mended-key lines also go to
          // sg_WriteLog before the next table starts.
          results.push_back(CompareTable(ctx, *t, options));
          for (const std::string& line : results.back().log) sg_WriteLog(ctx, line);
        }
        return Status::OK();
      },
      /*lock_branch=*/writes, &another_server);
  // When the run as a whole fails, no report is printed, only the buffered log and the reason,
  // with exit code 2.
  if (!s.ok()) {
    err << log;
    if (another_server) {
      err << "A branch server is running for " << codes[0] << "/" << codes[1]
          << ": stop it before a repair (or compare without --repair).\n";
    } else {
      err << "Cannot compare: " << s.message() << "\n";
    }
    return 2;
  }
  out << (request.json ? DriftJson(codes[0], codes[1], results, request) + "\n" : DriftText(results, request));

  // The activity log: a line per mended key, in the service's log.
  size_t lines = 0;
  // Every line of this run is stamped with the same time. A line that cannot be appended warns and
  // the loop moves on, and the "Logged in" note appears only in text mode and only if at least one
  // line was written.
  if (writes) {
    const LocalDateTime now = clock.Now();
    for (const TableDrift& t : results) {
      for (const std::string& line : t.log) {
        if (!AppendServiceLogLine(path, now, line)) {
          err << "WARNING: the log " << path << " cannot be written: " << Shown(line) << "\n";
        } else {
          ++lines;
        }
      }
    }
    if (lines > 0 && !request.json) out << "Logged in " << path << "\n";
  }
  bool failed = false, remains = false;
  for (const TableDrift& t : results) {
    failed = failed || !t.error.empty() || !t.repair_error.empty();
    remains = remains || Remains(t, request);
  }
  // 2 when any table failed to compare or to repair, otherwise 1 when something remains (see
  // Remains), otherwise 0.
  return failed ? 2 : remains ? 1 : 0;
}

}  // namespace bs
