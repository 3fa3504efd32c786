#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what a desktop needs
# from it: the program, a valid desktop entry, icons of the right sizes under
# the entry's icon name, and valid AppStream metadata that names the entry;
# and what a user and Debian need: the manual page, the copyright and the
# changelog, and a program that looks for its libraries only where the
# system keeps them (no RUNPATH).
#
#   install-and-validate.sh CMAKE BUILD_DIR APP_ID
set -euo pipefail
cmake=$1 build=$2 id=$3

for tool in desktop-file-validate appstreamcli readelf; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/debian-packages-packaging.txt)"; exit 1; }
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[[ -x $prefix/bin/dmsconv ]] || fail "bin/dmsconv is not installed or not executable"
[[ -f $desktop ]] || fail "no desktop entry at share/applications/$id.desktop"
[[ -f $metainfo ]] || fail "no AppStream metadata at share/metainfo/$id.metainfo.xml"

# PNG width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*2^24+$2*2^16+$3*2^8+$4, $5*2^24+$6*2^16+$7*2^8+$8 }'; }
for size in 16x16 32x32; do
  icon=$prefix/share/icons/hicolor/$size/apps/$id.png
  if [[ ! -f $icon ]]; then
    fail "no icon at share/icons/hicolor/$size/apps/$id.png"
  elif [[ $(png_size "$icon") != "$size" ]]; then
    fail "icon in $size is $(png_size "$icon")"
  fi
done
[[ -f $prefix/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no scalable icon"

for doc in share/man/man1/dmsconv.1.gz share/doc/dmsconv/changelog.gz share/doc/dmsconv/copyright; do
  [[ -f $prefix/$doc ]] || fail "no $doc"
done
if [[ -x $prefix/bin/dmsconv ]] && readelf -d "$prefix/bin/dmsconv" | grep -E '\((RUNPATH|RPATH)\)'; then
  fail "the installed program carries a library search path"
fi

if [[ -f $desktop ]]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
  grep -qx "Name=ΒΕΡΤΙΜΟΣ - GPS" "$desktop" || fail "the entry's Name is not the window's caption"
  grep -qx "Icon=$id" "$desktop" || fail "the entry's Icon is not $id"
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [[ -x $prefix/bin/$exec_name ]] || fail "the entry runs '$exec_name', which is not installed in bin/"
fi
# AppStream 1.0 asks for <developer> in place of <developer_name>, which
# earlier versions (0.16 on Debian 12) do not know and report at the info
# level: from 1.0 on any issue above the pedantic level fails, before it only
# warnings and errors do. Pedantic hints are shown either way.
strict=()
appstream_version=$(appstreamcli --version | sed -n 's/^AppStream version: *//p')
if printf '1.0\n%s\n' "$appstream_version" | sort -V -C; then
  strict=(--strict)
fi
if [[ -f $metainfo ]]; then
  appstreamcli validate --no-net --pedantic "${strict[@]}" "$metainfo" || fail "appstreamcli rejects $id.metainfo.xml"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "the metadata does not launch $id.desktop"
  # The whole tree: the metadata together with the entry and icons it refers to.
  appstreamcli validate-tree --no-net --pedantic "${strict[@]}" "$prefix" || fail "appstreamcli rejects the installed tree"
fi

if [[ $failures -ne 0 ]]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed layout, desktop entry, icons and AppStream metadata are valid"
