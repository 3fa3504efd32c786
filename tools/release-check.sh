#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that a release is reproducible (`make release-check`): makes it
# twice from the committed HEAD, in two fresh clones, under different
# conditions, and compares the two dist/ folders byte for byte.
#
#   release-check.sh OUT
#
#              build a                  build b
#   path       WORK/a/src               WORK/b/deeper/path/to/src
#   time zone  UTC                      Pacific/Kiritimati (UTC+14)
#   locale     C.UTF-8                  el_GR.UTF-8 where generated, else POSIX
#   umask      022                      002
#   user       the caller               nobody, when the caller is root
#   clock      the real one             a year ahead (faketime), where installed
#   file order the file system's        shuffled (disorderfs), where it mounts
#
# It prints each file of dist/ with its SHA-256 from both builds and fails
# on any difference, with diffoscope's report of it where diffoscope is
# installed. OUT keeps both dist/ folders, the reports and each build's
# log; the clones go. It signs nothing (a signature carries its own time):
# DMSCONV_SIGNING_KEY is cleared. Changes not yet committed are not in it.
set -euo pipefail

if (($# != 1)); then
  echo "usage: release-check.sh OUT" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
make=${MAKE:-make}
CLOCK_SHIFT=${CLOCK_SHIFT:-+397d}
started=$(date +%s)

commit=$(git -C "$root" rev-parse HEAD)
if [[ -n $(git -C "$root" status --porcelain --untracked-files=normal) ]]; then
  echo "release-check: the tree has changes that are not committed; checking the commit $commit without them"
fi
rm -rf "$1"
mkdir -p "$1"
out=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/dmsconv-release-check.XXXXXX)
chmod 0755 "$work"
mounted=
cleanup() {
  if [[ -n $mounted ]]; then
    fusermount -u "$mounted" 2>/dev/null || umount "$mounted" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# $(clone DIR): a fresh clone of the commit in DIR.
clone() {
  mkdir -p "$(dirname "$1")"
  git clone --quiet --no-local --no-checkout "$root" "$1"
  git -C "$1" checkout --quiet --detach "$commit"
}

# build NAME SRC COMMAND...: `make release` in SRC under COMMAND (env and
# its settings), its output in OUT/NAME.log, its time printed.
build() {
  local name=$1 src=$2 start status=0
  shift 2
  start=$(date +%s)
  echo "release-check: build $name in $src"
  "$@" "$make" -C "$src" --no-print-directory release >"$out/$name.log" 2>&1 || status=$?
  echo "release-check: build $name took $(($(date +%s) - start)) s (log: $out/$name.log)"
  if ((status != 0)); then
    tail -n 40 "$out/$name.log" | sed "s/^/release-check: $name: /" >&2
    echo "release-check: build $name failed" >&2
    exit 1
  fi
  cp -R "$src/dist" "$out/$name"
}

src_a=$work/a/src
src_b=$work/b/deeper/path/to/src
clone "$src_a"
clone "$work/b/clone"
unset DMSCONV_SIGNING_KEY
# Both builds leave out the package's check tests alike (`make test` runs
# them): what is compared is the bytes, not the tests.
export DEB_BUILD_OPTIONS=nocheck

build a "$src_a" env -u LANG -u LANGUAGE TZ=UTC LC_ALL=C.UTF-8 sh -c 'umask 022 && exec "$@"' umask022

locale_b=POSIX
if locale -a 2>/dev/null | grep -qix 'el_GR.utf8'; then
  locale_b=el_GR.UTF-8
fi
as_b=()
user_b=$(id -un)
multi_user=no
if [[ $(id -u) -eq 0 ]]; then
  # The package lists are installed by build a, as root; nobody installs nothing.
  mkdir -p "$work/b/home"
  chown -R nobody:nogroup "$work/b"
  as_b=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work/b/home")
  user_b=nobody
  multi_user=yes
fi
# The clone seen through disorderfs, which lists every folder's entries in
# another order each time: a build that follows the order readdir gives
# shows it. Where FUSE cannot mount (a container without it), the clone
# itself.
mkdir -p "$src_b"
# The folders above the clone are the builder's too, as a home folder's
# would be: some build tools write next to the sources.
if [[ $user_b == nobody ]]; then
  chown -R nobody:nogroup "$work/b"
fi
order_b="shuffled (disorderfs)"
if command -v disorderfs >/dev/null &&
  disorderfs --quiet --multi-user="$multi_user" --shuffle-dirents=yes "$work/b/clone" "$src_b" >/dev/null 2>&1; then
  mounted=$src_b
else
  rmdir "$src_b"
  mv "$work/b/clone" "$src_b"
  order_b="the file system's (disorderfs not installed or FUSE not available)"
fi
clock_b=()
clock_text="real (faketime not installed)"
if command -v faketime >/dev/null; then
  clock_b=(env NO_FAKE_STAT=1 faketime -f "$CLOCK_SHIFT")
  clock_text="shifted by $CLOCK_SHIFT"
fi
echo "release-check: build b as $user_b, clock $clock_text, file order $order_b"
build b "$src_b" "${as_b[@]}" env TZ=Pacific/Kiritimati LANG=el_GR.UTF-8 LC_ALL="$locale_b" \
  "${clock_b[@]}" sh -c 'umask 002 && exec "$@"' umask002

# The comparison: every file of either dist/.
status=0
mapfile -t names < <( (cd "$out/a" && ls; cd "$out/b" && ls) | LC_ALL=C sort -u)
echo "release-check: dist/ of build a and build b (SHA-256):"
for name in "${names[@]}"; do
  sum_a=$( [[ -f $out/a/$name ]] && sha256sum <"$out/a/$name" | cut -d' ' -f1 || echo missing)
  sum_b=$( [[ -f $out/b/$name ]] && sha256sum <"$out/b/$name" | cut -d' ' -f1 || echo missing)
  verdict=same
  if [[ $sum_a != "$sum_b" ]]; then
    verdict=DIFFERS
    status=1
  fi
  printf '  %-8s %s\n           a %s\n           b %s\n' "$verdict" "$name" "$sum_a" "$sum_b"
done

if ((status != 0)); then
  if command -v diffoscope >/dev/null; then
    mkdir -p "$out/diffoscope"
    for name in "${names[@]}"; do
      [[ -f $out/a/$name && -f $out/b/$name ]] || continue
      cmp -s "$out/a/$name" "$out/b/$name" && continue
      report=$out/diffoscope/$name.txt
      diffoscope --no-progress --text "$report" --max-report-size 2000000 \
        "$out/a/$name" "$out/b/$name" >/dev/null 2>&1 || true
      echo "release-check: diffoscope's report on $name ($report), its start:"
      head -n 40 "$report" | sed 's/^/  | /'
    done
  else
    echo "release-check: diffoscope is not installed: cmp's first difference instead"
    for name in "${names[@]}"; do
      [[ -f $out/a/$name && -f $out/b/$name ]] && { cmp "$out/a/$name" "$out/b/$name" || true; }
    done
  fi
  echo "release-check: FAILED: the two builds of $commit differ (both in $out)" >&2
else
  echo "release-check: passed: both builds of $commit gave the same ${#names[@]} files"
fi
echo "release-check: took $(($(date +%s) - started)) s in all"
exit $status
