#!/usr/bin/env python3
"""The web edition's figures beside the desktop game's, in the same runs.

Each run starts `vornik --demo` in an X window (Xvfb, 2x scale) and the page with ?demo in
headless Chromium (2x scale) at the same time, lets both play by themselves for SECONDS, and
prints the CPU each used (user+sys over the wall time, as a share of one core): the desktop
game's process, the page's renderer process (the game's workers are its threads) and all of
Chromium's processes together; then the page's time from navigation to its first frame. Medians
of RUNS at the end.

usage: measure_page.py PAGE_DIR VORNIK CHROMIUM [SECONDS] [RUNS]
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

from cdp import Browser
import page_test

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except OSError:
        return 0


def descendants(pid):
    found, queue = [], [pid]
    while queue:
        parent = queue.pop()
        try:
            with open(f"/proc/{parent}/task/{parent}/children") as f:
                children = [int(c) for c in f.read().split()]
        except OSError:
            children = []
        found += children
        queue += children
    return found


def is_renderer(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return b"--type=renderer" in f.read()
    except OSError:
        return False


def main():
    page_test.PAGE_DIR, vornik, chromium = sys.argv[1:4]
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 20
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 3
    display = f":{100 + random.randrange(400)}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    server = page_test.Server()
    results = []
    try:
        time.sleep(1)
        for run in range(1, runs + 1):
            with tempfile.TemporaryDirectory() as folder, \
                    Browser(chromium, width=560, height=720) as browser:
                env = {**os.environ, "DISPLAY": display, "VORNIK_DEVICE_DIR": folder + "/device",
                       "XDG_RUNTIME_DIR": folder}
                game = subprocess.Popen([vornik, "--demo"], env=env, stderr=subprocess.DEVNULL)
                browser.open(server.url + "?demo")
                browser.wait_for("window.Module && Module.vornikFrames > 0", 30)
                first = browser.evaluate("Module.vornikFirstFrameMs")
                chromium_pids = [browser.process.pid] + descendants(browser.process.pid)
                renderers = [p for p in chromium_pids if is_renderer(p)]
                start = time.monotonic()
                game_before = cpu_ticks(game.pid)
                page_before = {p: cpu_ticks(p) for p in chromium_pids}
                time.sleep(seconds)
                wall = time.monotonic() - start
                game_used = cpu_ticks(game.pid) - game_before
                used = {p: cpu_ticks(p) - page_before[p] for p in chromium_pids}
                frames = browser.evaluate("Module.vornikFrames")
                game.terminate()
                game.wait(timeout=20)

                def share(ticks):
                    return 100 * ticks / TICKS / wall

                row = (share(game_used), share(sum(used[p] for p in renderers)),
                       share(sum(used.values())), first)
                results.append(row)
                print(f"run {run}: desktop game {row[0]:.1f} %, page renderer {row[1]:.1f} %, "
                      f"all of Chromium {row[2]:.1f} % of one core over {wall:.0f} s; "
                      f"page's first frame {row[3]:.0f} ms after navigation "
                      f"({frames} frames shown)", flush=True)
        medians = [statistics.median(column) for column in zip(*results)]
        print(f"median of {runs}: desktop game {medians[0]:.1f} %, page renderer "
              f"{medians[1]:.1f} %, all of Chromium {medians[2]:.1f} %; first frame "
              f"{medians[3]:.0f} ms")
    finally:
        server.close()
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
