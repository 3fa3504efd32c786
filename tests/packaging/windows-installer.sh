#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer under Wine, in both of its modes: for all users (the
# default when run elevated, as every Wine user is) and for the current user
# alone (/CurrentUser). For each it
# - installs silently (/S) and checks the files, the Start menu entry and the
#   Apps & Features entry (publisher, version, size as a DWORD, the uninstall
#   commands), in the hive of that mode only;
# - starts the program through its Start menu entry and waits for its window,
#   then checks that the process runs the installed .exe, and ends it;
# - runs the uninstaller as Apps & Features would (silently), waits for the
#   copy of itself it starts from a temporary folder, and checks that every
#   file it installed and its registry entry are gone, and that no file was
#   left anywhere in the prefix outside the temporary folders.
#
#   windows-installer.sh SETUP.exe WINEPREFIX
#
# First it checks the portable zip beside SETUP.exe (…-win64.zip): its
# files, and that its dmsconv.exe is a GUI program (no console window) that
# needs no DLL beyond the system's (none of MinGW's lib*.dll), whose PE
# header asks for ASLR with a dynamic, high-entropy base and for DEP; the
# installer must install that same .exe.
# WINEPREFIX is created on first use as the Windows tests make theirs
# (tests/win32/run-in-wine.sh), so that both can share it, and kept
# (creating one takes half a minute). One X display serves every Wine
# process of the test, the prefix's making included: the script runs itself
# again under tools/with-x-server.sh. It stops Wine before it ends, and the
# display goes after it, whatever happens.
set -euo pipefail

