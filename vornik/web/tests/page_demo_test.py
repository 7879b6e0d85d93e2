#!/usr/bin/env python3
"""The page's ?demo in headless Chromium: the first key ends the bot's game with the demo, at the
main menu without a game (no Save Game, no Resume) and with the player's own high score.

usage: page_demo_test.py PAGE_DIR VORNIK_REPLAY CHROMIUM [unittest arguments]
"""
import sys
import unittest

import page_test

NEW_GAME, LOAD_GAME, QUIT_GAME = 132, 130, 134


class PageDemoTest(page_test.PageTest):
    def test_the_first_key_ends_the_bots_game(self):
        self.open("?demo")
        self.browser.wait_for("(s => s && s.game_running && s.score > 0)(Module.vornikState())",
                              60, "the bot's points")
        self.browser.key("ArrowLeft", key_code=37)
        self.browser.wait_for("(s => !s.game_running && s.panels.length === 1)"
                              "(Module.vornikState())", 20, "the main menu without a game")
        state = self.state()
        self.assertEqual([b["id"] for b in state["panels"][0]["buttons"]],
                         [NEW_GAME, LOAD_GAME, QUIT_GAME])
        self.assertEqual(state["score"], 0)
        self.assertEqual(state["high_score"], 0)  # a fresh profile: the player has none


# Only this file's tests here: the page's own run from page_test.py.
for _name in [n for n in vars(page_test.PageTest) if n.startswith("test_")]:
    setattr(PageDemoTest, _name, None)

if __name__ == "__main__":
    page_test.PAGE_DIR, page_test.REPLAY, page_test.CHROMIUM = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
