#!/usr/bin/env bash
# Builds the unit tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-sanitize/ (no window) and runs every unit test and scenario file
# under them on both engines; any report fails the run. CI runs it once per
# run (scripts/test.sh installs what it needs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBS_SANITIZE=ON -DBS_WITH_QT=OFF \
  -DBS_WERROR="${BS_WERROR:-OFF}" >/dev/null
cmake --build build-sanitize -j2 --target unit_tests scenario_tests bs_nocase branch-server
# Leaks are not checked: the ODBC driver manager keeps what it loads.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build-sanitize/tests/unit_tests --gtest_brief=1
build-sanitize/tests/scenario_tests --gtest_brief=1
