#!/bin/sh
# Runs DRIVER with a drive F: whose volume reads as FAT, which keeps no permissions. Wine takes
# a drive's file system from the boot sector of its device, the "f::" link beside "f:" in
# dosdevices; here that is a file holding a FAT12 boot sector, while the files themselves lie
# in an ordinary folder. Wine reads the drives when its server starts: the pass's server is
# ended before and after, then started anew for the tests that follow.
# Usage: fat-drive.sh DRIVER   (WINEPREFIX from the environment)
set -u
: "${WINEPREFIX:?}"
driver=$1
WINESERVER=/usr/lib/wine/wineserver
here=$(dirname "$0")
base=$WINEPREFIX/fat-drive
devices=$WINEPREFIX/dosdevices
export WINEDEBUG=-all
$WINESERVER -k 2>/dev/null
$WINESERVER -w 2>/dev/null
mkdir -p "$base/files"
# A 1.44 MB floppy's boot sector: jump, OEM name, 512-byte sectors, 1 per cluster, 1 reserved,
# 2 FATs of 9 sectors, 224 root entries, 2880 sectors, media F0, extended signature 29, serial,
# label FATVOL, type FAT12, and the 55 AA mark.
head -c 1474560 /dev/zero >"$base/boot"
printf '\353\074\220MSWIN4.1\000\002\001\001\000\002\340\000\100\013\360\011\000\022\000\002\000\000\000\000\000\000\000\000\000\000\000\051\170\126\064\022FATVOL     FAT12   ' |
    dd of="$base/boot" conv=notrunc status=none
printf '\125\252' | dd of="$base/boot" bs=1 seek=510 conv=notrunc status=none
ln -sfn "$base/files" "$devices/f:"
ln -sfn "$base/boot" "$devices/f::"
"$here/../wine/wine-run.sh" "$driver"
status=$?
$WINESERVER -k 2>/dev/null
$WINESERVER -w 2>/dev/null
rm -f "$devices/f:" "$devices/f::"
rm -rf "$base"
$WINESERVER -p </dev/null >/dev/null 2>&1
exit $status
