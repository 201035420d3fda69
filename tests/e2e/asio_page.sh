#!/usr/bin/env bash
# The ASIO page with real input on a 64-bit system (the 32-bit utility under WOW64): knob
# drags and "Standard Setting" write "blockNum" to both drivers' keys; a running driver's window
# hears of a changed gesture only while the mixer is connected; the drivers' mutexes lock the
# page or choose whose rates it shows; the overlays when the driver is not installed.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/asio_lib.sh"
trap 'asio_cleanup; cleanup' EXIT

# ---- not installed: message 118, and a driver registered later is not seen ----
reset_asio
start_utility
wait_utility_window
point 590 550
wait_reference asio-not-installed
drag "$(knob_x 4)" 397 $(( $(knob_x 4) + 60 ))
expect_soon "not installed: a drag writes nothing" missing/missing blocks
asio register "$DRIVER"
click_client 60 70
click_client 300 70
wait_reference asio-registered-after-start asio-not-installed
close_utility

# ---- the page, the button's looks ----
start_utility
wait_utility_window
point 590 550
wait_reference asio-page
point 300 470
wait_reference asio-hover
point 398 470   # the hover area reaches 18 pixels past the press area
wait_reference asio-hover-right asio-hover
xdotool mousedown 1; sleep 0.3; xdotool mouseup 1; sleep 0.3
expect_soon "a press at x 398 does nothing" missing/missing blocks
point 300 470
xdotool mousedown 1
sleep 0.3
wait_reference asio-pressed
point 300 520
wait_reference asio-pressed-off asio-page
xdotool mouseup 1
sleep 0.3
expect_soon "released off the button: nothing" missing/missing blocks

# ---- drags and the driver's window ----
start_host
drag "$(knob_x 4)" 397 $(( $(knob_x 4) + 60 ))
expect_soon "drag of 60 pixels: 14 blocks in both keys" 14/14 blocks
expect_soon "one notice for the changed drag" 1 notices
reg_set_dword "$KEY32" blockNum 99
drag "$(knob_x 14)" 397 "$(knob_x 14)"
expect_soon "press and release without a move: no write" 99/14 blocks
expect_soon "and no notice" 1 notices
drag "$(knob_x 14)" 397 $(( $(knob_x 14) + 250 ))
expect_soon "far right: 30 blocks" 30/30 blocks
drag "$(knob_x 30)" 397 $(( $(knob_x 30) - 250 ))
expect_soon "far left: 1 block" 1/1 blocks
drag "$(knob_x 1)" 397 $(( $(knob_x 1) + 5 ))
expect_soon "5 pixels right: still 1 block, written again" 1/1 blocks
expect_soon "notices after three changed drags" 3 notices
click_client 300 470
expect_soon "Standard Setting: 4 blocks" 4/4 blocks
expect_soon "and a notice" 4 notices
reg_set_dword "$KEY32" blockNum 7
click_client 300 470
expect_soon "Standard Setting at 4 blocks rewrites blockNum" 4/4 blocks
expect_soon "but sends no notice" 4 notices

# Not connected: written, not told.
sim unplug
sleep 0.5
drag "$(knob_x 4)" 397 $(( $(knob_x 4) + 12 ))
expect_soon "unplugged: the drag writes" 6/6 blocks
expect_soon "unplugged: no notice" 4 notices
sim plug
sleep 0.5
click_client 300 470
expect_soon "plugged again: notice" 5 notices
stop_host

# ---- the 32-bit driver in use locks the page; the 64-bit one only shows its rate ----
start_host --mutex "$MUTEX32"
point 590 550
wait_reference asio-in-use
drag "$(knob_x 4)" 397 $(( $(knob_x 4) + 60 ))
expect_soon "locked: a drag writes nothing" 4/4 blocks
stop_host
point 590 550
wait_reference asio-unlocked asio-page

asio rate 64 96000
start_host --mutex "$MUTEX64"
point 590 550
wait_reference asio-64bit-96000
drag "$(knob_x 4)" 397 $(( $(knob_x 4) + 6 ))
expect_soon "the 64-bit driver in use does not lock the page" 5/5 blocks
stop_host

# ---- a driver window that never returns from the notice ----
start_host --hang
drag "$(knob_x 5)" 397 $(( $(knob_x 5) + 30 ))
expect_soon "the hung driver got the notice" 1 notices
drag "$(knob_x 10)" 397 $(( $(knob_x 10) + 30 ))
expect_soon "the page still answers while the driver hangs" 15/15 blocks
expect_eq "window still there" 1 "$(probe count "$TITLE")"
stop_host
close_utility

# ---- a server file that cannot be loaded at first, and can at a later entry ----
reset_asio
placeholder_dir=$BUILD_DIR/e2e-asio-server
mkdir -p "$placeholder_dir"
echo "not a module" >"$placeholder_dir/qxsim_asio_driver.dll"
asio register "$DRIVER" --server "$(winepath -w "$placeholder_dir/qxsim_asio_driver.dll" 2>/dev/null)"
start_utility
wait_utility_window
point 590 550
wait_reference asio-server-not-loadable asio-not-installed
cp "$BUILD_DIR/sim/asio_driver/qxsim_asio_driver.dll" "$placeholder_dir/qxsim_asio_driver.dll"
click_client 60 70
click_client 300 70
wait_reference asio-server-loadable-later asio-in-use
drag "$(knob_x 4)" 397 $(( $(knob_x 4) + 60 ))
expect_soon "the overlay stays: input ignored" missing/missing blocks
close_utility

# ---- other languages: Japanese, German, Korean (the page, and locked by the driver in use) ----
for language in "0x0411 1041 QX-7000 設定ユーティリティ" "0x0407 1031 Einstellungsprogramm für QX-7000" \
  "0x0412 1042 QX-7000 설정 유틸리티"; do
  read -r code id title <<<"$language"
  reset_asio
  asio register "$DRIVER"
  reg_set_dword 'HKLM\Software\Velmora\QX-7000' InstallLanguage "$code" /reg:32
  start_utility
  wait_utility_window "$title"
  point 590 550
  wait_reference "asio-page-$id"
  start_host --mutex "$MUTEX32"
  point 590 550
  wait_reference "asio-in-use-$id"
  stop_host
  close_utility "$title"
done
reset_settings
finish
