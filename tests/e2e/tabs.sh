#!/usr/bin/env bash
# The start tab from "Tab", real clicks on the tab strip at the boundary pixels, and keys that
# must not close the window.
source "$(dirname "$0")/lib.sh" "$1"

shown_after() {  # tab [clicks "x,y" ...]: starts with "Tab" = tab, clicks, closes, prints the saved tab
  local tab=$1; shift
  reset_settings
  [ "$tab" == missing ] || reg_set_dword "$SETTINGS" Tab "$tab"
  start_utility
  wait_utility_window || return
  local c
  for c in "$@"; do click_client "${c%,*}" "${c#*,}"; done
  close_utility
  reg_value "$SETTINGS" Tab
}

expect_eq "Tab missing"    0 "$(shown_after missing)"
expect_eq "Tab 4"          0 "$(shown_after 4)"
expect_eq "Tab 0xFFFFFFFF" 0 "$(shown_after 0xFFFFFFFF)"
expect_eq "Tab 3"          3 "$(shown_after 3)"

# Slot 1 shown: slot 0 reaches only to x 127; a press on the shown tab changes nothing.
expect_eq "x 128 next to the shown slot" 1 "$(shown_after 1 128,70 132,70 200,70)"
expect_eq "x 127"                        0 "$(shown_after 1 127,70)"
expect_eq "x 16, y 59 and y 84"          2 "$(shown_after 1 16,59 140,84 250,84)"
expect_eq "x 15, 469 and y 58, 85"       1 "$(shown_after 1 15,70 469,70 100,58 100,85)"
expect_eq "x 468 and 357"                3 "$(shown_after 0 468,70)"
expect_eq "slot 3 shown: x 352..356"     3 "$(shown_after 3 352,70 356,70)"
expect_eq "slot 3 shown: x 351"          2 "$(shown_after 3 351,70)"

# Enter and Escape never end the dialog; Alt+F4 does.
reset_settings
start_utility
wait_utility_window
click_client 300 300
wait_state foreground 1 || fail "the window is not in the foreground for the keys"
press_key Return
press_key Escape
sleep 0.5
expect_eq "window after Enter and Escape" 1 "$(probe count "$TITLE")"
press_key alt+F4
wait_exit "$LAST_PID" 15 && echo "ok: Alt+F4 closes" || fail "Alt+F4 did not close"
finish
