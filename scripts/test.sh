#!/usr/bin/env bash
# Builds and runs every test (unit tests and scenario files) through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
# The T-SQL check's parser, at the version its lock file pins; installed again
# only when the lock file changed.
(
  cd tests/tsql_check
  if ! cmp -s package-lock.json node_modules/.installed-lock 2>/dev/null; then
    npm ci --no-audit --no-fund --loglevel=error
    cp package-lock.json node_modules/.installed-lock
  fi
)
cd build
QT_QPA_PLATFORM=offscreen ctest -j"$(nproc)" --output-on-failure
