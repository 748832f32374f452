#!/usr/bin/env bash
# Builds the program, creates a fresh demo suite in ./demo and runs the
# branch server on it for one tick without a window, printing the activity
# log. With --window it opens the window instead (needs a display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
rm -rf demo
build/branch-server --create-demo demo
echo
if [ "${1:-}" = "--window" ]; then
  exec build/branch-server --settings demo/branch-server.ini 01 001
fi
exec build/branch-server --headless --once --settings demo/branch-server.ini 01 001
