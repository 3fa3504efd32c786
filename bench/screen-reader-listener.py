#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Listens on the AT-SPI bus for what a screen reader follows in a text box,
so that applications send it; touches the file named by its first argument
once it is listening, and runs until it is stopped.

With a second argument, CAUGHT_UP: when an application renames an object to
that text followed by "#" and anything, every event the application sent
before has been taken (the bus delivers one sender's signals in order), and
the listener writes the file CAUGHT_UP, in one step, with the length of the
longest text a text-changed event carried, as screen readers read it from
the event, and the characters that text-changed events carried since its
previous answer."""

import os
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


def touch(path, text=""):
    with open(path + ".new", "w") as file:
        file.write(text)
    os.replace(path + ".new", path)


def main():
    longest_change = [0]
    since_answer = [0]

    def on_event(event):
        if event.type.startswith("object:text-changed") and isinstance(event.any_data, str):
            longest_change[0] = max(longest_change[0], len(event.any_data))
            since_answer[0] += len(event.any_data)

    def on_renamed(event):
        if event.source is not None and event.source.name.startswith(caught_up + "#"):
            touch(caught_up, f"{longest_change[0]} {since_answer[0]}\n")
            since_answer[0] = 0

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
