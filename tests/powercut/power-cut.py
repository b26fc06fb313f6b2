#!/usr/bin/env python3
"""Power cuts at steps of an install, an upgrade and an uninstall.

Drive D: of the test prefix is a FUSE layer (powercut_fs.c) that keeps apart every file's data
written since its last fsync. Each case runs the real setup program there until a step (the test
build's SETUP_KILL_AFTER_STEP; 0: to its end), then cuts the power:
  files     the layer drops every write that was not flushed; the registry is saved as it is
            (Wine's server ended in order): what Windows keeps where every RegFlushKey is honoured
  registry  the same, and Wine's server is frozen and killed (kill -STOP, kill -9): every
            registry change since its last save is lost. Wine 8's RegFlushKey saves nothing, so
            this column shows what the design survives without any registry flush; its rows are
            printed, and hold on Windows only where the program flushes what they rely on.
Then the machine restarts (a new server, wineboot -r carries out the renames left for it), and
the next start comes: the package's setup with its dialog, cancelled (it settles the folder and
copies nothing), or the stored uninstall command, confirmed. What is left must be one whole
version or nothing, with an entry that matches the files.
Needs root (a mount namespace of its own), /dev/fuse and libfuse3-dev. POWER_CUT_SWEEP=all runs
every step in both columns; POWER_CUT_LAST=N the last N steps of each run (the commit and after)
in the files column.
Usage: power-cut.py NEXT_START_EXE   (WINEPREFIX, SETUP_EXE, FIXTURE_MAIN_EXE and
FIXTURE_VERSIONED_EXE from the environment)
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
HERE = os.path.dirname(os.path.abspath(__file__))
KILLED = 0xDEAD & 0xFF  # the shell sees the low 8 bits
ENTRY = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\PowerApp"
STORE = r"HKLM\SOFTWARE\SetupInstalls\PowerApp"
CURRENT_VERSION = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion"
TARGET = r"D:\Program Files\Power Pub\PowerApp" + "\\"

prefix = os.environ["WINEPREFIX"]
base = os.path.join(prefix, "power-cut")
backing, mount, status = (os.path.join(base, n) for n in ("back", "mnt", "status"))
host_target = os.path.join(backing, "Program Files", "Power Pub", "PowerApp")
env = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml=")
if os.path.exists(prefix + ".display"):
    env["DISPLAY"] = ":" + open(prefix + ".display").read().strip()


def wine(*args, extra=None, timeout=180):
    """Runs a Windows program; its exit code and output. The output goes through a file: Wine's
    helper processes outlive the program and would hold a pipe open."""
    run_env = dict(env, **(extra or {}))
    with tempfile.TemporaryFile() as out:
        code = subprocess.run([WINE, *args], env=run_env, stdin=subprocess.DEVNULL, stdout=out,
                              stderr=subprocess.STDOUT, timeout=timeout).returncode
        out.seek(0)
        return code, out.read().decode("utf-8", "replace")


def server_up():
    subprocess.run([WINESERVER, "-p"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def server_down():
    subprocess.run([WINESERVER, "-k"], env=env, stderr=subprocess.DEVNULL)
    subprocess.run([WINESERVER, "-w"], env=env, stderr=subprocess.DEVNULL)


def prefix_processes():
    """Pids of the processes of this prefix (the server, and Wine programs this test started)."""
    pids = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit() or int(pid) == os.getpid():
            continue
        try:
            environ = open(f"/proc/{pid}/environ", "rb").read().split(b"\0")
        except OSError:
            continue
        try:
            wine_binary = os.readlink(f"/proc/{pid}/exe").startswith("/usr/lib/wine/")
        except OSError:
            continue
        if wine_binary and ("WINEPREFIX=" + prefix).encode() in environ:
            pids.append(int(pid))
    return pids


def server_pid():
    for pid in prefix_processes():
        try:
            if os.path.basename(os.readlink(f"/proc/{pid}/exe")).startswith("wineserver"):
                return pid
        except OSError:
            pass
    return None


def layer_signal(fs, sig):
    before = open(status).read() if os.path.exists(status) else ""
    fs.send_signal(sig)
    for _ in range(200):
        if os.path.exists(status) and open(status).read() != before:
            return
        time.sleep(0.01)
    raise RuntimeError("the file layer did not answer")


def durable(fs):
    """Everything so far on the disk: the registry saved, the files written back."""
    server_down()
    layer_signal(fs, signal.SIGUSR2)
    server_up()


def cut(fs, registry):
    if registry:
        pid = server_pid()
        os.kill(pid, signal.SIGSTOP)
        layer_signal(fs, signal.SIGUSR1)
        os.kill(pid, signal.SIGKILL)
        # Wine's programs end with their server; any left are ended by their own ids.
        time.sleep(0.3)
        for left in prefix_processes():
            try:
                os.kill(left, signal.SIGKILL)
            except OSError:
                pass
        time.sleep(0.3)
    else:
        server_down()
        layer_signal(fs, signal.SIGUSR1)


def restart():
    server_up()
    wine("wineboot", "-r")


def reg_values(key):
    code, out = wine("reg", "query", key)
    values = {}
    if code != 0:
        return values
    for line in out.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2] if len(parts) > 2 else ""
    return values


def state():
    files = {}
    for root, _, names in os.walk(host_target):
        for name in names:
            if name.startswith("~DS"):
                continue  # the uninstaller's own copies, gone at the restart
            path = os.path.join(root, name)
            files[os.path.relpath(path, host_target)] = open(path, "rb").read()
    entry = reg_values(ENTRY)
    entry = {k: v for k, v in entry.items() if k in ("DisplayName", "DisplayVersion", "UninstallString",
                                                     "EstimatedSize", "InstallLocation", "Publisher")}
    return files, entry


def describe(s, versions=()):
    """The files as a version's where they are one's (else each name with its size), the entry."""
    files, entry = s
    text = "no files"
    for name, (version_files, _) in versions:
        if files and files == version_files:
            text = name + "'s files"
    if files and text == "no files":
        empty = sum(1 for b in files.values() if not b)
        text = f"{len(files)} files ({empty} empty): " + " ".join(f"{n}({len(b)})" for n, b in sorted(files.items())[:6])
    for name, (_, version_entry) in versions:
        if entry and entry == version_entry:
            return text + "; " + name + "'s entry"
    return text + ("; an entry naming " + entry.get("DisplayVersion", "no version") if entry else "; no entry")


def make_package(version, count=40):
    folder = os.path.join(prefix, "drive_c", "power-cut", f"v{version}")
    os.makedirs(folder, exist_ok=True)
    entries = ["Mail.exe", "Lib.dll", "Help.txt>doc\\Help.txt"]
    contents = {"Lib.dll": f"lib {version}".encode(), "Help.txt": f"help {version}".encode()}
    for i in range(count):
        name = f"F{100 + i}.dat"
        entries.append(name)
        contents[name] = bytes([ord("a") + version]) * 4096 + name.encode()
    if version == 2:
        entries.append("Extra.dat")
        contents["Extra.dat"] = b"extra"
    settings = ("[Settings]\r\nAppTitle=PowerApp\r\nVender=Power Pub\r\nProduct=Power Mail\r\nUninstMessage=Bye\r\n"
                "[Files]\r\n" + "".join(f"File{i}={e}\r\n" for i, e in enumerate(entries)))
    open(os.path.join(folder, "SETUP.INF"), "w").write(settings)
    for name, data in contents.items():
        open(os.path.join(folder, name), "wb").write(data)
    exe = os.environ["FIXTURE_MAIN_EXE" if version == 1 else "FIXTURE_VERSIONED_EXE"]
    open(os.path.join(folder, "Mail.exe"), "wb").write(open(exe, "rb").read())
    open(os.path.join(folder, "SETUP.EXE"), "wb").write(open(os.environ["SETUP_EXE"], "rb").read())
    return f"C:\\power-cut\\v{version}\\SETUP.EXE"


def install(package, kill=0, steps_file=None):
    extra = {"SETUP_KILL_AFTER_STEP": str(kill)} if kill else {}
    if steps_file:
        extra["SETUP_KILL_STEPS_FILE"] = steps_file
    return wine(package, "s", extra=extra)[0]


def uninstall(kill=0, steps_file=None):
    extra = {"SETUP_KILL_AFTER_STEP": str(kill)} if kill else {}
    if steps_file:
        extra["SETUP_KILL_STEPS_FILE"] = steps_file
    return wine(TARGET + "SETUP.EXE", "us", extra=extra)[0]


def clean():
    for key in (ENTRY, STORE):
        wine("reg", "delete", key, "/f")
    subprocess.run(["rm", "-rf", os.path.join(backing, "Program Files")])


def counted(run):
    steps_file = os.path.join(prefix, "drive_c", "power-cut", "steps.txt")
    if os.path.exists(steps_file):
        os.remove(steps_file)
    code = run(r"C:\power-cut\steps.txt")
    steps = int(open(steps_file).read().strip() or 0) if os.path.exists(steps_file) else 0
    return code, steps


def main():
    next_start = sys.argv[1]
    os.makedirs(backing, exist_ok=True)
    os.makedirs(mount, exist_ok=True)
    layer = os.path.join(base, "powercut_fs")
    subprocess.run(["sh", "-c", f'cc -O2 -o "{layer}" "{HERE}/powercut_fs.c" $(pkg-config --cflags --libs fuse3) '
                    "-lpthread"], check=True)
    fs = subprocess.Popen([layer, backing, status, mount, "-f", "-s"])
    try:
        return run_table(next_start, fs)
    finally:
        subprocess.run(["umount", mount], stderr=subprocess.DEVNULL)
        try:
            fs.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fs.kill()
        subprocess.run(["rm", "-rf", base, os.path.join(prefix, "drive_c", "power-cut")])


def run_table(next_start, fs):
    for _ in range(200):
        if os.path.ismount(mount):
            break
        time.sleep(0.02)
    else:
        raise RuntimeError("the file layer was not mounted")
    drive = os.path.join(prefix, "dosdevices", "d:")
    if os.path.lexists(drive):
        os.remove(drive)
    os.symlink(mount, drive)
    server_up()
    saved_dir = reg_values(CURRENT_VERSION).get("ProgramFilesDir", r"C:\Program Files")
    failures, lines = [], []
    try:
        wine("reg", "add", CURRENT_VERSION, "/v", "ProgramFilesDir", "/d", r"D:\Program Files", "/f")
        v1, v2 = make_package(1), make_package(2)
        clean()
        code, install_steps = counted(lambda f: install(v2, steps_file=f))
        assert code == 0, f"install: exit {code}"
        version2 = state()
        clean()
        assert install(v1) == 0
        version1 = state()
        _, upgrade_steps = counted(lambda f: install(v2, steps_file=f))
        clean()
        assert install(v1) == 0
        _, uninstall_steps = counted(lambda f: uninstall(steps_file=f))
        nothing = ({}, {})
        assert state() == nothing, describe(state())
        print(f"install {install_steps} steps, upgrade {upgrade_steps}, uninstall {uninstall_steps}")
        assert version1 != version2 and version2[0].get("Extra.dat") == b"extra", describe(version2)
        sweep = os.environ.get("POWER_CUT_SWEEP") == "all"
        last = int(os.environ.get("POWER_CUT_LAST", "0"))  # the last steps of each run, all of them
        named = (("version 1", version1), ("version 2", version2))

        def pick(count):
            if not count:
                return [0]  # a program without kill points: cut after the run's end only
            if sweep:
                return list(range(1, count + 1)) + [0]
            if last:
                return list(range(max(1, count - last), count + 1)) + [0]
            return [count // 2, count - 2, 0]

        kinds = [("fresh install", install_steps), ("upgrade", upgrade_steps), ("uninstall", uninstall_steps)]
        for kind, count in kinds:
            for step in pick(count):
                for registry in (False, True):
                    if registry and not sweep and step != 0:
                        continue
                    clean()
                    if kind != "fresh install":
                        assert install(v1) == 0
                    durable(fs)
                    code = uninstall(step) if kind == "uninstall" else install(v2, step)
                    if code != (KILLED if step else 0):
                        print(f"not cut: {kind}, step {step}: the run ended with {code}", flush=True)
                        continue  # the run outlived the step
                    cut(fs, registry)
                    restart()
                    if kind == "uninstall":
                        command = reg_values(ENTRY).get("UninstallString")
                        if command:
                            wine(next_start, "uninstall", command)
                    else:
                        wine(next_start, "install", v2)
                    after = state()
                    if kind == "uninstall":
                        whole = after == nothing or (after[1] == {} and list(after[0]) == ["SETUP.EXE"])
                    else:
                        whole = after in (version2, version1 if kind == "upgrade" else nothing)
                    what = (f"{kind}, cut {'after step ' + str(step) if step else 'after the run ended 0'}, "
                            f"{'files and registry' if registry else 'files'}")
                    line = f"{'whole' if whole else 'NOT WHOLE'}: {what}: {describe(after, named)}"
                    lines.append(line)
                    print(line, flush=True)
                    if not whole and not registry:
                        failures.append(line)
    finally:
        wine("reg", "add", CURRENT_VERSION, "/v", "ProgramFilesDir", "/d", saved_dir, "/f")
        clean()
        server_down()
        os.remove(drive)
    print(f"{len(lines)} cuts, {len(failures)} not whole in the files column")
    for line in failures:
        print("FAILED " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    if os.environ.get("POWER_CUT_INSIDE") != "1":
        if os.geteuid() != 0 or not os.path.exists("/dev/fuse"):
            print("power-cut: needs root and /dev/fuse (a FUSE mount in a namespace of its own)", file=sys.stderr)
            sys.exit(1)
        # The pass's server knows no drive D: yet; it is ended first and started again after.
        server_down()
        code = subprocess.run(["unshare", "--mount", "--propagation", "private", sys.executable, *sys.argv],
                              env=dict(os.environ, POWER_CUT_INSIDE="1")).returncode
        server_up()
        sys.exit(code)
    sys.exit(main())
