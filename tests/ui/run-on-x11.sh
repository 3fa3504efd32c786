#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# run-on-x11.sh PROGRAM [ARGS...]
#
# Runs one window test program on Qt's X11 platform plugin, as on a desktop:
# on a display of its own (Xvfb, which picks a free display number itself),
# under a window manager (openbox), which frames and activates windows. Both
# are started here and stopped when the program ends, however it ends; the
# program's exit status is this script's.
set -eu

program=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/dmsconv-x11.XXXXXX")
. "$(dirname "$0")/display-server.sh"
server_logs="xvfb.log wm.log"

for tool in Xvfb xauth openbox; do
    command -v "$tool" >/dev/null || { echo "run-on-x11.sh: $tool is not installed" >&2; exit 1; }
done

# Only holders of this cookie may connect. The server takes every cookie in
# its authority file, whatever display it is filed under; the client looks
# it up under the display's number, added once the number is known.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY="$work/Xauthority"
: >"$XAUTHORITY"
xauth -q add :0 MIT-MAGIC-COOKIE-1 "$cookie"

# The servers run under `timeout` as well, so that they go even if this
# script is killed outright.
timeout 900 Xvfb -displayfd 3 -nolisten tcp -noreset -auth "$XAUTHORITY" -screen 0 1024x768x24 \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
started "$xvfb_pid"
wait_for_server Xvfb "$xvfb_pid" grep -q . "$work/display"
display=":$(head -n 1 "$work/display")"
xauth -q add "$display" MIT-MAGIC-COOKIE-1 "$cookie"
export DISPLAY="$display"

private_folders
timeout 900 openbox --startup "touch '$work/wm-ready'" >"$work/wm.log" 2>&1 &
wm_pid=$!
started "$wm_pid"
wait_for_server openbox "$wm_pid" test -e "$work/wm-ready"

unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
run_program "$program" "$@"
