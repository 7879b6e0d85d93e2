#!/usr/bin/env python3
"""The game's readers of outside files at their caps: CPU time and peak memory of the process.

- registry.reg: the game started headless and ended (SIGTERM) as soon as its window is up, with
  the game's values and other keys at half the size limit and at it, beside one that holds only
  the game's values. Keys of one value each are read and written back at every start; many
  empty keys (the most keys a byte holds) grow past the limit when written back, so the file is
  set aside once and the game's values saved alone.
- vornik --watch: a recording of the shortest lines it acts on, at half the size limit and at
  it, beside a short one; ended as soon as its window is up (it has read and checked the file).

Each case runs several times; medians are printed, with the ratio to the small file's. GNU
time (/usr/bin/time, Debian's package "time") measures each process: the peak of a process this
script forked itself would count this script's own memory.
Usage: scripts/measure-game-readers.py [runs] [build folder]   (defaults: 5, build/release)
"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = int(sys.argv[1]) if len(sys.argv) > 1 else 5
BUILD = sys.argv[2] if len(sys.argv) > 2 else "build/release"
GAME = os.path.join(BUILD, "vornik", "vornik")
REGISTRY_CAP = 1024 * 1024
RECORDING_CAP = 32 * 1024 * 1024
HEADER = "# vornik recording 1: play it with vornik-replay or vornik --watch\n"
GAME_VALUES = (
    "[HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik]\n"
    '"ikNone"=dword:00000000\n"ikSG"=dword:00000320\n"ikS1"=dword:00000320\n'
    '"ikS2"=dword:000186a0\n"ikHS"=dword:00000064\n"ikS3"=dword:00000000\n'
    '"ikM"=dword:00000000\n"fkNone"=hex(4):00,00,00,00,00,00,00,00\n"skNone"=""\n\n')


def write_keys(path, size, empty):
    """The game's values, then other keys up to `size` bytes: empty or of one value each."""
    with open(path, "w") as f:
        length, i = f.write("REGEDIT4\n\n" + GAME_VALUES), 0
        while True:
            line = ("[k%d]\n" % i if empty else
                    "[HKEY_LOCAL_MACHINE\\Software\\Other\\Key%07d]\n\"Value\"=dword:%08x\n\n"
                    % (i, i))
            if length + len(line) > size:
                return
            length += f.write(line)
            i += 1


def write_ticks(path, size):
    final = "# final {}\n"
    count = (size - len(HEADER) - len("seed 7\n") - len(final)) // len("tick 0\n")
    with open(path, "w") as f:
        f.write(HEADER + "seed 7\n")
        for _ in range(count // 10000):
            f.write("tick 0\n" * 10000)
        f.write("tick 0\n" * (count % 10000) + final)


def run_until_window(args, env, runtime, work):
    """Starts the game, ends it with SIGTERM once it holds its lock; (CPU seconds, peak MB)."""
    lock = os.path.join(runtime, "Vornik_WndCls.lock")
    measured = os.path.join(work, "time.txt")
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", measured] + args,
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline and process.poll() is None:
        if os.path.exists(lock) and os.path.getsize(lock) > 0:
            break
        time.sleep(0.01)
    # The game itself, the time program's one child: that program hands no signal on.
    with open("/proc/%d/task/%d/children" % (process.pid, process.pid)) as f:
        for game in f.read().split():
            os.kill(int(game), signal.SIGTERM)
    # The CPU of the time program and the game it waited for, to the microsecond.
    _, _, usage = os.wait4(process.pid, 0)
    process.returncode = 0
    with open(measured) as f:
        peak_kb = f.read().split()[-1]
    if os.path.exists(lock):
        os.unlink(lock)
    return usage.ru_utime + usage.ru_stime, int(peak_kb) / 1024


def measure(label, make_folder, args):
    cpu, peak = [], []
    for _ in range(RUNS):
        work = tempfile.mkdtemp(prefix="vornik-measure-")
        try:
            runtime = os.path.join(work, "runtime")
            os.mkdir(runtime)
            device = make_folder(work)
            env = dict(os.environ, VORNIK_HEADLESS="1", SDL_VIDEODRIVER="dummy",
                       SDL_AUDIODRIVER="dummy", XDG_RUNTIME_DIR=runtime, TMPDIR=work,
                       VORNIK_DEVICE_DIR=device)
            c, p = run_until_window([a.replace("WORK", work) for a in args], env, runtime, work)
            cpu.append(c)
            peak.append(p)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return label, statistics.median(cpu), statistics.median(peak)


def with_registry(size, empty=True):
    def make(work):
        device = os.path.join(work, "device")
        os.mkdir(device)
        write_keys(os.path.join(device, "registry.reg"), size, empty)
        return device
    return make


def with_recording(size):
    def make(work):
        write_ticks(os.path.join(work, "recording.txt"), size)
        return os.path.join(work, "device")
    return make


def report(title, rows):
    print(title)
    _, base_cpu, base_peak = rows[0]
    for label, cpu, peak in rows:
        print("  %-40s CPU %6.3f s (x%6.2f)   peak %6.1f MB (x%5.2f)"
              % (label, cpu, cpu / base_cpu, peak, peak / base_peak))
    for half in range(1, len(rows), 2):
        (label, half_cpu, half_peak), (_, full_cpu, full_peak) = rows[half], rows[half + 1]
        print("  %s at the cap against half of it: CPU x%.2f, peak above the small file's x%.2f"
              % (label.split(",")[0], full_cpu / half_cpu,
                 (full_peak - base_peak) / (half_peak - base_peak)))


if not os.access("/usr/bin/time", os.X_OK):
    sys.exit("measure-game-readers: needs GNU time as /usr/bin/time (Debian's package \"time\")")
print("medians of %d runs, %s" % (RUNS, GAME))
report("game start with registry.reg (ratios to the game's values alone):", [
    measure("the game's values alone", with_registry(0), [GAME]),
    measure("keys of a value, half the cap (512 KiB)", with_registry(REGISTRY_CAP // 2, False),
            [GAME]),
    measure("keys of a value, at the cap (1 MiB)", with_registry(REGISTRY_CAP, False), [GAME]),
    measure("empty keys, half the cap (512 KiB)", with_registry(REGISTRY_CAP // 2), [GAME]),
    measure("empty keys, at the cap (1 MiB)", with_registry(REGISTRY_CAP), [GAME]),
])
report("vornik --watch until its window is up (ratios to a short recording):", [
    measure("1,000 ticks (7 KB)", with_recording(7 * 1024),
            [GAME, "--watch", "WORK/recording.txt"]),
    measure("ticks, half the cap (16 MiB)", with_recording(RECORDING_CAP // 2),
            [GAME, "--watch", "WORK/recording.txt"]),
    measure("ticks, at the cap (32 MiB)", with_recording(RECORDING_CAP),
            [GAME, "--watch", "WORK/recording.txt"]),
])
