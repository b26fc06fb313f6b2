#!/bin/sh
# Creates a fresh Wine prefix for one test pass and keeps its wineserver running.
# Usage: make-prefix.sh PREFIX   (WINEPREFIX, HOME and LANG come from the environment)
set -eu
prefix=$1
[ -n "${WINEPREFIX:-}" ] || export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
WINESERVER=/usr/lib/wine/wineserver
wine() { /usr/lib/wine/wine64 "$@" </dev/null >/dev/null 2>&1; }

WINEPREFIX="$prefix" $WINESERVER -k 2>/dev/null || true
"$(dirname "$0")/stop-display.sh" "$prefix"
rm -rf "$prefix"
mkdir -p "$prefix" "$HOME"

# A virtual display of the pass's own (wine-run.sh uses it), so that two passes can run side
# by side: on one display their windows got in each other's way.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$prefix.display" </dev/null >/dev/null 2>&1 &
echo $! >"$prefix.xvfb"
tries=0
while [ ! -s "$prefix.display" ] && [ $tries -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
[ -s "$prefix.display" ] || { echo "no virtual display for $prefix" >&2; exit 1; }
export DISPLAY=":$(cat "$prefix.display")"
# A persistent server from the start: the first program makes the prefix (Wine runs its own
# wineboot for a new prefix and waits for it), and every later program starts fast.
$WINESERVER -p </dev/null >/dev/null 2>&1
# Windows has this key; a new prefix does not. Windows shares it between the 64- and 32-bit
# views, Wine 10 does not: a 32-bit program sees the one under WOW6432Node.
wine reg add 'HKLM\Software\RegisteredApplications' /f
wine reg add 'HKLM\Software\RegisteredApplications' /reg:32 /f
# Xvfb has no window manager: without this, every window that hides makes Wine's X11 driver
# wait about 2 s for a withdrawal that never comes.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
# Wine's own face for MS P Gothic is wider than Windows' fonts and cuts the Japanese dialogs'
# labels; the proportional IPAPGothic (fonts-ipafont-gothic) fits them as a Japanese Windows does.
fonts='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
wine reg add "$fonts" /v 'ＭＳ Ｐゴシック' /d IPAPGothic /f
wine reg add "$fonts" /v 'MS PGothic' /d IPAPGothic /f

# The user folders link to $HOME in a new prefix; make them real folders inside the prefix.
for dir in "$prefix"/drive_c/users/*/; do
    for link in "$dir"*; do
        if [ -L "$link" ]; then
            rm "$link"
            mkdir -p "$link"
        fi
    done
done
echo "prefix ready: $prefix (LANG=${LANG:-}, DISPLAY=:$(cat "$prefix.display"))"
