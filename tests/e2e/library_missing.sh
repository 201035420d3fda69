#!/usr/bin/env bash
# Without the device control library the window still opens, locked on the About page.
source "$(dirname "$0")/lib.sh" "$1"
reset_settings
dll=$UTILITY_LIBRARY
mv "$dll" "$dll.away"
restore() { [ -f "$dll.away" ] && mv "$dll.away" "$dll"; cleanup; }
trap restore EXIT
reg_set_dword "$SETTINGS" Tab 1
start_utility
wait_utility_window && expect_eq "window opens without the library" 596x556 "$(field client "$WINDOW")"
click_client 60 70   # the MIXER INPUT tab: presses are ignored
close_utility
expect_eq "About page shown and kept" 3 "$(reg_value "$SETTINGS" Tab)"
restore
finish
