#!/bin/sh
# Benchmarks under Wine: install and uninstall against bare copy and delete loops
# (200, 2,000 and 20,000 files by default), and the folder chooser's list fill.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --with-tests >/dev/null
bench=$root/build/bench
export WINEPREFIX=$bench/wine HOME=$bench/home LANG=C.UTF-8
export SETUP_EXE=$root/build/test/setup.exe
"$root/tests/wine/make-prefix.sh" "$WINEPREFIX" >/dev/null
run() { xvfb-run -a -s "-screen 0 1024x768x24" "$root/tests/wine/wine-run.sh" "$@"; }
echo "== install and uninstall against bare CopyFileA / DeleteFileA loops (seconds)"
run "$root/build/test/tests/install_bench.exe" ${BENCH_SIZES:-200 2000 20000}
for extra in "$root"/build/test/tests/*_bench.exe; do
    case "$extra" in *install_bench.exe) continue ;; esac
    echo "== $(basename "$extra" .exe)"
    run "$extra"
done
/usr/lib/wine/wineserver -k 2>/dev/null || true
