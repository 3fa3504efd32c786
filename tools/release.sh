#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a release of the checked-out commit into DIST (`make release`):
#
#   release.sh DIST
#
# DIST/dmsconv-V-debianN-ARCH.deb   the Debian package (`make package`), for
#                                   the Debian release this runs on
# DIST/dmsconv-V-setup.exe          the Windows installer  } `make windows`
# DIST/dmsconv-V-win64.zip          the portable program   }
# DIST/dmsconv-V-win64.exe          the program alone      }
# DIST/dmsconv-V-web.zip            the site (`make web`), its files at the
#                                   top, to unpack onto a static host
# DIST/dmsconv-V.html               the page in one file
# DIST/dmsconv-V.tar.gz             the commit's sources (`git archive`)
# DIST/dmsconv-V-debianN-ARCH.buildinfo  what made them: the commit, the
#                                   time stamp, the release, the toolchain's
#                                   package versions, each file's checksum
# DIST/SHA256SUMS (and SHA256SUMS.asc, signed, when DMSCONV_SIGNING_KEY
#                                   names a key: tools/release-sums.sh)
#
# V is the version in VERSION. The same commit gives the same bytes in every
# file but the signature, whatever the build's path, clock, time zone,
# locale, umask or user (`make release-check` shows it): the steps run with
# SOURCE_DATE_EPOCH set to the commit's time, and in UTC, the C.UTF-8 locale
# and umask 022, so that no tool sees the caller's settings.
#
# A tree with changes that are not committed is refused: what a release
# says it was made from must be a commit that anyone can check out again.
set -euo pipefail

if (($# != 1)); then
  echo "usage: release.sh DIST" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dist=$1
make=${MAKE:-make}

if ! git rev-parse --verify -q HEAD >/dev/null; then
  echo "release: $root is not a git checkout with a commit: a release is made from a commit" >&2
  exit 1
fi
changes=$(git status --porcelain --untracked-files=normal)
if [[ -n $changes ]]; then
  echo "release: refused: the tree has changes that are not committed, so the release would not be" >&2
  echo "release: the commit it names (commit them, or stash them: git stash -u):" >&2
  head -n 10 <<<"$changes" | sed 's/^/release:   /' >&2
  exit 1
fi

commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
unset LANG LANGUAGE
umask 022
version=$(cat VERSION)
arch=$(dpkg --print-architecture)
# The Debian release, as in the package's name: debian12, debian13 (a
# release without a number yet, testing, goes by its code name).
# shellcheck disable=SC1091
. /etc/os-release
host=${ID}${VERSION_ID:-${VERSION_CODENAME:-unknown}}

echo "release: dmsconv $version from $commit (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH) on $host into $dist/"
# One make after the other: each step is a make command of its own, with
# its own set-up, and they share the default build's host tools.
"$make" --no-print-directory package
"$make" --no-print-directory windows
"$make" --no-print-directory web

rm -rf "$dist"
mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

deb_name=$(cat build-pkg/deb-file-name)
deb=dmsconv-$version-$host-$arch.deb
cp build-pkg/"$deb_name" "$dist/$deb"
cp build-win/dmsconv-"$version"-setup.exe build-win/dmsconv-"$version"-win64.zip "$dist/"
cp build-win/dmsconv.exe "$dist/dmsconv-$version-win64.exe"
cp build-web/dmsconv.html "$dist/dmsconv-$version.html"

# The site: build-web's files at the top of the zip, in a fixed order, each
# with the commit's time and the same permissions, without the extra fields
# that carry the owner and further time stamps (-X). A zip keeps local time:
# TZ=UTC (above) makes it the same everywhere.
mkdir "$stage/web"
cp -R build-web/. "$stage/web/"
tools/normalize-tree.sh "$stage/web"
(cd "$stage/web" && find . -mindepth 1 -printf '%P\n' | sort |
  zip -q -X -9 -@ "$dist/dmsconv-$version-web.zip")

# The sources: git archive gives the commit's files in a fixed order with
# the commit's time; gzip -n leaves out the name and time of its own.
git archive --format=tar --prefix="dmsconv-$version/" "$commit" | gzip -n -9 >"$dist/dmsconv-$version.tar.gz"

# What made them, in the manner of Debian's .buildinfo: only what is the same
# for every build of this commit on this machine, so that it too is
# reproducible. The toolchain is the packages whose versions shape the
# files' bytes.
toolchain=(binutils 'binutils-x86-64-linux-gnu' cmake make 'gcc-[0-9]*' 'g++-[0-9]*' 'cpp-[0-9]*' libc6-dev
  'libstdc++-[0-9]*-dev' qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools dpkg-dev debhelper
  binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev nsis
  'clang-[0-9]*' 'lld-[0-9]*' wasi-libc 'libc++-[0-9]*-dev-wasm32' 'libc++abi-[0-9]*-dev-wasm32'
  'libclang-rt-[0-9]*-dev-wasm32'
  'python3.[0-9]*' git gzip zip tar)
buildinfo=dmsconv-$version-$host-$arch.buildinfo
{
  echo "Format: 1.0"
  echo "Source: dmsconv"
  echo "Version: $version"
  echo "Git-Commit: $commit"
  echo "Source-Date-Epoch: $SOURCE_DATE_EPOCH"
  echo "Build-Release: $PRETTY_NAME ($(cat /etc/debian_version 2>/dev/null || echo "$VERSION_ID"))"
  echo "Build-Architecture: $arch"
  echo "Debian-Package: $deb_name"
  echo "Checksums-Sha256:"
  (cd "$dist" && for file in $(ls | sort); do
    printf ' %s %s %s\n' "$(sha256sum "$file" | cut -d' ' -f1)" "$(stat -c %s "$file")" "$file"
  done)
  echo "Installed-Build-Depends:"
  dpkg-query -W -f '${db:Status-Abbrev}${Package} (= ${Version})\n' "${toolchain[@]}" 2>/dev/null |
    sed -n 's/^ii *//p' | sort -u | sed -e 's/^/ /' -e '$!s/$/,/'
} >"$stage/$buildinfo"
mv "$stage/$buildinfo" "$dist/"

"$root/tools/release-sums.sh" "$dist"
echo "release: $dist:"
(cd "$dist" && ls -l | tail -n +2)
