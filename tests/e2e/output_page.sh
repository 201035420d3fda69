#!/usr/bin/env bash
# The MIXER OUTPUT page with real clicks and keys against the simulated mixer: open, hover and
# pick; the current item again (no library call); switching lists; the pointer leaving a list;
# Escape, Enter, Up and Down; Alt+F4 with a list open;
# the warning box and its closing when the selector turns; a change made outside shows by itself.
source "$(dirname "$0")/lib.sh" "$1"
SIM=$BUILD_DIR/sim/mixer/qx7000-sim.exe
sim() { wine_run "$SIM" "$@" 2>/dev/null | tr -d '\r'; }
STATE_FILE=$(wine_run winepath -u "$(sim path)" 2>/dev/null | tr -d '\r')
sim_value() { sed -n "s/^$1=\([0-9A-Za-z]*\).*/\1/p" "$STATE_FILE"; }
lists() { probe count POPMENU; }
list_top() { local w; w=$(probe info POPMENU) || { echo none; return; }; local r; r=$(field window "$w"); r=${r#*,}; echo $((${r%%,*} - OY)); }
lists_are() { [ "$(lists)" == "$1" ]; }
move_client() { client_origin; pointer_to $((OX + $1)) $((OY + $2)); }
# A click; with LISTS, waits until that many lists are open (the click has been handled).
press_at() {  # X Y [LISTS]
  client_origin; pointer_to $((OX + $1)) $((OY + $2)) click 1
  [ -z "${3:-}" ] || wait_for 10 lists_are "$3" || fail "after the click at $1,$2: $(lists) lists open, not $3"
}
# Middle of item i of a list whose items start at client y `top`.
item_y() { echo $(($1 + 6 + 18 * $2 + 9)); }
pixel() { convert "$SHOTS/$1.png" -crop "1x1+$2+$3" -format '%[hex:p{0,0}]' info:; }

reset_settings
reg_set_dword "$SETTINGS" Tab 1
# The computer on USB-B from the start (the port is read when the mixer connects).
sim reset port B >/dev/null
start_utility
wait_utility_window
client_origin
expect_soon "no list at start" 0 lists

# Row 2's box opens its list below the box; the pointer on the current item shows the focus
# check. The mixer picture pulses with the item's outline, so it is blacked out before the
# comparison (the Windows test compares the outline itself). Then pick another item.
press_at 450 322 1
expect_soon "row 2 list open" 1 lists
expect_soon "row 2 list top" 334 list_top
move_client 450 "$(item_y 334 3)"
list_shows_reference() {  # the highlight follows the pointer on the list's next paint
  SHOT_SETTLE=0 shoot_client output-e2e-list
  convert "$SHOTS/output-e2e-list.png" -fill black -draw 'rectangle 383,92 542,255' "$SHOTS/output-e2e-list.png"
  python3 "$SRC_DIR/tests/e2e/compare_images.py" "$REFERENCE_DIR/output-e2e-list.png" "$SHOTS/output-e2e-list.png" >/dev/null 2>&1
}
[ -n "${QX_UPDATE_REFERENCES:-}" ] || wait_for 10 list_shows_reference || true
shoot_client output-e2e-list
convert "$SHOTS/output-e2e-list.png" -fill black -draw 'rectangle 383,92 542,255' "$SHOTS/output-e2e-list.png"
compare_reference output-e2e-list
press_at 450 "$(item_y 334 5)" 0
expect_soon "list closed after the pick" 0 lists
expect_soon "row 2 set to item 5" 5 sim_value send2

# The current item again: no set call, the state file is not written.
before=$(stat -c %y "$STATE_FILE")
press_at 450 322 1
press_at 450 "$(item_y 334 5)" 0
expect_soon "re-pick closes the list" 0 lists
expect_eq "re-pick writes nothing" "$before" "$(stat -c %y "$STATE_FILE")"

# Switching: row 4 open, a press on row 2's box (above the list) opens row 2's list; its own
# box closes it.
press_at 450 386 1
expect_soon "row 4 list top" 398 list_top
press_at 450 322 1
expect_soon "switched to one list" 1 lists
expect_soon "row 2 list top after the switch" 334 list_top
press_at 450 322 0
expect_soon "own box closes" 0 lists

# The pointer leaving an open list: the next 100 ms tick takes the highlight away, and Enter
# then closes the list without a choice.
press_at 450 322 1
move_client 450 "$(item_y 334 3)"
# The hovered item's bar as the reviewed list picture shows it.
bar=$(convert "$REFERENCE_DIR/output-e2e-list.png" -crop "1x1+586+$(item_y 334 3)" -format '%[hex:p{0,0}]' info: | cut -c1-6)
hovered() { shoot_client output-e2e-hover; [ "$(pixel output-e2e-hover 586 "$(item_y 334 3)" | cut -c1-6)" == "$bar" ]; }
wait_for 5 hovered || fail "no highlight under the pointer"
move_client 100 520
bar_gone() { shoot_client output-e2e-left; [ "$(pixel output-e2e-left 586 "$(item_y 334 3)" | cut -c1-6)" != "$bar" ]; }
wait_for 5 bar_gone && echo "ok: the highlight goes when the pointer has left the list" || fail "highlight kept after the pointer left"
expect_eq "the list stays open" 1 "$(lists)"
press_key Return
expect_eq "Enter after leaving closes" 0 "$(lists)"
expect_eq "Enter after leaving chooses nothing" 5 "$(sim_value send2)"

# Escape closes; Down Down Enter picks item 1; Up Enter picks the last item (row 5, nine items).
press_at 450 322 1
press_key Escape
expect_soon "Escape closes" 0 lists
expect_soon "Escape chooses nothing" 5 sim_value send2
press_at 450 418 1
press_key Down
press_key Down
press_key Return
expect_soon "Enter closes" 0 lists
expect_soon "Down Down Enter" 1 sim_value send5
press_at 450 418 1
press_key Up
press_key Return
expect_soon "Up wraps to the last item" 8 sim_value send5

# The level list: pick with the pointer.
press_at 450 495 1
expect_soon "level list top" 510 list_top
press_at 450 "$(item_y 510 3)" 0
expect_soon "level set" 3 sim_value level

# The warning box: computer on USB-B, channel 3 on LINE, a source before the fader.
sim selector 3 1 >/dev/null
sleep 0.5
press_at 450 354 1
press_at 450 "$(item_y 366 0)" 0
pointer_to $((OX + 590)) $((OY + 550))
shoot_client output-e2e-warning
wait_reference output-e2e-warning
# A point of the box over the USB panel tells whether the box is shown.
box_colour=$(pixel output-e2e-warning 300 250)
box_shown() { shoot_client "$1"; [ "$(pixel "$1" 300 250)" == "$box_colour" ]; }
sim selector 3 6 >/dev/null  # USB-A: not the computer's port
sleep 0.6
box_shown output-e2e-warning-a && echo "ok: the box stays for USB-A" || fail "the box closed for USB-A"
sim selector 3 7 >/dev/null
box_gone() { ! box_shown output-e2e-warning-gone; }
wait_for 5 box_gone && echo "ok: the box closes when the selector turns to USB-B" || fail "warning box still shown"

# A change made outside shows without a click (and without a box).
sim send 2 2 >/dev/null
shown() { shoot_client output-e2e-notified; python3 "$SRC_DIR/tests/e2e/compare_images.py" "$REFERENCE_DIR/output-e2e-notified.png" "$SHOTS/output-e2e-notified.png" >/dev/null 2>&1; }
if [ -n "${QX_UPDATE_REFERENCES:-}" ]; then sleep 1.5; shoot_client output-e2e-notified; compare_reference output-e2e-notified
else wait_for 5 shown && echo "ok: the outside change shows" || fail "the outside change did not show as its reference"; fi

# Alt+F4 with a list open closes the window through the dialog's close sequence (which saves
# the tab), not only the list.
press_at 450 322 1
expect_eq "list open before Alt+F4" 1 "$(lists)"
reg_set_dword "$SETTINGS" Tab 3
xdotool key alt+F4
wait_exit "$LAST_PID" 15 && echo "ok: Alt+F4 with a list open ends the utility" || fail "Alt+F4 with a list open left the utility running"
expect_eq "the close sequence saved the tab" 1 "$(reg_value "$SETTINGS" Tab)"
sim reset >/dev/null
finish
