#!/bin/sh
# Prints 32 or 64: the bitness of a Windows program, from the machine field of its PE header
# (014c for i386). A 32-bit program on 64-bit Windows keeps its uninstall entry in the 32-bit
# registry view and gets "Program Files (x86)".
# Usage: bits.sh EXE
exe=${1:?usage: bits.sh EXE}
header=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
[ -n "$header" ] || { echo "bits.sh: cannot read $exe" >&2; exit 1; }
if [ "$(od -An -tx2 -j$((header + 4)) -N2 "$exe" | tr -d ' ')" = 014c ]; then
    echo 32
else
    echo 64
fi
