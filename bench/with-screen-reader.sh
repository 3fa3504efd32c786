#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# with-screen-reader.sh PROGRAM [ARGS...]
#
# Runs PROGRAM as it runs for a user of a screen reader: on a D-Bus session
# bus of its own, with the AT-SPI bus on it, Qt's AT-SPI bridge switched on,
# and a listener registered for the events a screen reader follows (text
# inserted and removed, caret moves, selection changes, focus), so that the
# program sends them. Needs a display (run it under tests/ui/run-on-x11.sh).
# The program's exit status is this script's; 2 when a tool is missing.
#
# DMSCONV_LISTENER_CAUGHT_UP names a file for the program: when it renames
# one of its accessible objects to that file's name, the listener creates the
# file once it has taken every event the program sent before (see
# screen-reader-listener.py).
set -eu

if [ "${DMSCONV_SESSION_BUS:-}" != started ]; then
    for tool in dbus-run-session /usr/bin/python3; do
        command -v "$tool" >/dev/null || { echo "with-screen-reader.sh: $tool is not installed" >&2; exit 2; }
    done
    DMSCONV_SESSION_BUS=started exec dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/dmsconv-a11y.XXXXXX")
. "$(dirname "$0")/../tools/supervised-run.sh"
server_logs="bus.log listener.log"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
started $!
export DMSCONV_LISTENER_CAUGHT_UP="$work/caught-up"
/usr/bin/python3 "$(dirname "$0")/screen-reader-listener.py" "$work/listening" "$DMSCONV_LISTENER_CAUGHT_UP" \
    >"$work/listener.log" 2>&1 &
listener=$!
started "$listener"
wait_for_server "the listener" "$listener" test -e "$work/listening"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
run_program "$@"
