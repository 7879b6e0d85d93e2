#!/usr/bin/env python3
"""Takes a picture of the web edition's page in play (the README's), at twice the display's size.

usage: page_screenshot.py PAGE_DIR CHROMIUM OUTPUT.png
"""
import sys
import time

from cdp import Browser
from page_test import ANYWHERE, EASY, NEW_GAME, Server
import page_test


def main():
    page_test.PAGE_DIR, chromium, output = sys.argv[1:4]
    server = Server()
    try:
        with Browser(chromium, width=560, height=720) as browser:
            browser.open(server.url)
            browser.wait_for("window.Module && Module.vornikState && Module.vornikState() &&"
                             " Module.vornikState().title_showing", 30)
            time.sleep(0.5)
            left, top, width, _ = browser.evaluate(
                "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                " return [r.left, r.top, r.width, r.height]; })()")
            scale = width / 240

            def tap(point, pause):
                browser.click(left + (point[0] + 0.5) * scale, top + (point[1] + 0.5) * scale)
                time.sleep(pause)

            tap(ANYWHERE, 0.5)
            tap(NEW_GAME, 0.5)
            tap(EASY, 1.5)
            browser.key("ArrowLeft", key_code=37)
            time.sleep(0.6)
            browser.screenshot(output)
    finally:
        server.close()


if __name__ == "__main__":
    main()
