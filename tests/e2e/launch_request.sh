#!/usr/bin/env bash
# Another program asks, through "AsioConfigLaunch", for the window on its ASIO page.
source "$(dirname "$0")/lib.sh" "$1"
reset_settings
start_utility
wait_utility_window
expect_eq "not topmost before" 0 "$(field topmost "$WINDOW")"

reg_set_dword "$SETTINGS" AsioConfigLaunch 1   # written by another process
wait_state topmost 1 || true
expect_eq "topmost after the request" 1 "$(field topmost "$WINDOW")"
shoot_client launch-asio
wait_reference launch-asio frame-tab2   # the ASIO page is shown
# The user picks another tab after the request was seen: the page stays, the window stays on top.
click_client 60 70
sleep 3
WINDOW=$(probe info "$TITLE")
expect_eq "still topmost" 1 "$(field topmost "$WINDOW")"
close_utility
expect_eq "the user's tab kept" 0 "$(reg_value "$SETTINGS" Tab)"
expect_eq "request cleared at close" 0 "$(reg_value "$SETTINGS" AsioConfigLaunch)"

# A request while minimized restores the window on the ASIO page.
reset_settings
start_utility
wait_utility_window
probe minimize "$TITLE" >/dev/null
wait_state iconic 1 || true
expect_eq "minimized" 1 "$(field iconic "$WINDOW")"
reg_set_dword "$SETTINGS" AsioConfigLaunch 1
wait_state iconic 0 || true
expect_eq "restored by the request" 0 "$(field iconic "$WINDOW")"
close_utility
expect_eq "ASIO page shown" 2 "$(reg_value "$SETTINGS" Tab)"

# With the library missing the request still switches to the ASIO page.
dll=$UTILITY_LIBRARY
mv "$dll" "$dll.away"
trap '[ -f "$dll.away" ] && mv "$dll.away" "$dll"; cleanup' EXIT
reset_settings
reg_set_dword "$SETTINGS" AsioConfigLaunch 1
start_utility
wait_utility_window
sleep 3
close_utility
mv "$dll.away" "$dll"
expect_eq "library missing: ASIO page on request" 2 "$(reg_value "$SETTINGS" Tab)"
finish
