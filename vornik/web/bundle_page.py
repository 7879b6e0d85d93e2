#!/usr/bin/env python3
"""Completes the web edition's folder after the link: the loader, the service worker, the web app
manifest with its icons, the folder's index, and gzip copies of the large files.

The build's version is a digest of every file the page loads, so a new build's service worker
differs from the old one and replaces the page's offline copy. The loader and the worker get
`vornikBuild` (version, files and sizes) put in front of them.

usage: bundle_page.py SOURCE_DIR OUTPUT_DIR SIMD(0|1)
"""
import gzip
import hashlib
import json
import os
import shutil
import sys

import page_files

# Files of OUTPUT_DIR made here, and where each comes from in SOURCE_DIR (the web folder; the
# icons from the game's icon set).
COPIED = {"index.html": "folder_index.html", "vornik.webmanifest": "vornik.webmanifest",
          "vornik-192.png": "../resources/icon/vornik-192.png",
          "vornik-512.png": "../resources/icon/vornik-512.png"}
PREFIXED = {"vornik-boot.js": "boot.js", page_files.SERVICE_WORKER: "service_worker.js"}


def write(path, data):
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: bundle_page.py SOURCE_DIR OUTPUT_DIR SIMD(0|1)")
    source, output, simd = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
    for name, origin in COPIED.items():
        shutil.copyfile(os.path.join(source, origin), os.path.join(output, name))
    prefixed = {}
    for name, origin in PREFIXED.items():
        with open(os.path.join(source, origin), "rb") as f:
            prefixed[name] = f.read()

    digest = hashlib.sha256()
    sizes = {}
    for name in page_files.CACHED_FILES:
        if name in prefixed:
            data = prefixed[name]
        else:
            with open(os.path.join(output, name), "rb") as f:
                data = f.read()
            sizes[name] = len(data)
        digest.update(name.encode() + b"\0" + data)
    digest.update(prefixed[page_files.SERVICE_WORKER])
    build = {"version": digest.hexdigest()[:16], "files": list(page_files.CACHED_FILES),
             "sizes": sizes, "wasmBytes": sizes["vornik.wasm"], "simd": simd}
    head = b"const vornikBuild = " + json.dumps(build, sort_keys=True).encode() + b";\n"
    for name, data in prefixed.items():
        write(os.path.join(output, name), head + data)
    for name in page_files.COMPRESSED_FILES:
        with open(os.path.join(output, name), "rb") as f:
            write(os.path.join(output, name + ".gz"),
                             gzip.compress(f.read(), compresslevel=9, mtime=0))


if __name__ == "__main__":
    main()
