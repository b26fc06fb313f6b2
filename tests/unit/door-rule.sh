#!/bin/sh
# Every change the program makes inside the install folder goes through its one door,
# src/util/folder (FolderDoor: names opened without following a link, checked on the handle, new
# names only as new). Outside that room no file of src/ may delete, move, copy, link or change the
# attributes of a file by its name, nor open one for writing, except the few below, which act
# outside the install folder.
# Usage: door-rule.sh SRC_FOLDER
src=${1:?usage: door-rule.sh SRC_FOLDER}
# Files that change only what lies outside the install folder, by name:
allowed="
install/Shortcuts.cpp            the Send To and desktop shortcuts, in the user's folders
uninstall/UninstallShortcuts.cpp the uninstall's shortcuts and Start-menu groups, likewise
uninstall/RemovalBatch.cpp       the removal batch, \\DelUS.bat at the drive's root
util/system/KillPoint.cpp        the test build's count of steps, in the test's own file
util/log/RunLog.cpp              the run's log, in the temporary folder
checker/                         setupcheck, which reads an install and changes nothing in it
"
status=0
for file in $(cd "$src" && find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort); do
    case "$file" in util/folder/*) continue ;; esac
    skip=
    for entry in $(echo "$allowed" | awk 'NF { print $1 }'); do
        case "$file" in "$entry"*) skip=1 ;; esac
    done
    [ -n "$skip" ] && continue
    # Comments left out; a call is read to the end of its statement, as it may span lines.
    found=$(sed 's|//.*$||' "$src/$file" | awk -v file="$file" '
        /(^|[^A-Za-z0-9_])(DeleteFile|MoveFileEx|MoveFile|CopyFile|CopyFileEx|SetFileAttributes|RemoveDirectory|CreateHardLink|ReplaceFile)[AW]?[[:space:]]*\(/ {
            print file ":" NR ": " $0
        }
        /(^|[^A-Za-z0-9_])CreateFile[AW]?[[:space:]]*\(/ { call = ""; start = NR; open = 1 }
        open { call = call " " $0; if ($0 ~ /;/) { open = 0;
            if (call ~ /GENERIC_WRITE|GENERIC_ALL|FILE_WRITE_DATA|FILE_APPEND_DATA|CREATE_ALWAYS|CREATE_NEW|OPEN_ALWAYS|TRUNCATE_EXISTING|(^|[^A-Z_])DELETE([^A-Z_]|$)/)
                print file ":" start ": writing open:" call } }')
    if [ -n "$found" ]; then
        echo "$found"
        status=1
    fi
done
if [ $status -ne 0 ]; then
    echo "a change by name outside src/util/folder: go through FolderDoor, or add the file to the list above if it acts only outside the install folder"
else
    echo "door rule holds"
fi
exit $status
