#!/bin/sh
# Benchmarks under Wine: install and uninstall against bare copy and delete loops, start-up
# against a bare dialog, the folder chooser's list fill, and the comparison of file names
# against the C library's byte-wise one (names_bench). Prints figures, judges nothing.
#   BENCH_PAIRS   pairs per figure (3)
#   BENCH_SETS    file sets: small2000 small20000 large (the sets of no files and of one always run)
#   BENCH_SETUP   the setup.exe to time (default: the release build for x86_64, built here)
#   BENCH_SHOW_PAIRS=1  each pair's seconds too
#   BENCH_DIR     where the bench's prefix goes (default: in memory, /dev/shm, when it has room)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --with-tests >/dev/null
# The release build's flags for the 64-bit Wine of these machines: the twin of build/release.
cmake -S "$root" -B "$root/build/bench-release" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$root/build/bench-release" -j2 --target setup >/dev/null
# In memory, the file system's write-back of one run (900 MB in the large set) cannot slow the
# next: both sides are timed on the same cached files, and the figures vary less.
if [ -z "${BENCH_DIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] &&
   [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt $((4 * 1024 * 1024)) ]; then
    BENCH_DIR=/dev/shm/setup-bench
    trap 'rm -rf /dev/shm/setup-bench' EXIT
fi
bench=${BENCH_DIR:-$root/build/bench}
mkdir -p "$bench"
echo "== prefix: $bench"
export WINEPREFIX=$bench/wine HOME=$bench/home LANG=C.UTF-8
export SETUP_EXE=${BENCH_SETUP:-$root/build/bench-release/setup.exe}
export MINIMAL_DIALOG_EXE=$root/build/test/tests/minimal_dialog.exe
"$root/tests/wine/make-prefix.sh" "$WINEPREFIX" >/dev/null
run() { xvfb-run -a -s "-screen 0 1024x768x24" "$root/tests/wine/wine-run.sh" "$@"; }
echo "== load before: $(uptime)"
echo "== install and uninstall against the least they need (copy and size / delete loops); start-up"
run "$root/build/test/tests/install_bench.exe" "${BENCH_PAIRS:-3}"
echo "== load after: $(uptime)"
for extra in "$root"/build/test/tests/*_bench.exe; do
    case "$extra" in *install_bench.exe) continue ;; esac
    echo "== $(basename "$extra" .exe)"
    run "$extra"
done
/usr/lib/wine/wineserver -k 2>/dev/null || true
