#!/bin/sh
# The file that ships, under test: the tests built for i686 run in the Wine 10 lab (WoW64) with
# the release setup.exe (MinSizeRel, build/release) as the program under test, in both
# language passes. Arguments go to ctest.
#
# WoW64 still needs a machine that executes 32-bit code. Where it cannot (scripts/lab.sh probe),
# or where the lab cannot be built, the pass is left out and the last line printed says so and
# why; LAB_REQUIRED=1 makes either a failure. A lab that runs not even the 64-bit probe is broken:
# a failure.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds() { date +%s; }
# left_out WHY: the pass does not run here.
left_out() {
    if [ "${LAB_REQUIRED:-0}" = 1 ]; then
        echo "i686 pass FAILED (LAB_REQUIRED=1): $1"
        exit 1
    fi
    echo "i686 pass LEFT OUT, the release setup.exe untested: $1"
    exit 0
}
start=$(seconds)
"$root/scripts/build.sh"
# Where the lab cannot be had (no root, no mirror, a mirror that moved on from the pinned Wine),
# lab.sh has said why.
"$root/scripts/lab.sh" build || left_out "the Wine 10 lab cannot be had here (see above)"
lab_done=$(seconds)
verdict=0
"$root/scripts/lab.sh" probe || verdict=$?
case $verdict in
0) ;;
3) left_out "this machine cannot run 32-bit code, not even under Wine's WoW64 (the probe's output above)" ;;
*) echo "i686 pass FAILED: the Wine 10 lab is broken (see above)"; exit 1 ;;
esac
probed=$(seconds)
# The lab keeps the prefixes on the chroot's own file system (/var/lab).
cmake -S "$root" -B "$root/build/test-i686" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686-tests.cmake" \
      -DSETUP_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=Debug \
      -DSETUP_TEST_PROGRAM="$root/build/release/setup.exe" -DSETUP_TEST_WINE_DIR=/var/lab/wine \
      -DSETUP_TEST_TIMEOUT=120 >/dev/null
cmake --build "$root/build/test-i686" -j2
built=$(seconds)
cd "$root/build/test-i686"
status=0
# The two language passes side by side, as in the x86_64 pass: each holds its own prefix.
"$root/scripts/lab.sh" run xvfb-run -a -s "-screen 0 1024x768x24" ctest -j2 --output-on-failure -LE sweep "$@" || status=$?
if [ $status != 0 ]; then
    # Wine 10's server in the lab now and then stops answering (seen in about one run of four,
    # spinning at full processor), and every later test of that prefix fails with it. The failed
    # tests run once more, in fresh prefixes; a fault of the program fails again.
    echo "i686 pass: the failed tests once more, in fresh prefixes"
    status=0
    "$root/scripts/lab.sh" run xvfb-run -a -s "-screen 0 1024x768x24" ctest --rerun-failed --output-on-failure ||
        status=$?
fi
echo "lab times (s): release build and lab $((lab_done - start)), probe $((probed - lab_done))," \
     "i686 test build $((built - probed)), ctest $(($(seconds) - built))"
exit $status
