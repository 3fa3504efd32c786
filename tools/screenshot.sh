#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the picture of the window that the README shows: the real program on
# a virtual X display, in the Greek locale, with both panels filled in and
# converted through the keyboard and the mouse as a user would.
#
#   screenshot.sh PROGRAM OUTPUT.png
#
# Needs Xvfb and xauth (tools/with-x-server.sh), openbox for the window
# frame, xdotool, and ImageMagick's import
# (tools/debian-packages-screenshot.txt). No el_GR locale has to be
# generated: Qt takes the decimal separator from the locale's name.
set -euo pipefail
program=$(realpath "$1") output=$(realpath -m "$2")

if [[ -z ${SCREENSHOT_INNER:-} ]]; then
  for tool in Xvfb xauth openbox xdotool import; do
    command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing (tools/debian-packages-screenshot.txt)" >&2; exit 1; }
  done
  exec env SCREENSHOT_INNER=1 "$(dirname "$0")/with-x-server.sh" --screen 1024x768x24 --openbox \
    "$0" "$program" "$output"
fi

# From here on, on the virtual display, where openbox already manages the
# screen (a window mapped while openbox was still starting was sometimes
# left unmapped, never shown). On this display whatever desktop the script
# was started from: X11, never the user's Wayland session.
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb LANG=el_GR.UTF-8 LC_ALL= LC_NUMERIC= "$program" &
app=$!
trap 'kill "$app" 2>/dev/null || true; wait 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" --class dmsconv | head -n1)
sleep 1

# X, Y within the client area (tools/screenshot-steps.sh).
type_into() { # x y text
  xdotool mousemove --window "$window" "$1" "$2" click 1
  xdotool type --delay 20 "$3"
}
click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }

. "$(dirname "$0")/screenshot-steps.sh"
fill_in_and_convert
# The pointer away from the controls, so that no button is drawn hovered.
xdotool mousemove 1000 750
sleep 0.5

mkdir -p "$(dirname "$output")"
import -frame -window "$window" "$output"
echo "screenshot: wrote $output"
