#!/bin/sh
# Runs a Windows program of the test build under Wine, in the test run's own prefix.
# The program's output goes through a file: Wine's helper processes (explorer, services)
# outlive the program and would hold the test runner's pipe open.
: "${WINEPREFIX:?the test run sets WINEPREFIX}"
# The display made with the prefix, while its server runs.
if [ -s "$WINEPREFIX.xvfb" ] && kill -0 "$(cat "$WINEPREFIX.xvfb")" 2>/dev/null; then
    export DISPLAY=":$(cat "$WINEPREFIX.display")"
fi
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
log=$(mktemp)
/usr/lib/wine/wine64 "$@" </dev/null >"$log" 2>&1
status=$?
cat "$log"
rm -f "$log"
exit $status
