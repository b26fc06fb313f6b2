#!/bin/sh
# Runs the directory-list benchmark in the English test prefix (made if missing).
# Usage: tests/chooser/bench.sh [SUBFOLDERS]   (after scripts/build.sh --with-tests)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/test
export WINEPREFIX=$build/wine/en HOME=$build/wine/en-home LANG=C.UTF-8 LC_ALL=C.UTF-8
export SETUP_EXE=$build/setup.exe FIXTURE_MAIN_EXE=$build/tests/fixture_main.exe TEST_SOURCE_DIR=$root/tests
[ -d "$WINEPREFIX/drive_c" ] || "$root/tests/wine/make-prefix.sh" "$WINEPREFIX"
xvfb-run -a "$root/tests/wine/wine-run.sh" "$build/tests/chooser_bench.exe" "$@"
