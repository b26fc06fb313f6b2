#!/bin/sh
# Signs a Windows program with the publisher's code-signing certificate: Authenticode, SHA-256,
# through osslsigncode, with an optional RFC 3161 time-stamp server.
#
#   scripts/sign.sh (-pkcs12 FILE.pfx [-readpass PASSFILE] | -certs CERT.pem -key KEY.pem)
#                   [-ts URL] [-n DESCRIPTION] [-i URL] IN.exe [OUT.exe]
#
# Without OUT the program is signed in place. A time stamp keeps the signature valid after the
# certificate has expired; without -ts the signature ends with the certificate.
set -eu
usage() {
    sed -n '5,6p' "$0" | sed 's/^# *//' >&2
    exit 2
}
pkcs12="" readpass="" certs="" key="" ts="" description="" url=""
while [ $# -gt 0 ]; do
    case "$1" in
        -pkcs12|-readpass|-certs|-key|-ts|-n|-i) [ $# -ge 2 ] || usage ;;
    esac
    case "$1" in
        -pkcs12) pkcs12=$2 ;;
        -readpass) readpass=$2 ;;
        -certs) certs=$2 ;;
        -key) key=$2 ;;
        -ts) ts=$2 ;;
        -n) description=$2 ;;
        -i) url=$2 ;;
        -*) usage ;;
        *) break ;;
    esac
    shift 2
done
[ $# -ge 1 ] && [ $# -le 2 ] || usage
[ -n "$pkcs12" ] || { [ -n "$certs" ] && [ -n "$key" ]; } || usage
in=$1
out=${2:-$1}
command -v osslsigncode >/dev/null || { echo "sign.sh: osslsigncode is missing (apt-get install osslsigncode)" >&2; exit 1; }

tmp="$out.signing"
rm -f "$tmp"  # osslsigncode does not write over a file
trap 'rm -f "$tmp"' EXIT
set -- sign -h sha256
if [ -n "$pkcs12" ]; then set -- "$@" -pkcs12 "$pkcs12"; else set -- "$@" -certs "$certs" -key "$key"; fi
[ -z "$readpass" ] || set -- "$@" -readpass "$readpass"
[ -z "$ts" ] || set -- "$@" -ts "$ts"
[ -z "$description" ] || set -- "$@" -n "$description"
[ -z "$url" ] || set -- "$@" -i "$url"
osslsigncode "$@" -in "$in" -out "$tmp" >/dev/null
mv -f "$tmp" "$out"
echo "signed: $out"
