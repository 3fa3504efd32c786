#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A returning visitor across a release, in one engine (tests/web/engines.py):
the site's release 1 is visited until its service worker controls the page,
the server then swaps in release 2, and the visitor comes back a few times
and once more with the server gone.

Both releases are the built site, marked by this test: index.html carries
a script of the test's that notes, as the page loads, which release the
page, its inline loader, page.js, the style sheet and the module each came
from (the loader and page.js with a line of their own, the style sheet with
a custom property, the module with a custom section); the service worker's
cache version, and the release in the addresses of the files the page
loads, change, as make-page changes them with any file.

The server sends the files under one of three sets of headers, as hosts
do: `Cache-Control: no-cache`; `Cache-Control: max-age=600`; and no
Cache-Control at all, which lets a browser keep a file with an old
Last-Modified for a tenth of its age. All three send an ETag and
Last-Modified, and answer a request that names the ETag with 304.

For each header set, in a fresh profile:
 - a second copy of the site, under /second/ on the same origin, is visited
   until its worker controls it: it must still work offline at the end,
   whatever the first copy's workers did with their caches;
 - two caches named as the releases before scoped names named theirs are
   made, one holding the site's address and one the second copy's: once
   release 1's worker controls the page, the site's is gone and the second
   copy's is kept;
 - release 1 under /site/ is visited until its worker controls the page,
   then once more;
 - release 2 replaces it, and the page is visited VISITS times, each time
   after the browser's check of the worker for an update (which follows a
   visit) has settled;
 - every visit shows one release in all five files; the visit after the one
   during which the browser fetched release 2's worker, and every later
   one, shows release 2;
 - with the server gone, the page is release 2, whole, and converts; the
   second copy (another release, with a cache version of its own) is whole
   and converts.

    release-test.py --engine ENGINE --site SITE_DIRECTORY [--headers NAME]"""

import argparse
import base64
import email.utils
import hashlib
import http.server
import os
import re
import sys
import tempfile
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engines  # noqa: E402

HEADER_SETS = {
    "no-cache": {"Cache-Control": "no-cache"},
    "max-age": {"Cache-Control": "max-age=600"},
    "etag": {},
}
VISITS = 4
# The second copy's release: another build, with a cache version of its own.
SECOND = 9
# How long the browser may take to start its check of the worker after a
# visit, and then to finish installing a new one.
UPDATE_START_SECONDS = 3
UPDATE_END_SECONDS = 20
FILES_MARKED = ("page", "loader", "page.js", "style sheet", "module")
TYPES = {".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8",
         ".js": "text/javascript; charset=utf-8", ".svg": "image/svg+xml",
         ".webmanifest": "application/manifest+json", ".wasm": "application/wasm",
         ".jpg": "image/jpeg", ".png": "image/png"}

# Runs first in the page (inline, before the policy and the loader): notes
# the page's release, and the release of the module the loader compiles.
PROBE = """(function () {
  const marks = window.__release = window.__release || {};
  marks.page = 'RELEASE';
  const note = (module) => {
    const sections = WebAssembly.Module.customSections(module, 'dmsconv-release');
    marks.module = sections.length ? new TextDecoder().decode(sections[0]) : 'unmarked';
    return module;
  };
  const compileStreaming = WebAssembly.compileStreaming;
  const instantiateStreaming = WebAssembly.instantiateStreaming;
  const instantiate = WebAssembly.instantiate;
  WebAssembly.compileStreaming = function () { return compileStreaming.apply(this, arguments).then(note); };
  for (const [name, original] of [['instantiateStreaming', instantiateStreaming], ['instantiate', instantiate]]) {
    WebAssembly[name] = function () {
      return original.apply(this, arguments).then((result) => {
        if (result.module)
          note(result.module);
        return result;
      });
    };
  }
})();"""

# The five marks of the page as it stands, once it is ready.
MARKS = """
const marks = window.__release || {};
const loader = Array.from(document.scripts).map((s) => s.textContent.match(/loader of release (\\d+)/))
  .find((m) => m !== null);
