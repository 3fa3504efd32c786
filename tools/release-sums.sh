#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes DIST/SHA256SUMS over every other file of DIST, in `sha256sum -c`'s
# format and in byte order of the names, and, when DMSCONV_SIGNING_KEY names
# a key of gpg's keyring (its fingerprint, id or address), signs it into
# DIST/SHA256SUMS.asc (armored, detached). The key stays in the keyring:
# nothing here reads or writes it, and gpg asks for its passphrase, if any.
#
#   release-sums.sh DIST [PART...]
#
# With PARTs (the dist/ folders of `make release` on several Debian
# releases), DIST is made from them first: every file of the first PART,
# and of each further one the files whose names the earlier ones lack,
# which are its release's package and .buildinfo. Their own SHA256SUMS and
# signatures are left out.
set -euo pipefail

if (($# < 1)); then
  echo "usage: release-sums.sh DIST [PART...]" >&2
  exit 2
fi
dist=$1
shift
if (($# > 0)); then
  rm -rf "$dist"
  mkdir -p "$dist"
  for part in "$@"; do
    for file in "$part"/*; do
      name=${file##*/}
      [[ -f $file && $name != SHA256SUMS* && ! -e $dist/$name ]] && cp "$file" "$dist/$name"
    done
  done
fi
cd "$dist"
rm -f SHA256SUMS SHA256SUMS.asc
mapfile -t files < <(find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort)
if ((${#files[@]} == 0)); then
  echo "release-sums: $dist holds no files" >&2
  exit 1
fi
sha256sum -- "${files[@]}" >SHA256SUMS.new
mv SHA256SUMS.new SHA256SUMS
if [[ -n ${DMSCONV_SIGNING_KEY:-} ]]; then
  gpg --batch --yes --local-user "$DMSCONV_SIGNING_KEY" --armor --detach-sign --output SHA256SUMS.asc SHA256SUMS
  echo "release-sums: SHA256SUMS signed by $DMSCONV_SIGNING_KEY into SHA256SUMS.asc"
fi
