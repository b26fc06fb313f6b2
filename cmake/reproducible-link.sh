#!/bin/sh
# Runs the link with the PE header's time stamp taken from the sources, so that two builds of
# one commit give the same file: SOURCE_DATE_EPOCH when it is set, else the time of the last
# commit of the source tree (GNU ld reads SOURCE_DATE_EPOCH; it also sets the checksum field
# from the file as linked). Outside a git tree and without the variable, ld uses the time of the
# link.
# Usage: reproducible-link.sh SOURCE_DIR LINKER ARGS...
source_dir=$1
shift
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=
    [ -n "$SOURCE_DATE_EPOCH" ] && export SOURCE_DATE_EPOCH
fi
exec "$@"
