#!/usr/bin/env bash
# The master-out dialog at the display scales users run, each a start of the prefix at that DPI,
# against reviewed reference images; then a change of DPI as Windows sends it when the window
# moves to a monitor of another scale (96 -> 144 -> 96): the same picture as a start at that DPI.
source "$(dirname "$0")/masterout_lib.sh" "$1"
register_driver
device_folder
write_device_file "Speakers - Realtek High Definition Audio"

show_dialog() {
  sim_reset blocks=4 bytes=3 toggles=3 rate=48000
  start_dialog
  pointer_to 5 5
  wait_state foreground 1 6 || true
}
# name reference [--ignore X,Y,W,H ...]: the window against a reference another step wrote (never
# written by this step)
shows_as() {
  WINDOW=$(probe info "$TITLE")  # its size and place now
  shoot_client "$1"
  [ -n "${QX_UPDATE_REFERENCES:-}" ] && return 0
  wait_for 30 shows_reference "$@" || true
  compare_reference "$@"
}

for dpi in 192 144 120; do
  restart_at_dpi $dpi
  show_dialog
  shoot_client masterout_dialog_$dpi
  wait_reference masterout_dialog_$dpi
  close_utility
done

restart_at_dpi 96
show_dialog
shows_as dpi_start_96 masterout_dialog_en
probe dpichanged "$TITLE" 144 || fail "WM_DPICHANGED 144 not taken"
# Wine draws the buttons' boxes, the slider and the lists' arrows at the system's DPI whatever the
# window's (Windows at the window's): those areas of a start at 144 are not the dialog's to match.
wine_drawn="--ignore 297,198,319,55 --ignore 770,218,234,55 --ignore 33,438,107,25 --ignore 531,265,69,28"
wine_drawn+=" --ignore 894,283,132,28 --ignore 1138,348,34,28"
shows_as dpi_changed_144 masterout_dialog_144 $wine_drawn
probe dpichanged "$TITLE" 96 || fail "WM_DPICHANGED 96 not taken"
shows_as dpi_changed_96 masterout_dialog_en
close_utility
finish
