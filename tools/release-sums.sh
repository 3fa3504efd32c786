#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes DIST/SHA256SUMS over every other file of DIST, in `sha256sum -c`'s
# format and in byte order of the names, and, when DMSCONV_SIGNING_KEY names
# a key of gpg's keyring (its fingerprint, id or address), signs it into
# DIST/SHA256SUMS.asc (armored, detached). The key stays in the keyring:
# nothing here reads or writes it, and gpg asks for its passphrase, if any.
#
#   release-sums.sh DIST
set -euo pipefail

if (($# != 1)); then
  echo "usage: release-sums.sh DIST" >&2
  exit 2
fi
cd "$1"
rm -f SHA256SUMS SHA256SUMS.asc
mapfile -t files < <(find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort)
if ((${#files[@]} == 0)); then
  echo "release-sums: $1 holds no files" >&2
  exit 1
fi
sha256sum -- "${files[@]}" >SHA256SUMS.new
mv SHA256SUMS.new SHA256SUMS
if [[ -n ${DMSCONV_SIGNING_KEY:-} ]]; then
  gpg --batch --yes --local-user "$DMSCONV_SIGNING_KEY" --armor --detach-sign --output SHA256SUMS.asc SHA256SUMS
  echo "release-sums: SHA256SUMS signed by $DMSCONV_SIGNING_KEY into SHA256SUMS.asc"
fi
