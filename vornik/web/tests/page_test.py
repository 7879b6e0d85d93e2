#!/usr/bin/env python3
"""The web edition in a real browser: headless Chromium over the DevTools protocol.

usage: page_test.py PAGE_DIR VORNIK_REPLAY CHROMIUM [unittest arguments, e.g. -k title]

Each test serves PAGE_DIR (build/web) as scripts/web.sh does, opens the page in a browser of its
own (a fresh profile: empty storage), and compares what the page did with the desktop's replay
runner. No test passes with an error in the page's console.
"""
import base64
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

import png

from cdp import Browser, BrowserError

WIDTH, HEIGHT = 240, 320
HERE = os.path.dirname(os.path.abspath(__file__))
PAGE_DIR = REPLAY = CHROMIUM = None

# The display's points the tests tap: the title, then buttons of the main menu, the difficulty
# choice and the game's menu (see screens/ for where they lie).
ANYWHERE = (120, 160)
NEW_GAME = (120, 55)
EASY = (120, 90)
SAVE_GAME = (120, 155)

CANVAS_RGB = """(() => {
  const canvas = document.getElementById('canvas');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let text = '';
  for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
  return btoa(text);
})()"""


def png_rgb(data):
    width, height, rows, _ = png.Reader(bytes=data).asRGB8()
    return width, height, b"".join(bytes(row) for row in rows)


def runner(script, check=False):
    """Runs the desktop's replay runner on `script` (text); its stdout."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(script)
    try:
        args = [REPLAY] + (["--check"] if check else []) + [f.name]
        done = subprocess.run(args, capture_output=True, text=True, timeout=120,
                              env={**os.environ, "VORNIK_HEADLESS": "1"})
    finally:
        os.unlink(f.name)
    if done.returncode != 0:
        raise AssertionError(f"vornik-replay: status {done.returncode}: {done.stderr}")
    return done.stdout


def runner_shot(script):
    """The runner's picture at the end of `script`, as packed RGB bytes."""
    with tempfile.TemporaryDirectory() as folder:
        shot = os.path.join(folder, "shot.png")
        runner(script + f"shot {shot}\n")
        with open(shot, "rb") as f:
            width, height, rgb = png_rgb(f.read())
    assert (width, height) == (WIDTH, HEIGHT)
    return rgb


class Server:
    def __init__(self):
        self.process = subprocess.Popen([sys.executable, os.path.join(HERE, "..", "serve.py"),
                                         PAGE_DIR], stdout=subprocess.PIPE, text=True)
        self.output = self.process.stdout
        self.url = self.process.stdout.readline().strip()
        if not self.url.startswith("http://127.0.0.1:"):
            self.close()
            raise RuntimeError("the page's server did not start")

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.output.close()


