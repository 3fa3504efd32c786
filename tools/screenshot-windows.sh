#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the picture of the Windows window (docs/dmsconv-windows.png): the
# real dmsconv.exe under Wine on a virtual X display, with the Greek regional
# settings, both panels filled in and converted as tools/screenshot.sh does
# for the Qt window, through the keyboard and the mouse.
#
#   screenshot-windows.sh DMSCONV.EXE WINE_PREFIX OUTPUT.png
#
# Needs Wine and Xvfb (tools/debian-packages-windows.txt), xdotool and
# ImageMagick's import (tools/debian-packages-screenshot.txt). Wine draws the
# frame itself: no window manager runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -z ${SCREENSHOT_INNER:-} ]]; then
    program=$(realpath "$1") prefix=$(realpath -m "$2") output=$(realpath -m "$3")
    for tool in wine Xvfb xdotool import; do
        command -v "$tool" >/dev/null || { echo "screenshot-windows: $tool is missing" >&2; exit 1; }
    done
    exec env SCREENSHOT_INNER=1 DMSCONV_WINE_LC_ALL=el_GR.UTF-8 \
        "$root/tests/win32/run-in-wine.sh" "$prefix" "$0" "$program" "$prefix" "$output"
fi
program=$1 output=$3
wine "$program" 2>/dev/null &
app=$!
trap 'kill "$app" 2>/dev/null || true' EXIT
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'GPS$' | head -n1)
sleep 2
# The client area's origin within the framed window: the frame is as wide on
# the left, right and bottom, the caption adds to the top.
eval "$(xdotool getwindowgeometry --shell "$window")"
border=$(( (WIDTH - 696) / 2 ))
caption=$(( HEIGHT - 548 - border ))
# X, Y within the client area (tools/screenshot-steps.sh).
at() { xdotool mousemove --window "$window" $(( $1 + border )) $(( $2 + caption )); }
type_into() { at "$1" "$2"; xdotool click 1; sleep 0.6; xdotool type --delay 80 "$3"; }
click_at() { at "$1" "$2"; xdotool click 1; sleep 0.5; }
. "$root/tools/screenshot-steps.sh"
fill_in_and_convert
xdotool mousemove 1200 1000
sleep 1
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "screenshot-windows: wrote $output"
