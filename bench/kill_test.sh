#!/usr/bin/env bash
# Kill test of the branch server: every HQ trigger must take effect at the
# branch exactly once, however often the program is killed.
#
# Generates one embedded suite for branch 01/001 and copies it twice. The
# default queue is the whole suite's (suite_bench --generate-only: stock
# items and prices, POS cash and account sales, payments and journals, goods
# received, transfers, reference tables) with the money families added
# (vouchers, cheques, arriving transfers, incoming transfers with virtual-card
# PINs), each of which doubles money or stock when applied twice; --stock
# takes stock_bench's queue instead (STKMST / STKMSD, offline-till fan-out and
# the online store on). The reference copy (A) is run with
# `branch-server --headless --once` until no trigger is pending at HQ, then
# HQ sends every fifth row of some families again (Status back to '0') and A
# runs until the queue is empty once more. A row sent again runs at another
# place in B's order than in A's, so only families whose second run comes to
# the same whatever ran in between are sent again: vouchers, cheques,
# arriving and incoming transfers, goods received and journals (a price sent
# again after its own delete, or a POS document whose copy brings HQ's
# balance row back after later postings, would differ by design). The victim copy (B) is started the same way again
# and again and killed with SIGKILL after a random delay: some kills land in
# start-up, most inside a tick (in a trigger's branch work, between its branch
# work and its HQ status write, at the end of the tick), a few after the run
# ended by itself; between kills HQ sends a few of those rows again that B has
# finished. Then B runs without kills until nothing is pending, the rows not
# yet sent again are, and B runs until nothing is pending, and both copies
# are compared:
#
#   - HQ: no trigger left pending, every trigger ended with A's Status and
#     ReturnMsg;
#   - every table of every database (branch, HQ, common, PIN), as a multiset
#     of rows without RecID and the columns that hold the time of processing
#     (DTODate, DTOTime, CreateDate, CreateTime, ProcessDate, ProcessTime,
#     AppliedDate, AppliedTime, ...):
#     a row B holds more often than A is an effect applied more than once
#     (audit rows, till triggers of the fan-out, online-store notifications),
#     a row only A holds is an effect lost or left half done.
#
# Exit 0 when B equals A, 1 on any difference (with a summary), 2 when the
# test itself could not run. Not part of the tests: run it by hand.
#
#   bench/kill_test.sh [--triggers N] [--kills N] [--seed S] [--stock] [--dir DIR] [--keep]
#                      [--build DIR] [--no-build] [--ignore-column NAME|TABLE.NAME]...
set -uo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
TRIGGERS=3000
KILLS=100
SEED=$(( $(date +%s%N) / 1000 % 1000000 ))
WORK=""
KEEP=0
BUILD="$ROOT/build"
DO_BUILD=1
IGNORED=()  # further columns not compared: NAME (any table) or TABLE.NAME
STOCK=0     # stock_bench's queue instead of the whole suite's
RESEND_EVERY=5
RESEND_TYPES="'POSVCA', 'POSCQA', 'STKIBA', 'STKIBI', 'STKGRV', 'DEBJNL'"
CO=01
BRANCH=001

usage() {
  cat <<EOF
Usage: bench/kill_test.sh [options]
  --triggers N   triggers of the generated queue (default $TRIGGERS); the whole suite's queue
                 adds N/20 of each money family
  --stock        stock_bench's queue (STKMST / STKMSD, one stock item each) instead
  --kills N      times the victim copy is killed (default $KILLS)
  --seed S       seed of the random delays (default: from the clock; printed)
  --dir DIR      work folder, new or empty (default: a new folder under \${TMPDIR:-/tmp})
  --keep         keep the work folder (suites, logs)
  --build DIR    build folder with branch-server and bench/stock_bench (default build/)
  --no-build     use the programs in the build folder as they are
  --ignore-column NAME | TABLE.NAME
                 a further column that holds the time of processing and is not
                 compared (repeatable); RecID, DTODate, DTOTime, CreateDate,
                 CreateTime, ProcessDate, ProcessTime, ... never are
EOF
}

die() { echo "kill_test: $*" >&2; exit 2; }

