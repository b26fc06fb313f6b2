#!/bin/sh
# The file that ships, under test: the tests built for i686 run in the Wine 10 lab (WoW64) with
# the release setup.exe (MinSizeRel, build/release) as the program under test, in both
# language passes. Arguments go to ctest.
#
# WoW64 still needs a machine that executes 32-bit code: where it cannot (every 32-bit process
# ends at its start), or where the lab cannot be built, this pass says so and is left out;
# LAB_REQUIRED=1 makes either a failure.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds() { date +%s; }
start=$(seconds)
"$root/scripts/build.sh"
# Where the lab cannot be had (no root, no mirror, a mirror that moved on from the pinned Wine),
# lab.sh has said why; the pass is left out like on a machine without 32-bit code.
if ! "$root/scripts/lab.sh" build; then
    echo "lab: THE WINE 10 LAB COULD NOT BE BUILT, so the i686 pass against the release program did not run" >&2
    [ "${LAB_REQUIRED:-0}" = 1 ] && exit 1
    exit 0
fi
lab_done=$(seconds)
if ! "$root/scripts/lab.sh" probe "$root/build/release/setup.exe"; then
    echo "lab: THIS MACHINE CANNOT RUN 32-BIT CODE: a 32-bit Windows program ends at its start even" >&2
    echo "lab: under Wine's WoW64, so the i686 pass against the release program did not run" >&2
    [ "${LAB_REQUIRED:-0}" = 1 ] && exit 1
    exit 0
fi
probed=$(seconds)
# The lab keeps the prefixes on the chroot's own file system (/var/lab).
cmake -S "$root" -B "$root/build/test-i686" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686-tests.cmake" \
      -DSETUP_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=Debug \
      -DSETUP_TEST_PROGRAM="$root/build/release/setup.exe" -DSETUP_TEST_WINE_DIR=/var/lab/wine >/dev/null
cmake --build "$root/build/test-i686" -j2
built=$(seconds)
cd "$root/build/test-i686"
status=0
"$root/scripts/lab.sh" run xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure "$@" || status=$?
echo "lab times (s): release build and lab $((lab_done - start)), probe $((probed - lab_done))," \
     "i686 test build $((built - probed)), ctest $(($(seconds) - built))"
exit $status
