#!/bin/sh
# The lab probe's decision on stand-in results: which programs ran decides between a lab that
# runs 32-bit code, a machine that cannot, and a broken lab; the message gives the failing
# program's exit code and the first lines of its output.
# Usage: verdict-test.sh SCRIPTS_FOLDER
set -u
. "${1:?usage: verdict-test.sh SCRIPTS_FOLDER}/lab-verdict.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wine: 64-bit line\r\n' >"$work/out64"
printf 'err:module:load_wow64_ntdll failed\r\n' >"$work/out32"
seq 1 20 | sed 's/^/line /' >"$work/long"
: >"$work/empty"

failures=0
# case CODE64 LOG64 CODE32 LOG32 STATUS EXPECTED... (fragments the message must hold; "!x": must not)
case_() {
    output=$(probe_verdict "$1" "$work/$2" "$3" "$work/$4")
    status=$?
    label="64-bit $1, 32-bit $3"
    [ "$status" = "$5" ] || { echo "FAIL $label: status $status, expected $5"; failures=$((failures + 1)); }
    shift 5
    for fragment in "$@"; do
        case "$fragment" in
        !*) printf '%s\n' "$output" | grep -qF -- "${fragment#!}" || continue
            echo "FAIL $label: '${fragment#!}' should not be in:" ;;
        *) printf '%s\n' "$output" | grep -qF -- "$fragment" && continue
            echo "FAIL $label: '$fragment' missing from:" ;;
        esac
        printf '%s\n' "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    done
}

case_ 164 out64 132 out32 0 "runs 32-bit code" "!Wine said"
case_ 164 out64 0 out32 3 "CANNOT RUN 32-BIT CODE" "ended with 0 instead of 132" "lab:   err:module:load_wow64_ntdll failed"
case_ 164 out64 124 long 3 "ended with 124" "lab:   line 1" "line 8" "!line 9"
case_ 164 out64 none empty 3 "ended with none" "(nothing)"
case_ 1 out64 0 out32 1 "BROKEN" "ended with 1 instead of 164" "lab:   wine: 64-bit line" "!load_wow64" "!CANNOT"
case_ none empty 132 out32 1 "BROKEN" "(nothing)"
case_ 132 out32 164 out64 1 "BROKEN"
[ $failures = 0 ] && echo "probe verdicts hold"
exit $failures
