#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the source and binary packages that make-deb.sh built with lintian,
# Debian's own package checker, through the .changes that lists them: any
# error or warning fails. Also checks what lintian cannot know: that the
# changelog's latest entry is the package's version, signed by its
# maintainer.
#
#   lintian.sh OUT_DIR
set -euo pipefail

. "$(dirname "$0")/package-under-test.sh"
package_under_test "$1" lintian

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every tag at level info and above is shown, so that a new one is seen even
# when it does not fail the check. No tag is suppressed.
# lintian leaves temporary files behind in TMPDIR: keep them in the work folder.
if ! TMPDIR="$work" lintian --fail-on error,warning --display-level '>=info' --tag-display-limit 0 "$changes"; then
  fail "lintian reports an error or a warning"
fi

version=$(dpkg-deb -f "$deb" Version)
maintainer=$(dpkg-deb -f "$deb" Maintainer)
dpkg-deb -x "$deb" "$work/root"
changelog=$work/root/usr/share/doc/dmsconv/changelog.gz
if [[ -f $changelog ]]; then
  top=$(zcat "$changelog" | head -n1)
  [[ $top == "dmsconv ($version) "* ]] || fail "the changelog's latest entry is '$top', not version $version"
  signature=$(zcat "$changelog" | sed -n 's/^ -- \(.*>\)  .*/\1/p' | head -n1)
  [[ $signature == "$maintainer" ]] || fail "the changelog's latest entry is signed '$signature', the package's maintainer is '$maintainer'"
fi

if [[ $failures -ne 0 ]]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "lintian accepts $(basename "$deb") and its source package"
