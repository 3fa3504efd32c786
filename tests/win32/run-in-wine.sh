#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one command (a Windows program under wine, usually) in the build
# tree's Wine prefix, on an X display of its own (1280x1024, depth 24: the
# script runs itself again under tools/with-x-server.sh, unless it already
# runs on a display that script started), and stops the Wine server when it
# ends, before the display goes. Its exit status is the command's.
#
#   run-in-wine.sh PREFIX COMMAND [ARGUMENT...]
#
# DMSCONV_WINE_LC_ALL, when set, is the command's LC_ALL, which Wine's
# regional settings follow (the locale need not be generated: Wine reads
# its name). DMSCONV_WINE_DPI, when set, is the DPI of every program of the
# run (the user's LogPixels setting, which Wine reads when a program starts;
# removed again at the end).
#
# The prefix is made on first use. Every step, the prefix's first start
# included, runs under the same display: a Wine server started without one
# would make every later window fail. Tests that share the prefix share its
# Wine server, so they must not run at the same time (ctest RESOURCE_LOCK).
set -euo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: run-in-wine.sh PREFIX COMMAND [ARGUMENT...]" >&2
    exit 2
fi
. "$(dirname "$0")/../../tools/wine-display.sh"
on_wine_display 1280x1024x24 "$0" "$@"
prefix=$1
shift

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko download offers: no test needs .NET or HTML.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64

work=$(mktemp -d)
dpi_set=
cleanup() {
    if [[ -n $dpi_set ]]; then
        wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
    fi
    stop_wine_server
    rm -rf "$work"
}
trap cleanup EXIT

# A half-made prefix (an interrupted first start) is made again.
if [[ ! -f $prefix/.dmsconv-ready ]]; then
    rm -rf "$prefix"
    mkdir -p "$(dirname "$prefix")"
    wineboot --init >"$work/wineboot.log" 2>&1 || {
        echo "run-in-wine.sh: making the Wine prefix $prefix failed:" >&2
        cat "$work/wineboot.log" >&2
        exit 1
    }
    # No window manager runs on the display: Wine places, frames (caption,
    # icon, close box) and focuses the windows itself, as Windows does, and
    # leaves the input focus to no one else.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >>"$work/wineboot.log" 2>&1
    wineserver -w
    touch "$prefix/.dmsconv-ready"
fi

if [[ -n ${DMSCONV_WINE_DPI:-} ]]; then
    dpi_set=yes
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$DMSCONV_WINE_DPI" /f >/dev/null 2>&1
fi

status=0
if [[ -n ${DMSCONV_WINE_LC_ALL:-} ]]; then
    env LC_ALL="$DMSCONV_WINE_LC_ALL" "$@" || status=$?
else
    "$@" || status=$?
fi
exit "$status"
