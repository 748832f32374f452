#!/usr/bin/env bash
# Builds the Windows program and its tests (scripts/build-windows.sh) and runs
# them under Wine in a fresh prefix: the unit tests and scenario files on the
# embedded engine (the SQLite ODBC driver is not part of the Windows build),
# then a demo tick whose trigger statuses and branch rows must equal those of
# the Linux program (build/branch-server, made by scripts/test.sh), and last
# the program installed, started, stopped and removed as a Windows service.
# A green run prints one line per step; a failing step prints what it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
# Runs a step with its output kept in $work/<label>.log, shown only if it fails.
quiet() {
  local label=$1
  shift
  if ! "$@" >"$work/$label.log" 2>&1; then
    echo "$label failed:" >&2
    cat "$work/$label.log" >&2
    exit 1
  fi
}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$work"' EXIT
quiet build-windows scripts/build-windows.sh
# One Wine "boot" for the whole run: a prefix that starts again would start
# the installed service again, as a machine does at boot. The new prefix is
# made first by a command that does nothing, so what Wine says while it
# makes one stays in the step's log (an explicit "wineboot --init" would
# leave a service manager that starts no service).
"$wineserver" -p
quiet wine-prefix "$wine" cmd /c exit 0

echo "== unit tests and scenario files under Wine"
# The two test programs side by side, one per core.
"$wine" build-windows/tests/unit_tests.exe --gtest_filter='-*odbc*:*Odbc*' --gtest_brief=1 >"$work/unit.log" 2>&1 &
unit=$!
"$wine" build-windows/tests/scenario_tests.exe --gtest_filter='-*odbc*:*Odbc*' --gtest_brief=1 >"$work/scenario.log" 2>&1 &
scenario=$!
status=0
wait $unit || { echo "unit tests failed under Wine:" >&2; cat "$work/unit.log" >&2; status=1; }
wait $scenario || { echo "scenario files failed under Wine:" >&2; cat "$work/scenario.log" >&2; status=1; }
((status == 0)) || exit 1
grep -h '^\[  PASSED  \]' "$work/unit.log" "$work/scenario.log" | sed 's/^/  /'

echo "== the demo tick, Windows against Linux"
quiet demo-win "$wine" build-windows/branch-server.exe --create-demo "Z:$work/win"
quiet tick-win "$wine" build-windows/branch-server.exe --headless --once --settings "Z:$work/win/branch-server.ini" 01 001
quiet demo-linux build/branch-server --create-demo "$work/linux"
quiet tick-linux build/branch-server --headless --once --settings "$work/linux/branch-server.ini" 01 001
outcome() {
  sqlite3 "$1/hq.db" "SELECT RecID, Status, ReturnMsg FROM SVRTrig ORDER BY RecID"
  sqlite3 "$1/branch.db" "SELECT StockCode, Description1, Units, LastCostExcl FROM STKMaster ORDER BY StockCode;
    SELECT StockCode, PriceCode, Excl, Incl FROM STKPrice ORDER BY StockCode, PriceCode;
    SELECT TxTp, StockCode, TillNo FROM SVRTrig ORDER BY RecID;
    SELECT COUNT(*) FROM SYSAUDIT;
    SELECT PRCHGNO, COSTSTATUS, SELLSTATUS FROM STKPrChgHdr;
    SELECT Account, TranDate, Amount FROM STKDocPreAuth;
    SELECT Category1, Description FROM STKCategory1;
    SELECT DeptCode, SubDept, Description FROM STKSubDept ORDER BY SubDept;
    SELECT PackSize, Units FROM STKPack;
    SELECT StockCode, BarCode FROM STKAltBarcodes;
    SELECT TxTp, DocNo, Status FROM STKDocHdr;
    SELECT SerialNo, DEBDocNo, Status FROM STKSerialMst;
    SELECT GRVNO, LINENO, STOCKCODE, RECVQTY FROM STKGRVDETL;
    SELECT Account, Name, TradeName, CreditLimit, Status FROM DEBMaster ORDER BY Account;
    SELECT Account, Title, Name FROM DEBContacts ORDER BY Account;
    SELECT TxTp, DocNo, DocType, DrCr, Amount, VATRate FROM DEBTxan ORDER BY RecID;
    SELECT Account, AP, DCurr, D030, BCurr FROM DEBBalance ORDER BY Account, AP;
    SELECT Custgroup, Description FROM DEBGROUP;
    SELECT UserCode, Username, DefBranch FROM SysUser;
    SELECT GLAccNo, Description FROM GLGAccMaster;
    SELECT RecID, Status, Reported FROM SVRTrigJournal ORDER BY RecID"
  sqlite3 "$1/branch_pin.db" "SELECT SerialNo, SerialPin, Status FROM PinMaster ORDER BY SerialNo"
}
if ! diff <(outcome "$work/linux") <(outcome "$work/win"); then
  echo "The Windows program's demo tick differs from the Linux program's (above: Linux <, Windows >)." >&2
  exit 1
