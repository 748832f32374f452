#!/usr/bin/env bash
# Cross-builds the headless program and its tests for Windows with MinGW-w64
# in build-windows/ (the window is left out). Installs what it needs; SQLite
# is built from Debian's own source package, fmt and CLI11 are used as
# headers, GoogleTest from Debian's sources.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
pkgs=(g++-mingw-w64-x86-64-posix wine64 googletest libfmt-dev libcli11-dev tcl gcc make cmake ninja-build dpkg-dev sqlite3)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

deps="$root/build-windows/deps"
if [ ! -f "$deps/sqlite/sqlite3.c" ]; then
  # Debian's source of the SQLite the Linux build links, made into its
  # amalgamation.
  if ! grep -rqs '^deb-src .*debian' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo 'deb-src http://deb.debian.org/debian bookworm main' | $sudo tee /etc/apt/sources.list.d/branch-server-src.list >/dev/null
    $sudo apt-get update -qq
  fi
  src="$root/build-windows/sqlite-src"
  rm -rf "$src" && mkdir -p "$src/build"
  (cd "$src" && apt-get source -qq sqlite3 >/dev/null 2>&1)
  (cd "$src/build" && ../sqlite3-*/configure --quiet >/dev/null && make -s sqlite3.c >/dev/null)
  mkdir -p "$deps/sqlite"
  cp "$src/build/sqlite3.c" "$src/build/sqlite3.h" "$deps/sqlite/"
fi
mkdir -p "$deps/include"
# With their times kept, so a warm build compiles nothing again.
cp -a /usr/include/fmt /usr/include/CLI "$deps/include/"

cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DBS_WIN_DEPS="$deps" -DBS_WERROR="${BS_WERROR:-OFF}" >/dev/null
cmake --build build-windows -j2 --target branch-server unit_tests scenario_tests
