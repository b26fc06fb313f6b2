#!/bin/sh
# Signs a copy of each build with a throwaway certificate, checks that osslsigncode accepts the
# signatures, and that the signed copy of the program under test still installs silently under
# Wine.
# Usage: sign-test.sh WORKDIR SIGN_SCRIPT RELEASE_EXE   (SETUP_EXE, FIXTURE_MAIN_EXE, WINEPREFIX from the test run)
set -eu
work=$1
sign=$2
release_exe=$3
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
wine="$(cd "$(dirname "$0")/../wine" && pwd)/wine-run.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cd "$work"
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
    -subj "/CN=Setup Test Publisher" -addext "extendedKeyUsage=codeSigning" >openssl.log 2>&1 ||
    fail "openssl could not make the certificate: $(cat openssl.log)"

[ -f "$release_exe" ] || fail "no release build at $release_exe (scripts/build.sh makes it)"
for build in x86_64:"$SETUP_EXE" i686:"$release_exe"; do
    name=${build%%:*}
    exe=${build#*:}
    cp "$exe" "unsigned-$name.exe"
    if osslsigncode verify -CAfile cert.pem -in "unsigned-$name.exe" >"verify-unsigned-$name.log" 2>&1; then
        fail "the unsigned $name copy passes verification"
    fi
    "$sign" -certs cert.pem -key key.pem -n "Setup" "unsigned-$name.exe" "signed-$name.exe" >/dev/null
    osslsigncode verify -CAfile cert.pem -in "signed-$name.exe" >"verify-$name.log" 2>&1 ||
        fail "osslsigncode rejects the signed $name copy: $(cat "verify-$name.log")"
    grep -q "Signature verification: ok" "verify-$name.log" || fail "no verified signature in the $name copy"
    echo "signed and verified: $name ($(wc -c <"signed-$name.exe") bytes)"
done

# The signed program installs a small application silently into the test prefix.
app="$work/app"
mkdir -p "$app"
cp signed-x86_64.exe "$app/SETUP.EXE"
cp "$FIXTURE_MAIN_EXE" "$app/Signed.exe"
printf '[Settings]\r\nAppTitle=SignedTestApp\r\nVender=Sign Tests\r\nProduct=Signed Test\r\nUninstMessage=Bye\r\n[Files]\r\nFile0=Signed.exe\r\n' >"$app/SETUP.INF"
# A 32-bit program (the release build, in the lab's pass) installs into "Program Files (x86)"
# and keeps its uninstall entry in the 32-bit registry view.
bits=$("$(dirname "$wine")/bits.sh" "$SETUP_EXE")
programs="$WINEPREFIX/drive_c/Program Files"
[ "$bits" = 32 ] && programs="$programs (x86)"
target="$programs/Sign Tests/SignedTestApp"
entry='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\SignedTestApp'
cleanup() {
    rm -rf "$programs/Sign Tests"
    rm -f "$WINEPREFIX"/drive_c/users/*/Desktop/"Signed Test.lnk"
    $wine reg delete "$entry" /f /reg:$bits >/dev/null 2>&1 || true
}
cleanup
status=0
$wine "$app/SETUP.EXE" s </dev/null >install.log 2>&1 || status=$?
[ "$status" = 0 ] || fail "the signed program's silent install ended with $status: $(cat install.log)"
[ -f "$target/Signed.exe" ] || fail "the signed program did not install Signed.exe"
cmp -s "$target/SETUP.EXE" signed-x86_64.exe || fail "the installed SETUP.EXE is not the signed copy"
$wine reg query "$entry" /v UninstallString /reg:$bits >query.log 2>&1 || fail "no uninstall entry: $(cat query.log)"
cleanup
echo "the signed copy of the program under test ($bits-bit) installed silently"
