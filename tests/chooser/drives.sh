#!/bin/sh
# Gives the test prefix a floppy A: (label BOOT), a CD-ROM D: (MYCD), a network drive N: (DATA),
# a RAM disk R: (RAM) and a floppy M: whose folder does not exist (no medium); "clean" takes
# them away again.
# Usage: drives.sh setup|clean   (WINEPREFIX from the environment)
set -u
: "${WINEPREFIX:?}"
export WINEDEBUG=-all
WINE="$(dirname "$0")/../wine/wine-run.sh"
WINESERVER=/usr/lib/wine/wineserver
base=$WINEPREFIX/chooser-drives
devices=$WINEPREFIX/dosdevices
key='HKEY_LOCAL_MACHINE\Software\Wine\Drives'
# The picture test reads the dropped drive list off the screen. Without a window manager
# Wine lets the dialog under it paint over the list, so the program keeps a managed window
# when it runs as drawn.exe, as that test alone runs it (the prefix turns management off to
# spare the wait when windows hide).
managed='HKEY_CURRENT_USER\Software\Wine\AppDefaults\drawn.exe\X11 Driver'

restart() {
    # The server reads drive types once; the persistent server keeps later starts fast.
    $WINESERVER -k 2>/dev/null
    $WINESERVER -w 2>/dev/null
    $WINESERVER -p </dev/null >/dev/null 2>&1
}

# One registry import for all values: every reg call is a Wine program start.
import() {
    $WINE reg import "$1" >/dev/null 2>&1
    rm -f "$1"
}

case "${1:-}" in
setup)
    regfile=$WINEPREFIX/drive_c/chooser-drives.reg
    printf 'REGEDIT4\r\n\r\n[%s]\r\n' "$key" >"$regfile"
    for entry in a:floppy:BOOT d:cdrom:MYCD n:network:DATA r:ramdisk:RAM m:floppy:; do
        drive=${entry%%:*}
        rest=${entry#*:}
        type=${rest%%:*}
        label=${rest#*:}
        if [ -n "$label" ]; then
            mkdir -p "$base/$drive"
            printf '%s\n' "$label" >"$base/$drive/.windows-label"
            ln -sfn "$base/$drive" "$devices/$drive:"
        else
            ln -sfn "$base/missing" "$devices/$drive:"
        fi
        printf '"%s:"="%s"\r\n' "$drive" "$type" >>"$regfile"
    done
    printf '\r\n[%s]\r\n"Managed"="Y"\r\n' "$managed" >>"$regfile"
    import "$regfile"
    restart
    ;;
clean)
    regfile=$WINEPREFIX/drive_c/chooser-drives.reg
    printf 'REGEDIT4\r\n\r\n[%s]\r\n' "$key" >"$regfile"
    for drive in a d n m r; do
        rm -f "$devices/$drive:"
        printf '"%s:"=-\r\n' "$drive" >>"$regfile"
    done
    printf '\r\n[-%s]\r\n' "$managed" >>"$regfile"
    import "$regfile"
    rm -rf "$base"
    restart
    ;;
*)
    echo "usage: $0 setup|clean" >&2
    exit 2
    ;;
esac
exit 0
