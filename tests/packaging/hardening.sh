#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the program in the binary package that make-deb.sh built with
# Debian's hardening-check (devscripts):
# built as a position-independent executable, with the stack protector,
# with fortified libc functions, with read-only relocations and immediate
# binding, as dpkg-buildflags' hardening flags give it. A "no" for any of
# them fails; "unknown" means the program has nothing that the feature
# would change.
#
# Fortification shows in a program only as calls to the checking variants
# of libc functions (__memcpy_chk ...), made where the compiler knows the
# size of the destination. The program's only calls it could check are
# memcpy, memmove and memset into memory whose size is known only at run
# time, so hardening-check finds "only unprotected functions" with
# _FORTIFY_SOURCE as without. For that answer the flag itself is checked
# instead: every source of the program was compiled with _FORTIFY_SOURCE
# (compile_commands.json of the package's build). Stack clash protection and
# control-flow integrity are shown but not required: Debian 12's flags give
# neither (and its C runtime is not marked for control-flow protection),
# Debian 13's give both, and hardening-check says "unknown" for stack clash
# when no frame is large enough to need probes.
#
#   hardening.sh OUT_DIR
set -euo pipefail

. "$(dirname "$0")/package-under-test.sh"
package_under_test "$1" hardening-check
build=$tree/build
dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/dmsconv
[[ -f $program ]] || { echo "FAIL: the package has no /usr/bin/dmsconv"; exit 1; }

# hardening-check's own exit status also counts the features not required
# here: each line is judged instead.
report=$(hardening-check "$program" || true)
echo "${report//$work\/root/}"

# Whether every compile command of the program's own sources (the window,
# the logic, the entry) defines _FORTIFY_SOURCE; if not, says which lack it.
all_sources_fortified() {
  local commands
  commands=$(grep -E '"command": .* -o CMakeFiles/dmsconv(_ui|_logic)?\.dir/' "$build/compile_commands.json") ||
    { echo "no compile command of the program's sources in $build/compile_commands.json"; return 1; }
  ! grep -v -- '-D_FORTIFY_SOURCE=[1-9]' <<<"$commands" | grep -Eo ' -o [^ ]+'
}

failures=0
for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
    "Read-only relocations" "Immediate binding"; do
  if ! line=$(grep -F " $feature: " <<<"$report"); then
    echo "FAIL: hardening-check reports nothing on '$feature'"
    failures=$((failures + 1))
  elif [[ $feature == Fortify* && ${line#*: } == "no, only unprotected functions found!" ]]; then
    if [[ ! -f $build/compile_commands.json ]]; then
      echo "FAIL: $feature: ${line#*: } (and no compile_commands.json to check the flag in)"
      failures=$((failures + 1))
    elif ! unfortified=$(all_sources_fortified); then
      echo "FAIL: $feature: ${line#*: }, and compiled without _FORTIFY_SOURCE:"$'\n'"$unfortified"
      failures=$((failures + 1))
    else
      echo "$feature: no call the compiler could check; every source compiled with _FORTIFY_SOURCE"
    fi
  elif [[ ${line#*: } == no* ]]; then
    echo "FAIL: $feature: ${line#*: }"
    failures=$((failures + 1))
  fi
done
if [[ $failures -ne 0 ]]; then
  echo "$failures hardening feature(s) missing from /usr/bin/dmsconv"
  exit 1
fi
echo "/usr/bin/dmsconv has every hardening feature required"
