#!/bin/sh
# The file that ships, under test: the tests built for i686 run in the Wine 10 lab (WoW64) with
# the release setup.exe (MinSizeRel, build/release) as the program under test, in both
# language passes. Arguments go to ctest.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds() { date +%s; }
start=$(seconds)
"$root/scripts/lab.sh" build
lab_done=$(seconds)
"$root/scripts/build.sh"
# The lab keeps the prefixes on the chroot's own file system (/var/lab).
cmake -S "$root" -B "$root/build/test-i686" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686-tests.cmake" \
      -DSETUP_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=Debug \
      -DSETUP_TEST_PROGRAM="$root/build/release/setup.exe" -DSETUP_TEST_WINE_DIR=/var/lab/wine >/dev/null
cmake --build "$root/build/test-i686" -j2
built=$(seconds)
cd "$root/build/test-i686"
status=0
"$root/scripts/lab.sh" run xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure "$@" || status=$?
echo "lab times (s): lab $((lab_done - start)), i686 build $((built - lab_done)), ctest $(($(seconds) - built))"
exit $status
