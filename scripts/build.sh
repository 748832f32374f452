#!/usr/bin/env bash
# Configures and builds a Release build in build/ (installs packages first).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# BS_WERROR=ON (as CI sets it) makes every compiler warning an error.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBS_WERROR="${BS_WERROR:-OFF}" >/dev/null
cmake --build build -j2
