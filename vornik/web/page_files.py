"""The web edition's own files in its build folder: what a host serves and the page keeps offline.

One list for the build step that writes them (bundle_page.py), the page's server (serve.py) and
the service worker's cache (written into it by bundle_page.py).
"""

# Everything the page loads, the page itself first. The service worker (SERVICE_WORKER) is not
# among them: the browser fetches and updates it by itself.
PAGE = "vornik.html"
SERVICE_WORKER = "vornik-sw.js"
CACHED_FILES = (PAGE, "index.html", "vornik-boot.js", "vornik.js", "vornik.worker.js",
                "vornik.wasm", "vornik.webmanifest", "vornik-192.png", "vornik-512.png")
SERVED_FILES = CACHED_FILES + (SERVICE_WORKER,)

# Sent gzip-compressed to a browser that takes it: the build writes NAME.gz beside each.
COMPRESSED_FILES = ("vornik.js", "vornik.wasm")

CONTENT_TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript",
                 ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                 ".png": "image/png"}
