#!/bin/sh
# Installs what is missing, builds both programs and runs every test under Wine on a virtual
# display: the x86_64 test build under the host's Wine 8, then the file that ships (the release
# setup.exe, with the tests built for i686) in the Wine 10 lab. Arguments go to ctest.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
start=$(date +%s)
# The lab is mostly download and unpacking: it is made while the programs compile. Its own run
# below finds it made, or tries again and says why it cannot be had.
mkdir -p "$root/build"
"$root/scripts/lab.sh" build >"$root/build/lab-build.log" 2>&1 &
lab_build=$!
"$root/scripts/build.sh" --with-tests
built=$(date +%s)
wait $lab_build || true
cat "$root/build/lab-build.log"
status=0
# The English and Japanese passes run side by side, each in its own prefix on its own display.
(cd "$root/build/test" && xvfb-run -a -s "-screen 0 1024x768x24" ctest -j2 --output-on-failure -LE sweep "$@") || status=$?
echo "x86_64 times (s): build $((built - start)), ctest $(($(date +%s) - built))"
# The release file byte for byte: two clean builds of HEAD in two folders must be the same.
"$root/scripts/repro.sh" --twice || status=$?
# Last: when the lab pass is left out, its line saying why is the last one printed.
"$root/scripts/lab-test.sh" "$@" || status=$?
exit $status
