#!/bin/sh
# Builds the release program (32-bit, build/release/setup.exe) and the test build (64-bit, build/test).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build/release" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$root/build/release" -j2
if [ "${1:-}" = "--with-tests" ]; then
    cmake -S "$root" -B "$root/build/test" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
          -DSETUP_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build "$root/build/test" -j2
fi
