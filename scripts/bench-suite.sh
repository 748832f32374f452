#!/usr/bin/env bash
# Builds a Release build with the benchmarks and runs the whole-suite benchmark (not a test):
# 20,000 triggers of every family through the branch server's own cycle on
# the embedded engine and on the ODBC engine, the floor, the backlog drained
# with Queue/CatchUp off and on, and the program itself: as a service against
# a loop of --once runs, and 1, 4 and 8 branch servers against one HQ.
# Options are passed on (scripts/bench-suite.sh --help lists them;
# --triggers 2000 for a quick run).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
cmake --build build -j2 --target benchmarks >/dev/null
exec build/bench/suite_bench "$@"
