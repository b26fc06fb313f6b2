#!/bin/sh
# Ends every Wine process of a test pass, notepad and explorer windows opened by tests included,
# and the pass's virtual display.
WINEPREFIX=$1 /usr/lib/wine/wineserver -k 2>/dev/null
"$(dirname "$0")/stop-display.sh" "$1"
exit 0
