#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window in a web browser, side by side in one run, each figure MET,
# MISSED or UNDECIDED from its ratio's bootstrap interval (verdict.py): the page's load against its floor, the same page without its
# scripts, on a desktop's and a phone's profile (load-bench.py), a click
# from the event to the next frame against the same page without its module
# (click-frame-bench.py), a key press in a box to the next frame against the
# same boxes without script (typing-bench.py), the two conversions' handlers in the module against
# the same handlers native (handler-bench.js), and the size of the single
# file dmsconv.html gzipped. Fails when a goal is
# MISSED or UNDECIDED, after every figure is printed.
#
#   run-web-bench.sh SITE_DIRECTORY WEB_NATIVE_CLICKS [LOAD_RUNS]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$1 native=$2 runs=${3:-10}
status=0

/usr/bin/python3 "$here/load-bench.py" "$site" "$runs" || status=1
/usr/bin/python3 "$here/click-frame-bench.py" "$site" || status=1
/usr/bin/python3 "$here/typing-bench.py" "$site" || status=1
# Both sides on one processor: on this virtual machine the two cores run at
# different speeds from moment to moment, and the module (in node) and the
# native program (its child) would otherwise each take whichever they get.
taskset -c 0 node "$here/handler-bench.js" "$site/dmsconv.wasm" "$native" "$here/../.." || status=1

goal=$((150 * 1024))
single=$(gzip -9 -c "$site/dmsconv.html" | wc -c)
module=$(gzip -9 -c "$site/dmsconv.wasm" | wc -c)
verdict=MET
((single <= goal)) || { verdict=MISSED; status=1; }
echo "web size: dmsconv.html gzipped $((single / 1024)) KB (goal <= 150 KB): $verdict;" \
     "the module $(($(stat -c %s "$site/dmsconv.wasm") / 1024)) KB, gzipped $((module / 1024)) KB"
((status == 0)) || echo "web bench: a goal was MISSED (see above)" >&2
exit $status
