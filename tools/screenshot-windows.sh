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
# Positions in pixels within the client area: the centre of each control, from
# its twips in layout/Form1Layout.h divided by 15 (as tools/screenshot.sh).
at() { xdotool mousemove --window "$window" $(( $1 + border )) $(( $2 + caption )); }
type_into() { at "$1" "$2"; xdotool click 1; sleep 0.6; xdotool type --delay 80 "$3"; }
click_at() { at "$1" "$2"; xdotool click 1; sleep 0.5; }
# Upper panel: 23° 30' 15'' + 0,5 and 38° 4' 37'' + 0.
type_into 192 88 23;  type_into 260 88 30;  type_into 326 88 15;  type_into 524 88 0,5
type_into 192 152 38; type_into 260 152 4;  type_into 326 152 37; type_into 524 154 0
click_at 296 200      # ΜΕΤΑΤΡΟΠΗ  1 >>
# Lower panel: 180,2 and 12,3456 decimal degrees.
type_into 288 352 180,2; type_into 288 400 12,3456
click_at 312 440      # ΜΕΤΑΤΡΟΠΗ 2 >>
xdotool mousemove 1200 1000
sleep 1
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "screenshot-windows: wrote $output"
