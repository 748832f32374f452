#!/bin/sh
# The window is a module of its own, loaded only to show the window: a
# headless tick loads no Qt library (neither through the program's NEEDED
# list nor afterwards), the window starts through the module beside the
# program, and a program whose module is missing or broken says so on
# standard error and ends with 2.
#   window_module.sh PROGRAM WORK_FOLDER
set -u
program=$1
work=$2
module_name=branch-server-window.so
rm -rf "$work" && mkdir -p "$work" && "$program" --create-demo "$work/suite" >/dev/null || exit 1
settings=$work/suite/branch-server.ini
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# pending: the HQ queue's pending count, as --status prints it.
pending() {
  "$program" --status --settings "$settings" 01 001 2>/dev/null | sed -n 's/^Pending at HQ: \([0-9]*\).*/\1/p'
}

# The module beside the program.
[ -f "$(dirname "$program")/$module_name" ] || fail "no $module_name beside $program"

# The program's own NEEDED list names no Qt library.
if readelf -d "$program" | grep NEEDED | grep -qi 'libQt'; then
  fail "the program links Qt:"
  readelf -d "$program" | grep NEEDED | grep -i libQt
fi

# A headless tick, with the dynamic loader listing every library it loads:
# the suite's engine is among them (the listing works), Qt is not.
before=$(pending)
LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/loader" QT_QPA_PLATFORM=offscreen \
  timeout 60 "$program" --headless --once --settings "$settings" 01 001 >/dev/null 2>&1 ||
  fail "the headless tick did not end with 0"
loaded=$(cat "$work"/loader.* 2>/dev/null)
case $loaded in *libsqlite3*) ;; *) fail "the loader's listing of the headless tick names no SQLite" ;; esac
if printf '%s\n' "$loaded" | grep -qi 'libQt\|libicui18n\|branch-server-window'; then
  fail "the headless tick loaded the window's libraries:"
  printf '%s\n' "$loaded" | grep -i 'libQt\|libicui18n\|branch-server-window' | head -5
fi
after=$(pending)
[ -n "$before" ] && [ "$before" -gt 0 ] && [ "$after" = 0 ] || fail "the headless tick left the queue at $after of $before"

# Without its module, or with a file that is no library in its place, the
# program names the module and why it cannot load it.
mkdir -p "$work/bare"
cp "$program" "$work/bare/branch-server"
for state in missing broken; do
  [ $state = missing ] || echo "not a library" >"$work/bare/$module_name"
  out=$(QT_QPA_PLATFORM=offscreen timeout 60 "$work/bare/branch-server" --settings "$settings" 01 001 2>&1 >/dev/null)
  code=$?
  [ "$code" = 2 ] || fail "$state module: exit $code, not 2"
  case $out in
    "The window module cannot be loaded ($work/bare/$module_name: "?*"); use --headless.") ;;
    *) fail "$state module: standard error says: $out" ;;
  esac
done

# The window, through the module: on the offscreen platform its start-up
# runs (it takes the branch's lock, naming its process, once it has read the
# settings, the common database and the service row) with Qt loaded; it runs
# until it is ended.
"$program" --create-demo "$work/window" >/dev/null || exit 1
lock=$work/window/branch.db.lock
QT_QPA_PLATFORM=offscreen "$program" --settings "$work/window/branch-server.ini" 01 001 >"$work/window.out" 2>&1 &
pid=$!
n=0
until grep -qs "^process $pid " "$lock" || ! kill -0 $pid 2>/dev/null || [ $n -ge 600 ]; do
  sleep 0.1
  n=$((n + 1))
done
if kill -0 $pid 2>/dev/null; then
  grep -qs "^process $pid " "$lock" || fail "the window's start-up did not take the branch's lock: $(cat "$lock" 2>&1)"
  grep -q 'libQt6Widgets' "/proc/$pid/maps" || fail "the window's process has no Qt loaded"
  kill $pid
  wait $pid 2>/dev/null
else
  wait $pid
  fail "the window ended by itself (exit $?):"
  cat "$work/window.out"
fi

[ $failed = 0 ] && echo "The headless tick loads no Qt; the window starts through its module; a missing module is named."
exit $failed
