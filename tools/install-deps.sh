#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages named in the given lists that are not yet
# installed, without their recommended packages. Silent when everything is
# there. Otherwise it says in one line what it installs, writes apt's and
# dpkg's output to a log (DEPS_LOG, build/install-deps.log by default) and
# shows that log only when the installation fails.
#
#   install-deps.sh LIST...
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
log=${DEPS_LOG:-$root/build/install-deps.log}

wanted=()
for list in "$@"; do
  while read -r pkg _; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    wanted+=("$pkg")
  done < "$list"
done

missing=()
# A package may stand in more than one list.
mapfile -t wanted < <(printf '%s\n' "${wanted[@]}" | sort -u | sed '/^$/d')
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

command_line="apt-get install --no-install-recommends ${missing[*]}"

# Root installs directly. Otherwise sudo, which may ask for a password only
# when someone is at a terminal to type it; a run without one (CI, an IDE)
# stops here rather than waiting on a prompt nobody sees.
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null && { sudo -n true 2>/dev/null || [[ -t 0 ]]; }; then
    # sudo drops the environment; apt must not stop to ask questions.
    sudo=(sudo env DEBIAN_FRONTEND=noninteractive)
    # Ask for the password, if any, before the output goes to the log.
    sudo -n true 2>/dev/null || sudo -v
  else
    echo "install-deps: missing Debian packages; as root, run: $command_line" >&2
    exit 1
  fi
fi

mkdir -p "$(dirname "$log")"
echo "install-deps: installing ${missing[*]} and their dependencies (log: ${log#"$root"/})"
# Another apt or dpkg run (an upgrade in the background) holds the lock for a
# while; wait for it instead of failing.
apt_options=(-o DPkg::Lock::Timeout=600 -o APT::Install-Recommends=false)
export DEBIAN_FRONTEND=noninteractive
if ! { "${sudo[@]}" apt-get "${apt_options[@]}" update &&
       "${sudo[@]}" apt-get "${apt_options[@]}" install -y --no-install-recommends "${missing[@]}"; } \
     >"$log" 2>&1 </dev/null; then
  cat "$log" >&2
  echo "install-deps: the installation failed (log above, also in $log); to retry by hand, as root: $command_line" >&2
  exit 1
fi
