#!/usr/bin/env python3
"""The web edition's figures beside the desktop game's, in the same runs.

Each run starts the desktop game in an X window (Xvfb, 2x scale) and the page in headless
Chromium (2x scale) at the same time, in two scenes: both playing by themselves (`vornik --demo`,
the page with ?demo), then both at the main menu after one click, with nothing moving. After
SETTLE seconds (loading, Chromium's own start-up) it takes the CPU each used over SECONDS
(user+sys over the wall time, as a share of one core): the desktop game's process, the page's
renderer (the process that runs the game's workers; Chromium's own pages, such as its omnibox
popup, have renderers too) and all of Chromium's processes together; then the ratios to the
desktop game and the page's time from navigation to its first frame. Beside the playing page, in
each run, a bare page of the same size (the floor page) puts a 240x320 picture on a canvas at the
frame rate the playing page showed, paced by setTimeout: the least any page showing those frames
costs. It is served as the page is, from 127.0.0.1 with the same isolating headers (a page at an
address costs the browser's own process more than about:blank does); its figures at about:blank,
where earlier runs put it, follow for comparison. Medians of RUNS at the end, with the targets: all of Chromium within 1.2x of the floor
page playing, the page's renderer at the idle menu within 2x of the desktop game's.

usage: measure_page.py PAGE_DIR VORNIK CHROMIUM [SECONDS] [RUNS]
"""
import http.server
import os
import select
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

from cdp import Browser
import page_test

NANOSECONDS = 1_000_000_000  # CPU times are counted in them
SETTLE = 3
WIDTH, HEIGHT = 560, 720
COLUMNS = ("desktop game", "page renderer", "all of Chromium")


def thread_times(pid):
    """The nanoseconds each thread of a process has run so far, by thread; None once it has gone.
    The scheduler's own count: the clock ticks of /proc/PID/stat (100 a second) would leave the
    desktop game's idle 20 s at two or three."""
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return None
    times = {}
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                times[task] = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return times


def cpu_used(before, after):
    """What the threads present at both looks ran in between (a thread's time goes with it)."""
    if before is None or after is None:
        return None
    return sum(after[task] - before[task] for task in after.keys() & before.keys())


def used_since(before, pids):
    """Nanoseconds each of `pids` used since `before`; one that ended meanwhile (a renderer that
    the browser swapped out) is left out, having done none of the measured work."""
    used = {}
    for pid in pids:
        ran = cpu_used(before.get(pid), thread_times(pid))
        if ran is not None:
            used[pid] = ran
    return used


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


def runs_workers(pid):
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return False
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                if f.read().startswith("DedicatedWorker"):
                    return True
        except OSError:
            pass
    return False


def page_renderers(pids):
    renderers = [p for p in pids if is_renderer(p)]
    return [p for p in renderers if runs_workers(p)] or renderers


def start_virtual_display(limit=30):
    """Xvfb on a display number it picks itself (-displayfd), so it never lands on a server that
    has that number already; (its process, ":N") once it takes clients."""
    read_end, write_end = os.pipe()
    log = tempfile.TemporaryFile()  # a file: a pipe nobody reads could stop the server
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "1280x1024x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=log)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + limit
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], deadline - time.monotonic())
        chunk = os.read(read_end, 16) if ready else b""
        if not chunk:
            break  # the server ended, or the limit passed
        number += chunk
    os.close(read_end)
    if not number.strip().isdigit():
        xvfb.kill()
        xvfb.wait()
        log.seek(0)
        sys.exit(f"Xvfb gave no display: {log.read().decode(errors='replace')}")
    log.close()
    return xvfb, ":" + number.strip().decode()


def click_desktop(display):
    """Clicks the middle of the desktop game's window."""
    env = {**os.environ, "DISPLAY": display}
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Vornik"],
                            env=env, capture_output=True, text=True, timeout=30).stdout.split()[0]
    subprocess.run(["xdotool", "mousemove", "--window", window, "240", "320", "click", "1"],
                   env=env, check=True, timeout=30)


def scene(browser, server, vornik, env, demo, seconds):
    """One scene: (desktop %, renderer %, all of Chromium %, first frame ms, frames shown)."""
    game = subprocess.Popen([vornik] + (["--demo"] if demo else []), env=env,
                            stderr=subprocess.DEVNULL)
    try:
        browser.open(server.url + ("?demo" if demo else ""))
        browser.wait_for("window.Module && Module.vornikFrames > 0", 30)
        first = browser.evaluate("Module.vornikFirstFrameMs")
        if not demo:
            browser.wait_for("Module.vornikState() && Module.vornikState().title_showing", 10)
            browser.click(WIDTH / 2, HEIGHT / 2)
            browser.wait_for("!Module.vornikState().title_showing", 10, "the main menu")
            click_desktop(env["DISPLAY"])
        time.sleep(SETTLE)
        chromium_pids = [browser.process.pid] + descendants(browser.process.pid)
        renderers = page_renderers(chromium_pids)
        frames_before = browser.evaluate("Module.vornikFrames")
        start = time.monotonic()
        game_before = thread_times(game.pid)
        page_before = {p: thread_times(p) for p in chromium_pids}
        time.sleep(seconds)
        wall = time.monotonic() - start
        game_used = cpu_used(game_before, thread_times(game.pid)) or 0
        used = used_since(page_before, chromium_pids)
        frames = browser.evaluate("Module.vornikFrames") - frames_before
    finally:
        game.terminate()
        game.wait(timeout=20)

    def share(ran):
        return 100 * ran / NANOSECONDS / wall

    return (share(game_used), share(sum(used.get(p, 0) for p in renderers)),
            share(sum(used.values())), first, frames / wall)


