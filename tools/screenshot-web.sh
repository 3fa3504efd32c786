#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The pictures of the window in a web browser (docs/dmsconv-web.png,
# docs/dmsconv-web-phone.png and docs/dmsconv-web-landscape.png are copies
# of them): the site in headless Chromium under el-GR, filled in and
# converted with the same example as the desktop windows' pictures
# (tools/screenshot-steps.sh), at a desktop's width, in the phone
# arrangement at a phone's 360 pixels, and on a phone turned to landscape.
#
#   screenshot-web.sh SITE_DIRECTORY DESKTOP.png PHONE.png LANDSCAPE.png
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$1 desktop=$2 phone=$3 landscape=$4

# The example's steps, as lines for the browser to replay.
type_into() { echo "type $1 $2 $3"; }
click_at() { echo "click $1 $2"; }
# shellcheck source=tools/screenshot-steps.sh
source "$root/tools/screenshot-steps.sh"
steps=$(fill_in_and_convert)

/usr/bin/python3 "$root/tools/screenshot-web.py" "$site" "$desktop" "$phone" "$landscape" <<<"$steps"
