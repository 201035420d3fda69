#!/usr/bin/env bash
# First start as a new user: the window, its title, size and styles; closing saves the frame
# settings; a new start after closing runs normally.
source "$(dirname "$0")/lib.sh" "$1"
reset_settings

start_utility
wait_utility_window
expect_eq "client size" 596x556 "$(field client "$WINDOW")"
expect_eq "windows titled '$TITLE'" 1 "$(probe count "$TITLE")"
style=$(( $(field style "$WINDOW") )); exstyle=$(( $(field exstyle "$WINDOW") ))
for s in WS_POPUP:0x80000000 WS_VISIBLE:0x10000000 WS_CAPTION:0x00C00000 WS_SYSMENU:0x00080000 \
         WS_MINIMIZEBOX:0x00020000; do
  expect_eq "${s%%:*} set" yes "$([ $((style & ${s#*:})) -ne 0 ] && echo yes || echo no)"
done
for s in WS_MAXIMIZEBOX:0x00010000 WS_THICKFRAME:0x00040000; do
  expect_eq "${s%%:*} clear" yes "$([ $((style & ${s#*:})) -eq 0 ] && echo yes || echo no)"
done
expect_eq "WS_EX_APPWINDOW set" yes "$([ $((exstyle & 0x00040000)) -ne 0 ] && echo yes || echo no)"
win=$(field window "$WINDOW")
shoot_client first-start
close_utility
expect_eq "Tab saved" 0 "$(reg_value "$SETTINGS" Tab)"
expect_eq "PosX saved" "$(cut -d, -f1 <<<"$win")" "$(reg_value "$SETTINGS" PosX)"
expect_eq "PosY saved" "$(cut -d, -f2 <<<"$win")" "$(reg_value "$SETTINGS" PosY)"
expect_eq "AsioConfigLaunch cleared" 0 "$(reg_value "$SETTINGS" AsioConfigLaunch)"

# The instance mutex went with the first copy: a new start runs normally.
start_utility
wait_utility_window && expect_eq "second run opens" 1 "$(probe count "$TITLE")"
close_utility
finish
