#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs PNG pictures into one Windows icon file (.ico), each stored as PNG,
which Windows Vista and later and Wine read.

    make-icon.py OUTPUT.ico PICTURE.png..."""

import struct
import sys


def png_size(data: bytes) -> tuple[int, int]:
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG picture")
    return struct.unpack(">II", data[16:24])


def main() -> int:
    if len(sys.argv) < 3:
        print("usage: make-icon.py OUTPUT.ico PICTURE.png...", file=sys.stderr)
        return 2
    pictures = []
    for name in sys.argv[2:]:
        with open(name, "rb") as picture:
            pictures.append(picture.read())
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    directory = b""
    for data in pictures:
        width, height = png_size(data)
        # 0 stands for 256 in the one-byte width and height.
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as out:
        out.write(header + directory + b"".join(pictures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
