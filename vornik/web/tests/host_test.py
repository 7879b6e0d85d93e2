#!/usr/bin/env python3
"""The page from any static host: served by `python3 -m http.server`, which sends no isolation
headers, it isolates itself through its service worker and plays; after one visit it plays with
the server gone; Chromium finds it installable; while it loads it shows its progress, and where it
cannot start it says why in words.

usage: host_test.py PAGE_DIR VORNIK_REPLAY CHROMIUM [unittest arguments]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import page_test
from page_test import ANYWHERE, PageCase

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import page_files  # noqa: E402  (beside this folder)

LINE = "document.getElementById('message').textContent"


class StaticServer:
    """Python's own static file server on the page's folder: no headers of the page's."""

    def __init__(self, folder=None):
        self.process = subprocess.Popen(
            [sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1", "0", "--directory",
             folder or page_test.PAGE_DIR], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True)
        found = re.search(r"port (\d+)", self.process.stdout.readline())
        if not found:
            self.close()
            raise RuntimeError("python3 -m http.server did not start")
        self.url = f"http://127.0.0.1:{found.group(1)}/vornik.html"

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        self.process.stdout.close()


class StaticHostTest(PageCase):
    make_server = StaticServer

    def test_plays_isolated_by_its_service_worker_and_records_a_checked_session(self):
        self.record_and_check()
        self.assertTrue(self.browser.evaluate("crossOriginIsolated"))
        self.assertTrue(self.browser.evaluate("navigator.serviceWorker.controller !== null"))

    def test_after_one_visit_it_plays_with_the_server_gone(self):
        self.open()
        version = self.browser.evaluate("'vornik-' + vornikBuild.version")
        self.browser.wait_for(f"caches.has('{version}')", 30, "the offline copy")
        self.server.close()
        self.browser.evaluate("window.beforeReload = true; window.location.reload(), true")
        self.wait_across_loads("!window.beforeReload && window.Module && Module.vornikState &&"
                               " Module.vornikState() && Module.vornikState().title_showing",
                               "the title, offline")
        self.tap_display(ANYWHERE)
        self.browser.wait_for("Module.vornikState().panels.length > 0", 10, "the main menu")
        self.assertEqual(self.browser.evaluate(LINE), "")
        # The failed update check of the worker is the browser's, not the page's: not an error.
        self.browser.console = [entry for entry in self.browser.console
                                if "vornik-sw.js" not in entry[1]]

    def test_a_new_build_on_the_host_replaces_the_offline_copy(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in page_files.SERVED_FILES:
                shutil.copyfile(os.path.join(page_test.PAGE_DIR, name), os.path.join(folder, name))
            self.server.close()
            self.server = StaticServer(folder)
            self.addCleanup(self.server.close)
            self.open()
            old = self.browser.evaluate("vornikBuild.version")
            self.browser.wait_for(f"caches.has('vornik-{old}')", 30, "the offline copy")
            # A build with another version: its worker differs from the one the browser has.
            worker = os.path.join(folder, page_files.SERVICE_WORKER)
            with open(worker) as f:
                text = f.read()
            with open(worker, "w") as f:
                f.write(text.replace(old, "0123456789abcdef"))
            # Written later than the first, as a new build is: a server that answers "not
            # modified" by the second would hide it otherwise.
            later = os.stat(worker).st_mtime + 10
            os.utime(worker, (later, later))
            # The next load finds it and fetches its files; the one after (or this one, when the
            # files came before it started the game) plays it.
            self.browser.evaluate("window.location.reload(), true")
            replaced = "caches.keys().then((k) => k.join() === 'vornik-0123456789abcdef')"
            found = self.wait_across_loads(
                f"navigator.serviceWorker.getRegistration().then((r) => r && r.waiting ? 'waiting'"
                f" : {replaced}.then((done) => done && 'replaced'))", "the new build")
            if found == "waiting":
                self.browser.evaluate("window.location.reload(), true")
            self.wait_across_loads(replaced, "the old files replaced")
            self.wait_across_loads("window.Module && Module.vornikFrames > 0", "the page")

    def test_chromium_finds_it_installable(self):
        self.open()
        self.browser.wait_for("navigator.serviceWorker.controller !== null", 30)
        manifest = self.browser.send("Page.getAppManifest")
        self.assertEqual(manifest.get("errors"), [])
        self.assertEqual(self.browser.send("Page.getInstallabilityErrors")["installabilityErrors"],
                         [])

    def test_where_it_cannot_start_the_line_says_why_and_what_would_let_it(self):
        cases = [  # what the browser lacks (a script run before the page's), words on the line
            ("delete window.WebAssembly;", ["no WebAssembly", "current Chromium"]),
            ("delete window.Worker;", ["no web workers"]),
            # A plain http:// address of another machine: no isolation, no service worker.
            ("Object.defineProperty(window, 'isSecureContext', {value: false});"
             "Object.defineProperty(window, 'crossOriginIsolated', {value: false});",
             ["cross-origin isolated", "https", "localhost", "Cross-Origin-Embedder-Policy"]),
        ]
        self.open()
        if self.browser.evaluate("vornikBuild.simd"):
            cases.append(("WebAssembly.validate = () => false;", ["no SIMD"]))
        for script, words in cases:
            with self.subTest(script=script):
                added = self.browser.send("Page.addScriptToEvaluateOnNewDocument",
                                          {"source": script})["identifier"]
                self.browser.open(self.server.url)
                said = self.browser.wait_for(
                    f"document.body && document.body.classList.contains('stopped') && {LINE}",
                    30, "the words")
                self.assertTrue(said.startswith("The game cannot start: "), said)
                for word in words:
                    self.assertIn(word, said)
                self.browser.send("Page.removeScriptToEvaluateOnNewDocument",
                                  {"identifier": added})


class LoadingTest(PageCase):
    def test_a_slow_link_shows_the_loading_progress_until_the_first_picture(self):
        self.browser.send("Network.enable")
        # 100 kB/s: the wasm file, compressed, takes about two seconds.
        self.browser.send("Network.emulateNetworkConditions",
                          {"offline": False, "latency": 40, "downloadThroughput": 100_000,
                           "uploadThroughput": -1})
        self.browser.open(self.server.url)
        said = self.browser.evaluate(
            """new Promise((resolve) => {
                 const seen = [];
                 const look = () => {
                   const line = document.getElementById('message');
                   if (line) seen.push(line.textContent);
                   if (window.Module && Module.vornikFrames > 0) resolve(seen); else setTimeout(look, 20);
                 };
                 look();
               })""")
        # The last look found the first picture, which ends the loading words.
        self.assertTrue(all(said[:-1]), f"the line was empty while loading: {said}")
        partial = [text for text in said if re.fullmatch(r"Loading the game: ([1-9]|[1-9]\d) % "
                                                         r"\(\d[\d,]* of [\d,]+ kB\)", text)]
        self.assertTrue(partial, f"no progress shown: {sorted(set(said))}")


if __name__ == "__main__":
    page_test.PAGE_DIR, page_test.REPLAY, page_test.CHROMIUM = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
