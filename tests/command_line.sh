#!/bin/sh
# The program's command line, run for real on a fresh demo suite: an option
# it does not know is refused with the usage text and a non-zero exit before
# anything runs; arguments after the company and branch codes are ignored;
# --status prints the queue; under systemd's journal lines carry their level.
#   command_line.sh PROGRAM WORK_FOLDER
set -u
program=$1
work=$2
rm -rf "$work" && "$program" --create-demo "$work" >/dev/null || exit 1
settings=$work/branch-server.ini
failed=0

# refused OPTION ARGUMENT...: the run with ARGUMENT... ends at once, not 0,
# printing the usage and naming OPTION, and leaves no trace of a run.
refused() {
  option=$1
  shift
  out=$(timeout 10 "$program" "$@" 2>&1)
  code=$?
  problem=""
  [ "$code" -ne 0 ] || problem="; exit code 0"
  case $out in *Usage:*) ;; *) problem="$problem; no usage text" ;; esac
  case $out in *"$option"*) ;; *) problem="$problem; $option not named" ;; esac
  # (a start-up leaves the branch's lock file; a run with errors its list)
  [ ! -e "$work/LOGS" ] && [ ! -e "$work/branch.db.lock" ] || problem="$problem; the server ran"
  if [ -n "$problem" ]; then
    echo "FAIL: $*: ${problem#; } (exit $code)"
    echo "$out"
    failed=1
  fi
}

refused --onse --headless --onse --settings "$settings" 01 001
refused --verbose --once --settings "$settings" --verbose 01 001
refused -x -x --once --settings "$settings" 01 001
refused --extra --once --settings "$settings" 01 001 --extra
refused --setings --once --setings "$settings" 01 001

# --version reads nothing; --check-config finds the demo well and writes
# nothing (no LOGS folder).
out=$(timeout 10 "$program" --version --settings "$work/none.ini" 2>&1)
code=$?
case "$code:$out" in "0:branch-server "[0-9]*.*) ;; *) echo "FAIL: --version (exit $code)"; echo "$out"; failed=1 ;; esac
out=$(timeout 60 "$program" --check-config --settings "$settings" 01 001 2>&1)
code=$?
if [ "$code" -ne 0 ] || [ -e "$work/LOGS" ]; then
  echo "FAIL: --check-config (exit $code)"
  echo "$out"
  failed=1
fi

# Further plain arguments are ignored: one tick runs and ends with 0.
out=$(timeout 60 "$program" --once --settings "$settings" 01 001 ignored "also ignored" 2>&1)
code=$?
if [ "$code" -ne 0 ]; then
  echo "FAIL: further arguments: exit $code"
  echo "$out"
  failed=1
fi

# --status prints the queue and ends; --json as one JSON object.
out=$(timeout 60 "$program" --status --settings "$settings" 01 001 2>&1)
case $out in *"Pending at HQ: 0"*) ;; *) echo "FAIL: --status"; echo "$out"; failed=1 ;; esac
out=$(timeout 60 "$program" --status --json --settings "$settings" 01 001 2>&1)
case $out in '{"co":"01","branch":"001",'*) ;; *) echo "FAIL: --status --json"; echo "$out"; failed=1 ;; esac

# Under systemd's journal every line starts with its level.
out=$(JOURNAL_STREAM=8:1 timeout 60 "$program" --once --settings "$settings" 01 001 2>/dev/null)
if [ -z "$out" ] || printf '%s\n' "$out" | grep -qv '^<6>'; then
  echo "FAIL: journal levels"
  echo "$out" | head -5
  failed=1
fi
exit $failed
