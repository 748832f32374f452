#!/usr/bin/env bash
# Builds a Release build with the benchmarks and runs the stock master benchmark (not a test):
# 10,000 mixed STKMST/STKMSD triggers through the branch server's own cycle,
# the same work done by a lean program straight against SQLite (the limit),
# and the cost per trigger on a branch of 10,000 versus 1,000,000 items.
# Options are passed on (scripts/bench.sh --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
cmake --build build -j2 --target benchmarks >/dev/null
exec build/bench/stock_bench "$@"
