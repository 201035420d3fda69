#!/usr/bin/env bash
# The installer in a fresh wine prefix: a silent install without the simulated mixer, an upgrade
# with it in another language that keeps the user's settings, the refusal while a program runs,
# and silent uninstalls that leave nothing of ours (and the user's settings unless asked).
#   installer.sh BUILD_DIR VERSION
build_arg=$(cd "$1" && pwd)
version=$2
# The installer takes in the 64-bit build's programs, and the test checks them: without that
# build there is nothing to check them against.
win64_files=$(sed -n 's/^set(WIN64_FILES "\(.*\)")$/\1/p' "$build_arg/installer/installer-config.cmake" 2>/dev/null)
win64_exe=$(sed -n 's/^set(QX_MASTEROUT_EXE "\(.*\)")$/\1/p' "$win64_files" 2>/dev/null)
[ -n "$win64_exe" ] && [ -f "$win64_exe" ] || {
  echo "SKIP: no 64-bit build (${win64_files:-its package list} lists no built master-out utility): build it first"
  exit 77
}
main_prefix=${QX_WINE_PREFIX:-$build_arg/wineprefix}
work=$build_arg/installer-test
export QX_WINE_PREFIX=$work/wineprefix
source "$(dirname "$0")/lib.sh" "$1"

