"""A headless Chromium driven over the DevTools protocol, for the web edition's tests.

Chromium runs with a profile of its own in a temporary folder (so IndexedDB lasts across reloads
of one browser and no longer), `--remote-debugging-port=0`; the port it took is read from the
profile's DevToolsActivePort. Every wait has a deadline: nothing here can hang a test.
"""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


class BrowserError(Exception):
    pass


class Browser:
    def __init__(self, chromium="chromium", width=240, height=340, scale=1):
        self.profile = tempfile.mkdtemp(prefix="vornik-chromium-")
        # Chromium makes its singleton socket in a folder of its own in TMPDIR, and a socket's
        # path holds 107 bytes: under a long TMPDIR it ends at once ("Socket path too long").
        # Then its temporary folder is a short one in /tmp, removed with the profile.
        self.short_temp = None
        env = os.environ
        if len(tempfile.gettempdir()) > 48 and os.path.isdir("/tmp"):
            self.short_temp = tempfile.mkdtemp(prefix="vornik-cr-", dir="/tmp")
            env = {**os.environ, "TMPDIR": self.short_temp}
        self.process = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--remote-debugging-port=0",
             f"--user-data-dir={self.profile}", "--no-first-run", "--mute-audio",
             "--autoplay-policy=user-gesture-required", "--disable-gpu",
             f"--window-size={width},{height}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        try:
            port = self._debugging_port(deadline=time.monotonic() + 30)
            pages = self._json(port, "/json/list")
            page = next(p for p in pages if p.get("type") == "page")
            self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=30)
        except Exception:
            self.close()
            raise
        self.next_id = 0
        self.console = []  # (level, text) of console messages, exceptions and log errors
        self.send("Runtime.enable")
        self.send("Log.enable")
        self.send("Page.enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": False})

    def _debugging_port(self, deadline):
        marker = os.path.join(self.profile, "DevToolsActivePort")
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise BrowserError(f"chromium ended with status {self.process.returncode}")
            try:
                with open(marker) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            except (OSError, ValueError):
                pass
            time.sleep(0.05)
        raise BrowserError("chromium did not open its debugging port")

    @staticmethod
    def _json(port, path):
        with urllib.request.urlopen(f"http://127.0.0.1:{port}{path}", timeout=10) as answer:
            return json.load(answer)

    def close(self):
        try:
            if getattr(self, "socket", None):
                self.socket.close()
        finally:
            if self.process.poll() is None:
                self.process.terminate()
                try:
                    self.process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)
            if self.short_temp:
                shutil.rmtree(self.short_temp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _note(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append((params["type"], text))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            text = details.get("exception", {}).get("description", details.get("text", ""))
            self.console.append(("exception", text))
        elif method == "Log.entryAdded":
            entry = params["entry"]
            self.console.append((entry["level"], entry["text"]))

    def send(self, method, params=None, timeout=30):
        self.next_id += 1
        wanted = self.next_id
        self.socket.send(json.dumps({"id": wanted, "method": method, "params": params or {}}))
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise BrowserError(f"{method}: no answer in {timeout} s")
            self.socket.settimeout(left)
            message = json.loads(self.socket.recv())
            if message.get("id") == wanted:
                if "error" in message:
                    raise BrowserError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._note(message)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            said = details.get("exception", {}).get("description", details.get("text"))
            raise BrowserError(f"{expression}: {said}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20, what=None):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise BrowserError(f"waited {timeout} s for {what or expression}")

    def open(self, url):
        self.send("Page.navigate", {"url": url})

    def errors(self):
        return [(level, text) for level, text in self.console
                if level in ("error", "exception", "assert")]

    def key(self, key, code=None, key_code=0, hold=0.05):
        base = {"key": key, "code": code or key, "windowsVirtualKeyCode": key_code}
        self.send("Input.dispatchKeyEvent", {"type": "keyDown", **base})
        time.sleep(hold)
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", **base})

    def click(self, x, y, hold=0.05):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                   "button": "left", "clickCount": 1})
            time.sleep(hold)

    def tap(self, x, y, hold=0.05):
        self.send("Input.dispatchTouchEvent",
                  {"type": "touchStart", "touchPoints": [{"x": x, "y": y, "id": 1}]})
        time.sleep(hold)
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def screenshot(self, path=None, clip=None):
        params = {"format": "png"}
        if clip:
            params["clip"] = {**clip, "scale": 1}
        data = base64.b64decode(self.send("Page.captureScreenshot", params)["data"])
        if path:
            with open(path, "wb") as f:
                f.write(data)
        return data
