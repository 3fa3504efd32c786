#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Listens on the AT-SPI bus for what a screen reader follows in a text box,
so that applications send it; touches the file named by its argument once
it is listening, and runs until it is stopped."""

import sys

import pyatspi

EVENTS = (
    "object:text-changed",
    "object:text-caret-moved",
    "object:text-selection-changed",
    "object:state-changed:focused",
    "focus:",
)


def main():
    received = [0]

    def on_event(event):
        received[0] += 1

    for name in EVENTS:
        pyatspi.Registry.registerEventListener(on_event, name)
    with open(sys.argv[1], "w"):
        pass
    try:
        pyatspi.Registry.start()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
