#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; only
# what is missing, so a prepared machine pays nothing.
set -euo pipefail
pkgs=(cmake ninja-build g++ ccache pkg-config libsqlite3-dev unixodbc-dev libsqliteodbc tdsodbc libicu-dev
      libfmt-dev libcli11-dev libgtest-dev qt6-base-dev chromium)
# systemd-analyze checks the systemd unit (a test); installing the package in
# a container starts nothing.
pkgs+=(systemd)
# Node.js runs the T-SQL check of the tests; a machine that already has node
# and npm (from any source) keeps them.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then pkgs+=(nodejs npm); fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# tdsodbc registers its driver as "FreeTDS" unless that was declined when it
# was installed; the program and its tests use that name.
if command -v odbcinst >/dev/null && ! odbcinst -q -d -n FreeTDS >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo odbcinst -i -d -f /usr/share/tdsodbc/odbcinst.ini >/dev/null
fi
