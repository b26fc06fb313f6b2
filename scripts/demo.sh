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
    # WoW64 still executes 32-bit code; where the machine cannot, or the lab cannot be built or
    # is broken, the 64-bit twin shows the way (scripts/test.sh fails on a broken lab).
    verdict=0
    if ! "$root/scripts/lab.sh" build; then
        why="the Wine 10 lab cannot be had here"
        verdict=1
    else
        "$root/scripts/lab.sh" probe || verdict=$?
        why="the Wine 10 lab is broken"
        [ $verdict = 3 ] && why="this machine cannot run 32-bit code, not even under Wine's WoW64"
    fi
    if [ $verdict = 0 ]; then
        "$root/scripts/lab.sh" run env DEMO_PROGRAM="$release" DEMO_DIR=/var/lab/demo "$root/scripts/demo.sh" --run
    else
        echo "== $(echo "$why" | tr a-z A-Z) (see above): the demo runs the 64-bit build of the same"
        echo "   sources ($root/build/test/setup.exe) under the host's Wine"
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
bits=$("$root/tests/wine/bits.sh" "$release")
export WINEPREFIX=$demo/wine HOME=$demo/home LANG=${DEMO_LANG:-C.UTF-8}
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
# The driver reads the uninstall entry in the view of the program it runs.
export SETUP_EXE=$release
driver=$root/build/test/tests/demo_driver.exe
fail() { echo "demo: FAILED: $*" >&2; exit 1; }
# Each prefix comes with a virtual display of its own (make-prefix.sh), on which its programs
# run: its Wine processes and its display end with the demo, however the demo ends.
stop_all() {
    for prefix in "$demo/wine" "$demo/wine-en" "$demo/wine-ja"; do
        "$root/tests/wine/stop-prefix.sh" "$prefix"
    done
}
trap stop_all EXIT
trap 'exit 130' INT TERM HUP
rm -rf "$demo/wine" "$demo/wine-en" "$demo/wine-ja" "$demo/home"
mkdir -p "$demo" "$shots"
"$root/tests/wine/make-prefix.sh" "$WINEPREFIX" >/dev/null
wine() { /usr/lib/wine/wine64 "$@"; }
run() { "$root/tests/wine/wine-run.sh" "$@"; }
entry='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\SampleMail'
# query KEY VIEW: a key and its values as a tool of that bitness sees them (/reg:32 or /reg:64).
query() { wine reg query "$1" /s "/reg:$2" 2>/dev/null | tr -d '\r' | sed '/^$/d; s/^/   /'; }
# files FOLDER: the files below FOLDER, one a line.
files() { (cd "$1" && find . -type f | sort | sed 's/^\.\//   /'); }

source=$WINEPREFIX/drive_c/Downloads/SampleMail
mkdir -p "$source"
cp -r "$root/examples/sample-mail/." "$source/"
cp "$release" "$source/SETUP.EXE"
echo "== installing the sample from C:\\Downloads\\SampleMail with the $bits-bit program (silent mode)"
run "$driver" install 'C:\Downloads\SampleMail'

# The install folder, from the stored uninstall command ("<folder>\SETUP.EXE" u).
folder=$(run "$driver" folder SampleMail) || fail "no install folder: $folder"
folder=$(printf '%s' "$folder" | tr -d '\r')
target=$(wine winepath -u "$folder" 2>/dev/null | tr -d '\r')
[ -n "$target" ] && [ -d "$target" ] || fail "the install folder $folder ($target) cannot be found"
echo "== installed files in $folder"
files "$target"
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
run "$driver" uninstall SampleMail
echo "== after the uninstall"
if [ -d "$target" ]; then
    echo "   files left in $folder:"
    files "$target"
else
    echo "   $folder is gone"
fi
echo "   (the setup program itself is deleted at the next start of Windows)"
for view in 32 64; do
    wine reg query "$entry" /reg:$view >/dev/null 2>&1 && left="still there" || left=gone
    echo "   uninstall entry, $view-bit view: $left"
    wine reg query 'HKLM\SOFTWARE\Clients\Mail\Sample Mail' /reg:$view >/dev/null 2>&1 && left="still there" || left=gone
    echo "   mail client keys, $view-bit view: $left"
done
echo "   shortcuts left: $(cd "$WINEPREFIX/drive_c/users" && find . -name 'Sample Mail*.lnk' | wc -l)"
"$root/tests/wine/stop-prefix.sh" "$WINEPREFIX"

# What a publisher's users will see, in both languages.
for lang in en ja; do
    [ $lang = ja ] && export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 || export LANG=C.UTF-8 LC_ALL=C.UTF-8
    export WINEPREFIX=$demo/wine-$lang
    "$root/tests/wine/make-prefix.sh" "$WINEPREFIX" >/dev/null
    mkdir -p "$WINEPREFIX/drive_c/Downloads/SampleMail"
    cp -r "$root/examples/sample-mail/." "$WINEPREFIX/drive_c/Downloads/SampleMail/"
    cp "$release" "$WINEPREFIX/drive_c/Downloads/SampleMail/SETUP.EXE"
    run "$driver" screenshots 'C:\Downloads\SampleMail' "Z:$(echo "$shots" | tr / '\\')\\$lang-" || true
    "$root/tests/wine/stop-prefix.sh" "$WINEPREFIX"
done