while (($#)); do
  case "$1" in
    --triggers) TRIGGERS=${2:?}; shift 2 ;;
    --kills) KILLS=${2:?}; shift 2 ;;
    --stock) STOCK=1; shift ;;
    --seed) SEED=${2:?}; shift 2 ;;
    --dir) WORK=${2:?}; shift 2 ;;
    --keep) KEEP=1; shift ;;
    --build) BUILD=${2:?}; shift 2 ;;
    --no-build) DO_BUILD=0; shift ;;
    --ignore-column)
      [[ "${2:-}" =~ ^[A-Za-z0-9_]+(\.[A-Za-z0-9_]+)?$ ]] || die "--ignore-column wants NAME or TABLE.NAME"
      IGNORED+=("$2"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[[ "$TRIGGERS" =~ ^[1-9][0-9]*$ ]] || die "--triggers wants a positive number"
[[ "$KILLS" =~ ^[0-9]+$ ]] || die "--kills wants a number"
[[ "$SEED" =~ ^[0-9]+$ ]] || die "--seed wants a number"

# ---- Tools and programs ---------------------------------------------------------

if ! command -v sqlite3 >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends sqlite3 >/dev/null ||
    die "cannot install the sqlite3 command"
fi

if [ -z "$WORK" ]; then
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/kill-test.XXXXXX") || die "cannot create a work folder"
else
  mkdir -p "$WORK" || die "cannot create $WORK"
  [ -z "$(ls -A "$WORK")" ] || die "work folder $WORK is not empty"
  WORK=$(cd "$WORK" && pwd)
fi
mkdir -p "$WORK/logs"
RUNNING=""  # the pid of the program while it runs in the background
cleanup() {
  if [ -n "$RUNNING" ]; then kill -9 "$RUNNING" 2>/dev/null; fi
  if ((KEEP)); then echo "work folder kept: $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT
trap 'exit 2' INT TERM

if ((DO_BUILD)); then
  {
    if [ ! -f "$BUILD/build.ninja" ]; then
      "$ROOT/scripts/install-deps.sh" && cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
    fi && cmake --build "$BUILD" -j2 --target branch-server stock_bench suite_bench
  } >"$WORK/logs/build.log" 2>&1 || { tail -30 "$WORK/logs/build.log" >&2; die "the build failed in $BUILD"; }
fi
SERVER="$BUILD/branch-server"
GENERATOR="$BUILD/bench/stock_bench"
((STOCK)) || GENERATOR="$BUILD/bench/suite_bench"
[ -x "$SERVER" ] || die "no $SERVER"
[ -x "$GENERATOR" ] || die "no $GENERATOR"

sql() { sqlite3 -batch -noheader "$@"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
seconds() { printf '%d.%03d' $(( $1 / 1000 )) $(( $1 % 1000 )); }
pending() {
  sql "$1/hq.db" "SELECT COUNT(*) FROM SVRTrig WHERE [CO] = '$CO' AND [Branch] = '$BRANCH' AND [Status] = '0'"
}
# A random whole number from $1 to $2, into R (no subshell: the seed's sequence
# stays one sequence).
random_between() { R=$(( $1 + ( (RANDOM << 15) | RANDOM ) % ($2 - $1 + 1) )); }

# One start-up and tick of the program on suite $1, logging to $2; in the
# background when $3 is "&" (RUNNING holds its pid).
run_once() {
  if [ "${3:-}" = "&" ]; then
    "$SERVER" --headless --once --settings "$1/branch-server.ini" "$CO" "$BRANCH" >"$2" 2>&1 &
    RUNNING=$!
  else
    "$SERVER" --headless --once --settings "$1/branch-server.ini" "$CO" "$BRANCH" >"$2" 2>&1
  fi
}

# ---- The suites ----------------------------------------------------------------------

T0=$(now_ms)
RANDOM=$SEED
echo "kill_test: $TRIGGERS triggers, $KILLS kills, seed $SEED, work folder $WORK"
if ((STOCK)); then
  "$GENERATOR" --generate-only "$WORK/suite" --items "$TRIGGERS" --fan-out --store-link >"$WORK/logs/generate.log" 2>&1
else
  "$GENERATOR" --generate-only "$WORK/suite" --triggers "$TRIGGERS" --money $(( TRIGGERS / 20 )) \
    >"$WORK/logs/generate.log" 2>&1
fi || { cat "$WORK/logs/generate.log" >&2; die "the suite could not be generated"; }
# The rows HQ sends again: each once, after the branch has finished it.
sql "$WORK/suite/hq.db" "CREATE TABLE KillTestResent ([RecID] int PRIMARY KEY, [Sent] int)" ||
  die "cannot prepare the resends"
cp -a "$WORK/suite" "$WORK/A" && cp -a "$WORK/suite" "$WORK/B" || die "cannot copy the suite"
rm -rf "$WORK/suite"
QUEUE=$(pending "$WORK/A")
((STOCK == 0 || QUEUE == TRIGGERS)) || die "the generated queue holds $QUEUE pending triggers, not $TRIGGERS"
TRIGGERS=$QUEUE
MAX_RUNS=$(( TRIGGERS / 200 + 20 ))
# HQ sends again up to $2 of the rows to resend that the branch of suite $1
# has finished and that were not sent again yet (all of them without $2).
resend() {
  sql "$1/hq.db" "BEGIN;
    INSERT INTO KillTestResent SELECT RecID, 0 FROM SVRTrig WHERE RecID % $RESEND_EVERY = 0 AND Status <> '0'
      AND TxTp IN ($RESEND_TYPES) AND RecID NOT IN (SELECT RecID FROM KillTestResent) ORDER BY RecID
      LIMIT ${2:--1};
    UPDATE SVRTrig SET Status = '0' WHERE RecID IN (SELECT RecID FROM KillTestResent WHERE Sent = 0);
    UPDATE KillTestResent SET Sent = 1;
    COMMIT;"
}
resent() { sql "$1/hq.db" "SELECT COUNT(*) FROM KillTestResent"; }

# ---- A: the reference, never killed ----------------------------------------------------

runs=0; busy_ms=0
drain_a() {
  while [ "$(pending "$WORK/A")" -gt 0 ]; do
    ((runs < 2 * MAX_RUNS)) || { echo "kill_test: A still has pending triggers after $runs runs" >&2; exit 1; }
    ((++runs))
    t=$(now_ms)
    run_once "$WORK/A" "$WORK/logs/a-$runs.log"
    rc=$?
    busy_ms=$(( busy_ms + $(now_ms) - t ))
    ((rc == 0)) || echo "kill_test: A run $runs ended with $rc (log: logs/a-$runs.log)"
  done
}
drain_a
resend "$WORK/A"
RESENT=$(resent "$WORK/A")
drain_a
A_MS=$busy_ms
# Start-up and a poll of the empty queue: the time of a run that finds nothing.
t=$(now_ms)
run_once "$WORK/A" "$WORK/logs/a-empty.log"
STARTUP_MS=$(( $(now_ms) - t ))
# Processing time per trigger, in microseconds.
PER_TRIGGER_US=$(( (A_MS - runs * STARTUP_MS) * 1000 / (TRIGGERS + RESENT) ))
((PER_TRIGGER_US > 100)) || PER_TRIGGER_US=100
echo "A (reference): $TRIGGERS triggers and $RESENT sent again, $runs runs, $(seconds "$A_MS") s;" \
     "start-up and poll $STARTUP_MS ms, $PER_TRIGGER_US us per trigger"

# ---- B: the victim, killed again and again ------------------------------------------------
# The delay before each kill: 15% within start-up, 82% within the work of a
# share of the queue, 3% around the end of a full tick (200 triggers). The
# shares are such that the kills spread over the first 70% of the queue; the
# work window follows the progress so far when the machine runs faster or
# slower than A measured.

# Where the run was when it died, from the last line of its log (none when it
# died before the program was started).
landed() {
  [ -s "$1" ] || { echo "start-up"; return; }
  awk '
    { line = $0; sub(/^\[[^]]*\] /, "", line) }
    /Starting Server\.\.\.\./ { started = 1 }
    /Reading SvrTrig on / { polled = 1 }
    line ~ /^Processing : [0-9]+\/[0-9]+ - / { in_row = 1; code = "" }
    line ~ /^Processing : StockCode - / { code = line; sub(/^Processing : StockCode - /, "", code) }
    line ~ /Records Processed\.\.\.|NO RECORDS TO PROCESS|^Disconnecting from/ { ended = 1 }
    line != "" && line != " " { last = line }
    END {
      if (!started) print "start-up"
      else if (ended) print "tick-end"
      else if (!in_row) print (polled ? "poll" : "start-up")
      else if (last ~ /^\[[A-Z0-9]+\] - / && last !~ (" - " code "$")) print "status-write"
      else print "branch-work"
    }' "$1"
}

declare -A WHERE=([start-up]=0 [poll]=0 [branch-work]=0 [status-write]=0 [tick-end]=0 [finished]=0)
full_ms=$(( STARTUP_MS + 200 * PER_TRIGGER_US / 1000 ))
ends=$(( KILLS * 3 / 100 ))
budget=$(( TRIGGERS * 7 / 10 - ends * 200 ))
((budget >= TRIGGERS * 4 / 10)) || budget=$(( TRIGGERS * 4 / 10 ))
share=$(( budget * 100 / (82 * (KILLS > 0 ? KILLS : 1)) ))
((share > 0)) || share=1
work0_ms=$(( 2 * share * PER_TRIGGER_US / 1000 ))
((work0_ms >= 20)) || work0_ms=20
kills=0; attempts=0; drained_at=""
paced_kills=0; paced_ms=0; paced_done=0  # B's own pace, from the kills in the work window
while ((kills < KILLS)); do
  ((++attempts))
  left=$(pending "$WORK/B")
  done_so_far=$(( TRIGGERS - left ))
  if ((done_so_far >= TRIGGERS)); then drained_at=$kills; break; fi
  # The window at B's own pace once three kills measured it (the machine is
  # shared: it may run faster or slower than when A ran); then ahead of the
  # plan a shorter one, behind it a longer one (a quarter to four times).
  base_ms=$work0_ms
  if ((paced_kills >= 3 && paced_done > 0)); then base_ms=$(( 2 * share * paced_ms / paced_done )); fi
  ((base_ms >= 20)) || base_ms=20
  work_ms=$base_ms
  if ((kills >= 5)); then
    planned=$(( TRIGGERS * 7 * kills / (10 * KILLS) ))
    work_ms=$(( base_ms * (planned + 1) / (done_so_far + 1) ))
    ((work_ms <= 4 * base_ms)) || work_ms=$(( 4 * base_ms ))
    ((work_ms >= base_ms / 4)) || work_ms=$(( base_ms / 4 ))
  fi
  pick=$(( RANDOM % 100 ))
  if ((pick < 15)); then random_between 0 "$STARTUP_MS"
  elif ((pick < 97)); then random_between "$STARTUP_MS" $(( STARTUP_MS + work_ms ))
  else random_between $(( full_ms * 85 / 100 )) $(( full_ms * 105 / 100 ))
  fi
  delay=$R
  log="$WORK/logs/b-$attempts.log"
  run_once "$WORK/B" "$log" "&"
  sleep "$(seconds "$delay")"
  kill -9 "$RUNNING" 2>/dev/null
  { wait "$RUNNING"; } 2>/dev/null
  rc=$?
  RUNNING=""
  if ((rc == 137)); then
    ((++kills))
    w=$(landed "$log")
    WHERE[$w]=$(( WHERE[$w] + 1 ))
    if ((pick >= 15 && pick < 97)); then
      ((++paced_kills))
      paced_ms=$(( paced_ms + delay - STARTUP_MS ))
      paced_done=$(( paced_done + left - $(pending "$WORK/B") ))
    fi
  else
    WHERE[finished]=$(( WHERE[finished] + 1 ))
  fi
  # Between kills HQ now and then sends a few finished rows again.
  if ((RANDOM % 3 == 0)); then resend "$WORK/B" 3; fi
  if ((attempts > 4 * KILLS + 20)); then echo "kill_test: the runs end before the kills; giving up on kills"; break; fi
done
LEFT_AFTER_KILLS=$(pending "$WORK/B")

# Then without kills until nothing is pending; the rows not sent again yet
# are, and B runs until nothing is pending again.
RESENT_DURING_KILLS=$(resent "$WORK/B")
runs=0
drain_b() {
  while [ "$(pending "$WORK/B")" -gt 0 ] && ((runs < 2 * MAX_RUNS)); do
    ((++runs))
    run_once "$WORK/B" "$WORK/logs/b-final-$runs.log"
  done
}
drain_b
resend "$WORK/B"
drain_b
echo "B (victim): $kills kills in $attempts starts (${WHERE[finished]} runs ended before their kill);" \
     "$LEFT_AFTER_KILLS of $TRIGGERS triggers still pending after the kills, then $runs runs without kills;" \
     "$RESENT_DURING_KILLS rows sent again between kills, $(( $(resent "$WORK/B") - RESENT_DURING_KILLS )) after them"
[ -n "$drained_at" ] && echo "  the queue was empty after $drained_at kills: the remaining kills were not done"
echo "  kills landed in: start-up ${WHERE[start-up]}, poll ${WHERE[poll]}," \
     "a trigger's branch work ${WHERE[branch-work]}," \
     "between a trigger's branch work and its HQ status write ${WHERE[status-write]}," \
     "tick end and shut-down ${WHERE[tick-end]}"

# Triggers picked up from the queue more than once (each item has one trigger).
REPICKED=$(cat "$WORK"/logs/b-*.log | sed -n 's/^\[[^]]*\] Processing : StockCode - //p' | sort | uniq -d | wc -l)
A_REPICKED=$(cat "$WORK"/logs/a-*.log | sed -n 's/^\[[^]]*\] Processing : StockCode - //p' | sort | uniq -d | wc -l)
echo "  triggers picked up from the queue again after a kill: $REPICKED (in A: $A_REPICKED)"

# ---- Comparison ------------------------------------------------------------------------------

FAILED=0
echo
echo "Comparison of B with A:"

# HQ: the queue.
B_LEFT=$(pending "$WORK/B")
A_LEFT=$(pending "$WORK/A")
read -r SAME_STATUS OTHER_STATUS ONLY_A ONLY_B < <(sql -separator ' ' "$WORK/B/hq.db" "
  ATTACH '$WORK/A/hq.db' AS a;
  SELECT (SELECT COUNT(*) FROM main.SVRTrig b JOIN a.SVRTrig x ON x.RecID = b.RecID
           WHERE b.Status = x.Status AND b.ReturnMsg = x.ReturnMsg),
         (SELECT COUNT(*) FROM main.SVRTrig b JOIN a.SVRTrig x ON x.RecID = b.RecID
           WHERE b.Status <> x.Status OR b.ReturnMsg <> x.ReturnMsg),
         (SELECT COUNT(*) FROM a.SVRTrig x WHERE x.RecID NOT IN (SELECT RecID FROM main.SVRTrig)),
         (SELECT COUNT(*) FROM main.SVRTrig b WHERE b.RecID NOT IN (SELECT RecID FROM a.SVRTrig))")
STATUS_A=$(sql "$WORK/A/hq.db" "SELECT group_concat(s, ', ') FROM (SELECT '''' || Status || ''' x ' || COUNT(*) AS s
  FROM SVRTrig WHERE [CO] = '$CO' AND [Branch] = '$BRANCH' GROUP BY Status)")
STATUS_B=$(sql "$WORK/B/hq.db" "SELECT group_concat(s, ', ') FROM (SELECT '''' || Status || ''' x ' || COUNT(*) AS s
  FROM SVRTrig WHERE [CO] = '$CO' AND [Branch] = '$BRANCH' GROUP BY Status)")
echo "  HQ triggers: A $STATUS_A; B $STATUS_B"
echo "  $SAME_STATUS triggers ended as in A, $OTHER_STATUS with another Status or message," \
     "$B_LEFT left pending (A: $A_LEFT)"
if ((A_LEFT > 0)); then echo "  MISMATCH: the reference run left $A_LEFT triggers pending"; FAILED=1; fi
if ((B_LEFT > 0 || OTHER_STATUS > 0 || ONLY_A > 0 || ONLY_B > 0)); then
  FAILED=1
  echo "  MISMATCH: HQ trigger outcome differs (pending $B_LEFT, other outcome $OTHER_STATUS," \
       "rows only in A $ONLY_A, rows only in B $ONLY_B); first ones:"
  sql -separator ' | ' "$WORK/B/hq.db" "
    ATTACH '$WORK/A/hq.db' AS a;
    SELECT 'RecID ' || b.RecID, b.TxTp, b.StockCode, 'A: ''' || x.Status || ''' ' || substr(x.ReturnMsg, 1, 60),
           'B: ''' || b.Status || ''' ' || substr(b.ReturnMsg, 1, 60)
      FROM main.SVRTrig b JOIN a.SVRTrig x ON x.RecID = b.RecID
     WHERE b.Status <> x.Status OR b.ReturnMsg <> x.ReturnMsg ORDER BY b.RecID LIMIT 5" | sed 's/^/    /'
fi

# Columns that hold when a row was written, and the row number: never compared.
EXCLUDED="'recid','dtodate','dtotime','createdate','createtime','processdate','processtime','processeddate',
          'processedtime','applieddate','appliedtime','lastupd','serverdate','servertime','sbo_timestamp',
          'lasttick'"
EXCLUDED_IN_TABLE="''"
for c in "${IGNORED[@]}"; do
  c=${c,,}
  if [[ "$c" == *.* ]]; then EXCLUDED_IN_TABLE+=",'$c'"; else EXCLUDED+=",'$c'"; fi
done
NOT_EXCLUDED="lower(name) NOT IN ($EXCLUDED) AND lower('@TABLE@' || '.' || name) NOT IN ($EXCLUDED_IN_TABLE)"
# The column telling the kinds of rows apart in the summary of a table.
kind_of() {
  case "$1" in
    SVRTrig|OnlineSvrTrig) echo "[TxTp]" ;;
    SYSAUDIT) echo "[FieldName]" ;;
    *) echo "" ;;
  esac
}

DUP_CODES="$WORK/duplicated-items.txt"
LOST_CODES="$WORK/lost-items.txt"
: >"$DUP_CODES"; : >"$LOST_CODES"
TOTAL_DUP=0; TOTAL_NEW=0; TOTAL_MISSING=0
SUMMARY=""  # table +rows B has more / -rows of A that B lacks

# Compares every table of database file $1 in A and B.
compare_db() {
  local file=$1 a="$WORK/A/$1" b="$WORK/B/$1" table cols display kind diff dup new missing na nb maxcopies not_excluded
  local ta tb
  ta=$(sql "$a" "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'table'
                 AND name NOT LIKE 'sqlite_%' ORDER BY name)")
  tb=$(sql "$b" "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = 'table'
                 AND name NOT LIKE 'sqlite_%' ORDER BY name)")
  if [ "$ta" != "$tb" ]; then
    echo "  MISMATCH: $file holds other tables in B than in A"; FAILED=1; return
  fi
  for table in $ta; do
    not_excluded=${NOT_EXCLUDED//@TABLE@/$table}
    cols=$(sql "$a" "SELECT group_concat('[' || name || ']', ', ') FROM pragma_table_info('$table')
                      WHERE $not_excluded")
    [ -n "$cols" ] || continue
    display=$(sql "$a" "SELECT group_concat('CASE WHEN typeof([' || name || ']) = ''blob'' THEN ''<'' ||
                  length([' || name || ']) || '' bytes>'' ELSE [' || name || '] END', ' || '' | '' || ')
                  FROM pragma_table_info('$table') WHERE $not_excluded")
    diff="SELECT $cols, SUM(nb) AS nb, SUM(na) AS na FROM (
            SELECT $cols, 1 AS nb, 0 AS na FROM main.[$table] UNION ALL SELECT $cols, 0, 1 FROM a.[$table])
          GROUP BY $cols HAVING SUM(nb) <> SUM(na)"
    read -r dup new missing na nb maxcopies < <(sql -separator ' ' "$b" "ATTACH '$a' AS a;
      SELECT COALESCE(SUM(CASE WHEN na > 0 AND nb > na THEN nb - na END), 0),
             COALESCE(SUM(CASE WHEN na = 0 THEN nb END), 0),
             COALESCE(SUM(CASE WHEN nb < na THEN na - nb END), 0),
             (SELECT COUNT(*) FROM a.[$table]), (SELECT COUNT(*) FROM main.[$table]),
             COALESCE(MAX(CASE WHEN na > 0 AND nb > na THEN nb END), 0)
        FROM ($diff)")
    if ((dup == 0 && new == 0 && missing == 0)); then continue; fi
    FAILED=1
    TOTAL_DUP=$((TOTAL_DUP + dup)); TOTAL_NEW=$((TOTAL_NEW + new)); TOTAL_MISSING=$((TOTAL_MISSING + missing))
    echo "  MISMATCH: $file $table: A $na rows, B $nb rows; $dup extra copies of A's rows (up to x$maxcopies)," \
         "$new rows only in B, $missing rows only in A"
    kind=$(kind_of "$table")
    if [ -n "$kind" ]; then
      sql -separator ' ' "$b" "ATTACH '$a' AS a;
        SELECT '    ' || w || ': ' || group_concat(k || ' x ' || n, ', ') FROM (
          SELECT CASE WHEN na = 0 THEN 2 WHEN nb > na THEN 1 ELSE 3 END AS o,
                 CASE WHEN na = 0 THEN 'rows only in B' WHEN nb > na THEN 'extra copies' ELSE 'rows only in A' END AS w,
                 $kind AS k, SUM(abs(nb - na)) AS n FROM ($diff) GROUP BY 1, 2, 3 ORDER BY 1, 4 DESC)
        GROUP BY o ORDER BY o"
    fi
    SUMMARY+="${SUMMARY:+, }$table +$(( dup + new ))/-$missing"
    if [[ ", $cols," == *", [StockCode],"* ]]; then
      sql "$b" "ATTACH '$a' AS a; SELECT DISTINCT [StockCode] FROM ($diff) WHERE nb > na" >>"$DUP_CODES"
      sql "$b" "ATTACH '$a' AS a; SELECT DISTINCT [StockCode] FROM ($diff) WHERE nb < na" >>"$LOST_CODES"
    fi
    # Two rows of each sort: extra copies, rows only in B, rows only in A.
    sql -separator ' ' "$b" "ATTACH '$a' AS a;
      SELECT '    A x' || na || ', B x' || nb || ': ' || substr(r, 1, 230) FROM (
        SELECT na, nb, r, ROW_NUMBER() OVER (PARTITION BY o ORDER BY r) AS i, o FROM (
          SELECT na, nb, $display AS r, CASE WHEN na = 0 THEN 2 WHEN nb > na THEN 1 ELSE 3 END AS o FROM ($diff)))
       WHERE i <= 2 ORDER BY o, i"
  done
}

for db in branch.db hq.db common.db branch_pin.db hq_pin.db; do compare_db "$db"; done

DUP_ITEMS=$(sort -u "$DUP_CODES" | grep -c . || true)
LOST_ITEMS=$(sort -u "$LOST_CODES" | grep -c . || true)
echo
echo "Figures: $kills kills; $REPICKED triggers picked up again; HQ: $B_LEFT triggers left pending," \
     "$OTHER_STATUS with another outcome than A; branch and HQ tables: $TOTAL_DUP extra copies of A's rows and" \
     "$TOTAL_NEW rows only in B (on $DUP_ITEMS items), $TOTAL_MISSING rows of A missing or different in B" \
     "(on $LOST_ITEMS items)${SUMMARY:+ [$SUMMARY]}; $(seconds $(( $(now_ms) - T0 ))) s"
if ((FAILED)); then
  echo "FAILED: the branch after the kills differs from the branch that was never killed"
  exit 1
fi
echo "PASSED: every trigger took effect exactly once"
exit 0
