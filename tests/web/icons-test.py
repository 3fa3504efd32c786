#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The icons of the assembled site, as a phone's home screen takes them:

 - index.html links an apple-touch-icon, a 180 x 180 PNG without
   transparency (iOS fills transparency with black);
 - every icon of the manifest exists, of the type and size it declares; there
   are PNGs of 192 and 512 pixels, and a maskable one whose ring outside the
   central circle of 80 % of its size is the manifest's opaque background
   (launchers cut that ring to their own shape);
 - the service worker caches every file that the page, its style sheet and
   the manifest name;
 - dmsconv.html, which has no manifest, carries the apple-touch-icon as a
   data URL.

    icons-test.py SITE

Only the standard library: PNG headers are read with struct, and the pixels
of 8-bit RGB PNGs decoded with zlib."""

import base64
import html.parser
import json
import os
import re
import struct
import sys
import traceback
import xml.etree.ElementTree
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# The colour types that carry no alpha channel: grey, RGB, palette.
COLOUR_TYPES_WITHOUT_ALPHA = (0, 2, 3)
SAFE_CIRCLE = 0.8


class Links(html.parser.HTMLParser):
    """The links and scripts of a page, each as its attributes."""

    def __init__(self, text: str):
        super().__init__()
        self.links = []
        self.scripts = []
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        if tag == "link":
            self.links.append(dict(attrs))
        elif tag == "script":
            self.scripts.append(dict(attrs))

    def with_rel(self, rel: str) -> list:
        return [link for link in self.links if rel in (link.get("rel") or "").split()]


def png_chunks(data: bytes) -> list:
    if data[:8] != PNG_SIGNATURE:
        raise AssertionError("not a PNG picture")
    chunks, at = [], 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.append((kind, data[at + 8:at + 8 + length]))
        at += 12 + length
    if not chunks or chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        raise AssertionError("PNG without IHDR first or IEND last")
    return chunks


def png_header(data: bytes) -> dict:
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", png_chunks(data)[0][1])
    return {"width": width, "height": height, "depth": depth, "colour": colour, "interlace": interlace}


def png_opaque(data: bytes) -> bool:
    """No alpha channel and no transparent colour: every pixel is opaque."""
    chunks = png_chunks(data)
    return png_header(data)["colour"] in COLOUR_TYPES_WITHOUT_ALPHA and all(kind != b"tRNS" for kind, _ in chunks)


def png_rgb_pixels(data: bytes) -> list:
    """The rows of an 8-bit, non-interlaced RGB PNG, each a list of (r, g, b)."""
    head = png_header(data)
    if (head["depth"], head["colour"], head["interlace"]) != (8, 2, 0):
        raise AssertionError(f"expected an 8-bit RGB PNG, not interlaced, got {head}")
    width, height, stride = head["width"], head["height"], 3 * head["width"]
    raw = zlib.decompress(b"".join(body for kind, body in png_chunks(data) if kind == b"IDAT"))
    rows, previous = [], bytearray(stride)
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up = previous[i]
            up_left = previous[i - 3] if i >= 3 else 0
            if filter_type == 1:
                line[i] = (line[i] + left) & 0xFF
            elif filter_type == 2:
                line[i] = (line[i] + up) & 0xFF
            elif filter_type == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif filter_type == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 0xFF
            elif filter_type != 0:
                raise AssertionError(f"unknown PNG filter {filter_type} in row {y}")
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, 3)])
        previous = line
    return rows


def encode_rgb_png(rows: list) -> bytes:
    """The smallest PNG writer, for the fixture below: 8-bit RGB, no filter."""
    def chunk(kind: bytes, body: bytes) -> bytes:
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    return PNG_SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def outside_safe_circle(rows: list, background: tuple) -> list:
    """The pixels outside the central circle of SAFE_CIRCLE of the size that
    are not the background, as (x, y)."""
    height, width = len(rows), len(rows[0])
    radius = SAFE_CIRCLE * min(width, height) / 2
    return [(x, y) for y, row in enumerate(rows) for x, pixel in enumerate(row)
            if (x + 0.5 - width / 2) ** 2 + (y + 0.5 - height / 2) ** 2 > radius ** 2 and pixel != background]


def css_colour(text: str) -> tuple:
    match = re.fullmatch(r"rgb\(\s*(\d+),\s*(\d+),\s*(\d+)\s*\)", text.strip())
    if match:
        return tuple(int(c) for c in match.groups())
    match = re.fullmatch(r"#([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})", text.strip())
    if match:
        return tuple(int(c, 16) for c in match.groups())
    raise AssertionError(f"colour {text!r} is neither rgb() nor #rrggbb")


def local(href: str) -> bool:
    return not re.match(r"[a-z][a-z0-9+.-]*:|//", href, re.IGNORECASE)


class Site:
    def __init__(self, root: str):
        self.root = root
        self.page = Links(self.text("index.html"))
        self.manifest = json.loads(self.text("manifest.webmanifest"))

    def path(self, name: str) -> str:
        return os.path.join(self.root, name)

    def text(self, name: str) -> str:
        with open(self.path(name), encoding="utf-8") as f:
            return f.read()

    def bytes(self, name: str) -> bytes:
        if not os.path.isfile(self.path(name)):
            raise AssertionError(f"{name} is not in the site")
        with open(self.path(name), "rb") as f:
            return f.read()


def test_ring_check_sees_a_stray_pixel(site: Site):
    # The ring check on a picture made here: a 10 x 10 background with one
    # pixel of another colour, in the corner (cut by any launcher) and then
    # at the centre (kept by all).
    background, ink = (0, 255, 0), (255, 255, 255)
    for spot, expected in (((0, 0), [(0, 0)]), ((5, 5), [])):
        rows = [[ink if (x, y) == spot else background for x in range(10)] for y in range(10)]
        found = outside_safe_circle(png_rgb_pixels(encode_rgb_png(rows)), background)
        assert found == expected, f"stray pixel at {spot}: found {found}, expected {expected}"


def test_touch_icon(site: Site):
    links = site.page.with_rel("apple-touch-icon")
    assert len(links) == 1, f"index.html links {len(links)} apple-touch-icons, expected 1"
    data = site.bytes(links[0]["href"])
    head = png_header(data)
    assert (head["width"], head["height"]) == (180, 180), f"apple-touch-icon is {head['width']} x {head['height']}"
    assert png_opaque(data), f"apple-touch-icon has transparency (colour type {head['colour']} or tRNS)"


def test_manifest_icons(site: Site):
    background = css_colour(site.manifest["background_color"])
    any_sizes, maskable = set(), []
    for icon in site.manifest["icons"]:
        src, kind, sizes = icon["src"], icon.get("type"), icon.get("sizes", "").split()
        purposes = icon.get("purpose", "any").split()
        data = site.bytes(src)
        if kind == "image/png":
            head = png_header(data)
            assert sizes == [f"{head['width']}x{head['height']}"], \
                f"{src} declares sizes {sizes}, is {head['width']} x {head['height']}"
            if "any" in purposes:
                any_sizes.add(head["width"])
            if "maskable" in purposes:
                maskable.append(src)
        elif kind == "image/svg+xml":
            root = xml.etree.ElementTree.fromstring(data)
            assert root.tag == "{http://www.w3.org/2000/svg}svg", f"{src} is not an SVG picture"
            assert sizes == ["any"], f"{src}, scalable, declares sizes {sizes}"
        else:
            raise AssertionError(f"{src} has type {kind!r}, expected image/png or image/svg+xml")
    assert {192, 512} <= any_sizes, f"the manifest's PNGs for any purpose are {sorted(any_sizes)}, want 192 and 512"
    assert maskable, "the manifest has no maskable PNG"
    for src in maskable:
        data = site.bytes(src)
        assert png_opaque(data), f"{src}, maskable, has transparency"
        rows = png_rgb_pixels(data)
        stray = outside_safe_circle(rows, background)
        assert not stray, (f"{src}: {len(stray)} pixels outside the safe circle are not the background "
                           f"{background}, the first at {stray[0]}")
        assert any(pixel != background for row in rows for pixel in row), f"{src} shows nothing but the background"


def test_service_worker_caches_what_is_linked(site: Site):
    worker = site.text("sw.js")
    match = re.search(r"const kFiles = (\[.*?\]);", worker)
    assert match, "sw.js has no list of files"
    cached = set(json.loads(match.group(1)))
    linked = {"manifest.webmanifest"}
    linked |= {link["href"] for link in site.page.links if local(link.get("href", ""))}
    linked |= {script["src"] for script in site.page.scripts if "src" in script and local(script["src"])}
    linked |= {icon["src"] for icon in site.manifest["icons"]}
    linked |= {name for name in re.findall(r'url\("([^"]+)"\)', site.text("dmsconv.css")) if local(name)}
    missing = sorted(linked - cached)
    assert not missing, f"sw.js does not cache {missing}"
    # A file the page names with its release (`?v=`) is the file without it.
    absent = sorted(name for name in cached - {"./"} if not os.path.isfile(site.path(name.split("?")[0])))
    assert not absent, f"sw.js caches {absent}, which the site does not have"


def test_single_file(site: Site):
    page = Links(site.text("dmsconv.html"))
    assert not page.with_rel("manifest"), "dmsconv.html links a manifest"
    links = page.with_rel("apple-touch-icon")
    assert len(links) == 1, f"dmsconv.html links {len(links)} apple-touch-icons, expected 1"
    prefix = "data:image/png;base64,"
    href = links[0]["href"]
    assert href.startswith(prefix), f"dmsconv.html's apple-touch-icon is {href[:40]!r}, not a PNG data URL"
    touch_icon = site.page.with_rel("apple-touch-icon")[0]["href"]
    assert base64.b64decode(href[len(prefix):], validate=True) == site.bytes(touch_icon), \
        f"dmsconv.html's apple-touch-icon differs from the site's {touch_icon}"


TESTS = [test_ring_check_sees_a_stray_pixel, test_touch_icon, test_manifest_icons,
         test_service_worker_caches_what_is_linked, test_single_file]


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: icons-test.py SITE", file=sys.stderr)
        return 2
    site = Site(sys.argv[1])
    failures = 0
    for test in TESTS:
        try:
            test(site)
            print(f"ok   {test.__name__}")
        except Exception:
            failures += 1
            print(f"FAIL {test.__name__}\n{traceback.format_exc()}")
    print(f"web.icons: {failures} of {len(TESTS)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
