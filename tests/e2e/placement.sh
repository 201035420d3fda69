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
