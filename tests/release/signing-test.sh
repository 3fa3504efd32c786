#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A release's SHA256SUMS and its signature (tools/release-sums.sh), with a
# throwaway key made here in a temporary GNUPGHOME (no passphrase) and
# checked with gpgv as a user would: the sums pass `sha256sum -c`, the
# signature verifies and fails once the sums are changed, no signature is
# made or kept without a key, and the files of two releases' dist/ are
# gathered into one release without their own sums.
#
#   signing-test.sh SOURCE
set -euo pipefail

sums=$1/tools/release-sums.sh
work=$(mktemp -d)
export GNUPGHOME=$work/gnupg
cleanup() {
  gpgconf --kill all 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 0700 "$GNUPGHOME"
failures=0
check() { # check WHAT COMMAND...: COMMAND succeeds
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then echo "ok: $what"; else echo "FAILED: $what"; cat "$work/out"; failures=$((failures + 1)); fi
}
refuses() { # refuses WHAT COMMAND...: COMMAND fails
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then echo "FAILED: $what"; failures=$((failures + 1)); else echo "ok: $what"; fi
}

gpg --batch --quiet --passphrase '' --quick-gen-key 'dmsconv release test <release-test@invalid>' ed25519 sign 1d
key=$(gpg --batch --with-colons --list-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
gpg --batch --export >"$work/public.gpg"

dist=$work/dist
mkdir "$dist"
printf 'package\n' >"$dist/dmsconv-1.0.0-debian12-amd64.deb"
printf 'site\n' >"$dist/dmsconv-1.0.0-web.zip"
DMSCONV_SIGNING_KEY=$key "$sums" "$dist" >/dev/null
check "SHA256SUMS lists both files" test "$(cut -d' ' -f3 "$dist/SHA256SUMS" | tr '\n' ' ')" = \
  "dmsconv-1.0.0-debian12-amd64.deb dmsconv-1.0.0-web.zip "
check "sha256sum -c passes" sh -c "cd '$dist' && sha256sum -c --strict SHA256SUMS"
check "the signature is armored" grep -q -- '-----BEGIN PGP SIGNATURE-----' "$dist/SHA256SUMS.asc"
check "gpgv verifies the signature" gpgv --keyring "$work/public.gpg" "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS"
check "gpg --verify verifies it" gpg --batch --verify "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS"

cp -R "$dist" "$work/tampered"
printf 'other package\n' >"$work/tampered/dmsconv-1.0.0-debian12-amd64.deb"
refuses "sha256sum -c fails on a changed file" sh -c "cd '$work/tampered' && sha256sum -c --strict SHA256SUMS"
(cd "$work/tampered" && sha256sum dmsconv-1.0.0-debian12-amd64.deb dmsconv-1.0.0-web.zip >SHA256SUMS)
refuses "gpgv fails on sums made again for it" gpgv --keyring "$work/public.gpg" "$work/tampered/SHA256SUMS.asc" \
  "$work/tampered/SHA256SUMS"

"$sums" "$dist" >/dev/null
check "without a key, no signature is made and the old one goes" test ! -e "$dist/SHA256SUMS.asc"
refuses "a key that is not in the keyring fails" env DMSCONV_SIGNING_KEY=nobody@invalid "$sums" "$dist"

# Two releases' dist/: the first whole, of the second what the first lacks.
mkdir "$work/twelve" "$work/thirteen"
printf 'twelve\n' >"$work/twelve/dmsconv-1.0.0-debian12-amd64.deb"
printf 'windows 12\n' >"$work/twelve/dmsconv-1.0.0-setup.exe"
printf 'thirteen\n' >"$work/thirteen/dmsconv-1.0.0-debian13-amd64.deb"
printf 'windows 13\n' >"$work/thirteen/dmsconv-1.0.0-setup.exe"
for part in twelve thirteen; do "$sums" "$work/$part" >/dev/null; done
DMSCONV_SIGNING_KEY=$key "$sums" "$work/release" "$work/twelve" "$work/thirteen" >/dev/null
check "the gathered release holds both packages and the first one's other files" test \
  "$(cd "$work/release" && ls | tr '\n' ' ')" = \
  "SHA256SUMS SHA256SUMS.asc dmsconv-1.0.0-debian12-amd64.deb dmsconv-1.0.0-debian13-amd64.deb dmsconv-1.0.0-setup.exe "
check "its Windows installer is the first one's" grep -qx 'windows 12' "$work/release/dmsconv-1.0.0-setup.exe"
check "its sums pass and its signature verifies" sh -c "cd '$work/release' && sha256sum -c --strict SHA256SUMS &&
  gpgv --keyring '$work/public.gpg' SHA256SUMS.asc SHA256SUMS"

if ((failures > 0)); then
  echo "$failures checks failed"
  exit 1
fi
