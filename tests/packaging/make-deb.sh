#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package that the package tests check, built once per test run (the
# fixture of packaging.lintian and packaging.hardening) as `make package`
# builds it, with tools/build-deb.sh: dpkg-buildpackage on a clean copy of the
# sources, source and binary packages, into OUT_DIR. The tests of the
# project run in this build already, so the package is built without them
# (the nocheck build option and profile), which is also the check that it
# builds without their build dependencies. The build's output goes to
# OUT_DIR/build.log, shown only when the build fails.
#
#   make-deb.sh OUT_DIR
set -euo pipefail
out=$1
build_deb=$(dirname "$0")/../../tools/build-deb.sh

mkdir -p "$out"
log=$out/build.log
if ! DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" DEB_BUILD_PROFILES="nocheck ${DEB_BUILD_PROFILES:-}" \
    "$build_deb" "$out" >"$log" 2>&1; then
  cat "$log"
  echo "FAIL: dpkg-buildpackage could not build the package (log above, also in $log)"
  exit 1
fi
echo "package: $(cat "$out/deb-file-name"), from $(cd "$out" && ls ./*.dsc)"
