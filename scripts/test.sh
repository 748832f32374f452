#!/usr/bin/env bash
# Builds and runs every test (unit tests and scenario files) through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest -j2 --output-on-failure
