#!/bin/sh
# Ends the virtual display that make-prefix.sh started for a prefix.
# Usage: stop-display.sh PREFIX
prefix=$1
if [ -s "$prefix.xvfb" ]; then
    kill "$(cat "$prefix.xvfb")" 2>/dev/null
fi
rm -f "$prefix.xvfb" "$prefix.display"
exit 0
