#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make test` on a fresh Debian release, as a new user meets it: builds a
# minimal root of the release with debootstrap (--variant=minbase) in a folder
# of the build tree (build-debian13/ for trixie), adds only the packages that
# docs/BUILDING.md ("Set-up and the first run") says a machine starts with, puts a
# clean copy of the checkout's HEAD in it (uncommitted changes are not part of
# it), and runs `make test` there as root, in a chroot. Then it makes the
# Debian package there (`make package`: dpkg-buildpackage, the source package
# too), checks it with lintian, installs it and starts the program; a package
# built elsewhere (--deb FILE, e.g. one built on Debian 12) is installed and
# started the same way, each in turn. The last line is a one-line summary;
# the exit status is 0 only when every step passed.
#
# --first-run does what a new user does first instead: `make run`, with the
# window offscreen (QT_QPA_PLATFORM=offscreen). It measures how many packages
# that installs and their installed size, and the time until the window's
# program is running (still running 5 s later counts as started, and it is
# then stopped); it fails when the set-up installs a browser, Wine, a cross
# compiler, NSIS, lintian or valgrind, which the window does not need.
#
#   tools/test-in-debian.sh [--deb FILE | --first-run] [SUITE]     (SUITE: trixie by default)
#
# It needs root and the Debian archive: the one this machine's apt uses
# (DEBIAN_MIRROR and DEBIAN_SECURITY_MIRROR name others); without either it
# says so in one line and fails. Its own packages (debootstrap, the archive
# keyring, wget) come from tools/debian-packages-debian-root.txt.
#
# Every mount is made in a mount namespace of the script's own, so none is
# ever seen outside it, and is unmounted however the script ends (failure,
# Ctrl+C, TERM); processes left running in the root are stopped first. The
# root stays in the folder, for a look inside, until the next run removes it
# and starts from nothing again; the logs are next to it.
set -euo pipefail
# The whole script is read before it runs (the braces up to the last line),
# so that editing it during a run leaves that run alone.
{

# What docs/BUILDING.md says a fresh machine has: g++, CMake, make, GoogleTest and
# Google Benchmark, git to fetch the sources, sudo.
START_PACKAGES=(g++ cmake make git googletest libgtest-dev libgmock-dev libbenchmark-dev sudo)

# What the script says goes to its own output (descriptors 3 and 4), also
# from a signal trap that runs while a step's output goes to the log.
exec 3>&1 4>&2
say() { echo "test-in-debian: $*" >&3; }
die() { echo "test-in-debian: $*" >&4; exit 1; }

# Minutes and seconds of a number of seconds.
duration() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }

# Runs the rest of the script inside the mount namespace (see the end).
if [[ ${1:-} == --inside ]]; then
  inside=1
  shift
else
  inside=
fi

host_deb=
first_run=
if [[ ${1:-} == --deb ]]; then
  host_deb=$(realpath "${2:?--deb needs a file}")
  shift 2
elif [[ ${1:-} == --first-run ]]; then
  first_run=1
  shift
fi
suite=${1:-trixie}
case $suite in
  bookworm) release="Debian 12 ($suite)" folder=build-debian12 ;;
  trixie) release="Debian 13 ($suite)" folder=build-debian13 ;;
  *) release="Debian $suite" folder=build-debian-$suite ;;
esac

repo=$(cd "$(dirname "$0")/.." && pwd)
dir=$repo/$folder
root=$dir/root
log=$dir/run.log

# An apt source of this machine: the first URI of a "deb" entry for SUITE,
# in either format (one-line .list, deb822 .sources).
host_source() {
  local wanted=$1 file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    # deb [OPTIONS] URI SUITE COMPONENTS...
    awk -v s="$wanted" '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                                      if ($(i + 1) == s) { print $i; exit } }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    awk -v s="$wanted" '
      function flush() { if (deb && uri != "" && has) { print uri; found = 1 } deb = 0; uri = ""; has = 0 }
      /^[[:space:]]*$/ { flush(); if (found) exit; next }
      /^Types:/ { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
      /^URIs:/ { uri = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == s) has = 1 }
      END { if (!found) flush() }' "$file"
  done
}

