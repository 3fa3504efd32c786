#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives a tree that is about to be archived the same metadata on every
# build: each file and folder the time SOURCE_DATE_EPOCH (the commit's time,
# which `make release` sets; otherwise left as it is) and the permissions
# that umask 022 gives, executables keeping their execute bits, so that
# neither the clock nor the caller's umask reaches the archive.
#
#   normalize-tree.sh PATH...
set -euo pipefail

for path in "$@"; do
  find "$path" -type d -exec chmod 0755 {} +
  find "$path" -type f -perm /0111 -exec chmod 0755 {} +
  find "$path" -type f ! -perm /0111 -exec chmod 0644 {} +
  if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
    find "$path" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  fi
done
