#!/usr/bin/env python3
"""The page behaves as the desktop's window does: a hidden tab pauses, Quit Game ends the game and
the page says so, F11 is full screen at the largest whole scale, a gamepad steers.

usage: window_test.py PAGE_DIR VORNIK_REPLAY CHROMIUM [unittest arguments]
"""
import sys
import time
import unittest

import page_test
from page_test import ANYWHERE, HEIGHT, WIDTH, PageCase

LINE = "document.getElementById('message').textContent"
QUIT_GAME = (120, 155)  # the main menu without a game: (60, 140)-(180, 170)
MAIN_MENU = 2
RESUME = 142  # the main menu's button over a game
# A made-up gamepad of the standard mapping, whose buttons the test presses.
FAKE_PAD = """
window.testPad = { index: 0, id: 'test pad', connected: true, mapping: 'standard', axes: [0, 0],
                   buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
Object.defineProperty(navigator, 'getGamepads', { value: () => [window.testPad] });
"""


class WindowTest(PageCase):
    def window_state(self, state):
        window = self.browser.send("Browser.getWindowForTarget")["windowId"]
        self.browser.send("Browser.setWindowBounds",
                          {"windowId": window, "bounds": {"windowState": state}})

    def test_a_hidden_page_draws_no_frame_and_comes_back_paused_under_the_menu(self):
        # A tab hidden without a focus change: the window's blur, which a minimised headless window
        # has, is kept from the game, so the pause comes from the page's visibility alone and not
        # from the menu key that a focus loss sends.
        self.browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.keptBlurs = 0;
            window.addEventListener('blur', (event) => {
              ++keptBlurs;
              event.stopImmediatePropagation();
            }, true);"""})
        self.open()
        self.start_a_game()
        self.window_state("minimized")
        self.browser.wait_for("document.visibilityState === 'hidden'", 10, "the hidden page")
        self.browser.wait_for(f"Module.vornikState().panels.some(p => p.kind === {MAIN_MENU})", 10,
                              "the pause")
        frames = self.browser.evaluate("Module.vornikFrames")
        snake = self.state()["snake"]
        time.sleep(5)  # the span the page must stay still
        self.assertEqual(self.browser.evaluate("Module.vornikFrames"), frames)
        self.assertEqual(self.state()["snake"], snake)
        self.assertGreater(self.browser.evaluate("keptBlurs"), 0)  # what was kept from the game
        self.window_state("normal")
        self.browser.wait_for(f"Module.vornikFrames > {frames}", 10, "a frame after the return")
        state = self.state()
        self.assertTrue(state["game_running"])
        self.assertEqual([p["kind"] for p in state["panels"]], [MAIN_MENU])

    def test_quit_game_ends_the_game_and_the_line_offers_to_start_again(self):
        self.open()
        self.browser.wait_for("Module.vornikState() && Module.vornikState().title_showing", 10)
        self.tap_display(ANYWHERE)
        self.browser.wait_for(f"Module.vornikState().panels.some(p => p.kind === {MAIN_MENU})", 10,
                              "the main menu")
        self.tap_display(QUIT_GAME)
        self.browser.wait_for("Module.vornikEnded", 20, "the game's end")
        self.assertEqual(self.browser.evaluate("Module.vornikEnded.status"), 0)
        self.assertEqual(self.browser.evaluate(LINE), "The game has ended.")
        self.assertFalse(self.browser.evaluate("document.getElementById('again').hidden"))
        self.browser.evaluate("window.beforeReload = true;"
                              " document.getElementById('again').click(), true")
        self.wait_across_loads("!window.beforeReload && window.Module && Module.vornikState &&"
                               " Module.vornikState() && Module.vornikState().title_showing",
                               "the game started again")
        self.assertTrue(self.browser.evaluate("document.getElementById('again').hidden"))

    def test_f11_shows_the_picture_full_screen_at_the_largest_whole_scale(self):
        self.open()
        self.browser.key("F11", key_code=122)
        self.browser.wait_for("document.fullscreenElement !== null", 10, "full screen")
        fits = """(() => {
          const room = [window.innerWidth, window.innerHeight -
                        document.getElementById('bar').offsetHeight];
          const scale = Math.floor(Math.min(room[0] / %d, room[1] / %d));
          return document.getElementById('canvas').getBoundingClientRect().width === %d * scale;
        })()""" % (WIDTH, HEIGHT, WIDTH)
        self.browser.wait_for(fits, 10, "the canvas at the largest whole scale")
        self.assertEqual(self.browser.evaluate("document.getElementById('fullscreen').textContent"),
                         "Leave full screen")
        self.browser.key("F11", key_code=122)
        self.browser.wait_for("document.fullscreenElement === null", 10, "the window again")

    def press_pad(self, button, expectation, what):
        self.browser.evaluate(f"testPad.buttons[{button}].pressed = true")
        self.browser.wait_for(expectation, 10, what)
        self.browser.evaluate(f"testPad.buttons[{button}].pressed = false")

    def test_a_gamepad_steers_with_its_d_pad_and_opens_the_menu_with_start(self):
        self.browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": FAKE_PAD})
        self.open()
        # The pad makes itself known at the title, where a player picks it up.
        self.browser.wait_for("Module.vornikPadListening", 10, "listening at the title")
        self.browser.evaluate("window.dispatchEvent(new Event('gamepadconnected')), true")
        self.start_a_game()
        for button, direction in ((14, 3), (12, 0), (15, 1), (13, 2)):  # left, up, right, down
            self.press_pad(button, f"Module.vornikState().requested_direction === {direction}",
                           f"the D-pad's button {button}")
        self.assertTrue(self.browser.evaluate("Module.vornikPadListening"))  # a pad in use
        self.press_pad(9, f"Module.vornikState().panels.some(p => p.kind === {MAIN_MENU})",
                       "the menu from Start")

    def test_the_page_listens_for_pads_except_while_a_game_runs_without_one(self):
        self.browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": FAKE_PAD})
        self.open()
        self.start_a_game()
        self.browser.wait_for("!Module.vornikPadListening", 10, "no listening in a run")
        # A pad's first press in the run is not seen: the browser was not asked to look.
        self.browser.evaluate("window.dispatchEvent(new Event('gamepadconnected')), true")
        self.browser.evaluate("testPad.buttons[9].pressed = true")
        time.sleep(1)
        self.assertEqual(self.state()["panels"], [])
        self.browser.evaluate("testPad.buttons[9].pressed = false")
        self.browser.key("Escape", key_code=27)  # the menu key, from the keyboard
        self.browser.wait_for(f"Module.vornikState().panels.some(p => p.kind === {MAIN_MENU})", 10,
                              "the menu from the keyboard")
        self.browser.wait_for("Module.vornikPadListening", 10, "listening at the menu")
        self.browser.evaluate("window.dispatchEvent(new Event('gamepadconnected')), true")
        # Back in the run, the pad found at the menu steers, and the page still looks at it.
        rects = {b["id"]: b["rect"] for p in self.state()["panels"] for b in p["buttons"]}
        left, top, right, bottom = rects[RESUME]
        self.tap_display(((left + right) // 2, (top + bottom) // 2))
        self.browser.wait_for("Module.vornikState().panels.length === 0", 10, "the run again")
        self.press_pad(14, "Module.vornikState().requested_direction === 3", "the D-pad after it")
        self.assertTrue(self.browser.evaluate("Module.vornikPadListening"))


if __name__ == "__main__":
    page_test.PAGE_DIR, page_test.REPLAY, page_test.CHROMIUM = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
