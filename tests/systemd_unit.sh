#!/bin/sh
# The systemd unit scripts/branch-server.service as systemd reads it, with
# its folder /opt/branch-server pointed at a folder holding the built
# program: `systemd-analyze verify` must take every line without a word
# (an unknown or misspelt key, a value it cannot parse, a program that is not
# there are only warnings to it, so any output fails the test), the unit must
# be a notify service with a watchdog that restarts on failure, and the
# hardening must keep `systemd-analyze security` at an exposure of 2.0 or
# less ("OK").
# Usage: systemd_unit.sh PROGRAM UNIT-FILE WORK-FOLDER
set -eu
program=$1
unit=$2
work=$3
rm -rf "$work"
mkdir -p "$work/opt"
cp "$program" "$work/opt/branch-server"
sed -e "s|/opt/branch-server|$work/opt|g" "$unit" >"$work/branch-server.service"

out=$(systemd-analyze verify "$work/branch-server.service" 2>&1) || {
  echo "systemd-analyze verify refused the unit:" >&2
  echo "$out" >&2
  exit 1
}
if [ -n "$out" ]; then
  echo "systemd-analyze verify has something to say about the unit:" >&2
  echo "$out" >&2
  exit 1
fi

# What the program's side counts on.
for line in Type=notify NotifyAccess=main Restart=on-failure "ReadWritePaths=$work/opt"; do
  grep -qx "$line" "$work/branch-server.service" || { echo "The unit lacks $line" >&2; exit 1; }
done
grep -q '^WatchdogSec=' "$work/branch-server.service" || { echo "The unit keeps no watchdog" >&2; exit 1; }

if ! systemd-analyze security --offline=yes --threshold=20 "$work/branch-server.service" >"$work/security.txt" 2>&1; then
  echo "The unit's hardening falls short (an exposure above 2.0):" >&2
  grep -E '^(✗|→)' "$work/security.txt" >&2 || cat "$work/security.txt" >&2
  exit 1
fi
