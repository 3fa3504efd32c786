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
# The text files get Windows line endings. The files in both carry the time
# SOURCE_DATE_EPOCH, by default that of the last commit when the tree is a
# git checkout, and fixed permissions; the zip's entries come in a fixed
# order, without the extra fields that carry the owner (-X), and with that
# time in UTC: the same sources give the same bytes.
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
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)
fi
if [[ -n $SOURCE_DATE_EPOCH ]]; then
  export SOURCE_DATE_EPOCH
fi
export TZ=UTC

# The installer, which keeps each file's time for the installed copy.
mkdir "$stage/installer"
cp "$exe" "$stage/installer/dmsconv.exe"
cp "$root/LICENSE" "$stage/installer/LICENSE"
"$here/../../tools/normalize-tree.sh" "$stage/installer"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DEXE="$stage/installer/dmsconv.exe" \
  -DLICENSE_FILE="$stage/installer/LICENSE" -DOUTFILE="$stage/dmsconv-$version-setup.exe" "$here/dmsconv.nsi"
mv "$stage/dmsconv-$version-setup.exe" "$out/"

# The portable zip.
folder=dmsconv-$version-win64
mkdir "$stage/$folder"
cp "$exe" "$stage/$folder/dmsconv.exe"
sed 's/$/\r/' "$root/LICENSE" >"$stage/$folder/LICENSE.txt"
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$here/README.txt" >"$stage/$folder/README.txt"
chmod 0755 "$stage/$folder/dmsconv.exe"
"$here/../../tools/normalize-tree.sh" "$stage/$folder"
rm -f "$out/$folder.zip"
(cd "$stage" && zip -q -X -9 "$out/$folder.zip" "$folder" "$folder/dmsconv.exe" "$folder/LICENSE.txt" \
  "$folder/README.txt")
echo "make-packages: $out/dmsconv-$version-setup.exe and $out/$folder.zip"