# ---- a fresh prefix of its own (never the one the other tests share) ----
stop_prefix() {
  [ -f "$WINEPREFIX.keeper.pid" ] && kill "$(cat "$WINEPREFIX.keeper.pid")" 2>/dev/null || true
  [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
}
stop_prefix
rm -rf "$work"
mkdir -p "$work"
cp "$(dirname "$main_prefix")/wine-keeper.exe" "$work/" 2>/dev/null || true
at_exit() {  # the prefix (over a gigabyte) stays only when something failed, to look into
  cleanup; stop_prefix
  [ "$FAILURES" -eq 0 ] && rm -rf "$work" || true
}
trap at_exit EXIT

# ---- the installers: this version, and an older one made from the same script ----
cmake --build "$BUILD_DIR" --target installer >"$work/make-installer.log" 2>&1 \
  || { cat "$work/make-installer.log"; fail "could not make the installer"; finish; }
NEW=$BUILD_DIR/installer/QX-7000-Setup-$version.exe
OLD=$work/QX-7000-Setup-0.9.0.exe
cmake -DCONFIG="$BUILD_DIR/installer/installer-config.cmake" -DVERSION=0.9.0 -DOUTFILE="$OLD" -DCOMPRESSOR=zlib \
  -P "$SRC_DIR/installer/build_installer.cmake" >>"$work/make-installer.log" 2>&1 \
  || { cat "$work/make-installer.log"; fail "could not make the old installer"; finish; }
included() { grep -q "takes in $1=" "$work/make-installer.log" && echo 1 || echo 0; }
has_masterout=$(included QX_MASTEROUT_EXE)
has_driver32=$(included QX_ASIO32_SERVER)
has_driver64=$(included QX_ASIO64_SERVER)
clsid() { sed -n "s/^set($1 \"\(.*\)\")/\1/p" "$BUILD_DIR/installer/package-files.cmake" \
            "$(dirname "$BUILD_DIR")/win64/installer/package-files.cmake" 2>/dev/null | head -1; }
ASIO32_CLSID=$(clsid QX_ASIO32_CLSID); ASIO64_CLSID=$(clsid QX_ASIO64_CLSID)
echo "installer: $NEW ($(stat -c %s "$NEW") bytes), master-out utility: $has_masterout, drivers: $has_driver32 $has_driver64"

wine_run cmd /c exit 0 >/dev/null 2>&1   # creates the prefix
C=$WINEPREFIX/drive_c
PF32="$C/Program Files (x86)/Velmora/QX-7000"
PF64="$C/Program Files/Velmora/QX-7000"
MENU="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/QX-7000 setting software"
APPDATA=$(winepath -u "$(wine_run cmd /c echo %APPDATA% | tr -d '\r')" 2>/dev/null)
DEVICE_FILE=$APPDATA/Velmora/decklane/pcmasterout_device.txt
UNINSTALL='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QX-7000'
MACHINE='HKLM\Software\Velmora\QX-7000'
UTILITY="$PF32/QX-7000_Config.exe"

files_now() {  # every file and folder outside wine's own and the temporary folders
  (cd "$C" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | sort)
}
files_now >"$work/files-before"

reg_string() {  # KEY NAME [view]: the value's data, or "missing"; NAME "" is the default value
  local out select=(/v "$2") label=$2
  [ -z "$2" ] && { select=(/ve); label='\(Default\)'; }
  out=$(wine_run reg query "$1" "${select[@]}" ${3:-} 2>/dev/null | tr -d '\r' | grep -E "^\s+$label\s" || true)
  [ -n "$out" ] && sed -E "s/^\s+$label\s+REG_[A-Z_]+\s+//" <<<"$out" || echo missing
}
key_exists() { wine_run reg query "$1" ${2:-} >/dev/null 2>&1 && echo yes || echo no; }
install() {  # installer [options...]: silent install, sets RC and SECONDS_TAKEN; SYSTEM_LOCALE: wine's locale
  local t0=$(date +%s.%N)
  env ${SYSTEM_LOCALE:+LC_ALL=$SYSTEM_LOCALE} "$SRC_DIR/cmake/wine/wine-run.sh" "$(winepath -w "$1")" /S "${@:2}" \
    </dev/null >/dev/null 2>&1 && RC=0 || RC=$?
  SECONDS_TAKEN=$(awk "BEGIN{printf \"%.1f\", $(date +%s.%N) - $t0}")
}
uninstall() {  # [options...]: the silent uninstall as "Apps" runs it; waits for it to finish
  wine_run "C:\\Program Files (x86)\\Velmora\\QX-7000\\Uninstall.exe" /S "$@" </dev/null >/dev/null 2>&1 || true
  local i=0
  while [ -e "$PF32/Uninstall.exe" ] || [ "$(key_exists "$UNINSTALL" /reg:32)" == yes ]; do
    i=$((i + 1)); [ $i -gt 60 ] && { fail "uninstall did not finish"; return; }
    sleep 0.5
  done
}
utility_page_at_close() {  # TITLE: starts the installed utility on tab 1, closes it, prints the saved tab
  reg_set_dword "$SETTINGS" Tab 1
  start_utility
  wait_utility_window "$1" || return 0
  close_utility "$1"
  reg_value "$SETTINGS" Tab
}
start_utility() {
  wine_run "$UTILITY" "$@" </dev/null >/dev/null 2>&1 &
  UTIL_PIDS+=($!)
  LAST_PID=$!
}
desktop_window() {  # this prefix's desktop (another prefix's may be on the display too)
  local id pid
  for id in $(xdotool search --onlyvisible --name '^Default - Wine desktop$'); do
    pid=$(xdotool getwindowpid "$id" 2>/dev/null) || continue
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$id"; return; }
  done
}
pixel() { convert "$SHOTS/$1.png" -format "%[fx:int(255*p{$2,$3}.g)]" info:; }

# ---- 1. the old version, silent, without the simulated mixer ----
install "$OLD" /NOSIMULATOR /LANGUAGE=1033
expect_eq "old install exit code" 0 "$RC"
expect_eq "program installed" yes "$([ -f "$UTILITY" ] && echo yes || echo no)"
expect_eq "uninstaller installed" yes "$([ -f "$PF32/Uninstall.exe" ] && echo yes || echo no)"
expect_eq "no device library without the component" no "$([ -e "$PF32/QX-7000Setup.dll" ] && echo yes || echo no)"
expect_eq "shortcut to the utility" yes "$([ -f "$MENU/QX-7000 Setting Utility.lnk" ] && echo yes || echo no)"
expect_eq "shortcut to the uninstaller" yes "$([ -f "$MENU/Uninstall.lnk" ] && echo yes || echo no)"
expect_eq "no master-out shortcut without its library" no \
  "$([ -e "$MENU/Velmora MIX ASIO Setting Utility.lnk" ] && echo yes || echo no)"
expect_eq "display name" "QX-7000 setting software" "$(reg_string "$UNINSTALL" DisplayName /reg:32)"
expect_eq "display version" 0.9.0 "$(reg_string "$UNINSTALL" DisplayVersion /reg:32)"
expect_eq "publisher" Velmora "$(reg_string "$UNINSTALL" Publisher /reg:32)"
expect_eq "icon" 'C:\Program Files (x86)\Velmora\QX-7000\QX-7000_Config.exe,0' \
  "$(reg_string "$UNINSTALL" DisplayIcon /reg:32)"
size=$(reg_value "$UNINSTALL" EstimatedSize /reg:32); [ "$size" == missing ] && size=0
expect_eq "size (KB) covers the program" 1 $(( size >= $(stat -c %s "$UTILITY") / 1024 ))
expect_eq "English installed" 1033 "$(reg_value "$MACHINE" InstallLanguage /reg:32)"
expect_eq "without the library the utility keeps to its About page" 3 "$(utility_page_at_close "$TITLE")"

# ---- the user's settings, kept by upgrades and by a plain uninstall ----
reg_set_dword "$SETTINGS" PosX 120
reg_set_dword 'HKCU\SOFTWARE\QX-7000 ASIO' blockNum 8       # the driver's own key: never ours to touch
mkdir -p "$(dirname "$DEVICE_FILE")"
printf '\xff\xfeD\0i\0s\0a\0b\0l\0e\0' >"$DEVICE_FILE"

# ---- 2. upgrade to this version, with the simulated mixer, in German ----
install "$NEW" /LANGUAGE=1031
echo "silent install of $version under wine: ${SECONDS_TAKEN}s"
expect_eq "upgrade exit code" 0 "$RC"
expect_eq "display version after the upgrade" "$version" "$(reg_string "$UNINSTALL" DisplayVersion /reg:32)"
expect_eq "one entry, in the 32-bit view only" missing "$(reg_string "$UNINSTALL" DisplayName /reg:64)"
expect_eq "the language in the 32-bit view only" missing "$(reg_value "$MACHINE" InstallLanguage /reg:64)"
expect_eq "device library installed" yes "$([ -f "$PF32/QX-7000Setup.dll" ] && echo yes || echo no)"
expect_eq "German installed" 1031 "$(reg_value "$MACHINE" InstallLanguage /reg:32)"
expect_eq "window position kept" 120 "$(reg_value "$SETTINGS" PosX)"
expect_eq "device file kept" Disable "$(iconv -f UTF-16 -t UTF-8 "$DEVICE_FILE")"
format=$(sed -n 's/^ *IDS_TITLE_FORMAT *"\(.*\)"/\1/p' "$SRC_DIR/mixer_config/res/strings/table_1031.rc")
german=${format/\%s/QX-7000}
expect_eq "with the library the utility opens on the saved tab, in German" 1 "$(utility_page_at_close "$german")"
if [ "$has_driver32" -eq 1 ]; then
  # The ASIO page finds its driver: no "not installed" message box over the page, where the
  # page shows its plain background between the explanation and the settings box.
  reg_set_dword "$SETTINGS" Tab 2
  start_utility
  if wait_utility_window "$german"; then
    shoot_client installed-asio
    expect_eq "ASIO page without the driver message" "$(pixel installed-asio 590 550)" "$(pixel installed-asio 300 262)"
    close_utility "$german"
  fi
  reg_set_dword "$SETTINGS" Tab 1
fi
if [ "$has_masterout" -eq 1 ]; then
  expect_eq "master-out utility in the 64-bit folder" yes \
    "$([ -f "$PF64/Velmora_MIX_ASIO_Config.exe" ] && echo yes || echo no)"
  expect_eq "master-out library beside it" yes "$([ -f "$PF64/VelmoraControllerMIX.dll" ] && echo yes || echo no)"
  expect_eq "master-out shortcut" yes "$([ -f "$MENU/Velmora MIX ASIO Setting Utility.lnk" ] && echo yes || echo no)"
fi
if [ "$has_driver32" -eq 1 ]; then
  expect_eq "32-bit driver registered" "$ASIO32_CLSID" "$(reg_string 'HKLM\Software\ASIO\QX-7000 ASIO' CLSID /reg:32)"
  expect_eq "its server" 'C:\Program Files (x86)\Velmora\QX-7000\QX-7000 ASIO (simulated).dll' \
    "$(reg_string "HKLM\Software\Classes\CLSID\\$ASIO32_CLSID\InprocServer32" "" /reg:32)"
fi
if [ "$has_driver64" -eq 1 ] && [ "$has_masterout" -eq 1 ]; then
  expect_eq "64-bit driver registered" "$ASIO64_CLSID" \
    "$(reg_string 'HKLM\Software\ASIO\Velmora MIX ASIO x64' CLSID /reg:64)"
  # The master-out utility finds its driver and library: its settings dialog opens, not the
  # "not installed" message box (both carry the same title).
  mo_title=$(sed -n 's/^ *IDS_TITLE *"\(.*\)"/\1/p' "$SRC_DIR/masterout_config/res/strings/table_1033.rc")
  wine_run "$PF64/Velmora_MIX_ASIO_Config.exe" </dev/null >/dev/null 2>&1 &
  mo_pid=$!; UTIL_PIDS+=($mo_pid)
  if WINDOW=$(probe wait "$mo_title" 20000); then
    client=$(field client "$WINDOW")
    expect_eq "master-out settings dialog opens" 1 $(( ${client%x*} >= 600 ))
    install "$NEW"
    expect_eq "installer refuses while the master-out utility runs" 3 "$RC"
    probe close "$mo_title" >/dev/null || true
    wait_exit "$mo_pid" 15 || fail "master-out utility did not end"
  else
    fail "no master-out window"
  fi
fi

# ---- 3. neither installer nor uninstaller runs while a program runs ----
start_utility
wait_utility_window "$german"
install "$NEW"
expect_eq "installer refuses while the utility runs" 3 "$RC"
# In place (_?=), so that its exit code is seen; the folder's short name, since _?= takes no quotes.
short=$(winepath -s 'C:\Program Files (x86)\Velmora\QX-7000')
wine_run "$short\\Uninstall.exe" /S "_?=$short" </dev/null >/dev/null 2>&1 && RC=0 || RC=$?
expect_eq "uninstaller refuses while the utility runs" 3 "$RC"
expect_eq "still installed" "$version" "$(reg_string "$UNINSTALL" DisplayVersion /reg:32)"
close_utility "$german"

# ---- 4. silent uninstall: nothing of ours is left, the user's settings are ----
uninstall
files_now >"$work/files-after"
leftover=$(comm -13 "$work/files-before" "$work/files-after" | grep -v -e '/Velmora/decklane' -e '/Velmora$' || true)
expect_eq "no file of ours left" "" "$leftover"
for view in 32 64; do
  expect_eq "uninstall entry removed ($view-bit view)" no "$(key_exists "$UNINSTALL" /reg:$view)"
  expect_eq "machine key removed ($view-bit view)" no "$(key_exists 'HKLM\Software\Velmora' /reg:$view)"
done
expect_eq "no ASIO registration left (32-bit view)" no "$(key_exists 'HKLM\Software\ASIO' /reg:32)"
expect_eq "no ASIO registration left (64-bit view)" no "$(key_exists 'HKLM\Software\ASIO' /reg:64)"
for view in 32 64; do
  for id in $ASIO32_CLSID $ASIO64_CLSID; do
    expect_eq "no class $id left ($view-bit view)" no "$(key_exists "HKLM\Software\Classes\CLSID\\$id" /reg:$view)"
  done
done
expect_eq "user settings kept" 120 "$(reg_value "$SETTINGS" PosX)"
expect_eq "device file kept" yes "$([ -f "$DEVICE_FILE" ] && echo yes || echo no)"
expect_eq "driver's own key untouched" 8 "$(reg_value 'HKCU\SOFTWARE\QX-7000 ASIO' blockNum)"

# ---- 5. a library that is not ours is neither replaced nor removed; settings go when asked ----
mkdir -p "$PF32"
echo "the maker's library" >"$PF32/QX-7000Setup.dll"
install "$NEW"
echo "silent install of $version under wine, nothing installed before: ${SECONDS_TAKEN}s"
expect_eq "reinstall exit code" 0 "$RC"
expect_eq "foreign library left as it was" "the maker's library" "$(cat "$PF32/QX-7000Setup.dll")"
uninstall /REMOVESETTINGS
expect_eq "foreign library still there" "the maker's library" "$(cat "$PF32/QX-7000Setup.dll" 2>/dev/null)"
rm -f "$PF32/QX-7000Setup.dll"; rmdir "$PF32" "$(dirname "$PF32")"
expect_eq "user settings removed when asked" no "$(key_exists "$SETTINGS")"
expect_eq "device file removed when asked" no "$([ -e "$DEVICE_FILE" ] && echo yes || echo no)"
expect_eq "driver's own key untouched" 8 "$(reg_value 'HKCU\SOFTWARE\QX-7000 ASIO' blockNum)"

# ---- 6. another folder (/D=), the language the system's matches ----
SYSTEM_LOCALE=pt_BR.UTF-8 install "$NEW" /NOSIMULATOR '/D=C:\Tools\QX7000'
expect_eq "install into another folder" 0 "$RC"
expect_eq "program in that folder" yes "$([ -f "$C/Tools/QX7000/QX-7000_Config.exe" ] && echo yes || echo no)"
expect_eq "nothing in the default folder" no "$([ -e "$PF32" ] && echo yes || echo no)"
if [ "$has_masterout" -eq 1 ]; then
  expect_eq "64-bit program in the folder of the same name" yes \
    "$([ -f "$C/Program Files/QX7000/Velmora_MIX_ASIO_Config.exe" ] && echo yes || echo no)"
fi
expect_eq "Portuguese (Brazil) system: Portuguese preselected" 2070 "$(reg_value "$MACHINE" InstallLanguage /reg:32)"
wine_run 'C:\Tools\QX7000\Uninstall.exe' /S </dev/null >/dev/null 2>&1 || true
i=0; while [ -e "$C/Tools/QX7000" ] && [ $i -lt 60 ]; do sleep 0.5; i=$((i + 1)); done
expect_eq "that folder removed" no "$([ -e "$C/Tools/QX7000" ] && echo yes || echo no)"
expect_eq "the 64-bit one too" no "$([ -e "$C/Program Files/QX7000" ] && echo yes || echo no)"
expect_eq "uninstall entry removed" no "$(key_exists "$UNINSTALL" /reg:32)"
# ---- 7. a silent install that cannot write its folder: it fails, and registers nothing ----
# A drive on sysfs, where nobody may make a folder (root included, who writes through file modes).
ln -sfn /sys "$WINEPREFIX/dosdevices/r:"
install "$NEW" /NOSIMULATOR '/D=R:\QX7000'
expect_eq "install into a folder that cannot be made: exit code" 4 "$RC"
expect_eq "no uninstall entry after the failed install" no "$(key_exists "$UNINSTALL" /reg:32)"
expect_eq "no language written by the failed install" missing "$(reg_value "$MACHINE" InstallLanguage /reg:32)"
expect_eq "no shortcuts from the failed install" no "$([ -e "$MENU" ] && echo yes || echo no)"
expect_eq "nothing in the 64-bit folder of that name" no "$([ -e "$C/Program Files/QX7000" ] && echo yes || echo no)"
install "$NEW" /NOSIMULATOR
expect_eq "a plain install after the failed one" 0 "$RC"
expect_eq "it installs into the default folder" yes "$([ -f "$PF32/Uninstall.exe" ] && echo yes || echo no)"
expect_eq "its entry names that folder" 'C:\Program Files (x86)\Velmora\QX-7000' \
  "$(reg_string "$UNINSTALL" InstallLocation /reg:32)"
# An entry whose uninstaller is gone (as older versions left after a failed install) sends no
# later install into its folder.
wine_run reg add "$UNINSTALL" /v InstallLocation /t REG_SZ /d 'R:\QX7000' /f /reg:32 >/dev/null 2>&1
install "$NEW" /NOSIMULATOR
expect_eq "a plain install over an entry without its uninstaller" 0 "$RC"
expect_eq "it installs into the default folder again" 'C:\Program Files (x86)\Velmora\QX-7000' \
  "$(reg_string "$UNINSTALL" InstallLocation /reg:32)"
uninstall
rm -f "$WINEPREFIX/dosdevices/r:"
finish
