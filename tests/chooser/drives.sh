#!/bin/sh
# Gives the test prefix a floppy A: (label BOOT), a CD-ROM D: (MYCD), a network drive N: (DATA),
# a RAM disk R: (RAM) and a floppy M: whose folder does not exist (no medium); "clean" takes
# them away again.
# Usage: drives.sh setup|clean   (WINEPREFIX from the environment)
set -u
: "${WINEPREFIX:?}"
export WINEDEBUG=-all
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
base=$WINEPREFIX/chooser-drives
devices=$WINEPREFIX/dosdevices
key='HKLM\Software\Wine\Drives'
# The picture test reads the dropped drive list off the screen. Without a window manager
# Wine lets the dialog under it paint over the list, so the program keeps a managed window
# when it runs as drawn.exe, as that test alone runs it (the prefix turns management off to
# spare the wait when windows hide).
managed='HKCU\Software\Wine\AppDefaults\drawn.exe\X11 Driver'

restart() {
    # The server reads drive types once; the persistent server keeps later starts fast.
    $WINESERVER -k 2>/dev/null
    $WINESERVER -w 2>/dev/null
    $WINESERVER -p </dev/null >/dev/null 2>&1
}

case "${1:-}" in
setup)
    for entry in a:floppy:BOOT d:cdrom:MYCD n:network:DATA r:ramdisk:RAM; do
        drive=${entry%%:*}
        rest=${entry#*:}
        type=${rest%%:*}
        label=${rest#*:}
        mkdir -p "$base/$drive"
        printf '%s\n' "$label" >"$base/$drive/.windows-label"
        ln -sfn "$base/$drive" "$devices/$drive:"
        $WINE reg add "$key" /v "$drive:" /d "$type" /f >/dev/null 2>&1
    done
    ln -sfn "$base/missing" "$devices/m:"
    $WINE reg add "$key" /v "m:" /d floppy /f >/dev/null 2>&1
    $WINE reg add "$managed" /v Managed /d Y /f >/dev/null 2>&1
    restart
    ;;
clean)
    for drive in a d n m r; do
        rm -f "$devices/$drive:"
        $WINE reg delete "$key" /v "$drive:" /f >/dev/null 2>&1
    done
    rm -rf "$base"
    $WINE reg delete "$managed" /f >/dev/null 2>&1
    restart
    ;;
*)
    echo "usage: $0 setup|clean" >&2
    exit 2
    ;;
esac
exit 0
