#!/usr/bin/env bash
# The saved position: used unchanged when partly on the desktop, ignored when wholly off it
# (as after closing while minimized); a first start keeps the system's corner.
source "$(dirname "$0")/lib.sh" "$1"

window_corner() { cut -d, -f1,2 <<<"$(field window "$WINDOW")"; }

reset_settings
start_utility
wait_utility_window
default=$(window_corner)
close_utility

reg_set_dword "$SETTINGS" PosX -100
reg_set_dword "$SETTINGS" PosY 600
start_utility
wait_utility_window
expect_eq "partly off the desktop: used unchanged" -100,600 "$(window_corner)"
expect_eq "client size" 596x556 "$(field client "$WINDOW")"
close_utility

reg_set_dword "$SETTINGS" PosX -3000
reg_set_dword "$SETTINGS" PosY 100
start_utility
wait_utility_window
expect_eq "wholly off the desktop: position ignored" "$default" "$(window_corner)"
expect_eq "size still set" 596x556 "$(field client "$WINDOW")"
close_utility

# On the desktop's edges (1024 x 768; right and bottom edges are not part of it): a window whose
# left or top edge lies on the desktop's right or bottom edge is wholly off it; one pixel in counts.
for edge in "1024 100 $default" "100 768 $default" "1023 100 1023,100" "100 767 100,767"; do
  read -r x y want <<<"$edge"
  reg_set_dword "$SETTINGS" PosX "$x"
  reg_set_dword "$SETTINGS" PosY "$y"
  start_utility
  wait_utility_window
  expect_eq "saved at $x,$y" "$want" "$(window_corner)"
  close_utility
done

reg_set_dword "$SETTINGS" PosX -3000
reg_set_dword "$SETTINGS" PosY 100
start_utility
wait_utility_window
# Closed while minimized: the position saved is the one the system gives minimized windows.
probe minimize "$TITLE" >/dev/null
wait_state iconic 1 || true
expect_eq "minimized" 1 "$(field iconic "$WINDOW")"
minimized=$(window_corner)
close_utility
expect_eq "minimized position saved" "$minimized" "$(reg_value "$SETTINGS" PosX),$(reg_value "$SETTINGS" PosY)"

# Windows parks minimized windows at (-32000, -32000), wholly off the desktop: size only.
reg_set_dword "$SETTINGS" PosX -32000
reg_set_dword "$SETTINGS" PosY -32000
start_utility
wait_utility_window
expect_eq "minimized position of Windows ignored" "$default" "$(window_corner)"
close_utility
finish
