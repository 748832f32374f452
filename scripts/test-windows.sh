#!/usr/bin/env bash
# Builds the Windows program and its tests (scripts/build-windows.sh) and runs
# them under Wine in a fresh prefix: the unit tests and scenario files on the
# embedded engine (the SQLite ODBC driver is not part of the Windows build),
# then a demo tick whose trigger statuses and branch rows must equal those of
# the Linux program (build/branch-server, made by scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
wine=/usr/lib/wine/wine64
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
trap 'rm -rf "$WINEPREFIX" "$work"' EXIT
work=$(mktemp -d)

echo "== unit tests and scenario files under Wine"
"$wine" build-windows/tests/unit_tests.exe --gtest_filter='-*odbc*:*Odbc*' --gtest_brief=1

echo "== the demo tick, Windows against Linux"
"$wine" build-windows/branch-server.exe --create-demo "Z:$work/win" >/dev/null
"$wine" build-windows/branch-server.exe --headless --once --settings "Z:$work/win/branch-server.ini" 01 001 >/dev/null
build/branch-server --create-demo "$work/linux" >/dev/null
build/branch-server --headless --once --settings "$work/linux/branch-server.ini" 01 001 >/dev/null
outcome() {
  sqlite3 "$1/hq.db" "SELECT RecID, Status, ReturnMsg FROM SVRTrig ORDER BY RecID"
  sqlite3 "$1/branch.db" "SELECT StockCode, Description1, Units, LastCostExcl FROM STKMaster ORDER BY StockCode;
    SELECT StockCode, PriceCode, Excl, Incl FROM STKPrice ORDER BY StockCode, PriceCode;
    SELECT TxTp, StockCode, TillNo FROM SVRTrig ORDER BY RecID;
    SELECT COUNT(*) FROM SYSAUDIT;
    SELECT RecID, Status, Reported FROM SVRTrigJournal ORDER BY RecID"
}
if ! diff <(outcome "$work/linux") <(outcome "$work/win"); then
  echo "The Windows program's demo tick differs from the Linux program's (above: Linux <, Windows >)." >&2
  exit 1
fi
echo "The demo tick ends the same on Windows and Linux ($(sqlite3 "$work/win/hq.db" "SELECT COUNT(*) FROM SVRTrig") triggers)."