class PageCase(unittest.TestCase):
    """A browser of its own for each test, and the page served by `make_server`."""
    make_server = Server

    def setUp(self):
        self.server = self.make_server()
        self.addCleanup(self.server.close)
        self.browser = Browser(CHROMIUM, width=WIDTH, height=HEIGHT + 40)
        self.addCleanup(self.browser.close)

    def tearDown(self):
        # Reached only when the test body passed: then the console must be clean too.
        self.assertEqual(self.browser.errors(), [], "errors in the page's console")

    def open(self, query=""):
        self.browser.open(self.server.url + query)
        self.browser.wait_for("window.Module && Module.vornikFrames > 0", 30,
                              "the page's first frame")

    def wait_across_loads(self, expression, what, timeout=30):
        """Waits for `expression` on whichever page is loaded, the page reloading meanwhile."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = self.browser.evaluate(expression)
            except BrowserError as error:
                if "navigated" not in str(error) and "context" not in str(error):
                    raise
                value = None
            if value:
                return value
            time.sleep(0.05)
        self.fail(f"waited {timeout} s for {what}")

    def canvas_origin(self):
        rect = self.browser.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        return rect

    def tap_display(self, point, touch=False):
        left, top, width, _ = self.canvas_origin()
        scale = width / WIDTH
        x, y = left + (point[0] + 0.5) * scale, top + (point[1] + 0.5) * scale
        (self.browser.tap if touch else self.browser.click)(x, y)

    def canvas_rgb(self):
        return base64.b64decode(self.browser.evaluate(CANVAS_RGB).encode("ascii"))

    def frames(self):
        return self.browser.evaluate("Module.vornikFrames")

    # A loaded machine can take many seconds to bring the page to a picture: the waits below are
    # long, and each ends as soon as the picture is the one expected. What is compared is read
    # between two frames (no picture presented while it was read), so a miss is never a picture
    # half taken while the page presented the next.

    @staticmethod
    def past(deadline, whole):
        """The wait is over: its time is up and the last picture was read whole (or, for a page
        that presents all the time, a few seconds more are up too)."""
        now = time.monotonic()
        return now > deadline and (whole or now > deadline + 5)

    def wait_for_picture(self, expected, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            before = self.frames()
            actual = self.canvas_rgb()
            if actual == expected or self.past(deadline, whole=self.frames() == before):
                return actual
            time.sleep(0.1)

    def wait_for_screen(self, expected, timeout=30):
        """What the page shows where the canvas lies, at scale 1, once it is `expected`."""
        left, top, width, height = self.canvas_origin()
        self.assertEqual((width, height), (WIDTH, HEIGHT))
        deadline = time.monotonic() + timeout
        while True:
            before = self.frames()
            shot = self.browser.screenshot(clip={"x": left, "y": top, "width": width,
                                                 "height": height})
            actual = png_rgb(shot)[2]
            if actual == expected or self.past(deadline, whole=self.frames() == before):
                return actual
            time.sleep(0.1)

    def assertSamePicture(self, actual, expected, what):
        if actual != expected:
            differing = [i // 3 for i in range(0, len(expected), 3)
                         if actual[i:i + 3] != expected[i:i + 3]]
            xs = [i % WIDTH for i in differing]
            ys = [i // WIDTH for i in differing]
            self.fail(f"{what}: {len(differing)} of {WIDTH * HEIGHT} pixels differ from the "
                      f"runner's, within ({min(xs)}, {min(ys)})-({max(xs)}, {max(ys)}); "
                      f"{self.frames()} frames presented, state {self.state()}")

    def state(self):
        return self.browser.evaluate("Module.vornikState()")

    def start_a_game(self):
        self.browser.wait_for("Module.vornikState() && Module.vornikState().title_showing", 10)
        self.tap_display(ANYWHERE)
        self.browser.wait_for("!Module.vornikState().title_showing", 10, "the main menu")
        # The difficulty panel's buttons replace the menu's before Easy is tapped: a slow machine
        # may take longer than any fixed pause.
        buttons = "JSON.stringify(Module.vornikState().panels.map(p => p.buttons.map(b => b.id)))"
        menu = self.browser.evaluate(buttons)
        self.tap_display(NEW_GAME)
        self.browser.wait_for(f"{buttons} !== {json.dumps(menu)}", 10, "the difficulty choice")
        self.tap_display(EASY)
        self.browser.wait_for("Module.vornikState().game_running", 10, "a game")

    def steer_to_an_apple(self, timeout=40):
        """Steers the snake with the arrow keys, greedily, until it has eaten an apple."""
        keys = [("ArrowUp", 38), ("ArrowRight", 39), ("ArrowDown", 40), ("ArrowLeft", 37)]
        steps = [(0, -1), (1, 0), (0, 1), (-1, 0)]
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            state = self.state()
            if state["score"] > 0:
                return
            if not state["game_running"] or not state["apples"]:
                time.sleep(0.05)
                continue
            (hx, hy), (ax, ay) = state["snake"][0], state["apples"][0]
            heading = state["requested_direction"]
            wanted = [d for d, (sx, sy) in enumerate(steps)
                      if (sx and (ax - hx) * sx > 0) or (sy and (ay - hy) * sy > 0)]
            wanted = [d for d in wanted if d != (heading + 2) % 4]
            if not wanted and (hx, hy) != (ax, ay) and heading in ((0, 2) if hx == ax else (1, 3)):
                wanted = []  # straight ahead to the apple
            elif not wanted:
                wanted = [(heading + 1) % 4]  # the apple is behind: turn
            if wanted and heading not in wanted:
                name, code = keys[wanted[0]]
                self.browser.key(name, key_code=code, hold=0.02)
            time.sleep(0.03)
        self.fail("the snake ate no apple")

    def record_and_check(self):
        """Plays a little with ?record, ends the game, and has the desktop's runner check the
        recording: the state the page wrote at its end, and the page's last picture."""
        self.open("?record")
        self.tap_display(ANYWHERE)
        time.sleep(0.5)
        self.tap_display(NEW_GAME)
        time.sleep(0.5)
        self.tap_display(EASY, touch=True)
        time.sleep(0.8)
        for key, code in (("ArrowRight", 39), ("ArrowUp", 38), ("a", 65)):
            self.browser.key(key, key_code=code)
            time.sleep(0.4)
        self.browser.key("Escape", key_code=27)  # the game waits under its menu: a still picture
        time.sleep(0.8)
        page_picture = self.canvas_rgb()
        self.browser.evaluate("Module.vornikClose()")
        self.browser.wait_for("Module.vornikEnded", 20, "the recorded game's end")
        self.assertEqual(self.browser.evaluate("Module.vornikEnded.status"), 0)
        recording = self.browser.evaluate("Module.vornikRecording")
        self.assertIn("\nkeydown right\n", recording)
        self.assertIn("\nkeydown menu\n", recording)
        # The runner reaches the state the page wrote at its end...
        runner(recording, check=True)
        # ...and the page's last picture.
        script = "".join(line + "\n" for line in recording.splitlines()[1:])
        self.assertSamePicture(page_picture, runner_shot(script), "the picture at the end")


