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
  [ "$tab" == 0 ] && sleep 1  # the selector positions arrive one per 100 ms tick
  shoot_client "frame-tab$tab"
  if [ "$tab" == 0 ]; then
    compare_reference "frame-tab$tab" "frame-tab$tab" --ignore "$PULSE_AREA"  # the outline pulses
  else
    compare_reference "frame-tab$tab"
  fi
  close_utility
done
finish
