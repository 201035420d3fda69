#!/usr/bin/env bash
# MIXER INPUT and About with the simulated mixer and the stand-in audio driver: Ctrl+C, a selector turned
# to the computer's port, an unplug and the caution blink, About before and after plugging in,
# and About alone without the device control library.
source "$(dirname "$0")/lib.sh" "$1"
ARROW_W=40; ARROW_H=20
arrow_area() { echo "376 $((282 + 32 * ($1 - 1))) $ARROW_W $ARROW_H"; }  # row
wait_area() {  # [!] colour X Y W H [seconds]: polls screenshots until the area shows (!: lacks) the colour
  local want=0; [ "$1" == "!" ] && { want=1; shift; }
  local i=0 limit=$(( ${6:-3} * 4 )) got
  while :; do
    SHOT_SETTLE=0 shoot_client poll
    area_has "$1" "$2" "$3" "$4" "$5" && got=0 || got=1
    [ "$got" == "$want" ] && return 0
    i=$((i + 1)); [ $i -ge $limit ] && return 1
    sleep 0.25
  done
}

reset_settings
sim reset plug port B certify 1 selector 1 7 selector 2 6 selector 3 4 selector 4 0
start_utility
wait_utility_window
# Channel 2 on USB-A while the computer is on USB-B: grey; turned to USB-B: blue.
wait_area blue $(arrow_area 1) 5 || fail "row 1 (on USB-B) never blue"
sleep 1  # each tick brings in one more changed position: let all four arrive
SHOT_SETTLE=0 shoot_client input-start
area_has blue $(arrow_area 2) && fail "row 2 blue with its selector on USB-A"
area_has blue $(arrow_area 3) && fail "row 3 blue with its selector on USB (4)"
# Clicks on the page below the tab strip do nothing.
click_client 300 400
click_client 450 300
SHOT_SETTLE=0 shoot_client input-clicked
python3 "$SRC_DIR/tests/e2e/compare_images.py" "$SHOTS/input-start.png" "$SHOTS/input-clicked.png" --ignore "$PULSE_AREA" \
  && echo "ok: clicks on the page change nothing" || fail "a click on MIXER INPUT changed the window"
# Ctrl+C copies the English report; C alone copies nothing.
probe clipboard clear >/dev/null
wait_state foreground 1 || fail "the window is not in the foreground for the keys"
press_key c
probe clipboard >/dev/null && fail "C without Ctrl put something on the clipboard"
press_key ctrl+c
copied() { report=$(probe clipboard); }
wait_for 10 copied || fail "Ctrl+C put no text on the clipboard"
for line in "QX-7000 Setting Utility diagnostics" "Connection: connected" "Computer port: USB-B (1)" \
            "Certification: on (1)" "Input selector CH1: USB-B (0x0007)" "Input selector CH2: USB-A (0x0006)" \
            "Interface language: 1033 (English)" "Device control library: loaded" \
            "Utility file version: $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt").0"; do
  grep -qxF "$line" <<<"$report" && echo "ok: report has '$line'" || fail "report lacks '$line'"
done
sim selector 2 7
wait_area blue $(arrow_area 2) 2 && echo "ok: row 2 blue after its selector turned to USB-B" \
  || fail "row 2 stayed grey after its selector turned to USB-B"

# Certification off: row 5's arrow turns dashed grey; on again: blue.
sim certify 0
wait_area ! blue $(arrow_area 5) 2 && echo "ok: row 5 grey with certification off" || fail "row 5 stayed blue"
sim certify 1
wait_area blue $(arrow_area 5) 2 && echo "ok: row 5 blue with certification on" || fail "row 5 stayed grey"

# Unplugged: "Not Connected" (red), and the caution mark blinks with a two-second period.
sim unplug
wait_area red 262 173 82 14 2 && echo "ok: Not Connected shown" || fail "Not Connected not shown"
area_has blue $(arrow_area 1) && fail "row 1 still blue after the unplug"
shown=(); start=$(date +%s%N)
while [ $(( ($(date +%s%N) - start) / 1000000 )) -lt 4500 ]; do
  SHOT_SETTLE=0 shoot_client blink
  if area_has yellow 238 169 24 24; then shown+=(1); else shown+=(0); fi
done
changes=0
for ((i = 1; i < ${#shown[@]}; i++)); do [ "${shown[i]}" != "${shown[i-1]}" ] && changes=$((changes + 1)); done
echo "caution samples: ${shown[*]}"
[ "$changes" -ge 3 ] && [ "$changes" -le 5 ] && echo "ok: $changes changes of the caution mark in 4.5 s" \
  || fail "caution mark changed $changes times in 4.5 s (a 2 s period changes it once a second)"

# About while unplugged: "*.**"; plugged in, after leaving and entering About again: the firmware.
sim firmware 0x0F07
click_client 410 70
shoot_client about-unplugged
wait_reference about-unplugged pages-about-unplugged
sim plug
click_client 75 70
click_client 410 70
shoot_client about-plugged
wait_reference about-plugged pages-about-plugged
close_utility

# Without the library: About alone with text 101, and clicks change nothing.
dll=$UTILITY_LIBRARY
mv "$dll" "$dll.away"
restore() { [ -f "$dll.away" ] && mv "$dll.away" "$dll"; cleanup; }
trap restore EXIT
reset_settings
start_utility
wait_utility_window
shoot_client library-missing
wait_reference library-missing pages-library-missing
click_client 75 70
click_client 300 300
shoot_client library-missing-clicked
compare_reference library-missing-clicked pages-library-missing
close_utility
restore
sim reset
finish
