#!/bin/sh
# Checks that every statement shape the scenario files sent (their statement
# traces, on both engines) and one demo tick sends, and the schema's DDL and
# the statements only SQL Server gets, parse as T-SQL, and that every literal
# they write into a column converts into its type.
#   run.sh TRACE_DIR SCENARIO_DIR PROGRAM WORK_DIR SCHEMA_DIR
# TRACE_DIR holds <file>_<engine>.trace (and _program.trace) of each scenario
# file of SCENARIO_DIR, written by the scenario cases with BS_TRACE_SQL_DIR set
# (under CTest they run before this check, as its fixture).
set -eu
traces=$1 scenarios=$2 program=$3 work=$4 schema=$5
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -d "$here/node_modules/node-sql-parser" ]; then
  echo "node-sql-parser is not installed: run 'npm ci' in $here (scripts/test.sh does)" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
# Only the traces of the scenario files there are now; each one's must exist.
set --
for file in "$scenarios"/*.test; do
  name=$(basename "$file" .test)
  for engine in embedded odbc; do
    if [ ! -f "$traces/${name}_$engine.trace" ]; then
      echo "no statement trace of scenario $name on $engine in $traces: run the scenario cases first" \
           "(CTest runs them before this check)" >&2
      exit 1
    fi
    set -- "$@" "$traces/${name}_$engine.trace"
    if [ -f "$traces/${name}_${engine}_program.trace" ]; then set -- "$@" "$traces/${name}_${engine}_program.trace"; fi
  done
done
"$program" --create-demo "$work/demo" >/dev/null
if ! "$program" --headless --once --settings "$work/demo/branch-server.ini" --trace-sql "$work/demo.trace" \
    01 001 >"$work/demo.log" 2>&1; then
  cat "$work/demo.log" >&2
  exit 1
fi
# Every literal written into a column, or compared with one, converts into
# the column's declared type (--types).
exec node "$here/check.js" --allow "$here/allowlist.txt" --types "$@" "$work/demo.trace" "$schema"/*.sql \
  "$here/sqlserver_only.sql"
