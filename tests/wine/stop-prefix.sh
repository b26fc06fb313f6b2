#!/bin/sh
# Ends every Wine process of a test pass, notepad and explorer windows opened by tests included.
WINEPREFIX=$1 /usr/lib/wine/wineserver -k 2>/dev/null
exit 0