const css = getComputedStyle(document.documentElement).getPropertyValue('--dmsconv-release').trim();
return [marks.page || 'unmarked', loader && typeof Dmsconv === 'object' ? loader[1] : 'unmarked',
        marks.pagejs || 'unmarked', css.replace(/"/g, '') || 'unmarked', marks.module || 'unmarked'];
"""


def script_hash(text: str) -> str:
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def custom_section(name: str, payload: bytes) -> bytes:
    def leb(n: int) -> bytes:
        out = bytearray()
        while True:
            byte, n = n & 0x7F, n >> 7
            out.append(byte | (0x80 if n else 0))
            if not n:
                return bytes(out)
    body = leb(len(name)) + name.encode("ascii") + payload
    return b"\x00" + leb(len(body)) + body


def replace_once(text: str, old: str, new: str, what: str) -> str:
    if text.count(old) != 1:
        raise SystemExit(f"release-test: expected one {old[:60]!r} in {what}")
    return text.replace(old, new)


def mark_release(site: str, release: int) -> dict:
    """The built site's files, marked as release `release`: name to bytes."""
    files = {}
    for name in os.listdir(site):
        if os.path.splitext(name)[1] in TYPES and name != "dmsconv.html":
            with open(os.path.join(site, name), "rb") as f:
                files[name] = f.read()
    page = files["index.html"].decode("utf-8")
    loader = re.search(r"<script>(.*?)</script>", page, re.S).group(1)
    marked_loader = f"/* loader of release {release} */\n{loader}"
    probe = PROBE.replace("RELEASE", str(release))
    page = replace_once(page, script_hash(loader), f"{script_hash(marked_loader)} {script_hash(probe)}", "the policy")
    page = replace_once(page, f"<script>{loader}</script>", f"<script>{marked_loader}</script>", "index.html")
    page = replace_once(page, '<meta charset="utf-8">\n', f'<meta charset="utf-8">\n<script>{probe}</script>\n',
                        "index.html")
    files["index.html"] = page.encode("utf-8")
    files["page.js"] += f"\n(window.__release = window.__release || {{}}).pagejs = '{release}';\n".encode()
    files["dmsconv.css"] += f'\nhtml {{ --dmsconv-release: "{release}"; }}\n'.encode()
    files["dmsconv.wasm"] += custom_section("dmsconv-release", str(release).encode())
    # The cache's version, as make-page writes it: VERSION-DIGEST.
    worker = files["sw.js"].decode("utf-8")
    versions = re.findall(r"'((?:dmsconv-)?\d+\.\d+\.\d+-[0-9a-f]{12})'", worker)
    if len(versions) != 1:
        raise SystemExit(f"release-test: expected one cache version in sw.js, found {versions}")
    worker = worker.replace(versions[0], f"{versions[0]}-release{release}")
    # The release in the addresses of the files the page loads, as
    # make-page writes it (?v=DIGEST), changes with it too.
    for tag in set(re.findall(r"\?v=[0-9a-f]{12}\b", files["index.html"].decode("utf-8"))):
        files["index.html"] = files["index.html"].replace(tag.encode(), f"{tag}-release{release}".encode())
        worker = worker.replace(tag, f"{tag}-release{release}")
    files["sw.js"] = worker.encode("utf-8")
    return files


class ReleaseServer:
    """The site's current release under /site/, the second copy's (SECOND)
    under /second/, with one header set; every answer logged as (path, release,
    status)."""

    def __init__(self, releases: dict, headers: dict):
        self.releases = releases
        self.release = 1
        self.log = []
        self.stopped = False
        server = self
        # Old enough that, with no Cache-Control, a browser may keep a file
        # for days on heuristic freshness.
        modified = email.utils.formatdate(time.time() - 60 * 86400, usegmt=True)

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                if server.stopped:
                    # A connection kept alive from before: gone too.
                    self.close_connection = True
                    return
                path = urllib.parse.urlsplit(self.path).path
                copy, _, name = path.lstrip("/").partition("/")
                release = {"site": server.release, "second": SECOND}.get(copy)
                body = server.releases[release].get(name or "index.html") if release else None
                if body is None:
                    server.log.append((path, release, 404))
                    self.send_error(404)
                    return
                tag = '"' + hashlib.sha256(body).hexdigest()[:20] + '"'
                status = 304 if self.headers.get("If-None-Match") == tag else 200
                server.log.append((path, release, status))
                self.send_response(status)
                self.send_header("Content-Type", TYPES[os.path.splitext(name or "index.html")[1]])
                self.send_header("ETag", tag)
                self.send_header("Last-Modified", modified)
                for key, value in headers.items():
                    self.send_header(key, value)
                self.send_header("Content-Length", "0" if status == 304 else str(len(body)))
                self.end_headers()
                if status == 200:
                    self.wfile.write(body)

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.server.server_port}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        if not self.stopped:
            self.stopped = True
            self.server.shutdown()
            self.server.server_close()


def marks(page) -> list:
    return page.js(MARKS)


def wait_for(page, condition: str, seconds: float, what: str):
    try:
        page.wait(condition, seconds)
    except AssertionError:
        raise AssertionError(f"{what}: not within {seconds} s") from None


# Notes when another worker takes the page over.
WATCH = """window.__controller = navigator.serviceWorker.controller;
navigator.serviceWorker.addEventListener('controllerchange', () => { window.__changed = true; });"""
IDLE = """navigator.serviceWorker.getRegistration().then((r) => {
  window.__idle = Boolean(r) && !r.installing && !r.waiting; });"""


def settle(page, server: ReleaseServer, since: int, new_release: int = 0):
    """Waits for the browser's check of the worker that follows a visit
    (the log from `since` on): where it fetched the worker of `new_release`,
    until that worker has taken the page over; else until no worker is
    installing. True when it fetched that worker."""
    path = "/site/sw.js"
    deadline = time.monotonic() + UPDATE_START_SECONDS
    while time.monotonic() < deadline and not any(p == path for p, _, _ in server.log[since:]):
        time.sleep(0.1)
    fetched = any(entry == (path, new_release, 200) for entry in server.log[since:])
    done = ("window.__changed === true || navigator.serviceWorker.controller !== window.__controller"
            if fetched else "window.__idle === true")
    deadline = time.monotonic() + UPDATE_END_SECONDS
    while not page.js(IDLE + f"return {done};"):
        if time.monotonic() > deadline:
            raise AssertionError("the new worker did not take over" if fetched else "the worker did not settle")
        time.sleep(0.1)
    return fetched


def converts(page, what: str):
    page.set_values({"f": "0.5", "f2": "1"})
    page.element("Command2").click()
    engines.expect(page.values(["g", "h"]), ["0", "30"], f"{what}: converted")


def awaited(page, promise: str, what: str):
    """The value of the page's `promise`, once it settles."""
    page.js(f"window.__awaited = undefined; Promise.resolve({promise}).then((value) => {{ window.__awaited = [value]; }},"
            " (error) => { window.__awaited = [String(error)]; });")
    wait_for(page, "window.__awaited !== undefined", 20, what)
    return page.js("return window.__awaited[0];")


def follow_visitor(page, server: ReleaseServer, label: str):
    """The visits of one header set; prints each visit's marks."""
    def visit(name: str, url: str) -> list:
        try:
            page.open(url)
        except AssertionError as error:
            raise AssertionError(f"{label} {name}: the page did not get ready ({error})") from None
        page.js(WATCH)
        got = marks(page)
        print(f"     {label} {name}: " + ", ".join(f"{f} {r}" for f, r in zip(FILES_MARKED, got)))
        if len(set(got)) != 1:
            raise AssertionError(f"{label} {name}: a page of two releases: {dict(zip(FILES_MARKED, got))}")
        return got

    second = server.url + "second/index.html"
    site = server.url + "site/index.html"
    visit("second copy, first visit", second)
    page.require_service_worker()
    wait_for(page, "navigator.serviceWorker.controller !== null", 20, "the second copy's worker in control")
    # The releases before scoped cache names kept one cache per origin,
    # whichever copy made it: the site's own is deleted by its next worker,
    # the second copy's is not.
    awaited(page, "Promise.all([['dmsconv-1.0.0', '/site/'], ['dmsconv-0.9.0', '/second/']].map(([name, path]) =>"
                  " caches.open(name).then((cache) => cache.put(new URL(path, location.href).href, new Response('earlier')))))",
            "the earlier releases' caches")
    visit("release 1, first visit", site)
    wait_for(page, "navigator.serviceWorker.controller !== null", 20, "the worker in control")
    engines.expect(awaited(page, "caches.keys().then((names) => names.filter((name) => name.startsWith('dmsconv-')))",
                           "the caches"),
                   ["dmsconv-0.9.0"], "the unscoped caches after the site's worker took over")
    settle(page, server, len(server.log))
    engines.expect(visit("release 1, second visit", site), ["1"] * 5, "the second visit")
    engines.expect(page.js("return navigator.serviceWorker.controller !== null;"), True,
                   "the second visit answered by the worker")
    settle(page, server, len(server.log))
    server.release = 2
    found = None
    for number in range(1, VISITS + 1):
        since = len(server.log)
        got = visit(f"after the release, visit {number}", site)
        if found is not None:
            engines.expect(got, ["2"] * 5, f"visit {number}, after visit {found} found release 2")
        if found is None and settle(page, server, since, new_release=2):
            found = number
            print(f"     {label}: release 2's worker fetched during visit {number}")
    if found is None or found == VISITS:
        raise AssertionError(f"{label}: no visit after the one that found release 2 (found: {found})")
    server.stop()
    engines.expect(visit("offline", site), ["2"] * 5, "offline")
    converts(page, "offline")
    engines.expect(visit("second copy, offline", second), [str(SECOND)] * 5, "the second copy offline")
    converts(page, "the second copy offline")


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", required=True, choices=engines.ENGINES)
    parser.add_argument("--site", required=True)
    parser.add_argument("--headers", choices=HEADER_SETS, action="append")
    args = parser.parse_args()
    reason = engines.missing(args.engine)
    if reason:
        print(f"web.release.{args.engine}: skipped: {reason}")
        return 77
    releases = {n: mark_release(args.site, n) for n in (1, 2, SECOND)}
    tally = engines.Tally()
    for name in args.headers or HEADER_SETS:
        label = f"{args.engine} {name}"

        def run(name=name, label=label):
            server = ReleaseServer(releases, HEADER_SETS[name])
            with tempfile.TemporaryDirectory() as profile:
                page = None
                try:
                    page = engines.start(args.engine, "en-US", profile)
                    follow_visitor(page, server, label)
                finally:
                    if page is not None:
                        page.quit()
                    server.stop()
        tally.run(f"{label}: a release reaches a returning visitor whole", run, lambda: None)
    return tally.summary(f"web.release.{args.engine}")


if __name__ == "__main__":
    sys.exit(main())
