#!/usr/bin/env bash
# The mixer utility at 96, 120, 144 and 192 DPI, one start each: the client area scaled, each tab
# reached by a press at its scaled place, each page, the ASIO page's overlay, an open list and the
# warning box against reviewed references (at 96 DPI the frame's own references); a position saved
# at 96 DPI placed at 144, one saved at 144 placed at 192, each where it was on the screen.
source "$(dirname "$0")/lib.sh" "$1"
sx() { echo $(( ($1 * QX_E2E_DPI + 48) / 96 )); }  # 96-DPI units to pixels, as the utility rounds
pulse_area() { echo "$(sx 383),$(sx 92),$(( $(sx 543) - $(sx 383) )),$(( $(sx 256) - $(sx 92) ))"; }
reference_for() {  # name at 96 DPI, name at the others
  if [ "$QX_E2E_DPI" == 96 ]; then echo "$1"; else echo "dpi$QX_E2E_DPI-$2"; fi
}
item_y() { echo $(($1 + 6 + 18 * $2 + 9)); }  # the middle of item i of a list whose items start at y
for dpi in 96 120 144 192; do
  [ "$dpi" == "$QX_E2E_DPI" ] || restart_at_dpi "$dpi"
  sim reset >/dev/null
  # Away from 96 DPI channel 3 plays LINE, so that a source before its fader raises the warning.
  [ "$dpi" == 96 ] || sim selector 3 1 >/dev/null
  reset_settings
  # Saved positions: at 144 one of before "PosDpi" (96), at 192 one saved at 144.
  case $dpi in
    144) reg_set_dword "$SETTINGS" PosX 100; reg_set_dword "$SETTINGS" PosY 80; placed=150,120 ;;
    192) reg_set_dword "$SETTINGS" PosX 150; reg_set_dword "$SETTINGS" PosY 15
         reg_set_dword "$SETTINGS" PosDpi 144; placed=200,20 ;;  # the whole window on the 1600 x 1400 desktop
    *) placed= ;;
  esac
  start_utility
  wait_utility_window
  expect_eq "client area at $dpi DPI" "$(sx 596)x$(sx 556)" "$(field client "$WINDOW")"
  if [ -n "$placed" ]; then
    at=$(field window "$WINDOW"); at=${at%,*}; at=${at%,*}
    expect_eq "the saved position at $dpi DPI" "$placed" "$at"
  fi
  pointer_to 1590 1390
  shoot_client "dpi$dpi-tab0"
  wait_reference "dpi$dpi-tab0" "$(reference_for frame-tab0 tab0)" --ignore "$(pulse_area)"
  # Each tab pressed in the middle of its scaled caption.
  for tab in 3 2 1; do
    click_client "$(sx $((74 + 112 * tab)))" "$(sx 72)"
    pointer_to 1590 1390
    shoot_client "dpi$dpi-tab$tab"
    if [ "$tab" == 1 ]; then
      wait_reference "dpi$dpi-tab$tab" "$(reference_for frame-tab1 tab1)" --ignore "$(pulse_area)"
    else
      wait_reference "dpi$dpi-tab$tab" "$(reference_for "frame-tab$tab" "tab$tab")"
    fi
  done
  # Row 2's list box, pressed at its scaled place, opens its list below it.
  if [ "$dpi" != 96 ]; then
    click_client "$(sx 450)" "$(sx 322)"
    pointer_to 1590 1390
    shoot_client "dpi$dpi-list"
    wait_reference "dpi$dpi-list" "dpi$dpi-list" --ignore "$(pulse_area)"
    # Escape closes it; row 3's first item (before the fader) raises the warning box.
    press_key Escape
    click_client "$(sx 450)" "$(sx 354)"
    click_client "$(sx 450)" "$(sx "$(item_y 366 0)")"
    pointer_to 1590 1390
    shoot_client "dpi$dpi-warning"
    wait_reference "dpi$dpi-warning" "dpi$dpi-warning" --ignore "$(pulse_area)"
  fi
  close_utility
  expect_eq "the position is saved with its DPI" "$dpi" "$(reg_value "$SETTINGS" PosDpi)"
done
finish
