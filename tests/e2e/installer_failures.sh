#!/usr/bin/env bash
# Silent installs that cannot succeed: each ends with exit code 4 and leaves nothing of its own
# (no file on any drive, no uninstall entry, no language), and an earlier install stays whole.
#   installer_failures.sh BUILD_DIR folders     a folder that cannot be made (/D=)
#   installer_failures.sh BUILD_DIR full-disk   a drive that fills up while the programs are written
# The full disk is a drive letter on a small tmpfs: that needs root (mount); without it the test
# says so and skips.
build_arg=$(cd "$1" && pwd)
mode=$2
work=${QX_E2E_WORK:-$build_arg/e2e/installer_failures_$mode}
if [ "$mode" == full-disk ]; then
  probe_dir=$(mktemp -d)
  if ! mount -t tmpfs -o size=64k tmpfs "$probe_dir" 2>"$probe_dir.err"; then
    echo "SKIP: cannot mount a small tmpfs as a full drive ($(cat "$probe_dir.err"); it needs root)"
    rmdir "$probe_dir"; rm -f "$probe_dir.err"
    exit 77
  fi
  umount "$probe_dir"; rmdir "$probe_dir"; rm -f "$probe_dir.err"
fi
source "$(dirname "$0")/lib.sh" "$1"

at_exit() {
  cleanup
  local m
  # drive() runs in a command substitution, so its mounts are read back from the system's table:
  # every one below the test's folder goes, also one that an ended run left behind.
  for m in $(awk -v w="$work/" 'index($2, w) == 1 { print $2 }' /proc/mounts | sort -r); do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
  done
}
trap at_exit EXIT

# The installer of this build, made into the test's own folder (the build tree is not ours to change).
SETUP=$work/QX-7000-Setup-test.exe
cmake -DCONFIG="$BUILD_DIR/installer/installer-config.cmake" -DOUTFILE="$SETUP" -DCOMPRESSOR=zlib \
  -P "$SRC_DIR/installer/build_installer.cmake" >"$work/make-installer.log" 2>&1 \
  || { cat "$work/make-installer.log"; fail "could not make the installer"; finish; }
PROGRAM=$(sed -n 's/^set(QX_MIXER_EXE "\(.*\)")$/\1/p' "$BUILD_DIR/installer/package-files.cmake")

wine_run cmd /c exit 0 >/dev/null 2>&1
C=$WINEPREFIX/drive_c
UNINSTALL='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QX-7000'
MACHINE='HKLM\Software\Velmora\QX-7000'
key_exists() { wine_run reg query "$1" /reg:32 >/dev/null 2>&1 && echo yes || echo no; }
files_on() {  # DIR: every file and folder below it, but wine's own and the temporary folders
  (cd "$1" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | sort)
}
install() {  # options...: a silent install of this build, without the simulated mixer; sets RC
  "$SRC_DIR/cmake/wine/wine-run.sh" "$(winepath -w "$SETUP")" /S /NOSIMULATOR "$@" </dev/null >/dev/null 2>&1 \
    && RC=0 || RC=$?
}
expect_nothing_installed() {  # WHAT DRIVE_DIR...: the last install left no trace on C: or the drives
  local d
  expect_eq "$1: exit code" 4 "$RC"
  files_on "$C" >"$work/files-after"
  expect_eq "$1: no file on C:" "" "$(comm -13 "$work/files-before" "$work/files-after")"
  for d in "${@:2}"; do expect_eq "$1: nothing on its drive" "" "$(files_on "$d" | grep -v '^\.$' || true)"; done
  expect_eq "$1: no uninstall entry" no "$(key_exists "$UNINSTALL")"
  expect_eq "$1: no language" missing "$(reg_value "$MACHINE" InstallLanguage /reg:32)"
}
drive() {  # LETTER SIZE: a drive of that size on a tmpfs of its own; prints its folder
  local dir=$work/drive-$1
  mkdir -p "$dir"
  mount -t tmpfs -o "size=$2" tmpfs "$dir" || { fail "could not mount a tmpfs for $1:"; return 1; }
  ln -sfn "$dir" "$WINEPREFIX/dosdevices/$1:"
  echo "$dir"
}
files_on "$C" >"$work/files-before"

if [ "$mode" == folders ]; then
  # NSIS itself puts its default folder in place of one it finds unusable; the install must fail instead.
  rm -f "$WINEPREFIX/dosdevices/q:"
  install '/D=Q:\QX7000'
  expect_nothing_installed "a folder on a missing drive"
  echo "a file, not a folder" >"$C/qx-file"
  files_on "$C" >"$work/files-before"
  install '/D=C:\qx-file'
  expect_nothing_installed "a folder that is an existing file"
  expect_eq "that file left as it was" "a file, not a folder" "$(cat "$C/qx-file")"
  install '/D=C:\qx-file\QX7000'
  expect_nothing_installed "a folder below an existing file"
  rm -f "$C/qx-file"
  # The same folders, well formed, do install (the checks refuse only what cannot be made).
  install '/D=C:\QX7000Tools\'
  expect_eq "a folder with a trailing backslash: exit code" 0 "$RC"
  expect_eq "its program" yes "$([ -f "$C/QX7000Tools/QX-7000_Config.exe" ] && echo yes || echo no)"
  finish
fi

# ---- a full disk ----
size=$(stat -c %s "$PROGRAM")
pages=$(( (size + 4095) / 4096 ))
# 1. Not even the program fits.
F=$(drive f 64k) || finish
install '/D=F:\QX7000'
expect_nothing_installed "a drive too small for the program" "$F"
# 2. The program fits, its uninstaller does not.
G=$(drive g $(( (pages + 2) * 4096 ))) || finish
install '/D=G:\QX7000'
expect_nothing_installed "a drive too small for the uninstaller" "$G"
# 3. An upgrade onto a drive that is full by now: the earlier install stays as it was.
H=$(drive h $(( (pages * 4 + 256) * 4096 ))) || finish
install '/D=H:\QX7000'
expect_eq "an install onto a drive with room: exit code" 0 "$RC"
before=$(cd "$H/QX7000" && sha256sum -- * | sort)
dd if=/dev/zero of="$H/filler" bs=4096 2>/dev/null || true   # fills the drive
install '/D=H:\QX7000'
expect_eq "an upgrade onto a full drive: exit code" 4 "$RC"
expect_eq "the earlier install left whole" "$before" "$(cd "$H/QX7000" && sha256sum -- * | sort)"
expect_eq "its entry kept" 'H:\QX7000' "$(wine_run reg query "$UNINSTALL" /v InstallLocation /reg:32 2>/dev/null |
  tr -d '\r' | sed -n 's/^ *InstallLocation *REG_SZ *//p')"
rm -f "$H/filler"
wine_run 'H:\QX7000\Uninstall.exe' /S </dev/null >/dev/null 2>&1 || true
wait_for 30 [ ! -e "$H/QX7000" ] || fail "the uninstall did not finish"
finish
