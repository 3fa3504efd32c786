#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# run-on-wayland.sh SEAT_MODULE PROGRAM [ARGS...]
#
# Runs one window test program on Qt's Wayland platform plugin, under a
# compositor of its own: weston with its headless backend and its desktop
# shell. The headless backend has no input devices; SEAT_MODULE (built from
# weston-test-seat.c) gives the compositor a seat with a keyboard and a
# pointer, as every desktop has, so that windows receive the keyboard focus
# and the clipboard works. The compositor is started here and stopped when
# the program ends, however it ends; the program's exit status is this
# script's. SEAT_MODULE "none": the build found no libweston to build it
# against, and the test fails saying so.
set -eu

seat_module=$1
program=$2
shift 2
if [ "$seat_module" = none ]; then
  echo "run-on-wayland.sh: no seat module: the build was configured without libweston's development files (tools/debian-packages-desktop.txt); install them and configure again" >&2
  exit 1
fi
case $seat_module in
/*) ;;
*) seat_module="$PWD/$seat_module" ;; # weston looks for relative names in its own folder
esac

command -v weston >/dev/null || { echo "run-on-wayland.sh: weston is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/dmsconv-wayland.XXXXXX")
. "$(dirname "$0")/../../tools/supervised-run.sh"
server_logs=weston.log

private_folders
socket=wayland-test

# No screen lock (idle time 0). The compositor runs under `timeout` as well,
# so that it goes even if this script is killed outright; its own clients
# (the shell's panel and the on-screen keyboard) end with it.
timeout 900 weston --backend=headless-backend.so --width=1024 --height=768 --no-config --idle-time=0 \
    --socket="$socket" --modules="$seat_module" >"$work/weston.log" 2>&1 &
weston_pid=$!
started "$weston_pid"
wait_for_server weston "$weston_pid" test -S "$XDG_RUNTIME_DIR/$socket"

unset DISPLAY
export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
run_program "$program" "$@"
