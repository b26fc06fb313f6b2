#!/bin/sh
# Installs what is missing, builds both programs and runs every test under Wine on a virtual display.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --with-tests
cd "$root/build/test"
xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure "$@"
