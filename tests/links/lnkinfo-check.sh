#!/bin/sh
# Installs a fixture application silently, then reads its shortcut files with lnkinfo on the
# Linux side, independently of the Windows shell, and checks where each one points.
set -eu
: "${WINEPREFIX:?the test run sets WINEPREFIX}"
here=$(cd "$(dirname "$0")" && pwd)
product="Links Lnkinfo"
title=LnkinfoApp
codepage=""
encoding=UTF-8
case "${LANG:-}" in
ja_JP*) product="リンク確認"; title="メール表示"; codepage="-c windows-932"; encoding=CP932 ;;
esac

# The program-files folder the program under test gets: a 32-bit one on 64-bit Windows gets
# "Program Files (x86)", as a 32-bit cmd shows.
cmd='C:\windows\system32\cmd.exe'
[ "$("$here/../wine/bits.sh" "$SETUP_EXE")" = 32 ] && cmd='C:\windows\syswow64\cmd.exe'
programFiles=$("$here/../wine/wine-run.sh" "$cmd" /c echo %ProgramFiles% | tr -d '\r' | tail -n 1)
case "$programFiles" in
C:\\*) ;;
*) echo "no program-files folder: '$programFiles'"; exit 1 ;;
esac

app=$(mktemp -d "$WINEPREFIX/drive_c/lnkinfo-app.XXXXXX")
target="$WINEPREFIX/drive_c/$(echo "${programFiles#C:\\}" | tr '\\' /)/Pub/$title"
user=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData | grep -v /Public/ | head -n 1 | xargs -d '\n' dirname)
roaming="$user/AppData/Roaming/Microsoft/Windows"
cleanup() {
    rm -rf "$target" "$roaming/Start Menu/Programs/$product"
    rm -f "$user/Desktop/$product.lnk" "$roaming/SendTo/$product.lnk"
}
cleanup
trap 'cleanup; rm -rf "$app"' EXIT

cp "$SETUP_EXE" "$app/SETUP.EXE"
cp "$FIXTURE_MAIN_EXE" "$app/Mail.exe"
echo "Read me." >"$app/Readme.txt"
printf '[Settings]\r\nAppTitle=%s\r\nVender=Pub\r\nProduct=%s\r\nSendTo=1\r\n[Files]\r\nFile0=Mail.exe\r\nFile1=Readme.txt\r\n[Group]\r\nItem0=Mail.exe>%s\r\nItem1=Readme.txt\r\n' \
    "$title" "$product" "$product" | iconv -f UTF-8 -t $encoding >"$app/SETUP.INF"
"$here/../wine/wine-run.sh" "C:\\$(basename "$app")\\SETUP.EXE" s

failures=0
# check LINK EXPECTED-TARGET
check() {
    if [ ! -f "$1" ]; then
        echo "missing: $1"
        failures=$((failures + 1))
        return
    fi
    # shellcheck disable=SC2086
    path=$(lnkinfo $codepage "$1" | sed -n 's/^[[:space:]]*Local path[[:space:]]*:[[:space:]]*//p' | head -n 1)
    if [ "$path" != "$2" ]; then
        echo "$1 points to '$path', expected '$2'"
        failures=$((failures + 1))
    else
        echo "ok: $1 -> $path"
    fi
}
main="$programFiles\\Pub\\$title\\Mail.exe"
check "$user/Desktop/$product.lnk" "$main"
check "$roaming/SendTo/$product.lnk" "$main"
check "$roaming/Start Menu/Programs/$product/$product.lnk" "$main"
check "$roaming/Start Menu/Programs/$product/Readme.txt.lnk" "$programFiles\\Pub\\$title\\Readme.txt"
[ ! -e "$WINEPREFIX/drive_c/users/Public/Desktop/$product.lnk" ] || { echo "all-users shortcut made"; failures=$((failures + 1)); }
exit $failures