fi
echo "The demo tick ends the same on Windows and Linux ($(sqlite3 "$work/win/hq.db" "SELECT COUNT(*) FROM SVRTrig") triggers)."

echo "== the program as a Windows service"
quiet demo-svc "$wine" build-windows/branch-server.exe --create-demo "Z:$work/svc"
# Wine's service manager keeps no recovery settings: the program's warning
# about them stays in the step's log.
quiet install-service "$wine" build-windows/branch-server.exe --install-service --service-name BranchServerTest \
  --settings "Z:$work/svc/branch-server.ini" 01 001
quiet start-service "$wine" sc start BranchServerTest
log="$work/svc/branch-server.log"
state() { "$wine" sc query BranchServerTest | sed -n 's/ *STATE *: *[0-9]* *//p' | tr -d '\r'; }
for _ in $(seq 60); do
  grep -qs "Processing : .*/.* - \[STKMST\]" "$log" && [ "$(sqlite3 "$work/svc/hq.db" \
    "SELECT COUNT(*) FROM SVRTrig WHERE Status = '0'")" = "$(sqlite3 "$work/linux/hq.db" \
    "SELECT COUNT(*) FROM SVRTrig WHERE Status = '0'")" ] && break
  sleep 0.5
done
[ "$(state)" = RUNNING ] || { echo "The service is not running: $(state)" >&2; cat "$log" >&2; exit 1; }
quiet stop-service "$wine" sc stop BranchServerTest
for _ in $(seq 60); do [ "$(state)" = STOPPED ] && break; sleep 0.5; done
[ "$(state)" = STOPPED ] || { echo "The service did not stop: $(state)" >&2; exit 1; }
if ! tail -n 1 "$log" | grep -q $'\] Stop requested: the server stops.\r$'; then
  echo "The service's log does not end with its stop, in Windows lines:" >&2; tail -n 3 "$log" | od -c >&2; exit 1
fi
if grep -qv $'\r$' "$log"; then echo "The service's log has a line that does not end in CR LF." >&2; exit 1; fi
# A run without errors leaves no error list behind.
if ls "$work/svc/LOGS/"*BranchSvr.txt >/dev/null 2>&1; then
  echo "The service left an error list though its run had no error:" >&2; cat "$work/svc/LOGS/"*BranchSvr.txt >&2; exit 1
fi
if ! diff <(sqlite3 "$work/linux/hq.db" "SELECT RecID, Status, ReturnMsg FROM SVRTrig ORDER BY RecID") \
          <(sqlite3 "$work/svc/hq.db" "SELECT RecID, Status, ReturnMsg FROM SVRTrig ORDER BY RecID"); then
  echo "The service's triggers ended otherwise than the Linux program's (above: Linux <, service >)." >&2
  exit 1
fi
quiet remove-service "$wine" build-windows/branch-server.exe --remove-service --service-name BranchServerTest
if "$wine" sc query BranchServerTest >/dev/null 2>&1; then echo "The service was not removed." >&2; exit 1; fi
echo "The service ran its tick, stopped on request with its log in Windows lines, and was removed."
