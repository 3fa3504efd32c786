#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/install-deps.sh against stand-ins for id, dpkg-query, sudo, apt-get
# and apt-cache, so that nothing is installed: what it says, what it runs and when
# it stops.
#
#   install-deps-test.sh SCRIPT
set -euo pipefail
script=$(realpath "$1")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stubs=$work/bin
mkdir -p "$stubs"

# The stand-ins read their behaviour from the environment and record their
# calls in $work/calls.
cat >"$stubs/id" <<'EOF'
#!/bin/sh
echo "${STUB_UID:-0}"
EOF
cat >"$stubs/dpkg-query" <<'EOF'
#!/bin/sh
for pkg in $STUB_INSTALLED; do
  [ "$pkg" = "$3" ] && { printf 'install ok installed'; exit 0; }
done
exit 1
EOF
cat >"$stubs/sudo" <<'EOF'
#!/bin/sh
echo "sudo $*" >>"$STUB_CALLS"
[ "$1" = -n ] && [ -z "$STUB_SUDO_NOPASSWD" ] && exit 1
[ "$1" = -n ] && shift
exec "$@"
EOF
cat >"$stubs/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$STUB_CALLS"
echo "apt says: $*"
case " $* " in *" install "*) [ -z "$STUB_APT_FAILS" ] || { echo "E: Unable to locate package"; exit 100; } ;; esac
EOF
# policy PKG: an installation candidate for the packages in STUB_OFFERED,
# none for the others; then, a moment later, the version table, as apt-cache
# writes it (a reader that stops at the candidate breaks the pipe).
cat >"$stubs/apt-cache" <<'EOF'
#!/bin/sh
candidate='(none)'
for pkg in $STUB_OFFERED; do
  [ "$pkg" = "$2" ] && candidate=1.0
done
printf '%s:\n  Installed: (none)\n  Candidate: %s\n' "$2" "$candidate"
sleep 0.2
printf '  Version table:\n'
[ "$candidate" = '(none)' ] || printf '     1.0 500\n        500 http://archive stable/main amd64 Packages\n'
EOF
chmod +x "$stubs"/*

printf '# the build\ncmake\ng++ # compiler\n\n' >"$work/list-a.txt"
printf 'g++\nqt6-base-dev\n' >"$work/list-b.txt"
printf '# nothing yet\n' >"$work/list-empty.txt"
printf 'cmake\nlibweston-14-dev | libweston-10-dev # named by version\n' >"$work/list-alternatives.txt"
lists=("$work/list-a.txt" "$work/list-b.txt" "$work/list-empty.txt")

failures=0
fail() { echo "FAIL: $case_name: $*"; failures=$((failures + 1)); }

# run NAME VAR=VALUE... : runs the script on the lists in $lists without a
# terminal, leaving its status, output, error output and the calls made.
run() {
  case_name=$1; shift
  rm -f "$work/calls" "$work/deps.log"; touch "$work/calls"
  status=0
  env PATH="$stubs:$PATH" STUB_CALLS="$work/calls" DEPS_LOG="$work/deps.log" "$@" \
    bash "$script" "${lists[@]}" \
    </dev/null >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out") err=$(cat "$work/err") calls=$(cat "$work/calls")
}

run "all installed" STUB_INSTALLED="cmake g++ qt6-base-dev"
[[ $status -eq 0 && -z $out && -z $err && -z $calls ]] || fail "status $status, output '$out$err', calls '$calls'"

run "root installs quietly" STUB_INSTALLED="cmake"
[[ $status -eq 0 ]] || fail "status $status"
[[ $out == "install-deps: installing g++ qt6-base-dev and their dependencies (log: $work/deps.log)" ]] \
  || fail "said '$out'"
[[ -z $err ]] || fail "error output '$err'"
grep -q "apt says: .*install" "$work/deps.log" || fail "apt's output is not in the log"
grep -q "^apt-get .*DPkg::Lock::Timeout=.* install -y --no-install-recommends g++ qt6-base-dev$" "$work/calls" \
  || fail "apt-get was run as: $calls"

run "a failed install shows the log" STUB_APT_FAILS=1
[[ $status -ne 0 ]] || fail "succeeded"
[[ $err == *"apt says:"*"E: Unable to locate package"*"as root: apt-get install --no-install-recommends cmake g++ qt6-base-dev" ]] \
  || fail "error output '$err'"

run "user without terminal or password-less sudo" STUB_UID=1000
[[ $status -ne 0 ]] || fail "succeeded"
[[ $err == "install-deps: missing Debian packages; as root, run: apt-get install --no-install-recommends cmake g++ qt6-base-dev" ]] \
  || fail "error output '$err'"
[[ -z $out && $calls == "sudo -n true" ]] || fail "output '$out', calls '$calls'"

run "user with password-less sudo" STUB_UID=1000 STUB_SUDO_NOPASSWD=1
[[ $status -eq 0 ]] || fail "status $status, error output '$err'"
grep -q "^sudo env DEBIAN_FRONTEND=noninteractive apt-get .* install -y --no-install-recommends cmake g++ qt6-base-dev$" "$work/calls" \
  || fail "calls '$calls'"

# A line of alternatives: one installed satisfies it; otherwise the first
# in the line's order that apt offers, or the first of all.
lists=("$work/list-alternatives.txt")
run "an installed alternative" STUB_INSTALLED="cmake libweston-10-dev"
[[ $status -eq 0 && -z $out && -z $err && -z $calls ]] || fail "status $status, output '$out$err', calls '$calls'"

run "the first alternative offered" STUB_INSTALLED="cmake" STUB_OFFERED="libweston-10-dev"
[[ $status -eq 0 ]] || fail "status $status, error output '$err'"
[[ $out == "install-deps: installing libweston-10-dev and their dependencies"* ]] || fail "said '$out'"
grep -q "^apt-get .* install -y --no-install-recommends libweston-10-dev$" "$work/calls" || fail "calls '$calls'"

run "both alternatives offered" STUB_OFFERED="libweston-10-dev libweston-14-dev"
[[ $status -eq 0 ]] || fail "status $status, error output '$err'"
grep -q "^apt-get .* install -y --no-install-recommends cmake libweston-14-dev$" "$work/calls" || fail "calls '$calls'"

run "no alternative offered" STUB_UID=1000
[[ $err == *"as root, run: apt-get install --no-install-recommends cmake libweston-14-dev" ]] || fail "error output '$err'"

if [[ $failures -ne 0 ]]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install-deps says what it installs, logs apt, picks one of each line's alternatives, and stops without a way to become root"
