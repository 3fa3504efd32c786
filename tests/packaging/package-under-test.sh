# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the package tests. package_under_test OUT_DIR [TOOL...] checks
# that dpkg-deb and the TOOLs the test needs are installed and finds what
# make-deb.sh built in OUT_DIR: deb, the binary package; changes, the
# .changes file that lists it with the source package; tree, the copy of the
# sources it was built from. It also makes a temporary folder, work (removed
# when the test ends). On failure it says why and ends the test.
package_under_test() {
  local out=$1 tool
  shift
  for tool in dpkg-deb "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/debian-packages-packaging.txt)"; exit 1; }
  done
  if [[ ! -f $out/deb-file-name ]]; then
    echo "FAIL: no package in $out (packaging.deb builds it)"
    exit 1
  fi
  deb=$out/$(cat "$out/deb-file-name")
  changes=${deb%.deb}.changes
  tree=$(dirname "$deb")/dmsconv-$(dpkg-deb -f "$deb" Version)
  for file in "$deb" "$changes" "$tree"; do
    [[ -e $file ]] || { echo "FAIL: no $file"; exit 1; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  echo "package: $(basename "$deb")"
}
