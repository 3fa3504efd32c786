# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the package tests. make_deb CPACK BUILD_DIR [TOOL...] checks
# that dpkg-deb and the TOOLs the test needs are installed, makes the Debian
# package of BUILD_DIR with CPack in a temporary folder, work (removed when
# the test ends), and sets deb to its path, under the file name that CMake
# chose (BUILD_DIR/deb-file-name). On failure it says why and ends the test.
make_deb() {
  local cpack=$1 build=$2 tool
  shift 2
  for tool in dpkg-deb "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/debian-packages-packaging.txt)"; exit 1; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack could not make the package"
    exit 1
  fi
  deb=$work/$(cat "$build/deb-file-name")
  if [[ ! -f $deb ]]; then
    echo "FAIL: cpack made no $(basename "$deb"): $(cd "$work" && ls ./*.deb 2>/dev/null)"
    exit 1
  fi
  echo "package: $(basename "$deb")"
}