if [[ -z $inside ]]; then
  [[ $(id -u) -eq 0 ]] || die "debootstrap and chroot need root: run it as root (e.g. sudo $0 $*)"
  [[ -z $host_deb || -f $host_deb ]] || die "no package at $host_deb"
  tools=$repo/tools
  "$tools/install-deps.sh" "$tools/debian-packages-debian-root.txt"
  for tool in debootstrap unshare findmnt chroot wget git; do
    command -v "$tool" >/dev/null || die "$tool is missing"
  done

  host_codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  mirror=${DEBIAN_MIRROR:-$(host_source "$host_codename" | head -n1)}
  security=${DEBIAN_SECURITY_MIRROR:-$(host_source "$host_codename-security" | head -n1)}
  [[ -n $mirror ]] || die "this machine's apt names no Debian archive for '$host_codename' (set DEBIAN_MIRROR)"
  if ! wget -q -T 30 -t 2 -O /dev/null "$mirror/dists/$suite/InRelease"; then
    die "the Debian archive cannot be reached ($mirror/dists/$suite/InRelease): debootstrap cannot run here"
  fi

  # The sources as committed: HEAD, never the working tree.
  mkdir -p "$dir"
  git -c safe.directory="$repo" -C "$repo" archive --format=tar -o "$dir/source.tar" HEAD
  commit=$(git -c safe.directory="$repo" -C "$repo" rev-parse --short HEAD)
  if [[ -n $(git -c safe.directory="$repo" -C "$repo" status --porcelain --untracked-files=no) ]]; then
    say "note: uncommitted changes are not tested, only commit $commit"
  fi
  export TEST_IN_DEBIAN_MIRROR=$mirror TEST_IN_DEBIAN_SECURITY=$security TEST_IN_DEBIAN_COMMIT=$commit

  # The namespace is private: its mounts never reach this machine's table,
  # and they go with it when its last process ends.
  args=(--inside)
  [[ -n $host_deb ]] && args+=(--deb "$host_deb")
  [[ -n $first_run ]] && args+=(--first-run)
  unshare --mount --propagation private -- "$BASH" "$0" "${args[@]}" "$suite" &
  child=$!
  trap 'kill -TERM "$child" 2>/dev/null || true' INT TERM HUP
  status=0
  # wait returns early when a trapped signal arrives; wait again for the end.
  while :; do
    wait "$child" && status=0 || status=$?
    kill -0 "$child" 2>/dev/null || break
  done
  trap - INT TERM HUP
  left=$(findmnt -rn -o TARGET | grep -F "$dir/" || true)
  if [[ -n $left ]]; then
    say "FAIL: still mounted under $folder/: $left"
    exit 1
  fi
  exit "$status"
fi

# ---- Inside the mount namespace ----
mirror=$TEST_IN_DEBIAN_MIRROR
security=$TEST_IN_DEBIAN_SECURITY
commit=$TEST_IN_DEBIAN_COMMIT
started=$SECONDS
summary() { # summary PASS|FAIL WHAT
  say "$1 $release, commit $commit: $2; whole run $(duration $((SECONDS - started)))"
}

