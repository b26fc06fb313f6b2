#!/bin/sh
# The Wine 10 lab: a Debian chroot (build/lab/root) whose Wine runs 32-bit Windows programs in
# its WoW64 mode, in a 64-bit Unix process. The host's Wine, apt sources, architectures and
# binfmt handlers stay as they are; every command runs in private mount, network and pid
# namespaces, so no mount, process or X display outlives it.
#
#   scripts/lab.sh build          makes the chroot if it is missing or of another version
#   scripts/lab.sh run CMD ARG... runs CMD inside it, in the work tree (bound at its own path)
#   scripts/lab.sh probe          whether 32-bit programs run there: 0 yes, 3 this machine cannot
#                                 run 32-bit code, 1 the lab or its probe is broken
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
lab=${LAB_DIR:-$root/build/lab}
chroot=$lab/root
suite=sid
mirror=${LAB_MIRROR:-http://deb.debian.org/debian}
# The verified Wine: sid's amd64 build, whose libwine carries the 32-bit Windows DLLs for
# WoW64. (Trixie's 10.0~repack-6 with the DLLs of its i386 libwine starts no 32-bit program
# here: the process ends right after loading its 32-bit ntdll.) The sid mirror's Release is past
# its Valid-Until date; its signatures are still checked.
wine_version=10.0~repack-12
wine_binary_version=10.0~repack-12+b1
stamp="$suite $wine_binary_version 2"

die() { echo "lab: $*" >&2; exit 1; }

build() {
    # Every use of the lab needs root too: a lab at hand is of no use without it.
    [ "$(id -u)" = 0 ] || die "the Wine 10 lab needs root (mmdebstrap, unshare, mount, chroot)"
    [ "$(cat "$lab/stamp" 2>/dev/null)" = "$stamp" ] && [ -x "$chroot/usr/bin/xvfb-run" ] && return 0
    command -v mmdebstrap >/dev/null || die "cannot build the Wine 10 lab: mmdebstrap is missing (scripts/install-deps.sh)"
    rm -rf "$lab"
    mkdir -p "$lab"
    log=$lab/build.log
    echo "lab: building the Wine $wine_binary_version chroot ($suite) in $chroot"
    if ! unshare --mount --propagation private --fork --pid \
        mmdebstrap --variant=minbase --aptopt='Acquire::Check-Valid-Until "false"' \
            --include="wine=$wine_version wine64=$wine_binary_version libwine=$wine_binary_version xvfb xauth procps cmake locales fonts-ipafont-gothic openssl osslsigncode" \
            --customize-hook='echo "ja_JP.UTF-8 UTF-8" >"$1/etc/locale.gen" && chroot "$1" locale-gen >/dev/null' \
            --customize-hook='chroot "$1" apt-get clean' \
            "$suite" "$chroot" "$mirror" >"$log" 2>&1; then
        tail -n 5 "$log" >&2
        rm -rf "$chroot"
        die "cannot build the Wine 10 lab: mmdebstrap of $suite with Wine $wine_binary_version from $mirror failed (no mirror, or the mirror no longer has that version); log: $log"
    fi
    [ -f "$chroot/usr/lib/x86_64-linux-gnu/wine/i386-windows/kernel32.dll" ] ||
        die "cannot build the Wine 10 lab: the 32-bit Windows DLLs are missing from the chroot"
    # The loader finds its files through argv[0], so the paths the scripts call (those of the
    # host's Wine) are small exec scripts, not links.
    for tool in wine64:wine wineserver:wineserver; do
        name=${tool%%:*} real=/usr/lib/x86_64-linux-gnu/wine/${tool#*:}
        if [ ! -e "$chroot/usr/lib/wine/$name" ]; then
            [ -x "$chroot$real" ] || die "cannot build the Wine 10 lab: $real is missing from the chroot"
            mkdir -p "$chroot/usr/lib/wine"
            printf '#!/bin/sh\nexec %s "$@"\n' "$real" >"$chroot/usr/lib/wine/$name"
            chmod +x "$chroot/usr/lib/wine/$name"
        fi
    done
    # The checks of shortcut files read them with the host's lnkinfo (newer ones print every
    # backslash twice), from the host's /usr that run binds read-only at /run/host-usr.
    cat >"$chroot/usr/local/bin/lnkinfo" <<'EOF2'
#!/bin/sh
usr=/run/host-usr
exec $usr/lib/x86_64-linux-gnu/ld-linux-x86-64.so.2 --library-path $usr/lib/x86_64-linux-gnu $usr/bin/lnkinfo "$@"
EOF2
    chmod +x "$chroot/usr/local/bin/lnkinfo"
    echo "$stamp" >"$lab/stamp"
    echo "lab: ready ($(du -sh "$chroot" | cut -f1))"
}

# run CMD...: inside the chroot, in new namespaces: /proc of its own pid namespace, the host's
# /dev, a private /tmp, the work tree at its own path and the host's /usr read-only at
# /run/host-usr (its lnkinfo prints paths as the checks expect). CMD starts in the current
# folder when that lies in the work tree, else at the work tree's top. When the lab itself
# cannot start CMD, it says so ("lab: ...") and ends with 125.
need_lab() { [ -f "$lab/stamp" ] || die "the Wine 10 lab is not built (scripts/lab.sh build)"; }

run() {
    need_lab
    [ "$(id -u)" = 0 ] || die "cannot run $1 in the Wine 10 lab: it needs root (unshare, mount, chroot)"
    case "$(pwd)/" in
    "$root"/*) here=$(pwd) ;;
    *) here=$root ;;
    esac
    export LAB_ROOT="$chroot" LAB_WORKTREE="$root" LAB_CWD="$here"
    unshare --mount --propagation private --net --pid --fork sh -u -c '
        cmd=$1
        fail() { echo "lab: cannot run $cmd in the Wine 10 lab: $*" >&2; exit 125; }
        mount -t proc proc "$LAB_ROOT/proc" || fail "/proc not mounted"
        mount --rbind /dev "$LAB_ROOT/dev" || fail "/dev not bound"
        # The private /tmp before the work tree: a work tree under /tmp is bound onto a folder
        # made in that /tmp, which would otherwise hide it.
        mount -t tmpfs tmpfs "$LAB_ROOT/tmp" || fail "no private /tmp"
        mkdir -p "$LAB_ROOT$LAB_WORKTREE" "$LAB_ROOT/run/host-usr" || fail "no mount point for $LAB_WORKTREE"
        mount --bind "$LAB_WORKTREE" "$LAB_ROOT$LAB_WORKTREE" || fail "the work tree $LAB_WORKTREE not bound"
        mount --bind -o ro /usr "$LAB_ROOT/run/host-usr" || fail "the host'"'"'s /usr not bound"
        # Not exec: the first process of the pid namespace stays this shell (programs such as
        # xvfb-run do not expect to be that process).
        chroot "$LAB_ROOT" sh -c "cd \"\$1\" && shift && exec \"\$@\"" lab "$LAB_CWD" "$@"
    ' lab "$@"
}

# probe: whether 32-bit Windows programs run in the lab. WoW64 still executes 32-bit code, in
# the 64-bit process's compatibility mode: a kernel (or hypervisor) without 32-bit code
# segments ends every 32-bit process at its start. The probe program of the test tree
# (tests/lab/probe.c), built 64-bit and 32-bit, only ends with a fixed code; the 64-bit one runs
# first, in a fresh prefix, so that a lab that runs nothing is told from a machine without
# 32-bit code. scripts/lab-verdict.sh decides.
probe() {
    need_lab
    . "$root/scripts/lab-verdict.sh"
    dir=$chroot/var/lab/probe
    rm -rf "$dir"
    mkdir -p "$dir"
    for build in x86_64:$probe_code_64 i686:$probe_code_32; do
        arch=${build%%:*}
        "$arch-w64-mingw32-gcc" -Os -s -nostdlib -DPROBE_EXIT_CODE="${build#*:}" -o "$dir/probe-$arch.exe" \
            "$root/tests/lab/probe.c" -lkernel32 || die "cannot build the $arch probe program"
    done
    status=0
    run sh -c '
        cd /var/lab/probe
        export WINEPREFIX=/var/lab/probe/wine HOME=/var/lab/probe WINEDEBUG=fixme-all
        export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
        timeout 300 /usr/lib/wine/wine64 wineboot -i </dev/null >boot.log 2>&1
        for arch in x86_64 i686; do
            code=0
            timeout 120 /usr/lib/wine/wine64 probe-$arch.exe </dev/null >$arch.log 2>&1 || code=$?
            echo $code >$arch.code
        done
        rm -rf wine' || status=$?
    [ -f "$dir/i686.code" ] || die "the probe did not run: the lab failed to start it (status $status)"
    probe_verdict "$(cat "$dir/x86_64.code")" "$dir/x86_64.log" "$(cat "$dir/i686.code")" "$dir/i686.log"
}

case "${1:-}" in
build) build ;;
probe) probe ;;
run) shift; run "$@" ;;
*) echo "usage: $0 build | run CMD [ARG...] | probe" >&2; exit 2 ;;
esac
