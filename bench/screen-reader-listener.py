#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Listens on the AT-SPI bus for what a screen reader follows in a text box,
so that applications send it; touches the file named by its first argument
once it is listening, and runs until it is stopped.

With a second argument, CAUGHT_UP: when an application renames an object to
that same text, every event the application sent before has been taken (the
bus delivers one sender's signals in order), and the listener touches the
file CAUGHT_UP."""

import sys

import pyatspi

EVENTS = (
    "object:text-changed",
    "object:text-caret-moved",
    "object:text-selection-changed",
    "object:state-changed:focused",
    "focus:",
)
RENAMED = "object:property-change:accessible-name"


def touch(path):
    with open(path, "w"):
        pass


def main():
    received = [0]

    def on_event(event):
        received[0] += 1

    def on_renamed(event):
        if event.source is not None and event.source.name == caught_up:
            touch(caught_up)

    for name in EVENTS:
        pyatspi.Registry.registerEventListener(on_event, name)
    caught_up = sys.argv[2] if len(sys.argv) > 2 else None
    if caught_up:
        pyatspi.Registry.registerEventListener(on_renamed, RENAMED)
    touch(sys.argv[1])
    try:
        pyatspi.Registry.start()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
