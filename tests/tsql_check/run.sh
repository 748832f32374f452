#!/bin/sh
# Runs the scenario files (both engines) and one demo tick with the statement
# trace on, then checks that every statement shape they sent, and the
# schema's DDL and the statements only SQL Server gets, parse as T-SQL, and
# that every literal they write into a column converts into its type.
#   run.sh UNIT_TESTS PROGRAM WORK_DIR SCHEMA_DIR
set -eu
unit_tests=$1 program=$2 work=$3 schema=$4
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -d "$here/node_modules/node-sql-parser" ]; then
  echo "node-sql-parser is not installed: run 'npm ci' in $here (scripts/test.sh does)" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work/traces"
if ! BS_TRACE_SQL_DIR="$work/traces" "$unit_tests" --gtest_filter='Scenarios*' >"$work/scenarios.log" 2>&1; then
  cat "$work/scenarios.log" >&2
  exit 1
fi
"$program" --create-demo "$work/demo" >/dev/null
if ! "$program" --headless --once --settings "$work/demo/branch-server.ini" --trace-sql "$work/traces/demo.trace" \
    01 001 >"$work/demo.log" 2>&1; then
  cat "$work/demo.log" >&2
  exit 1
fi
status=0
node "$here/check.js" --allow "$here/allowlist.txt" "$work"/traces/*.trace "$schema"/*.sql "$here/sqlserver_only.sql" ||
  status=1
# Every literal written into a column, or compared with one, converts into
# the column's declared type.
node "$here/types.js" "$work"/traces/*.trace "$schema"/*.sql || status=1
exit $status
