#!/usr/bin/env python3
"""The page's server (serve.py) as a browser and a misbehaving client meet it; no browser needed.

usage: serve_test.py [unittest arguments]
"""
import gzip
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import serve  # noqa: E402  (beside this folder)


class Server:
    """serve.py on a folder of made-up page files."""

    def __init__(self, folder):
        self.process = subprocess.Popen([sys.executable, os.path.join(HERE, "..", "serve.py"),
                                         folder], stdout=subprocess.PIPE, text=True)
        url = self.process.stdout.readline().strip()
        if not url.startswith("http://127.0.0.1:"):
            self.close()
            raise RuntimeError("the page's server did not start")
        self.port = int(url.split(":")[2].split("/")[0])

    def request(self, path, headers=None, method="GET"):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=20)
        try:
            connection.request(method, path, headers=headers or {})
            answer = connection.getresponse()
            return answer.status, dict(answer.getheaders()), answer.read()
        finally:
            connection.close()

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.wasm = os.urandom(4096)
        for name in serve.SERVED_FILES:
            with open(os.path.join(cls.folder.name, name), "wb") as f:
                f.write(cls.wasm if name == "vornik.wasm" else name.encode())
        with open(os.path.join(cls.folder.name, "vornik.wasm.gz"), "wb") as f:
            f.write(gzip.compress(cls.wasm))
        with open(os.path.join(cls.folder.name, "CMakeCache.txt"), "w") as f:
            f.write("the build's own files\n")
        cls.server = Server(cls.folder.name)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
        cls.folder.cleanup()

    def test_only_the_page_files_are_served_to_this_host(self):
        port = self.server.port
        cases = [  # path, Host, status
            ("/vornik.html", f"127.0.0.1:{port}", 200),
            ("/vornik-sw.js", f"localhost:{port}", 200),
            ("/vornik.html?record", f"LOCALHOST:{port}", 200),
            ("/", f"127.0.0.1:{port}", 302),
            ("/CMakeCache.txt", f"127.0.0.1:{port}", 404),
            ("/../vornik.html", f"127.0.0.1:{port}", 404),
            ("/vornik.wasm.gz", f"127.0.0.1:{port}", 404),
            # A name rebound to 127.0.0.1 by a page elsewhere, another port, no name at all.
            ("/vornik.html", f"attacker.example:{port}", 421),
            ("/vornik.html", "attacker.example", 421),
            ("/vornik.html", f"127.0.0.1:{port + 1}", 421),
            ("/vornik.html", "", 421),
        ]
        for path, host, status in cases:
            with self.subTest(path=path, host=host):
                # skip_host: http.client would add a Host of its own.
                connection = http.client.HTTPConnection("127.0.0.1", port, timeout=20)
                try:
                    connection.putrequest("GET", path, skip_host=True)
                    if host:
                        connection.putheader("Host", host)
                    connection.endheaders()
                    answer = connection.getresponse()
                    answer.read()
                    self.assertEqual(answer.status, status)
                    if status == 200:
                        self.assertEqual(answer.getheader("Cross-Origin-Embedder-Policy"),
                                         "require-corp")
                finally:
                    connection.close()

    def test_the_large_files_go_compressed_to_a_browser_that_takes_it(self):
        cases = [  # Accept-Encoding, compressed
            ("gzip, deflate, br", True),
            ("br;q=1.0, GZIP;q=0.5", True),
            ("gzip;q=0", False),
            ("deflate", False),
            (None, False),
        ]
        for accepted, compressed in cases:
            with self.subTest(accepted=accepted):
                headers = {"Accept-Encoding": accepted} if accepted else {}
                status, answer, body = self.server.request("/vornik.wasm", headers)
                self.assertEqual(status, 200)
                self.assertEqual(answer["Content-Type"], "application/wasm")
                self.assertEqual(answer.get("Content-Encoding"), "gzip" if compressed else None)
                self.assertEqual(gzip.decompress(body) if compressed else body, self.wasm)
                self.assertEqual(int(answer["Content-Length"]), len(body))

    def test_idle_and_half_sent_connections_are_closed(self):
        port = self.server.port
        half = f"GET /vornik.html HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n".encode()
        held = []
        for i in range(40):
            connection = socket.create_connection(("127.0.0.1", port), timeout=10)
            if i % 2:
                connection.sendall(half)  # the request's end never comes
            held.append(connection)
        try:
            # Meanwhile the page is served as ever.
            self.assertEqual(self.server.request("/vornik.html")[0], 200)
            deadline = time.monotonic() + serve.IDLE_SECONDS + 60
            for connection in held:
                while True:
                    left = deadline - time.monotonic()
                    self.assertGreater(left, 0, "a connection was held past the idle limit")
                    connection.settimeout(left)
                    try:
                        if not connection.recv(4096):
                            break  # closed by the server
                    except ConnectionResetError:
                        break
                    except socket.timeout:
                        self.fail("a connection was held past the idle limit")
        finally:
            for connection in held:
                connection.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
