#!/usr/bin/env python3
"""A tap lands where it is drawn, at every pixel ratio: headless Chromium over the DevTools protocol.

usage: tap_test.py PAGE_DIR VORNIK_REPLAY CHROMIUM [unittest arguments, e.g. -k touch]

At each device pixel ratio (a desktop at 1, 1.25 and 2, phones at 2.625 and 3), by mouse and by
touch, the test presses every button of the main menu (without and during a game) and of the
difficulty choice near one of its corners and checks that the game shows that button pressed, and
taps the HUD's steering pad, Menu button and sound switch near their edges and checks what each
does. The canvas's CSS size is a fraction of the display's at most of these ratios, so a point
mapped by anything but the canvas's own rectangle misses by many display pixels. One browser for
every ratio; storage is fresh for each.
"""
import os
import sys
import unittest

from cdp import Browser
import page_test

WIDTH, HEIGHT = 240, 320
# Viewport (CSS pixels), device pixel ratio, a phone's emulation.
SCREENS = [(800, 1000, 1, False), (1536, 864, 1.25, False), (1440, 900, 2, False),
           (412, 915, 2.625, True), (390, 844, 3, True)]
AWAY = (4, 316)  # a point on no button: a press that ends here does nothing
INSET = 3        # display pixels inside an edge where a press lands
# Steering pad (95, 260)-(145, 310), near the outer edge of each triangle; requested directions
# 0 up, 1 right, 2 down, 3 left.
PAD = {0: (120, 260 + INSET), 1: (144 - INSET, 285), 2: (120, 309 - INSET), 3: (95 + INSET, 285)}
MENU_BUTTON = (229 - INSET, 284 - INSET)  # (180, 260)-(230, 285)
SOUND_SWITCH = (210 + INSET, 290 + INSET)  # (210, 290)-(230, 310)
NEW_GAME, LOAD_GAME, SAVE_GAME, RESUME, QUIT_GAME, EASY = 132, 130, 136, 142, 134, 169
MAIN_MENU, DIFFICULTY = 2, 5


class Stylus:
    """Presses of the mouse or of one finger at display points of the page's canvas."""

    def __init__(self, browser, touch):
        self.browser, self.touch = browser, touch

    def client(self, point):
        left, top, width, height = self.browser.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        return (left + (point[0] + 0.5) * width / WIDTH, top + (point[1] + 0.5) * height / HEIGHT)

    def send(self, kind, point):
        x, y = self.client(point)
        if self.touch:
            points = [] if kind == "up" else [{"x": x, "y": y, "id": 1}]
            kinds = {"down": "touchStart", "move": "touchMove", "up": "touchEnd"}
            self.browser.send("Input.dispatchTouchEvent", {"type": kinds[kind],
                                                           "touchPoints": points})
        else:
            kinds = {"down": "mousePressed", "move": "mouseMoved", "up": "mouseReleased"}
            self.browser.send("Input.dispatchMouseEvent", {
                "type": kinds[kind], "x": x, "y": y, "button": "left",
                "buttons": 0 if kind == "up" else 1, "clickCount": 1})


class TapTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = page_test.Server()
        try:
            cls.browser = Browser(page_test.CHROMIUM, width=800, height=1000)
        except Exception:
            cls.server.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def tearDown(self):
        self.assertEqual(self.browser.errors(), [], "errors in the page's console")

    def state(self):
        return self.browser.evaluate("Module.vornikState()")

    def wait(self, expression, what):
        return self.browser.wait_for(f"(() => {{ const s = Module.vornikState(); return s && ({expression}); }})()",
                                     20, what)

    def open_at(self, width, height, ratio, mobile):
        self.browser.send("Storage.clearDataForOrigin", {"origin": self.server.url.rsplit("/", 1)[0],
                                                         "storageTypes": "indexeddb"})
        self.browser.send("Emulation.setDeviceMetricsOverride",
                          {"width": width, "height": height, "deviceScaleFactor": ratio,
                           "mobile": mobile})
        self.browser.send("Emulation.setTouchEmulationEnabled", {"enabled": mobile})
        self.browser.open(self.server.url)
        self.browser.wait_for("window.Module && Module.vornikState && Module.vornikState() &&"
                              " Module.vornikState().title_showing", 30, "the title")
        # The canvas holds the picture at a whole scale of device pixels, not of CSS pixels.
        canvas = self.browser.evaluate("document.getElementById('canvas').getBoundingClientRect().width")
        scale = canvas * ratio / WIDTH
        self.assertAlmostEqual(scale, round(scale), 3)

    def press_button(self, stylus, button, corner, then):
        """Presses `button` near `corner` ("top left" or "bottom right") of it: the game must show it
        pressed. Then lifts the stylus on it (`then` "act") or away from it (`then` "away")."""
        rects = {b["id"]: b["rect"] for p in self.state()["panels"] for b in p["buttons"]}
        self.assertIn(button, rects, f"button {button} is not showing")
        left, top, right, bottom = rects[button]
        point = ((left + INSET, top + INSET) if corner == "top left"
                 else (right - 1 - INSET, bottom - 1 - INSET))
        stylus.send("down", point)
        self.wait(f"s.panels.some(p => p.buttons.some(b => b.id === {button} && b.pressed))",
                  f"button {button} pressed at {point}")
        if then == "away":
            stylus.send("move", AWAY)
            self.wait(f"!s.panels.some(p => p.buttons.some(b => b.id === {button} && b.pressed))",
                      f"button {button} let go")
            stylus.send("up", AWAY)
        else:
            stylus.send("up", point)

    def tap(self, stylus, point):
        stylus.send("down", point)
        stylus.send("up", point)

    def panel_kinds(self):
        return "JSON.stringify(s.panels.map(p => p.kind))"

    def play_through(self, stylus):
        self.tap(stylus, (120, 160))  # the title ends at a tap anywhere
        self.wait(f"!s.title_showing && {self.panel_kinds()} === '[{MAIN_MENU}]'", "the main menu")
        # The main menu without a game.
        self.press_button(stylus, LOAD_GAME, "bottom right", "away")
        self.press_button(stylus, QUIT_GAME, "top left", "away")
        self.press_button(stylus, NEW_GAME, "bottom right", "act")
        self.wait(f"{self.panel_kinds()} === '[{DIFFICULTY}]'", "the difficulty choice")
        self.press_button(stylus, EASY, "top left", "act")
        self.wait("s.game_running && s.panels.length === 0 && s.snake.length > 0", "a game")
        # The HUD strip: two turns on the pad (each across the current course), the sound switch,
        # then the Menu button, which pauses the game under the main menu.
        for turn in range(2):
            heading = self.state()["direction"]
            wanted = (3, 1)[turn] if heading in (0, 2) else (0, 2)[turn]
            self.tap(stylus, PAD[wanted])
            self.wait(f"s.requested_direction === {wanted}", f"the pad's turn to {wanted}")
        sound_off = self.state()["sound_off"]
        self.tap(stylus, SOUND_SWITCH)
        self.wait(f"s.sound_off === {'false' if sound_off else 'true'}", "the sound switch")
        self.tap(stylus, MENU_BUTTON)
        self.wait(f"{self.panel_kinds()} === '[{MAIN_MENU}]'", "the main menu over the game")
        # The main menu during a game.
        self.press_button(stylus, SAVE_GAME, "top left", "away")
        self.press_button(stylus, RESUME, "bottom right", "act")
        self.wait("s.panels.length === 0", "the game resumed")
        self.tap(stylus, MENU_BUTTON)
        self.wait(f"{self.panel_kinds()} === '[{MAIN_MENU}]'", "the main menu again")
        for button, corner in ((NEW_GAME, "top left"), (LOAD_GAME, "top left"),
                               (QUIT_GAME, "bottom right")):
            self.press_button(stylus, button, corner, "away")

    def check_every_screen(self, touch):
        for width, height, ratio, mobile in SCREENS:
            with self.subTest(ratio=ratio, viewport=f"{width}x{height}"):
                self.open_at(width, height, ratio, mobile)
                self.play_through(Stylus(self.browser, touch))

    def test_taps_by_mouse_act_where_drawn(self):
        self.check_every_screen(touch=False)

    def test_taps_by_touch_act_where_drawn(self):
        self.check_every_screen(touch=True)


if __name__ == "__main__":
    page_test.PAGE_DIR, page_test.REPLAY, page_test.CHROMIUM = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
