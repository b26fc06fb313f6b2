#!/bin/sh
# Rebuilds the release programs from a clean clone and compares them byte for byte.
#
#   scripts/repro.sh [-p setup|setupcheck] FILE.exe [COMMIT]
#       A publisher's check of a download: builds COMMIT (default HEAD) of this repository in a
#       fresh clone and compares FILE, its Authenticode signature removed, with the program
#       built (setup.exe, or setupcheck.exe with -p setupcheck).
#   scripts/repro.sh --twice [COMMIT]
#       Two clean builds in two folders, one after the other: setup.exe and setupcheck.exe
#       must be the same files. The test command runs this.
#
# The PE time stamp comes from SOURCE_DATE_EPOCH when set, else from the commit's time
# (cmake/reproducible-link.sh); WORK (default build/repro) holds the clones.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=${WORK:-$root/build/repro}
usage() {
    sed -n '4,9p' "$0" | sed 's/^# *//' >&2
    exit 2
}

# Clones COMMIT into folder $1 and builds the release programs there.
build() {
    rm -rf "$1"
    mkdir -p "$(dirname "$1")"
    git clone --quiet --no-local --no-checkout "$root" "$1"
    git -C "$1" -c advice.detachedHead=false checkout --quiet "$commit"
    cmake -S "$1" -B "$1/build/release" -DCMAKE_TOOLCHAIN_FILE="$1/cmake/mingw-i686.cmake" \
          -DCMAKE_BUILD_TYPE=MinSizeRel >"$1.log" 2>&1 &&
        cmake --build "$1/build/release" -j2 --target setup setupcheck >>"$1.log" 2>&1 ||
        { cat "$1.log" >&2; echo "repro: the build in $1 failed" >&2; exit 1; }
}

program=setup
if [ "${1:-}" = "-p" ]; then
    [ $# -ge 2 ] || usage
    program=$2
    shift 2
fi
case "$program" in setup|setupcheck) ;; *) usage ;; esac
[ $# -ge 1 ] || usage
if [ "$1" = "--twice" ]; then
    [ $# -le 2 ] || usage
    commit=$(git -C "$root" rev-parse "${2:-HEAD}")
    start=$(date +%s)
    # Folders of different names and depths: no build path may reach the files.
    build "$work/first"
    build "$work/second/folder"
    status=0
    for exe in setup.exe setupcheck.exe; do
        if cmp -s "$work/first/build/release/$exe" "$work/second/folder/build/release/$exe"; then
            echo "repro: $exe identical in two clean builds of ${commit%"${commit#????????????}"}" \
                 "($(wc -c <"$work/first/build/release/$exe") bytes)"
        else
            echo "repro: FAIL: two clean builds of $commit give different $exe:" >&2
            cmp -l "$work/first/build/release/$exe" "$work/second/folder/build/release/$exe" | head -5 >&2 || true
            status=1
        fi
    done
    echo "repro: two release builds took $(($(date +%s) - start)) s"
    exit $status
fi

[ $# -le 2 ] || usage
file=$1
[ -f "$file" ] || { echo "repro: no file $file" >&2; exit 2; }
commit=$(git -C "$root" rev-parse "${2:-HEAD}")
build "$work/check"
built="$work/check/build/release/$program.exe"
unsigned="$work/check/given-unsigned.exe"
rm -f "$unsigned"
# A signature adds a certificate table and its directory entry and sets the checksum; removing
# it gives back the file as linked.
if command -v osslsigncode >/dev/null &&
   osslsigncode remove-signature -in "$file" -out "$unsigned" >"$work/check/unsign.log" 2>&1; then
    echo "repro: signature removed from $file"
else
    cp "$file" "$unsigned"  # no signature in it
fi
if cmp -s "$unsigned" "$built"; then
    echo "repro: $file is $program.exe as built from $commit"
else
    echo "repro: FAIL: $file differs from $program.exe as built from $commit ($built)" >&2
    exit 1
fi
