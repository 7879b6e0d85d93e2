#!/usr/bin/env python3
"""Menu keys in the page (?menu-keys), in headless Chromium: a whole session with keys alone,
recorded (?record) and played to the same end by the desktop's replay runner; and without the
switch, keys that leave the panels as they were.

usage: page_menu_keys_test.py PAGE_DIR VORNIK_REPLAY CHROMIUM [unittest arguments]
"""
import sys
import time
import unittest

import page_test
from page_test import ANYWHERE, NEW_GAME, runner

KEYS = {
    "Enter": ("Enter", 13), "Escape": ("Escape", 27), "c": ("KeyC", 67), "s": ("KeyS", 83),
    "ArrowUp": ("ArrowUp", 38), "ArrowDown": ("ArrowDown", 40),
    "ArrowLeft": ("ArrowLeft", 37), "ArrowRight": ("ArrowRight", 39), " ": ("Space", 32),
}
ARROWS = ["ArrowUp", "ArrowRight", "ArrowDown", "ArrowLeft"]
MESSAGE, MAIN_MENU, DIFFICULTY_CHOICE = 1, 2, 5


class PageMenuKeysTest(page_test.PageTest):
    def press(self, *names):
        for name in names:
            code, key_code = KEYS[name]
            self.browser.key(name, code=code, key_code=key_code, hold=0.02)

    def top_kind(self):
        return "(s => s.panels.length ? s.panels[s.panels.length - 1].kind : 0)(Module.vornikState())"

    def wait_top(self, kind, what):
        self.browser.wait_for(f"{self.top_kind()} === {kind}", 20, what)

    def test_a_whole_session_by_keys_alone_is_replayed_alike(self):
        self.open("?record&menu-keys")
        self.browser.wait_for("Module.vornikState() && Module.vornikState().title_showing", 10)
        self.press("c")  # any key ends the title
        self.wait_top(MAIN_MENU, "the main menu")
        self.press("Enter")  # New Game
        self.wait_top(DIFFICULTY_CHOICE, "the difficulty choice")
        self.press("Escape", "s", "Enter")  # no way back; S moves down: Normal
        self.browser.wait_for("(s => s.game_running && !s.panels.length && s.difficulty === 1)"
                              "(Module.vornikState())", 20, "a game at Normal")
        self.steer_to_an_apple()
        self.press("Escape", "ArrowDown", "ArrowDown", " ")  # the menu, Save Game
        self.browser.wait_for("(s => !s.panels.length && s.saved_level === s.level)"
                              "(Module.vornikState())", 20, "the saved game")
        deadline = time.monotonic() + 40
        while self.state()["panels"] == [] and time.monotonic() < deadline:
            self.press(ARROWS[(self.state()["direction"] + 1) % 4])  # into a wall, at last
            time.sleep(0.1)
        self.wait_top(MESSAGE, "a lost life's box")
        self.press("Escape")  # OK
        self.browser.wait_for("(s => s.game_running && !s.panels.length)(Module.vornikState())",
                              20, "the game after the box")
        self.press("Escape", "ArrowUp", "Enter")  # the menu, round to Quit Game
        self.browser.wait_for("Module.vornikEnded", 20, "the game's end")
        self.assertEqual(self.browser.evaluate("Module.vornikEnded.status"), 0)
        recording = self.browser.evaluate("Module.vornikRecording")
        self.assertEqual(recording.splitlines()[1], "# menu keys: on")
        runner(recording, check=True)

    def test_without_the_switch_keys_leave_the_menu_as_it_was(self):
        self.open()
        self.browser.wait_for("Module.vornikState() && Module.vornikState().title_showing", 10)
        self.tap_display(ANYWHERE)
        self.wait_top(MAIN_MENU, "the main menu")
        # With menu keys: Quit Game. The tap on New Game then finds the menu as it was.
        self.press("ArrowDown", "ArrowDown", "Enter", "Escape", " ")
        self.tap_display(NEW_GAME)
        self.wait_top(DIFFICULTY_CHOICE, "the difficulty choice")
        self.assertFalse(self.browser.evaluate("!!Module.vornikEnded"))
        self.assertEqual(len(self.state()["panels"]), 1)


# Only this file's tests here: the page's own run from page_test.py.
for _name in [n for n in vars(page_test.PageTest) if n.startswith("test_")]:
    setattr(PageMenuKeysTest, _name, None)

if __name__ == "__main__":
    page_test.PAGE_DIR, page_test.REPLAY, page_test.CHROMIUM = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
