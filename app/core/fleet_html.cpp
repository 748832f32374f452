// The fleet report as one HTML page that stands on its own: opened from a
// file or a mail on a desk or a phone, it loads nothing from elsewhere (its
// content security policy forbids it), sorts its table by the header clicked
// (or by the column the address names after "#sort=", e.g. #sort=2-desc) and
// shows the age of each branch's backlog as bars.
#include <algorithm>
#include <cstdio>

#include "app/core/fleet.h"
#include "app/core/report_text.h"
#include "db/text.h"

namespace bs {
namespace {

// A text of HQ's as HTML text or attribute value: shown on one line without
// controls (Shown), its markup characters escaped.
std::string Html(const std::string& text) {
  // Escaping runs on what Shown returns, so each character is escaped once, and neither an element
  // nor a quoted attribute can be closed from HQ's text: a message a<b "x" becomes a&lt;b
  // &quot;x&quot;.
  const std::string shown = Shown(ValidUtf8(text));
  std::string out;
  out.reserve(shown.size());
  for (const char c : shown) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// The verdict's class: v0 OK, v1 WARNING, v2 CRITICAL, v3 UNKNOWN.
std::string VerdictClass(Verdict v) { return "v" + std::to_string(static_cast<int>(v)); }

// A table cell; `key` (when given) is what the column sorts by.
std::string Cell(const std::string& html, const std::string& key = {}, const char* cls = nullptr) {
  // The cell's content goes in as it stands, so callers pass text already through Html; every key
  // given in this file is a decimal number.
  std::string td = "<td";
  if (cls != nullptr) td += std::string(" class=\"") + cls + "\"";
  // When data-v is present, the script sorts by it instead of the cell's shown text, so an age
  // like "2h 5m" sorts by its seconds.
  if (!key.empty()) td += " data-v=\"" + key + "\"";
  return td + ">" + html + "</td>";
}

// The classes v0 to v3, set on each row and bar, colour the verdict cell and the bar fill. The
// header stays in view while the table scrolls, and aria-sort, set by the script, draws the arrow
// of the sort direction.
constexpr const char* kStyle = R"(
:root{color-scheme:light dark;--ok:#2e7d32;--warn:#b26a00;--crit:#c62828;--unk:#6a1b9a;--line:#8884}
body{font-family:system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;margin:0 auto;padding:12px;max-width:1200px;
line-height:1.35;font-size:15px}
h1{font-size:1.3em;margin:.2em 0}h2{font-size:1.1em;margin:1.2em 0 .4em}
.summary span{display:inline-block;margin:0 .6em .3em 0;font-weight:600}
.note{border-left:4px solid var(--warn);padding:.3em .6em}
.scroll{overflow-x:auto;-webkit-overflow-scrolling:touch;border:1px solid var(--line)}
table{border-collapse:collapse;min-width:100%;font-size:14px}
th,td{padding:6px 8px;border-bottom:1px solid var(--line);text-align:left;vertical-align:top;white-space:nowrap}
td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}
td.w{white-space:normal;min-width:14em;max-width:28em;overflow-wrap:anywhere}
th{position:sticky;top:0;background:Canvas;cursor:pointer;white-space:nowrap;user-select:none}
th[aria-sort=ascending]::after{content:" \25B2"}th[aria-sort=descending]::after{content:" \25BC"}
td.code{font-weight:600;white-space:nowrap}
.v0 .verdict{color:var(--ok)}.v1 .verdict{color:var(--warn)}.v2 .verdict{color:var(--crit)}.v3 .verdict{color:var(--unk)}
.verdict{font-weight:700}
.bars{display:grid;grid-template-columns:max-content 1fr max-content;gap:3px 8px;align-items:center;font-size:13px}
.track{background:#8882;height:14px;border-radius:3px;overflow:hidden}
.fill{display:block;height:100%}
.fill.v0{background:var(--ok)}.fill.v1{background:var(--warn)}.fill.v2{background:var(--crit)}.fill.v3{background:var(--unk)}
.age{font-variant-numeric:tabular-nums;white-space:nowrap}
)";

// Numeric columns (class n or data-num) compare parseFloat of the keys; the others compare text. A
// click sorts ascending unless the column is already ascending, so clicks alternate. Enter or
// space on a focused header acts as a click. #sort=2-desc sorts column 2 (Pending, counted from 0)
// descending on load; an index past the last column is ignored.
constexpr const char* kScript = R"(
(function(){
var t=document.getElementById('fleet'),b=t.tBodies[0],hs=t.tHead.rows[0].cells;
function key(r,c){var d=r.cells[c];var v=d.getAttribute('data-v');return v===null?d.textContent:v;}
function sort(c,asc){
var num=hs[c].classList.contains('n')||hs[c].hasAttribute('data-num');
var rows=Array.prototype.slice.call(b.rows);
rows.sort(function(x,y){var a=key(x,c),z=key(y,c);
var r=num?(parseFloat(a)-parseFloat(z)):a.localeCompare(z);return asc?r:-r;});
for(var j=0;j<hs.length;j++)hs[j].removeAttribute('aria-sort');
hs[c].setAttribute('aria-sort',asc?'ascending':'descending');
rows.forEach(function(r){b.appendChild(r);});}
Array.prototype.forEach.call(hs,function(h,c){
h.tabIndex=0;
h.addEventListener('click',function(){sort(c,h.getAttribute('aria-sort')!=='ascending');});
h.addEventListener('keydown',function(e){if(e.key==='Enter'||e.key===' '){e.preventDefault();h.click();}});});
var m=/^#sort=(\d+)(-desc)?$/.exec(location.hash);
if(m&&+m[1]<hs.length)sort(+m[1],!m[2]);
})();
)";

}  // namespace

std::string FleetHtml(const Fleet& f) {
  // Escaped once here, then used in both the title and the heading.
  const std::string title = "Fleet of company " + Html(f.co);
  std::string h =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
      "script-src 'unsafe-inline'\">\n<title>" +
      title + " at " + Html(f.at) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" + title +
      "</h1>\n";

  // One slot per verdict, indexed by the verdict's integer, as VerdictClass numbers them.
  int64_t counts[4] = {0, 0, 0, 0};
  for (const FleetBranch& b : f.branches) ++counts[static_cast<int>(b.verdict)];
  // The summary lists CRITICAL, then WARNING, then OK, each with its count.
  h += "<p class=\"summary\">At " + Html(f.at) + ": " + std::to_string(f.branches.size()) +
       (f.branches.size() == 1 ? " branch" : " branches") + ", worst verdict <span class=\"" +
       VerdictClass(f.worst) + "\"><span class=\"verdict\">" + VerdictName(f.worst) + "</span></span><br>";
  for (const Verdict v : {Verdict::kCritical, Verdict::kWarning, Verdict::kOk}) {
    h += "<span class=\"" + VerdictClass(v) + "\"><span class=\"verdict\">" + VerdictName(v) + "</span> " +
         std::to_string(counts[static_cast<int>(v)]) + "</span>";
  }
  h += "</p>\n";
  // The heartbeat table's problem is said once here rather than on every row.
  if (!f.heartbeat_table) {
    h += "<p class=\"note\">HQ has no heartbeat table (SVRHeartbeat): last ticks are not judged (" +
         Html(f.heartbeat_problem) + ").</p>\n";
  }
  // With no branches the page ends here, without table, bars or script.
  if (f.branches.empty()) {
    return h + "<p>No branch of the company in HQ's trigger queue or heartbeat table.</p>\n</body>\n</html>\n";
  }

  // The table, in report order; every column sorts.
  h += "<h2 id=\"branches\">Branches</h2>\n<div class=\"scroll\">\n<table id=\"fleet\">\n<thead><tr>"
       "<th>Branch</th><th data-num>Verdict</th><th class=\"n\">Pending</th><th class=\"n\">Oldest pending</th>"
       "<th class=\"n\">Failed 24h</th><th>Most frequent failure</th><th class=\"n\">Last heartbeat</th>"
       "<th>Host</th><th>Version</th><th>Why</th></tr></thead>\n<tbody>\n";
  // Also the key for a heartbeat whose LastTick is not a date and time, since tick_age_s is then
  // empty too; numerically it exceeds any real age, so such rows sort last ascending and first
  // descending.
  constexpr int64_t kNever = 999999999999;  // a missing heartbeat sorts as the oldest
  for (const FleetBranch& b : f.branches) {
    // The verdict cell sorts by the verdict's integer while showing its name. The oldest-pending
    // key is -1 without a backlog, so those rows sort below a backlog of 0 s. The failure cell
    // shows the top message's row count first, e.g. "(3) timeout".
    h += "<tr class=\"" + VerdictClass(b.verdict) + "\">" + Cell(Html(b.branch), {}, "code") +
         Cell(VerdictName(b.verdict), std::to_string(static_cast<int>(b.verdict)), "verdict") +
         Cell(std::to_string(b.pending), {}, "n") +
         Cell(b.pending > 0 ? AgeText(b.oldest_age_s) : "-", std::to_string(b.pending > 0 ? b.oldest_age_s : -1), "n") +
         Cell(std::to_string(b.failures), {}, "n") +
         Cell(b.failures > 0 ? "(" + std::to_string(b.top_message_rows) + ") " + Html(b.top_message) : "", {}, "w");
    // The cell shows "none" without a heartbeat row, and "(not a time)" after a LastTick that
    // could not be read as a date and time.
    std::string tick = "none";
    if (b.heartbeat) {
      tick = Html(b.last_tick) + (b.tick_age_s ? " (" + AgeText(*b.tick_age_s) + ")" : std::string(" (not a time)"));
    }
    // The reasons and the last error are joined by "; ", e.g. "2 failures in 24h; last error:
    // timeout".
    h += Cell(tick, std::to_string(b.tick_age_s.value_or(kNever)), "n") + Cell(Html(b.host)) + Cell(Html(b.version)) +
         Cell(Html(b.why) + (b.last_error.empty() ? "" : (b.why.empty() ? "" : "; ") + std::string("last error: ") +
                                                             Html(b.last_error)),
              {}, "w") +
         "</tr>\n";
  }
  h += "</tbody>\n</table>\n</div>\n";

  // The bars: each branch's oldest pending row, the oldest first.
  std::vector<const FleetBranch*> by_age;
  // The largest backlog age among branches with pending rows; every bar's width is relative to it.
  int64_t oldest = 0;
  for (const FleetBranch& b : f.branches) {
    by_age.push_back(&b);
    if (b.pending > 0) oldest = std::max(oldest, b.oldest_age_s);
  }
  // Oldest first; branches without pending rows get -1 and go last, and the stable sort keeps
  // report order among equal ages.
  std::stable_sort(by_age.begin(), by_age.end(), [](const FleetBranch* a, const FleetBranch* b) {
    const int64_t x = a->pending > 0 ? a->oldest_age_s : -1, y = b->pending > 0 ? b->oldest_age_s : -1;
    return x > y;
  });
  h += "<h2 id=\"age\">Backlog age</h2>\n<div class=\"bars\" role=\"list\">\n";
  for (const FleetBranch* b : by_age) {
    const int64_t age = b->pending > 0 ? b->oldest_age_s : 0;
    char width[32];
    // Percent of the oldest, one decimal: oldest 7200 s and age 1800 s give 25.0. When no branch
    // has an age above 0, every width is 0.0 and nothing is divided by zero.
    std::snprintf(width, sizeof width, "%.1f", oldest > 0 ? 100.0 * static_cast<double>(age) / oldest : 0.0);
    h += "<span class=\"code\" role=\"listitem\">" + Html(b->branch) +
         "</span><span class=\"track\"><span class=\"fill " + VerdictClass(b->verdict) + "\" style=\"width:" + width +
         "%\"></span></span><span class=\"age\">" +
         (b->pending > 0 ? AgeText(age) + " (" + std::to_string(b->pending) + ")" : std::string("none")) +
         "</span>\n";
  }
  // The script comes after the table because it looks up table#fleet as soon as it is parsed.
  h += "</div>\n<script>" + std::string(kScript) + "</script>\n</body>\n</html>\n";
  return h;
}

}  // namespace bs