if (($# != 2)); then
  echo "usage: windows-installer.sh SETUP.exe WINEPREFIX" >&2
  exit 2
fi
. "$(dirname "$0")/../../tools/wine-display.sh"
on_wine_display 1024x768x24 "$0" "$@"
setup=$(realpath "$1")
export WINEPREFIX=$(realpath -m "$2")
# No desktop entries or MIME types in the user's home (winemenubuilder), and
# no offer to download Mono or Gecko, which the program does not use.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEDEBUG=-all
readonly product="ΒΕΡΤΙΜΟΣ - GPS"
version=${setup##*/dmsconv-}
readonly version=${version%-setup.exe}
readonly key='Software\Microsoft\Windows\CurrentVersion\Uninstall\dmsconv'
readonly timeout_s=60

fail() {
  echo "windows-installer: FAIL: $*" >&2
  exit 1
}

cleanup() {
  stop_wine_server
  rm -rf "${portable:-}"
}
trap cleanup EXIT

# The portable zip.
zip=${setup%-setup.exe}-win64.zip
folder=$(basename "$zip" .zip)
listing=$(unzip -Z1 "$zip" | LC_ALL=C sort)
[[ $listing == "$(printf '%s\n' "$folder/" "$folder/LICENSE.txt" "$folder/README.txt" "$folder/dmsconv.exe")" ]] ||
  fail "$zip holds:"$'\n'"$listing"
portable=$(mktemp -d)
unpacked=$portable/$folder
unzip -q "$zip" -d "$portable"
headers=$(x86_64-w64-mingw32-objdump -p "$unpacked/dmsconv.exe")
grep -Eq '^Subsystem\s+00000002\s+\(Windows GUI\)' <<<"$headers" || fail "dmsconv.exe is not a GUI program"
dlls=$(grep -Eo 'DLL Name: .*' <<<"$headers" | cut -d' ' -f3)
if grep -Ei '^lib' <<<"$dlls"; then
  fail "dmsconv.exe needs DLLs that Windows does not have"
fi
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
  grep -Eq "^\s+$flag\s*\$" <<<"$headers" || fail "dmsconv.exe's PE header lacks $flag:"$'\n'"$(grep -A4 DllCharacteristics <<<"$headers")"
done

# The prefix, made once. A run that failed may have left the program
# installed in it: then it is made afresh.
if [[ -e $WINEPREFIX/.installer-test-running ]]; then
  rm -rf "$WINEPREFIX"
fi
if [[ ! -f $WINEPREFIX/.dmsconv-ready ]]; then
  echo "windows-installer: creating the Wine prefix $WINEPREFIX"
  "$(dirname "$0")/../win32/run-in-wine.sh" "$WINEPREFIX" true || fail "could not create $WINEPREFIX"
fi

drive=$WINEPREFIX/drive_c
touch "$WINEPREFIX/.installer-test-running"

# Every file in the prefix outside Wine's own folder and the temporary ones.
prefix_files() {
  (cd "$drive" && find . \( -path ./windows -o -iname temp \) -prune -o \( -type f -o -type l \) -print | sort)
}

# The key of one hive as reg exports it (UTF-16 made UTF-8, one value a
# line: "Name"="text", "Name"=dword:0000abcd), or nothing when it is absent.
reg_export() {
  local dir
  dir=$(mktemp -d)
  if (cd "$dir" && wine reg export "$1\\$key" entry.reg /y >/dev/null 2>&1); then
    iconv -f UTF-16 -t UTF-8 "$dir/entry.reg" | tr -d '\r'
  fi
  rm -rf "$dir"
}

check_mode() {
  local mode=$1 hive other dir menu
  case $mode in
    AllUsers)
      hive=HKLM other=HKCU
      dir=$drive/Program\ Files/dmsconv
      menu=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs ;;
    CurrentUser)
      hive=HKCU other=HKLM
      # Wine names the profile folder after the Unix user.
      dir=$drive/users/${USER:-$(id -un)}/AppData/Local/Programs/dmsconv
      menu=$drive/users/${USER:-$(id -un)}/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs ;;
  esac
  local shortcut=$menu/$product.lnk
  echo "windows-installer: $mode: install, start, uninstall"
  local before
  before=$(prefix_files)

  wine "$setup" /S "/$mode" >/dev/null 2>&1 || fail "$mode: the installer failed"
  wineserver -w
  for file in dmsconv.exe LICENSE.txt uninstall.exe; do
    [[ -f $dir/$file ]] || fail "$mode: $dir/$file is missing"
  done
  cmp -s "$dir/dmsconv.exe" "$unpacked/dmsconv.exe" || fail "$mode: dmsconv.exe is not the one in the zip"
  cmp -s "$dir/LICENSE.txt" "$(dirname "$0")/../../LICENSE" || fail "$mode: LICENSE.txt is not the licence"
  [[ -f $shortcut ]] || fail "$mode: no Start menu entry $shortcut"

  local entry
  entry=$(reg_export "$hive")
  [[ -n $entry ]] || fail "$mode: no $hive\\$key"
  local -a expected=(
    "\"DisplayName\"=\"$product\""
    "\"DisplayVersion\"=\"${version//./\\.}\""
    "\"Publisher\"=\"$product maintainers\""
    '"EstimatedSize"=dword:[0-9a-f]{8}'
    '"UninstallString"="\\"C:.*\\\\uninstall\.exe\\" /'"$mode"'"'
    '"QuietUninstallString"="\\"C:.*\\\\uninstall\.exe\\" /'"$mode"' /S"'
  )
  for pattern in "${expected[@]}"; do
    grep -Eq "^$pattern\$" <<<"$entry" || fail "$mode: no value matching /$pattern/ in:"$'\n'"$entry"
  done
  # The size in KB is that of the installed files, give or take a block.
  local size_kb actual_kb
  size_kb=$((16#$(grep -Eo '^"EstimatedSize"=dword:[0-9a-f]{8}' <<<"$entry" | cut -d: -f2)))
  actual_kb=$(($(cat "$dir"/* | wc -c) / 1024))
  ((size_kb >= actual_kb && size_kb <= actual_kb + 16)) ||
    fail "$mode: EstimatedSize is $size_kb KB, the files take $actual_kb KB"
  [[ -z $(reg_export "$other") ]] || fail "$mode: an entry in $other as well"

  # The program, started from its Start menu entry, shows its window.
  local windows_shortcut
  windows_shortcut=$(wine winepath -w "$shortcut" 2>/dev/null | tr -d '\r')
  wine start "$windows_shortcut" >/dev/null 2>&1 || fail "$mode: start could not open the Start menu entry"
  local window= waited=0
  until window=$(xdotool search --name "^$product\$" 2>/dev/null | head -n 1) && [[ -n $window ]]; do
    ((waited++ < timeout_s * 4)) || fail "$mode: no window «$product» within $timeout_s s"
    sleep 0.25
  done
  local pid
  pid=$(xdotool getwindowpid "$window") || fail "$mode: the window has no process id"
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -Fq "\\dmsconv\\dmsconv.exe" ||
    fail "$mode: the window belongs to $(tr '\0' ' ' <"/proc/$pid/cmdline"), not the installed dmsconv.exe"
  kill "$pid"
  wineserver -w

  # The uninstaller copies itself to a temporary folder, starts that copy and
  # returns at once: wait for every Wine process to end.
  wine "$dir/uninstall.exe" "/$mode" /S >/dev/null 2>&1 || fail "$mode: the uninstaller failed"
  wineserver -w
  [[ ! -e $dir ]] || fail "$mode: $dir is still there: $(ls -A "$dir")"
  [[ ! -e $shortcut ]] || fail "$mode: the Start menu entry is still there"
  [[ -z $(reg_export "$hive") ]] || fail "$mode: $hive\\$key is still there"
  local left
  left=$(comm -13 <(echo "$before") <(prefix_files))
  [[ -z $left ]] || fail "$mode: files left in the prefix:"$'\n'"$left"
}

start=$SECONDS
check_mode AllUsers
check_mode CurrentUser
rm "$WINEPREFIX/.installer-test-running"
echo "windows-installer: passed in $((SECONDS - start)) s"
