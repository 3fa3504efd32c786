#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Assembles the window in a web browser in OUTPUT:

 - the static site: index.html, dmsconv.css and manifest.webmanifest (printed
   by make-page from the layout table), the module, the page's wiring
   (page.js), the pictures, the icons (the home screen's too), and the
   service worker with the list of those files; the loader (dmsconv.js) is
   inline in index.html, before the style sheet, its hash in the policy; the
   page names the style sheet, the module and page.js with the release
   (`?v=`, a digest of the files) in their addresses;
 - dmsconv.html: the same page in one file, the module (gzip-compressed,
   in base64: base64 of the raw module compresses poorly), the
   scripts, the style sheet, the pictures and the icons the page links
   (data URLs) inlined, under a policy of its own that allows those inlined
   parts and nothing else. The style sheet's pictures come last, after the
   controls and the module, in a style sheet of their own. It has no manifest, so iOS's apple-touch-icon is
   its only home-screen icon.

    make-site.py --make-page PROGRAM --module dmsconv.wasm --version VERSION
                 --source SOURCE_DIRECTORY --output OUTPUT
"""

import argparse
import base64
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

PICTURES = {"camouflage.jpg": "image/jpeg", "gps-badge.jpg": "image/jpeg",
            "icon.svg": "image/svg+xml", "icon-32.png": "image/png"}
# The phone home screen's icons: the page links the first, the manifest the
# others.
HOME_SCREEN_ICONS = ("apple-touch-icon.png", "icon-192.png", "icon-512.png", "icon-maskable-512.png")


def replace_once(text: str, old: str, new: str) -> str:
    if text.count(old) != 1:
        raise SystemExit(f"make-site.py: expected one {old!r} in the page")
    return text.replace(old, new)


def data_url(path: str, mime: str) -> str:
    with open(path, "rb") as f:
        return f"data:{mime};base64," + base64.b64encode(f.read()).decode("ascii")


def source_hash(text: str) -> str:
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def late_pictures(css: str, out: str) -> tuple[str, str]:
    """The style sheet with its pictures taken out, and a second one that
    puts them back as data URLs. The single file carries the second at its
    end, after the controls and the module: on a slow link the window is
    painted, and its module arrives, before the pictures' bytes do."""
    rules = []
    for name, mime in PICTURES.items():
        reference = f'url("{name}")'
        # Each rule whose background shorthand names the picture: there the
        # shorthand keeps its other parts, and `none` stands in.
        selectors = re.findall(r"([^{}]+)\{[^{}]*\bbackground:[^;{}]*" + re.escape(reference), css)
        if len(selectors) != css.count(reference):
            raise SystemExit(f"make-site.py: {name} is not only in background shorthands of the style sheet")
        for selector in selectors:
            rules.append(f'{selector.strip()} {{ background-image: url("{data_url(os.path.join(out, name), mime)}"); }}')
        css = css.replace(reference, "none")
    return css, "\n".join(rules)


def early_loader(page: str, loader: str, version: str = "") -> str:
    """The page with the loader inline before its style sheet, in place of
    its own script element: on a slow link the loader then starts its work
    while the page waits for the style sheet, not after the window is shown
    (web/dmsconv.js). `version`: the query make-page added to the style
    sheet's address."""
    page = replace_once(page, '<script src="dmsconv.js" defer></script>\n', "")
    stylesheet = f'<link rel="stylesheet" href="dmsconv.css{version}">\n'
    return replace_once(page, stylesheet, f"<script>{loader}</script>\n{stylesheet}")


def site_page(page: str, policy: str, loader: str, version: str) -> str:
    """index.html as make-page printed it under `policy` for a release
    (`version`), with the loader inline (early_loader) and its hash in the
    policy."""
    page = replace_once(page, policy, replace_once(policy, "script-src 'self'",
                                                   f"script-src 'self' {source_hash(loader)}"))
    return early_loader(page, loader, version)


def single_file(out: str, page: str, site_policy: str, loader: str) -> str:
    def read(name: str) -> str:
        with open(os.path.join(out, name), encoding="utf-8") as f:
            return f.read()

    css, pictures = late_pictures(read("dmsconv.css"), out)
    with open(os.path.join(out, "dmsconv.wasm"), "rb") as f:
        module = base64.b64encode(gzip.compress(f.read(), compresslevel=9, mtime=0)).decode("ascii")
    wiring = read("page.js")
    policy = (f"default-src 'none'; script-src {source_hash(loader)} {source_hash(wiring)} 'wasm-unsafe-eval'; "
              f"style-src {source_hash(css)} {source_hash(pictures)}; img-src data:; base-uri 'none'; form-action 'none'")
    page = replace_once(page, site_policy, policy)
    page = replace_once(page, '<link rel="icon" href="icon.svg" type="image/svg+xml">',
                        f'<link rel="icon" href="{data_url(os.path.join(out, "icon.svg"), "image/svg+xml")}">')
    touch_icon = data_url(os.path.join(out, "apple-touch-icon.png"), "image/png")
    page = replace_once(page, '<link rel="apple-touch-icon" href="apple-touch-icon.png">',
                        f'<link rel="apple-touch-icon" href="{touch_icon}">')
    page = replace_once(page, '<link rel="manifest" href="manifest.webmanifest">\n', "")
    page = replace_once(page, '<link rel="preload" href="dmsconv.wasm" as="fetch" type="application/wasm" crossorigin>\n',
                        "")
    page = early_loader(page, loader)
    page = replace_once(page, '<link rel="stylesheet" href="dmsconv.css">', f"<style>{css}</style>")
    # The module's bytes as data, which no policy runs; the page's wiring at
    # the end of the body, where the controls it wires already exist.
    page = replace_once(page, '<script src="page.js" defer></script>\n', "")
    page = replace_once(page, "</main>\n",
                        "</main>\n"
                        f'<script type="application/octet-stream" id="dmsconv-module">{module}</script>\n'
                        f"<script>{wiring}</script>\n<style>{pictures}</style>\n")
    return page


def main() -> int:
    parser = argparse.ArgumentParser()
    for option in ("--make-page", "--module", "--version", "--source", "--output"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    out = args.output
    os.makedirs(out, exist_ok=True)

    subprocess.run([args.make_page, out], check=True)
    shutil.copyfile(args.module, os.path.join(out, "dmsconv.wasm"))
    shutil.copyfile(os.path.join(args.source, "web", "page.js"), os.path.join(out, "page.js"))
    for name in (*PICTURES, *HOME_SCREEN_ICONS):
        shutil.copyfile(os.path.join(args.source, "assets", name), os.path.join(out, name))
    # The loader goes into both pages (early_loader), not beside them.
    with open(os.path.join(args.source, "web", "dmsconv.js"), encoding="utf-8") as f:
        loader = f.read()
    index = os.path.join(out, "index.html")
    with open(index, encoding="utf-8") as f:
        printed = f.read()
    # The policy make-page printed the page under, which both pages change.
    policy = subprocess.run([args.make_page, "--policy"], check=True, capture_output=True,
                            text=True).stdout.strip()
    single = single_file(out, printed, policy, loader)

    # The release: the files' contents (the page's as printed without it,
    # and the loader it takes in). It names the worker's cache, so that any
    # change replaces the cached site, and goes into the addresses of the
    # files the page loads (make-page --release).
    digest = hashlib.sha256(printed.encode("utf-8") + loader.encode("utf-8"))
    for name in ("dmsconv.css", "manifest.webmanifest", "dmsconv.wasm", "page.js", *PICTURES, *HOME_SCREEN_ICONS):
        with open(os.path.join(out, name), "rb") as f:
            digest.update(f.read())
    release = digest.hexdigest()[:12]
    version = f"?v={release}"
    subprocess.run([args.make_page, "--release", release, out], check=True)
    with open(index, encoding="utf-8") as f:
        printed_for_release = f.read()
    with open(index, "w", encoding="utf-8") as f:
        f.write(site_page(printed_for_release, policy, loader, version))

    files = ["./", "index.html", f"dmsconv.css{version}", "manifest.webmanifest", f"dmsconv.wasm{version}",
             f"page.js{version}"] + list(PICTURES) + list(HOME_SCREEN_ICONS)
    with open(os.path.join(args.source, "web", "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", f"{args.version}-{release}")
    worker = worker.replace("@FILES@", json.dumps(files))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    with open(os.path.join(out, "dmsconv.html"), "w", encoding="utf-8") as f:
        f.write(single)
    return 0


if __name__ == "__main__":
    sys.exit(main())
