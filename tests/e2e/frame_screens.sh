#!/usr/bin/env bash
# The frame on each tab, against reviewed reference images (1 per channel).
source "$(dirname "$0")/lib.sh" "$1"
sim reset
for tab in 0 1 2 3; do
  reset_settings
  reg_set_dword "$SETTINGS" Tab "$tab"
  start_utility
  wait_utility_window
  pointer_to 1010 750
  shoot_client "frame-tab$tab"
  # A first paint can come after the window is mapped (the ASIO page's entry asks its driver);
  # on MIXER INPUT the selector positions arrive one per 100 ms tick and the outline pulses.
  if [ "$tab" == 0 ]; then
    wait_reference "frame-tab$tab" "frame-tab$tab" --ignore "$PULSE_AREA"
  else
    wait_reference "frame-tab$tab"
  fi
  close_utility
done
finish