class PageTest(PageCase):
    def test_title_then_main_menu_after_a_click(self):
        title = runner_shot("frames 1\n")
        # The menu's first frame still shows the title beneath; a few frames later it is settled.
        menu = runner_shot(f"frames 1\ntap {ANYWHERE[0]} {ANYWHERE[1]}\nframes 5\n")
        self.open()
        self.assertSamePicture(self.wait_for_picture(title), title, "the title")
        # A tap ends the title however young the page is: the game's ticks are a device's
        # (milliseconds since it was switched on, past the title's 3 s), not the page's age. The
        # title would end by itself 3 s after the page started, so the tap, made as soon as the
        # title shows, must end it well before; the bound leaves room for a loaded machine.
        self.assertGreater(self.state()["time"], 3000)
        tapped_at = self.browser.evaluate("performance.now()")
        self.tap_display(ANYWHERE)
        self.browser.wait_for("!Module.vornikState().title_showing", 10, "the title's end")
        ended_at = self.browser.evaluate("performance.now()")
        self.assertLess(ended_at - tapped_at, 2000)
        self.assertSamePicture(self.wait_for_picture(menu), menu, "the main menu")
        self.assertFalse(self.state()["title_showing"])
        # On the screen too, not only in the canvas's memory: the canvas is desynchronized, its
        # pictures take a way of their own to the screen.
        self.assertSamePicture(self.wait_for_screen(menu), menu, "the main menu on the screen")

    def test_the_canvas_is_shown_crisp_at_a_whole_scale(self):
        self.browser.send("Emulation.setDeviceMetricsOverride",
                          {"width": 3 * WIDTH, "height": 3 * HEIGHT + 60,
                           "deviceScaleFactor": 1, "mobile": False})
        self.open()
        title = runner_shot("frames 1\n")
        self.wait_for_picture(title)
        left, top, width, height = self.canvas_origin()
        self.assertEqual((width, height), (3 * WIDTH, 3 * HEIGHT))
        shot = self.browser.screenshot(clip={"x": left, "y": top, "width": width,
                                             "height": height})
        shown_width, shown_height, shown = png_rgb(shot)
        self.assertEqual((shown_width, shown_height), (3 * WIDTH, 3 * HEIGHT))
        # Every display pixel a 3x3 square of its own colour.
        scaled = bytearray()
        for y in range(HEIGHT):
            row = bytearray()
            for x in range(WIDTH):
                row += title[(y * WIDTH + x) * 3:(y * WIDTH + x) * 3 + 3] * 3
            scaled += bytes(row) * 3
        self.assertSamePicture(shown, bytes(scaled), "the title at 3x")

    def test_recorded_play_is_replayed_by_the_runner_to_the_same_state_and_picture(self):
        self.record_and_check()

    def test_high_score_and_saved_game_survive_a_reload(self):
        self.open()
        self.start_a_game()
        self.assertIsNone(self.browser.evaluate("Module.vornikStorage.lasting"))
        self.steer_to_an_apple()
        # The apple's sound, through WebAudio started by the first tap.
        self.browser.wait_for("Module.vornikSound.played > 0", 5, "a sound")
        # It ran to its end, then the audio rested: a running output costs CPU even in silence.
        self.browser.wait_for("Module.vornikSound.context.state === 'suspended' &&"
                              " Module.vornikSound.context.currentTime >= Module.vornikSound.endsAt",
                              5, "the audio's rest after the sound")
        self.browser.key("Escape", key_code=27)
        self.browser.wait_for("Module.vornikState().panels.length > 0", 10, "the game's menu")
        self.tap_display(SAVE_GAME)
        self.browser.wait_for("Module.vornikState().saved_level === Module.vornikState().level",
                              10, "the saved game")
        # The browser is asked to keep the stored values for good once there is something to
        # keep, and not before; a refusal is said on the line.
        self.browser.wait_for("typeof Module.vornikStorage.lasting === 'boolean'", 10,
                              "the browser's answer on lasting storage")
        if not self.browser.evaluate("Module.vornikStorage.lasting"):
            self.assertIn("declined to keep them",
                          self.browser.evaluate("document.getElementById('message').textContent"))
        # Saving closed the menu and the game runs on: held still under the menu again, it
        # cannot score between this look and the reload.
        self.browser.key("Escape", key_code=27)
        self.browser.wait_for("Module.vornikState().panels.length > 0", 10, "the menu again")
        before = self.state()
        self.assertGreater(before["high_score"], 0)
        time.sleep(1)
        self.browser.wait_for("!Module.vornikStorage.busy", 10, "the storage's write-out")
        self.open()
        after = self.state()
        self.assertEqual(after["high_score"], before["high_score"])
        self.assertEqual(after["saved_level"], before["level"])
        self.assertEqual(self.browser.evaluate("document.getElementById('message').textContent"),
                         "")

    def test_a_storage_failure_is_said_on_the_page_and_the_game_plays(self):
        self.browser.send("Page.addScriptToEvaluateOnNewDocument", {
            "source": "Object.defineProperty(window, 'indexedDB', {get() {"
                      " throw new DOMException('no storage here', 'SecurityError'); }});"})
        self.open()
        message = self.browser.wait_for(
            "document.getElementById('message').textContent", 10, "a message")
        self.assertIn("stored values cannot be kept", message)
        self.tap_display(ANYWHERE)
        self.browser.wait_for("!Module.vornikState().title_showing", 10, "the main menu")


if __name__ == "__main__":
    PAGE_DIR, REPLAY, CHROMIUM = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
