#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages named in the given lists that are not yet
# installed, without their recommended packages. Silent when everything is
# there. Otherwise it says in one line what it installs, writes apt's and
# dpkg's output to a log (DEPS_LOG, build/install-deps.log by default) and
# shows that log only when the installation fails.
#
# A line of a list names one package, or, for a package whose name changes
# from one Debian release to the next, alternatives separated by "|":
#
#   libweston-14-dev | libweston-10-dev
#
# One installed alternative satisfies the line; otherwise the first one that
# the release offers is installed (the first of all when apt knows none).
# Text after "#" is a comment.
#
#   install-deps.sh LIST...
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
log=${DEPS_LOG:-$root/build/install-deps.log}

# Each wanted line as its alternatives, separated by spaces.
lines=()
for list in "$@"; do
  while IFS= read -r line; do
    line=${line%%#*}
    alternatives=()
    IFS='|' read -ra parts <<<"$line"
    for part in "${parts[@]}"; do
      read -r pkg _ <<<"$part" || true
      [[ -n ${pkg:-} ]] && alternatives+=("$pkg")
    done
    [[ ${#alternatives[@]} -gt 0 ]] && lines+=("${alternatives[*]}")
  done < "$list"
done

# The outputs are read whole before they are matched: `grep -q` would stop
# reading at the first match, and the writer's broken pipe would fail the
# pipeline (pipefail).
installed() {
  [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true) == "install ok installed" ]]
}

# A package that apt can install: it has an installation candidate.
offered() {
  local policy
  policy=$(apt-cache policy "$1" 2>/dev/null || true)
  [[ $policy =~ Candidate:\ [^\(] ]]
}

# A package may stand in more than one list.
missing_lines=()
if [[ ${#lines[@]} -gt 0 ]]; then
  mapfile -t lines < <(printf '%s\n' "${lines[@]}" | sort -u)
  for line in "${lines[@]}"; do
    satisfied=
    for pkg in $line; do
      installed "$pkg" && { satisfied=1; break; }
    done
    [[ -z $satisfied ]] && missing_lines+=("$line")
  done
fi
[[ ${#missing_lines[@]} -eq 0 ]] && exit 0

# The package to install for each missing line, as apt's lists stand now:
# the first alternative that has an installation candidate.
missing=()
choose() {
  missing=()
  local line pkg chosen
  for line in "${missing_lines[@]}"; do
    read -r chosen _ <<<"$line"
    if [[ $line == *" "* ]]; then
      for pkg in $line; do
        if offered "$pkg"; then
          chosen=$pkg
          break
        fi
      done
    fi
    missing+=("$chosen")
  done
  command_line="apt-get install --no-install-recommends ${missing[*]}"
}
choose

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
: >"$log"
# Another apt or dpkg run (an upgrade in the background) holds the lock for a
# while; wait for it instead of failing.
apt_options=(-o DPkg::Lock::Timeout=600 -o APT::Install-Recommends=false)
export DEBIAN_FRONTEND=noninteractive
run_apt() {
  "${sudo[@]}" apt-get "${apt_options[@]}" "$@" >>"$log" 2>&1 </dev/null
}
failed() {
  cat "$log" >&2
  echo "install-deps: the installation failed (log above, also in $log); to retry by hand, as root: $command_line" >&2
  exit 1
}

# Fresh lists first: the alternatives are chosen from what the release offers
# today, even on a machine that has never run apt-get update.
run_apt update || failed
choose
echo "install-deps: installing ${missing[*]} and their dependencies (log: ${log#"$root"/})"
run_apt install -y --no-install-recommends "${missing[@]}" || failed
