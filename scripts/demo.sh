#!/bin/sh
# The main job on the bundled sample application, under Wine: build the release program,
# install examples/sample-mail silently, show what was installed, uninstall it through the
# stored uninstall command, and show that it is gone.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --with-tests

# The release program is 32-bit; these machines run 64-bit Windows programs only, so the
# install below runs the 64-bit build of the same sources.
echo "== release build: $root/build/release/setup.exe ($(stat -c %s "$root/build/release/setup.exe") bytes)"
i686-w64-mingw32-objdump -p "$root/build/release/setup.exe" | grep 'DLL Name' | sed 's/^\s*/   /'

demo=$root/build/demo
export WINEPREFIX=$demo/wine HOME=$demo/home LANG=${DEMO_LANG:-C.UTF-8}
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
rm -rf "$demo"
mkdir -p "$demo"
"$root/tests/wine/make-prefix.sh" "$WINEPREFIX" >/dev/null
wine() { /usr/lib/wine/wine64 "$@"; }
run() { xvfb-run -a -s "-screen 0 1024x768x24" "$@"; }

source=$WINEPREFIX/drive_c/Downloads/SampleMail
mkdir -p "$source"
cp -r "$root/examples/sample-mail/." "$source/"
cp "$root/build/test/setup.exe" "$source/SETUP.EXE"
echo "== installing the sample from C:\\Downloads\\SampleMail (silent mode)"
run "$root/tests/wine/wine-run.sh" "$root/build/test/tests/demo_driver.exe" install 'C:\Downloads\SampleMail'

target="$WINEPREFIX/drive_c/Program Files/Example Software/SampleMail"
echo "== installed files"
(cd "$target" && find . -type f | sort | sed 's/^\.\//   /')
echo "== uninstall entry"
wine reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\SampleMail' 2>/dev/null | tr -d '\r' | sed '/^$/d'
echo "== shortcuts"
(cd "$WINEPREFIX/drive_c/users" && find . -name '*.lnk' | sort | sed 's/^\.\//   /')
echo "== mail client"
wine reg query 'HKLM\SOFTWARE\Clients\Mail\Sample Mail' /s 2>/dev/null | tr -d '\r' | sed '/^$/d'
wine reg query 'HKCR\SampleMail.Url.mailto' /s 2>/dev/null | tr -d '\r' | sed '/^$/d'

echo "== uninstalling through the stored uninstall command"
run "$root/tests/wine/wine-run.sh" "$root/build/test/tests/demo_driver.exe" uninstall SampleMail
echo "== after the uninstall"
echo "   files left in the target folder: $(cd "$target" 2>/dev/null && find . -type f | sed 's/^\.\///' | tr '\n' ' ')"
echo "   (the setup program itself is deleted at the next start of Windows)"
wine reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\SampleMail' >/dev/null 2>&1 \
    && echo "   uninstall entry: still there" || echo "   uninstall entry: gone"
wine reg query 'HKLM\SOFTWARE\Clients\Mail\Sample Mail' >/dev/null 2>&1 \
    && echo "   mail client keys: still there" || echo "   mail client keys: gone"
echo "   shortcuts left: $(cd "$WINEPREFIX/drive_c/users" && find . -name 'Sample Mail*.lnk' | wc -l)"
/usr/lib/wine/wineserver -k 2>/dev/null || true

# What a publisher's users will see, in both languages.
shots=$demo/screenshots
mkdir -p "$shots"
for lang in en ja; do
    [ $lang = ja ] && export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 || export LANG=C.UTF-8 LC_ALL=C.UTF-8
    export WINEPREFIX=$demo/wine-$lang
    "$root/tests/wine/make-prefix.sh" "$WINEPREFIX" >/dev/null
    mkdir -p "$WINEPREFIX/drive_c/Downloads/SampleMail"
    cp -r "$root/examples/sample-mail/." "$WINEPREFIX/drive_c/Downloads/SampleMail/"
    cp "$root/build/test/setup.exe" "$WINEPREFIX/drive_c/Downloads/SampleMail/SETUP.EXE"
    run "$root/tests/wine/wine-run.sh" "$root/build/test/tests/demo_driver.exe" screenshots \
        'C:\Downloads\SampleMail' "Z:$(echo "$shots" | tr / '\\')\\$lang-" || true
    for shot in setup chgdir; do
        [ -f "$shots/$lang-$shot.bmp" ] && python3 "$root/tools/bmp_to_png.py" "$shots/$lang-$shot.bmp" "$shots/$lang-$shot.png"
    done
    /usr/lib/wine/wineserver -k 2>/dev/null || true
done
echo "== screenshots: $(ls "$shots"/*.png 2>/dev/null | tr '\n' ' ')"
