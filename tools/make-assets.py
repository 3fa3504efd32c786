#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the window's pictures and icon into assets/.

The outputs are committed; the build embeds them and never runs this script.
Run it again only to change a picture:

    /usr/bin/python3 tools/make-assets.py

Needs Debian's python3-pil and fonts-dejavu-core (for the badge's letters).
Every picture comes from a fixed seed, so a run reproduces the committed files
as long as Pillow encodes JPEG the same way.

The icon is one picture at every size: the desktop's (icon-16.png,
icon-32.png, icon.svg and the manifest's icon-192.png and icon-512.png, on
transparency) and the phone home screen's (apple-touch-icon.png and
icon-maskable-512.png, on the window's own background, opaque to the edges).
"""

import math
import os
import random
import re

from PIL import Image, ImageDraw, ImageFont

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
BADGE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
LAYOUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "layout", "Form1Layout.h")


def hex_rgb(text):
    return tuple(int(text[n:n + 2], 16) for n in (1, 3, 5))


def save_jpeg(image, name):
    # Baseline JPEG, no metadata: the window shows it unscaled, pixel for pixel.
    image.save(os.path.join(ASSETS, name), "JPEG", quality=92, optimize=True,
               progressive=False, subsampling=0)


def camouflage():
    """Pastel camouflage of angular, overlapping patches crossed by thin white
    streaks, 756 x 588 (larger than the 696 x 548 client area it covers)."""
    width, height = 756, 588
    rng = random.Random(1995)
    mid_green = hex_rgb("#39A853")
    pale = [hex_rgb("#D0F6B8"), hex_rgb("#E0F9D6")]
    olive = hex_rgb("#98BC69")
    grey_green = hex_rgb("#ABCDA9")
    # Pale greens dominate, as in a washed-out pattern; mid green is the accent.
    palette = pale * 3 + [grey_green] * 3 + [olive] * 2 + [mid_green] * 2

    image = Image.new("RGB", (width, height), pale[0])
    draw = ImageDraw.Draw(image)
    for _ in range(260):
        cx, cy = rng.uniform(-40, width + 40), rng.uniform(-40, height + 40)
        radius = rng.uniform(18, 70)
        stretch = rng.uniform(0.5, 1.8)
        turn = rng.uniform(0, math.pi)
        corners = rng.randint(5, 9)
        points = []
        for k in range(corners):
            angle = 2 * math.pi * k / corners + rng.uniform(-0.35, 0.35)
            r = radius * rng.uniform(0.45, 1.0)
            x, y = r * math.cos(angle) * stretch, r * math.sin(angle)
            points.append((cx + x * math.cos(turn) - y * math.sin(turn),
                           cy + x * math.sin(turn) + y * math.cos(turn)))
        draw.polygon(points, fill=rng.choice(palette))
    for _ in range(45):
        x, y = rng.uniform(0, width), rng.uniform(0, height)
        angle = rng.uniform(0, math.pi)
        length = rng.uniform(30, 140)
        draw.line([(x, y), (x + length * math.cos(angle), y + length * math.sin(angle))],
                  fill=(255, 255, 255), width=1)
    save_jpeg(image, "camouflage.jpg")


def gps_badge():
    """Olive field with "GPS" in pale green, turned a quarter turn clockwise so
    that it reads from top to bottom, in a block of 21 x 60 at (13, 11)."""
    width, height = 47, 89
    olive = hex_rgb("#9DBB62")
    letters = hex_rgb("#CFF1A9")
    block_w, block_h = 21, 60

    # Lay the word out horizontally in a 60 x 21 block, then turn it.
    font = ImageFont.truetype(BADGE_FONT, 22)
    left, top, right, bottom = font.getbbox("GPS")
    word = Image.new("RGB", (right - left, bottom - top), olive)
    ImageDraw.Draw(word).text((-left, -top), "GPS", font=font, fill=letters)
    word = word.resize((block_h, block_w), Image.LANCZOS)
    word = word.transpose(Image.ROTATE_270)  # a quarter turn clockwise

    image = Image.new("RGB", (width, height), olive)
    image.paste(word, (13, 11))
    save_jpeg(image, "gps-badge.jpg")


def window_background():
    """The window's background colour, kForm1.background in the layout table
    (the page's theme-color): the colour the home-screen icons stand on."""
    with open(LAYOUT, encoding="utf-8") as f:
        layout = f.read()
    form = re.search(r"WindowDesign kForm1\{[^,]*,[^,]*,[^,]*,\s*(\w+)\s*,", layout)
    if not form:
        raise SystemExit("make-assets.py: no kForm1 background in " + LAYOUT)
    colour = re.search(r"Rgb %s\{\s*(\d+),\s*(\d+),\s*(\d+)\s*\}" % form.group(1), layout)
    if not colour:
        raise SystemExit("make-assets.py: no colour %s in %s" % (form.group(1), LAYOUT))
    return tuple(int(c) for c in colour.groups())


def icon_pixels(size):
    """A generic application window: white body, cyan title bar, grey shadow.
    The frame is 1/32 of the size thick, as the SVG's stroke, and never thinner
    than a pixel."""
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    s = size / 16
    shadow = (128, 128, 128, 255)
    body = (255, 255, 255, 255)
    title = (0, 192, 224, 255)
    frame = (64, 64, 64, 255)
    x0, y0, x1, y1 = round(1 * s), round(2 * s), round(13 * s) - 1, round(13 * s) - 1
    off = max(1, round(2 * s))
    line = max(1, round(s / 2))
    draw.rectangle([x0 + off, y0 + off, x1 + off, y1 + off], fill=shadow)
    draw.rectangle([x0, y0, x1, y1], fill=body, outline=frame, width=line)
    draw.rectangle([x0 + line, y0 + line, x1 - line, y0 + round(3 * s)], fill=title)
    return image


def home_screen_icon(size):
    """The icon centred on the window's background, opaque to the edges (iOS
    fills transparency with black; Android's maskable icons are cut to a
    shape of the launcher's choosing). The picture, shadow included, stays
    inside the central circle whose diameter is 80 % of the size, which every
    launcher's shape keeps, with a few pixels to spare."""
    # The picture spans 14 x 13 sixteenths of icon_pixels()'s square: at
    # 5/8 of the size its half diagonal is 0.373 of the size, under 0.4.
    picture = icon_pixels(round(size * 5 / 8))
    picture = picture.crop(picture.getbbox())
    image = Image.new("RGBA", (size, size), window_background() + (255,))
    image.alpha_composite(picture, ((size - picture.width) // 2, (size - picture.height) // 2))
    return image.convert("RGB")


def icons():
    def save(image, name):
        image.save(os.path.join(ASSETS, name), optimize=True)

    for size in (16, 32, 192, 512):
        save(icon_pixels(size), "icon-%d.png" % size)
    save(home_screen_icon(180), "apple-touch-icon.png")
    save(home_screen_icon(512), "icon-maskable-512.png")
    svg = """<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <rect x="6" y="8" width="24" height="22" fill="#808080"/>
  <rect x="2.5" y="4.5" width="23" height="21" fill="#ffffff" stroke="#404040"/>
  <rect x="3" y="5" width="22" height="6" fill="#00c0e0"/>
</svg>
"""
    with open(os.path.join(ASSETS, "icon.svg"), "w", encoding="utf-8") as out:
        out.write(svg)


if __name__ == "__main__":
    os.makedirs(ASSETS, exist_ok=True)
    camouflage()
    gps_badge()
    icons()
