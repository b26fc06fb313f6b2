#!/bin/sh
# The main job on the bundled sample application, with the program that ships: build the release
# program (32-bit), then in the Wine 10 lab (scripts/lab.sh, WoW64) install examples/sample-mail
# silently with it, show what was installed in both registry views, uninstall it through the
# stored uninstall command, and show that it is gone. Last, screenshots of both dialogs.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
release=$root/build/release/setup.exe
shots=$root/build/demo/screenshots

if [ "${1:-}" != --run ]; then
    "$root/scripts/install-deps.sh"
    "$root/scripts/build.sh" --with-tests
    echo "== release build: $release ($(stat -c %s "$release") bytes)"
    i686-w64-mingw32-objdump -p "$release" | grep -E 'DLL Name|^Magic' | sed 's/^\s*/   /'
    rm -rf "$root/build/demo"
    mkdir -p "$shots"
    if "$root/scripts/lab.sh" build && "$root/scripts/lab.sh" probe "$release"; then
        "$root/scripts/lab.sh" run env DEMO_PROGRAM="$release" DEMO_DIR=/var/lab/demo "$root/scripts/demo.sh" --run
    else
        # WoW64 still executes 32-bit code; where the machine cannot (or the lab cannot be built),
        # the 64-bit twin shows the way.
        echo "== NO WINE 10 LAB OR NO 32-BIT CODE ON THIS MACHINE (not even under Wine's WoW64): the demo runs the"
        echo "   64-bit build of the same sources ($root/build/test/setup.exe) under the host's Wine"
        DEMO_PROGRAM="$root/build/test/setup.exe" DEMO_DIR="$root/build/demo" "$root/scripts/demo.sh" --run
    fi
    for shot in "$shots"/*.bmp; do
        [ -f "$shot" ] && python3 "$root/tools/bmp_to_png.py" "$shot" "${shot%.bmp}.png"
    done
    echo "== screenshots: $(ls "$shots"/*.png 2>/dev/null | tr '\n' ' ')"
    exit 0
fi

# From here on under Wine: in the lab with the release program, whose prefixes stay on the
# chroot's own file system, or on the host with the 64-bit twin.
demo=$DEMO_DIR
release=$DEMO_PROGRAM
# The view in which the program keeps its uninstall entry: a 32-bit program's is WOW6432Node.
bits=64
[ "$(od -An -tx2 -j$(($(od -An -tu4 -j60 -N4 "$release") + 4)) -N2 "$release" | tr -d ' ')" = 014c ] && bits=32
export WINEPREFIX=$demo/wine HOME=$demo/home LANG=${DEMO_LANG:-C.UTF-8}
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
# The driver reads the uninstall entry in the view of the program it runs.
export SETUP_EXE=$release
driver=$root/build/test/tests/demo_driver.exe
rm -rf "$demo/wine" "$demo/wine-en" "$demo/wine-ja" "$demo/home"
mkdir -p "$demo" "$shots"
"$root/tests/wine/make-prefix.sh" "$WINEPREFIX" >/dev/null
wine() { /usr/lib/wine/wine64 "$@"; }
run() { xvfb-run -a -s "-screen 0 1024x768x24" "$@"; }
entry='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\SampleMail'
# query KEY VIEW: a key and its values as a tool of that bitness sees them (/reg:32 or /reg:64).
query() { wine reg query "$1" /s "/reg:$2" 2>/dev/null | tr -d '\r' | sed '/^$/d; s/^/   /'; }

source=$WINEPREFIX/drive_c/Downloads/SampleMail
mkdir -p "$source"
cp -r "$root/examples/sample-mail/." "$source/"
cp "$release" "$source/SETUP.EXE"
echo "== installing the sample from C:\\Downloads\\SampleMail with the $bits-bit program (silent mode)"
run "$root/tests/wine/wine-run.sh" "$driver" install 'C:\Downloads\SampleMail'

command=$(wine reg query "$entry" /v UninstallString /reg:$bits 2>/dev/null | tr -d '\r' |
          sed -n 's/^ *UninstallString *REG_SZ *//p')
folder=${command% u}
folder=${folder%\\*}
target=$(wine winepath -u "$folder" 2>/dev/null | tr -d '\r')
echo "== installed files in $folder"
(cd "$target" && find . -type f | sort | sed 's/^\.\//   /')
for view in 32 64; do
    echo "== uninstall entry, $view-bit view$([ $view = 32 ] && echo ' (WOW6432Node)')"
    query "$entry" $view
done
echo "== shortcuts"
(cd "$WINEPREFIX/drive_c/users" && find . -name '*.lnk' | sort | sed 's/^\.\//   /')
for view in 32 64; do
    echo "== mail client and default-programs entry, $view-bit view"
    query 'HKLM\SOFTWARE\Clients\Mail\Sample Mail' $view
    wine reg query 'HKLM\SOFTWARE\RegisteredApplications' /v 'Sample Mail' /reg:$view 2>/dev/null |
        tr -d '\r' | sed -n 's/^ *Sample Mail/   RegisteredApplications: Sample Mail/p'
done
echo "== URL class"
query 'HKCR\SampleMail.Url.mailto' 64

echo "== uninstalling through the stored uninstall command"
run "$root/tests/wine/wine-run.sh" "$driver" uninstall SampleMail
echo "== after the uninstall"
echo "   files left in the target folder: $(cd "$target" 2>/dev/null && find . -type f | sed 's/^\.\///' | tr '\n' ' ')"
echo "   (the setup program itself is deleted at the next start of Windows)"
for view in 32 64; do
    wine reg query "$entry" /reg:$view >/dev/null 2>&1 && left="still there" || left=gone
    echo "   uninstall entry, $view-bit view: $left"
    wine reg query 'HKLM\SOFTWARE\Clients\Mail\Sample Mail' /reg:$view >/dev/null 2>&1 && left="still there" || left=gone
    echo "   mail client keys, $view-bit view: $left"
done
echo "   shortcuts left: $(cd "$WINEPREFIX/drive_c/users" && find . -name 'Sample Mail*.lnk' | wc -l)"
/usr/lib/wine/wineserver -k 2>/dev/null || true

# What a publisher's users will see, in both languages.
for lang in en ja; do
    [ $lang = ja ] && export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 || export LANG=C.UTF-8 LC_ALL=C.UTF-8
    export WINEPREFIX=$demo/wine-$lang
    "$root/tests/wine/make-prefix.sh" "$WINEPREFIX" >/dev/null
    mkdir -p "$WINEPREFIX/drive_c/Downloads/SampleMail"
    cp -r "$root/examples/sample-mail/." "$WINEPREFIX/drive_c/Downloads/SampleMail/"
    cp "$release" "$WINEPREFIX/drive_c/Downloads/SampleMail/SETUP.EXE"
    run "$root/tests/wine/wine-run.sh" "$driver" screenshots \
        'C:\Downloads\SampleMail' "Z:$(echo "$shots" | tr / '\\')\\$lang-" || true
    /usr/lib/wine/wineserver -k 2>/dev/null || true
done
