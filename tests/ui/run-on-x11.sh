#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# run-on-x11.sh PROGRAM [ARGS...]
#
# Runs one window test program on Qt's X11 platform plugin, as on a desktop:
# on an X server of its own (1024x768, depth 24) under a window manager
# (openbox), which frames and activates windows. The script runs itself
# again under tools/with-x-server.sh, which starts both and stops them when
# the program ends, however it ends; the program's exit status is this
# script's.
set -eu

if [ "${DMSCONV_X_SERVER:-none}" != "${DISPLAY:-}" ]; then
    exec "$(dirname "$0")/../../tools/with-x-server.sh" --screen 1024x768x24 --openbox "$0" "$@"
fi

program=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/dmsconv-x11.XXXXXX")
. "$(dirname "$0")/../../tools/supervised-run.sh"
private_folders
export QT_QPA_PLATFORM=xcb
run_program "$program" "$@"