# Processes started in the root and still running (a server a failed test
# left behind), stopped by their ids.
stop_processes_in_root() {
  local pid pids=() signal
  for signal in TERM KILL; do
    pids=()
    for pid in /proc/[0-9]*; do
      [[ $(readlink "$pid/root" 2>/dev/null) == "$root" ]] && pids+=("${pid#/proc/}")
    done
    [[ ${#pids[@]} -eq 0 ]] && return 0
    kill -"$signal" "${pids[@]}" 2>/dev/null || true
    sleep 1
  done
}

# Everything mounted under the root, ours and any debootstrap left when it
# was stopped, the last mounted first.
mounts_in_root() {
  findmnt -rn -o TARGET | grep -E "^$root(/|$)" | tac || true
}

unmount_all() {
  local target
  stop_processes_in_root
  for target in $(mounts_in_root); do
    umount "$target" 2>/dev/null || umount --lazy "$target" || true
  done
}

# The step running now, in the background so that a signal is acted on at
# once rather than when the step ends.
job=
run_job() {
  local status=0
  "$@" 3>&- 4>&- &
  job=$!
  wait "$job" || status=$?
  job=
  return "$status"
}

finish() {
  local status=$?
  if [[ -n $job ]]; then
    kill -TERM "$job" 2>/dev/null || true
  fi
  unmount_all
  if [[ -n $(mounts_in_root) ]]; then
    say "FAIL: could not unmount everything under $root"
    status=1
  fi
  exit "$status"
}
trap finish EXIT
stopped() { # stopped STATUS SIGNAL
  summary FAIL "stopped by $2 (log: $folder/run.log)"
  exit "$1"
}
trap 'stopped 130 SIGINT' INT
trap 'stopped 143 SIGTERM' TERM
trap 'stopped 129 SIGHUP' HUP

mount_in_root() { # mount_in_root TARGET MOUNT-ARGUMENTS...
  local target=$root$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
}

# in_root COMMAND: runs the shell COMMAND in the root, as root, in a plain
# login environment.
# NODE_EXTRA_CA_CERTS is set where this machine's own authorities are
# trusted in the root (below), for Node, which otherwise keeps its own list.
node_ca=
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM=dumb \
    ${node_ca:+NODE_EXTRA_CA_CERTS=$node_ca} /bin/bash -c "$1"
}

# step NAME COMMAND: runs COMMAND (in this shell), its output to the log;
# on failure shows the log's end and ends the script.
step() {
  local name=$1 begin=$SECONDS
  shift
  echo "=== $name" >>"$log"
  if ! run_job "$@" >>"$log" 2>&1 </dev/null; then
    tail -n 40 "$log" >&2
    summary FAIL "$name failed after $(duration $((SECONDS - begin))) (log: $folder/run.log)"
    exit 1
  fi
  step_seconds=$((SECONDS - begin))
  say "$name: $(duration "$step_seconds")"
}

# A fresh root each time. rm stays on the root's own file system, so that
# even a mount left by someone else is never emptied through it.
if [[ -d $root ]]; then
  if [[ -n $(mounts_in_root) ]]; then
    die "something is mounted under $root: unmount it first"
  fi
  rm -rf --one-file-system "$root"
fi
mkdir -p "$root"
: >"$log"
say "building a minbase $release root in $folder/root (log: $folder/run.log)"

step "debootstrap" debootstrap --variant=minbase "$suite" "$root" "$mirror"
bootstrap_seconds=$step_seconds

# The release's own updates and security fixes, as a fresh installation has.
{
  echo "deb $mirror $suite main"
  echo "deb $mirror $suite-updates main"
  [[ -n $security ]] && echo "deb $security $suite-security main"
} >"$root/etc/apt/sources.list"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# Services are not started in a chroot (no init there).
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

mount_in_root /proc -t proc proc
mount_in_root /sys -t sysfs -o ro sysfs
mount_in_root /dev --bind /dev
mount_in_root /dev/pts -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts
mount_in_root /dev/shm -t tmpfs -o mode=1777 tmpfs
mount_in_root /run -t tmpfs -o mode=0755 tmpfs
mount_in_root /tmp -t tmpfs -o mode=1777 tmpfs

step "adding ${START_PACKAGES[*]}" in_root \
  "apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${START_PACKAGES[*]}"
# The root reaches the network through this machine, so it trusts what this
# machine trusts: the certificate authorities added locally here (a TLS
# proxy's, say), without which the test's npm could not reach its registry.
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  step "trusting this machine's local certificate authorities" in_root \
    "DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ca-certificates && update-ca-certificates"
  node_ca=/etc/ssl/certs/ca-certificates.crt
fi
mkdir -p "$root/root/dmsconv"
tar -x -f "$dir/source.tar" -C "$root/root/dmsconv"

if [[ -n $first_run ]]; then
  # Installed packages: their number and their installed size in KiB.
  installed_packages() {
    in_root "dpkg-query -W -f='\${db:Status-Abbrev} \${Package} \${Installed-Size}\n'" |
      awk '$1 == "ii" { n++; kib += $3 } END { print n + 0, kib + 0 }'
  }
  read -r packages_before kib_before < <(installed_packages)
  program=$root/root/dmsconv/build/ui/dmsconv
  # The pid of the window's program, once it runs.
  program_pid() {
    local pid
    for pid in /proc/[0-9]*; do
      [[ $(readlink "$pid/exe" 2>/dev/null) == "$program" ]] && { echo "${pid#/proc/}"; return 0; }
    done
    return 1
  }
  say "make run in $folder/root/root/dmsconv (as a new user: set-up first), the window offscreen"
  echo "=== make run" >>"$log"
  begin=$SECONDS
  in_root "cd /root/dmsconv && QT_QPA_PLATFORM=offscreen make run" >>"$log" 2>&1 </dev/null &
  job=$!
  pid=
  while kill -0 "$job" 2>/dev/null; do
    pid=$(program_pid) && break
    sleep 1
  done
  window_seconds=$((SECONDS - begin))
  if [[ -z $pid ]]; then
    wait "$job" || true
    job=
    tail -n 40 "$log" >&2
    summary FAIL "make run ended after $(duration "$window_seconds") without starting the window (log: $folder/run.log)"
    exit 1
  fi
  sleep 5
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$job" || true
    job=
    tail -n 40 "$log" >&2
    summary FAIL "the window's program ended within 5 s of its start (log: $folder/run.log)"
    exit 1
  fi
  kill -TERM "$pid"
  wait "$job" || true
  job=
  read -r packages_after kib_after < <(installed_packages)
  # What the window does not need.
  unwanted=$(in_root "dpkg-query -W -f='\${db:Status-Abbrev} \${Package}\n'" |
    awk '$1 == "ii" { print $2 }' |
    grep -E '^(chromium|firefox|webkit2gtk-driver|wine|g\+\+-mingw|gcc-mingw|mingw-w64|nsis|lintian|valgrind)' | tr '\n' ' ' || true)
  figures="make run installed $((packages_after - packages_before)) packages ($(((kib_after - kib_before) / 1024)) MiB installed; the root now holds $packages_after packages, $((kib_after / 1024)) MiB) and started the window $(duration "$window_seconds") after it began; load average $(cut -d' ' -f1-3 /proc/loadavg)"
  unmount_all
  if [[ -n $unwanted ]]; then
    summary FAIL "$figures; but it installed $unwanted"
    exit 1
  fi
  summary PASS "$figures"
  exit
fi

# The first set-up (the Debian packages of make test) and the rest of make
# test, timed apart; make test would do both.
say "make test in $folder/root/root/dmsconv (as a new user: set-up first)"
step "set-up (make deps)" in_root "cd /root/dmsconv && make deps"
setup_seconds=$step_seconds
deps_log=$root/root/dmsconv/build/install-deps.log
named=$(sed -n 's/^install-deps: installing \(.*\) and their dependencies.*/\1/p' "$log" | tail -n1 | wc -w)
new_packages=$(sed -n 's/.* \([0-9]*\) newly installed.*/\1/p' "$deps_log" 2>/dev/null | tail -n1)
download=$(sed -n 's/^Need to get \([^ ]* [kMG]*B\).*/\1/p' "$deps_log" 2>/dev/null | tail -n1)
on_disk=$(sed -n 's/^After this operation, \([^ ]* [kMG]*B\).*/\1/p' "$deps_log" 2>/dev/null | tail -n1)

# make test's own output is shown as it runs, and kept in the log.
echo "=== make test" >>"$log"
make_test() { in_root "cd /root/dmsconv && make test" 2>&1 | tee -a "$log"; }
begin=$SECONDS
if ! run_job make_test </dev/null; then
  summary FAIL "make test failed after $(duration $((SECONDS - begin))) (log: $folder/run.log)"
  exit 1
fi
test_seconds=$((SECONDS - begin))
tests_line=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n1)

# The package: installed without recommended packages, as README.md says,
# and started on a virtual X display (tools/with-x-server.sh): still running
# after 5 s counts as started (timeout's status 124).
try_package() { # try_package DEB-IN-ROOT
  in_root "DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $1 &&
           dpkg-query -W dmsconv &&
           /root/dmsconv/tools/with-x-server.sh sh -c 'timeout 5 dmsconv; status=\$?; [ \$status -eq 124 ] || { echo \"dmsconv ended with \$status\"; exit 1; }' &&
           DEBIAN_FRONTEND=noninteractive apt-get purge -y dmsconv"
}
# make package: dpkg-buildpackage, source and binary packages, both
# checked with lintian as the package test does. Its check tests are left
# out (nocheck): make test has just run them, and every build dependency is
# still checked, as the nocheck profile is not set.
step "make package" in_root "cd /root/dmsconv && DEB_BUILD_OPTIONS=nocheck make package &&
  lintian --fail-on error,warning --display-level '>=info' build-pkg/*.changes"
own_deb=$(cat "$root/root/dmsconv/build-pkg/deb-file-name")
step "installing and starting the package built in the root" try_package "/root/dmsconv/build-pkg/$own_deb"
packages="its own .deb installs and starts"
if [[ -n $host_deb ]]; then
  mkdir -p "$root/root/host-deb"
  cp "$host_deb" "$root/root/host-deb/"
  step "installing and starting $(basename "$host_deb") built on this machine" \
    try_package "/root/host-deb/$(basename "$host_deb")"
  packages+=", and so does the one built on this machine ($(basename "$host_deb"))"
fi

unmount_all
summary PASS "make test passed (${tests_line:-no ctest summary}) in $(duration "$test_seconds"); set-up installed $named named packages, ${new_packages:-?} new in all (${download:-?} to download, ${on_disk:-?} on disk) in $(duration "$setup_seconds"), after $(duration "$bootstrap_seconds") of debootstrap; $packages"
exit
}
