#!/bin/sh
# Runs the full-disk driver with a small RAM disk as drive Q:. The disk is mounted in a mount
# namespace of its own, so nothing stays mounted on the host; Wine's server opens the files,
# so the pass's server is ended first and a server inside the namespace serves the run.
# Usage: full-disk.sh DRIVER   (WINEPREFIX from the environment; needs root for the mount)
set -u
: "${WINEPREFIX:?}"
driver=$1
WINESERVER=/usr/lib/wine/wineserver
here=$(dirname "$0")
export WINEDEBUG=-all
if [ "$(id -u)" != 0 ]; then
    echo "full-disk: the RAM disk needs root (unshare and mount)" >&2
    exit 1
fi
$WINESERVER -k 2>/dev/null
$WINESERVER -w 2>/dev/null
status=0
# The disk holds two versions side by side (an upgrade writes the new files beside the old ones
# until it is complete): the program under test twice, both main programs, and 150 KB for the
# cases' data files, whose sizes are set by it.
kb() { echo $(( $(stat -c %s "$1") / 1024 )); }
disk_kb=$(( 2 * $(kb "${SETUP_EXE:?}") + $(kb "${FIXTURE_MAIN_EXE:?}") + $(kb "${FIXTURE_VERSIONED_EXE:?}") + 150 ))
# Private, so that the disk is never seen outside. In the lab's chroot the root is no mount
# point whose propagation could change, and the lab's own namespace is private already.
propagation=private
unshare --mount --propagation private true 2>/dev/null || propagation=unchanged
unshare --mount --propagation $propagation sh -u -c '
    disk=$WINEPREFIX/full-disk
    mkdir -p "$disk"
    mount -t tmpfs -o size=${3}k tmpfs "$disk" || { echo "full-disk: cannot mount the RAM disk" >&2; exit 1; }
    ln -sfn "$disk" "$WINEPREFIX/dosdevices/q:"
    "$1/../wine/wine-run.sh" "$2"
    code=$?
    /usr/lib/wine/wineserver -k 2>/dev/null
    /usr/lib/wine/wineserver -w 2>/dev/null
    exit $code
' full-disk "$here" "$driver" "$disk_kb" || status=$?
rm -f "$WINEPREFIX/dosdevices/q:"
rmdir "$WINEPREFIX/full-disk" 2>/dev/null
# The pass's persistent server again, for the tests after this one.
$WINESERVER -p </dev/null >/dev/null 2>&1
exit $status
