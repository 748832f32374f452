#!/usr/bin/env bash
# Builds a Release build and runs the whole-suite benchmark (not a test):
# 20,000 triggers of every family through the branch server's own cycle on
# the embedded engine and on the ODBC engine, the floor, and the backlog
# drained with Queue/CatchUp off and on. Options are passed on
# (scripts/bench-suite.sh --help lists them; --triggers 2000 for a quick run).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
exec build/bench/suite_bench "$@"
