#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the two Windows downloads from a built dmsconv.exe:
#
#   make-packages.sh EXE VERSION OUT_DIR
#
# OUT_DIR/dmsconv-VERSION-setup.exe   the NSIS installer (dmsconv.nsi)
# OUT_DIR/dmsconv-VERSION-win64.zip   the portable program: a folder
#                                     dmsconv-VERSION-win64/ with dmsconv.exe,
#                                     LICENSE.txt and README.txt
#
# The text files get Windows line endings. The zip's entries carry the time
# of the last commit when the tree is a git checkout, so that the same
# sources give the same zip.
set -euo pipefail

if (($# != 3)); then
  echo "usage: make-packages.sh EXE VERSION OUT_DIR" >&2
  exit 2
fi
exe=$1 version=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)

stage=$(mktemp -d "$out/.packages.XXXXXX")
trap 'rm -rf "$stage"' EXIT

# The installer.
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DEXE="$(realpath "$exe")" \
  -DLICENSE_FILE="$root/LICENSE" -DOUTFILE="$stage/dmsconv-$version-setup.exe" "$here/dmsconv.nsi"
mv "$stage/dmsconv-$version-setup.exe" "$out/"

# The portable zip.
folder=dmsconv-$version-win64
mkdir "$stage/$folder"
cp "$exe" "$stage/$folder/dmsconv.exe"
sed 's/$/\r/' "$root/LICENSE" >"$stage/$folder/LICENSE.txt"
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$here/README.txt" >"$stage/$folder/README.txt"
stamp=$(git -C "$root" log -1 --format=%cd --date=format:%Y%m%d%H%M.%S 2>/dev/null || true)
if [[ -n $stamp ]]; then
  touch -t "$stamp" "$stage/$folder" "$stage/$folder"/*
fi
rm -f "$out/$folder.zip"
(cd "$stage" && zip -q -X -9 "$out/$folder.zip" "$folder" "$folder/dmsconv.exe" "$folder/LICENSE.txt" \
  "$folder/README.txt")
echo "make-packages: $out/dmsconv-$version-setup.exe and $out/$folder.zip"
