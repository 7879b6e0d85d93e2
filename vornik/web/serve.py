#!/usr/bin/env python3
"""Serves the web edition's folder on 127.0.0.1, as the page needs it served.

The game's threads need a cross-origin isolated page (Cross-Origin-Opener-Policy: same-origin and
Cross-Origin-Embedder-Policy: require-corp); the wasm file needs its own type. Prints the page's
address once it listens, then serves until stopped. The folder's address leads to the page; nothing
but the page's own files is served.

usage: serve.py FOLDER [PORT]   (PORT 0, the default, takes a free one)
"""
import functools
import http.server
import sys


class IsolatedPageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    # Only the page's own files: the build folder beside them is nobody's business.
    page_files = {"/vornik.html", "/vornik.js", "/vornik.worker.js", "/vornik.wasm"}

    def do_GET(self):
        self.route(super().do_GET)

    def do_HEAD(self):
        self.route(super().do_HEAD)

    def route(self, serve):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path == "/":
            self.send_response(302)
            self.send_header("Location", "/vornik.html")
            self.end_headers()
        elif path in self.page_files:
            serve()
        else:
            self.send_error(404)

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):  # one line a request is noise in a test's output
        pass


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: serve.py FOLDER [PORT]")
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    handler = functools.partial(IsolatedPageHandler, directory=sys.argv[1])
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/vornik.html", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