# A canvas of the page's size at twice the display's, two distinct pictures in turn.
FLOOR_PAGE = """<!doctype html>
<body style="margin: 0; height: 100vh; background: #000; display: flex; align-items: center;
             justify-content: center">
<canvas id="c" width="240" height="320" style="width: 480px; height: 640px;
        image-rendering: pixelated"></canvas>
<script>
  const context = document.getElementById('c').getContext('2d', { alpha: false,
                                                                   desynchronized: true });
  const picture = context.createImageData(240, 320);
  const sources = [new Uint8Array(240 * 320 * 4).fill(40), new Uint8Array(240 * 320 * 4).fill(200)];
  window.floorFrames = 0;
  const frame = () => {
    picture.data.set(sources[window.floorFrames++ % 2]);
    context.putImageData(picture, 0, 0);
    setTimeout(frame, 1000 / FPS);
  };
  frame();
</script>
</body>"""


class FloorServer:
    """The floor page at http://127.0.0.1:PORT/?fps=F, with the headers the page is served with."""

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            fps = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query).get("fps", ["18"])
            body = FLOOR_PAGE.replace("FPS", f"{float(fps[0]):.3f}").encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    def __init__(self):
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), self.Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def floor_scene(browser, fps, seconds, floor_server=None):
    """The floor page at `fps`, from `floor_server` or else at about:blank: (renderer %, all of
    Chromium %, frames shown a second)."""
    if floor_server:
        browser.open(f"{floor_server.url}?fps={fps:.3f}")
    else:
        browser.open("about:blank")
        tree = browser.send("Page.getFrameTree")
        browser.send("Page.setDocumentContent", {"frameId": tree["frameTree"]["frame"]["id"],
                                                 "html": FLOOR_PAGE.replace("FPS", f"{fps:.3f}")})
    browser.wait_for("window.floorFrames > 0", 30)
    time.sleep(SETTLE)
    chromium_pids = [browser.process.pid] + descendants(browser.process.pid)
    renderers = [p for p in chromium_pids if is_renderer(p)]
    frames_before = browser.evaluate("window.floorFrames")
    start = time.monotonic()
    before = {p: thread_times(p) for p in chromium_pids}
    time.sleep(seconds)
    wall = time.monotonic() - start
    used = used_since(before, chromium_pids)
    frames = browser.evaluate("window.floorFrames") - frames_before
    share = lambda ran: 100 * ran / NANOSECONDS / wall  # noqa: E731
    return share(sum(used.get(p, 0) for p in renderers)), share(sum(used.values())), frames / wall


def describe_floor(page, floor, where):
    return (f"floor page {where}: renderer {floor[0]:.2f} %, all of Chromium {floor[1]:.2f} % at "
            f"{floor[2]:.1f} frames/s; the playing page {page[1] / max(floor[0], 0.01):.2f}x and "
            f"{page[2] / max(floor[1], 0.01):.2f}x of it (target: all of Chromium 1.2x)")


FLOORS = ("served as the page is", "at about:blank")


def describe(row):
    game = max(row[0], 0.05)
    return (", ".join(f"{name} {value:.2f} %" for name, value in zip(COLUMNS, row)) +
            f" of one core; renderer/desktop {row[1] / game:.1f}x, Chromium/desktop "
            f"{row[2] / game:.1f}x; first frame {row[3]:.0f} ms; {row[4]:.1f} frames/s shown")


def main():
    page_test.PAGE_DIR, vornik, chromium = sys.argv[1:4]
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 20
    runs = int(sys.argv[5]) if len(sys.argv) > 5 else 3
    xvfb, display = start_virtual_display()
    server = page_test.Server()
    floor_server = FloorServer()
    results = {"playing": [], "idle menu": []}
    floors = {where: [] for where in FLOORS}
    try:
        for run in range(1, runs + 1):
            for name, demo in (("playing", True), ("idle menu", False)):
                with tempfile.TemporaryDirectory() as folder, \
                        Browser(chromium, width=WIDTH, height=HEIGHT) as browser:
                    env = {**os.environ, "DISPLAY": display,
                           "VORNIK_DEVICE_DIR": folder + "/device", "XDG_RUNTIME_DIR": folder}
                    row = scene(browser, server, vornik, env, demo, seconds)
                    results[name].append(row)
                    print(f"run {run}, {name}: {describe(row)} (over {seconds:.0f} s)",
                          flush=True)
                    if demo:
                        for where, host in zip(FLOORS, (floor_server, None)):
                            floor = floor_scene(browser, row[4], seconds, host)
                            floors[where].append(floor)
                            print(f"run {run}, {describe_floor(row, floor, where)}", flush=True)
        for name, rows in results.items():
            medians = [statistics.median(column) for column in zip(*rows)]
            print(f"median of {runs}, {name}: {describe(medians)}")
            if name == "playing":
                for where in FLOORS:
                    floor = [statistics.median(column) for column in zip(*floors[where])]
                    paired = statistics.median(page[2] / max(f[1], 0.01)
                                               for page, f in zip(rows, floors[where]))
                    print(f"median of {runs}, {describe_floor(medians, floor, where)}; the runs' "
                          f"own ratios, all of Chromium: median {paired:.2f}x")
            else:
                print(f"median of {runs}, idle menu: the page's renderer "
                      f"{medians[1] / max(medians[0], 0.05):.2f}x the desktop game (target 2x)")
    finally:
        server.close()
        floor_server.close()
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
