#!/usr/bin/env python3
"""Serves the web edition's folder on 127.0.0.1, as the page is best served.

The game's threads need a cross-origin isolated page (Cross-Origin-Opener-Policy: same-origin and
Cross-Origin-Embedder-Policy: require-corp): sent here, so the page starts without the reload its
service worker needs on a host that cannot send them. The large files go gzip-compressed to a
browser that takes it. Prints the page's address once it listens, then serves until stopped. The
folder's address leads to the page; nothing but the page's own files is served, only to requests
that name this server as their host (a page elsewhere that rebinds its name to 127.0.0.1 gets
nothing), and a connection that sends nothing for IDLE_SECONDS is closed.

usage: serve.py FOLDER [PORT]   (PORT 0, the default, takes a free one)
"""
import functools
import http
import http.server
import os
import sys

from page_files import COMPRESSED_FILES, CONTENT_TYPES, PAGE, SERVED_FILES

# Idle or half-sent: each connection holds a thread, so none may wait for ever.
IDLE_SECONDS = 30


def accepts_gzip(header):
    for item in (header or "").split(","):
        name, _, parameters = item.strip().partition(";")
        if name.strip().lower() == "gzip":
            quality = parameters.strip().replace(" ", "").lower()
            return quality not in ("q=0", "q=0.0", "q=0.00", "q=0.000")
    return False


class PageHandler(http.server.BaseHTTPRequestHandler):
    timeout = IDLE_SECONDS  # every read and write of the connection
    server_version = "vornik-serve"

    def __init__(self, *args, directory, **kwargs):
        self.directory = directory
        super().__init__(*args, **kwargs)

    def do_GET(self):
        self.route(send_body=True)

    def do_HEAD(self):
        self.route(send_body=False)

    def known_host(self):
        host = (self.headers.get("Host") or "").strip().lower()
        port = self.server.server_address[1]
        names = ("127.0.0.1", "localhost")
        return host in {f"{name}:{port}" for name in names} or (port == 80 and host in names)

    def route(self, send_body):
        if not self.known_host():
            self.send_error(http.HTTPStatus.MISDIRECTED_REQUEST, "Not a host this server serves")
            return
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path == "/":
            self.send_response(http.HTTPStatus.FOUND)
            self.send_header("Location", "/" + PAGE)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        name = path[1:]
        if name not in SERVED_FILES:
            self.send_error(http.HTTPStatus.NOT_FOUND)
            return
        file_path, encoding = os.path.join(self.directory, name), None
        if name in COMPRESSED_FILES and accepts_gzip(self.headers.get("Accept-Encoding")):
            if os.path.isfile(file_path + ".gz"):
                file_path, encoding = file_path + ".gz", "gzip"
        try:
            page_file = open(file_path, "rb")
        except OSError:
            self.send_error(http.HTTPStatus.NOT_FOUND)
            return
        with page_file:
            size = os.fstat(page_file.fileno()).st_size
            self.send_response(http.HTTPStatus.OK)
            self.send_header("Content-Type", CONTENT_TYPES[os.path.splitext(name)[1]])
            self.send_header("Content-Length", str(size))
            if name in COMPRESSED_FILES:
                self.send_header("Vary", "Accept-Encoding")
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.end_headers()
            if send_body:
                while chunk := page_file.read(64 * 1024):
                    self.wfile.write(chunk)

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):  # one line a request is noise in a test's output
        pass


def make_server(folder, port=0):
    handler = functools.partial(PageHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    return server


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: serve.py FOLDER [PORT]")
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    with make_server(sys.argv[1], port) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/{PAGE}", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
