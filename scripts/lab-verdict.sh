# What the lab's probe found, from the exit codes and the output of its two programs
# (tests/lab/probe.c): sourced by scripts/lab.sh and by the test of this decision.

# The fixed, unusual exit codes the probe programs are built to end with.
probe_code_64=164
probe_code_32=132

# probe_verdict CODE64 LOG64 CODE32 LOG32: prints what the probe found. Returns 0 when both
# programs ran; 3 when only the 64-bit one ran (this machine cannot run 32-bit code); 1 when the
# 64-bit one did not (then the lab or the probe is broken, whatever the 32-bit one did).
probe_verdict() {
    if [ "$1" != "$probe_code_64" ]; then
        echo "lab: THE LAB OR ITS PROBE IS BROKEN: the 64-bit probe program ended with $1 instead of $probe_code_64; Wine said:"
        probe_output "$2"
        return 1
    fi
    if [ "$3" != "$probe_code_32" ]; then
        echo "lab: THIS MACHINE CANNOT RUN 32-BIT CODE: the 64-bit probe program ran, the 32-bit one ended with $3 instead of $probe_code_32 under Wine's WoW64; Wine said:"
        probe_output "$4"
        return 3
    fi
    echo "lab: this machine runs 32-bit code: both probe programs ran under Wine's WoW64"
}

# probe_output LOG: the first lines of a probe program's output, indented.
probe_output() {
    if [ -s "$1" ]; then
        tr -d '\r' <"$1" | head -n 8 | sed 's/^/lab:   /'
    else
        echo "lab:   (nothing)"
    fi
}
