#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package the Debian way: dpkg-buildpackage on a clean copy
# of the sources (debian/ is the packaging), in OUT_DIR. It leaves there the
# source package (dmsconv_VERSION.dsc and .tar.xz), the binary package
# (dmsconv_VERSION_ARCH.deb, its name also in OUT_DIR/deb-file-name), the
# debugging symbols (.ddeb), the .buildinfo and the .changes; the copy it
# built from stays in OUT_DIR/dmsconv-VERSION/, with its build folder.
#
# The copy holds the files git knows, as they are in the working tree
# (uncommitted changes included, ignored files left out); outside a git
# checkout, every file but the build folders. OUT_DIR may lie inside the
# sources (build-pkg/): it is never copied into itself.
#
# The same sources give the same .deb, byte for byte, wherever they are,
# whenever, under whatever time zone, locale or umask: dpkg-buildpackage
# sets SOURCE_DATE_EPOCH from debian/changelog unless the caller sets it
# (to the last commit's time, say), and dpkg-deb, debhelper, the compiler
# (-ffile-prefix-map) and Qt's resource compiler take the time and the
# paths from there.
#
#   tools/build-deb.sh OUT_DIR [DPKG-BUILDPACKAGE-OPTION...]
#
# Options go to dpkg-buildpackage, e.g. --build=binary. DEB_BUILD_OPTIONS and
# DEB_BUILD_PROFILES work as for any Debian package: nocheck leaves out the
# tests and their build dependencies. The build runs on every processor
# unless DEB_BUILD_OPTIONS names parallel=N.
set -euo pipefail
out=${1:?usage: build-deb.sh OUT_DIR [DPKG-BUILDPACKAGE-OPTION...]}
shift
source_dir=$(cd "$(dirname "$0")/.." && pwd)

for tool in dpkg-buildpackage dpkg-parsechangelog dh; do
  command -v "$tool" >/dev/null ||
    { echo "build-deb: $tool is missing (tools/debian-packages-deb.txt)" >&2; exit 1; }
done

version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
mkdir -p "$out"
out=$(cd "$out" && pwd)
copy=$out/dmsconv-$version

# What an earlier run left: its copy and its results.
rm -rf "$copy"
rm -f "$out"/dmsconv_* "$out"/dmsconv-dbgsym_* "$out/deb-file-name"
mkdir "$copy"

# The files to copy, NUL-separated, relative to the sources.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list_sources() {
    git -c safe.directory="$source_dir" -C "$source_dir" ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do
        # A file deleted but not yet committed is no longer there.
        if [[ -e $source_dir/$file || -L $source_dir/$file ]]; then printf '%s\0' "$file"; fi
      done
  }
else
  list_sources() {
    (cd "$source_dir" && find . -path './build*' -prune -o \( -type f -o -type l \) -printf '%P\0')
  }
fi
# Nothing of OUT_DIR when it lies inside the sources and is not ignored.
inside=
case $out/ in "$source_dir"/*) inside=${out#"$source_dir"/}/ ;; esac
without_out() {
  if [[ -z $inside ]]; then cat; else
    while IFS= read -r -d '' file; do
      if [[ $file/ != "$inside"* ]]; then printf '%s\0' "$file"; fi
    done
  fi
}
# The copy's files get modes that do not depend on the umask of whoever
# checked the sources out: rw-r--r--, executables rwxr-xr-x.
list_sources | without_out | (cd "$source_dir" && tar --null --no-recursion -T - -cf -) | (cd "$copy" && tar -xf - --no-same-owner)
chmod -R u=rwX,go=rX "$copy"

jobs=()
[[ " ${DEB_BUILD_OPTIONS:-} " == *" parallel="* ]] || jobs=(--jobs=auto)
# -us -uc: nothing is signed here (a release signs its checksums instead).
(cd "$copy" && dpkg-buildpackage -us -uc "${jobs[@]}" "$@")

deb=dmsconv_${version}_${arch}.deb
if [[ -f $out/$deb ]]; then
  echo "$deb" >"$out/deb-file-name"
fi
