#!/usr/bin/env bash
# Master-out dialog with real input: Apply with nothing changed, Standard Setting then Apply, the
# rate list, the kernel-buffer list and the slider (pointer and keys), a device with a line break,
# the saved device in each encoding a device file may have, the "disable" box and "/i", 40 blocks
# from start-up, OK / Cancel / Escape / close box, and the players' driver window told once per
# Apply that changed something (also when it hangs).
source "$(dirname "$0")/masterout_lib.sh" "$1"
register_driver
STORED="blocks=4 bytes=3 toggles=3 rate=44100"
SPEAKERS="Speakers - Realtek High Definition Audio"
LINE_OUT="Line Out  (Rear Panel) - USB Audio CODEC"
utf16_hex() { { printf '\xff\xfe'; printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; } | od -An -tx1 -v | tr -d ' \n'; }

echo "== nothing changed: Apply stays off, OK stores and sends nothing"
sim_reset $STORED
device_folder
start_host --class Velmora_TRKDECK_ASIO_WndProc
start_dialog
read_controls
expect_eq "apply button enabled" 0 "$(control 1013 enabled)"
expect_eq "device list items (auto + 4, the VCT- device left out)" 5 "$(control 1023 items)"
expect_eq "device list selection" 0 "$(control 1023 sel)"
expect_eq "rate list" "44100" "$(control 1016 text)"
expect_eq "latency" "5.8msec (44100Hz)" "$(control 1002 text)"
click_control 1013
click_control 1
wait_exit "$LAST_PID" 15 || fail "OK did not close the dialog"
expect_eq "setter calls" "" "$(sim_setters)"
expect_eq "device file" missing "$(device_file_hex)"
expect_eq "driver messages" 0 "$(driver_messages)"

echo "== Standard Setting then Apply, with no 44100 among the rates"
sim_reset blocks=8 bytes=2 toggles=2 rate=48000 rates=48000,96000
write_device_file "$SPEAKERS"
start_dialog
read_controls
expect_eq "saved device selected" 1 "$(control 1023 sel)"
expect_eq "16 bit checked" 1 "$(control 1001 check)"
expect_eq "kernel buffers" 2 "$(control 1014 text)"
expect_eq "rate" 48000 "$(control 1016 text)"
click_control 1006
expect_control "rate list after Standard Setting (no entry equals 44100)" 1016 sel -1
expect_control "samples" 1004 text "256 Sample"
expect_control "latency" 1002 text "5.8msec (44100Hz)"
expect_control "device list" 1023 sel 0
expect_control "24 bit" 1011 check 1
expect_control "kernel buffers" 1014 text 3
expect_control "apply enabled" 1013 enabled 1
click_control 1013
expect_control "apply off after applying" 1013 enabled 0
expect_eq "setter calls" "VLM_setRegBlockNum 4;VLM_setRegByteNum 3;VLM_setRegToggleNum 3;VLM_setRegSampleRate 44100;" \
  "$(sim_setters)"
expect_eq "device file: the mark only" fffe "$(device_file_hex)"
expect_eq "driver messages" 1 "$(driver_messages)"
click_control 1013
click_control 2
wait_exit "$LAST_PID" 15 || fail "Cancel did not close the dialog"
expect_eq "driver messages after a second Apply and Cancel" 1 "$(driver_messages)"
expect_eq "settings survive the restart" "blocks=4 bytes=3 rate=44100 toggles=3" \
  "$(grep -E '^(blocks|bytes|toggles|rate)=' "$SIM_STATE" | sort | tr '\n' ' ' | sed 's/ $//')"

echo "== the rate list, the kernel-buffer list and the slider, by pointer and keys"
sim_reset $STORED
device_folder
start_dialog
click_control 1016
press_key Down; press_key Return
expect_control "rate chosen" 1016 text 48000
expect_control "apply enabled by the rate" 1013 enabled 1
expect_eq "latency keeps the old rate until the slider moves" "5.8msec (44100Hz)" "$(control 1002 text)"
click_control 1014
press_key Down; press_key Return
expect_control "kernel buffers chosen" 1014 text 4
# A click on the slider's channel beyond the thumb moves it one page (four blocks, as PageDown)
# toward the click.
click_control 1007
expect_control "slider one page on" 1007 pos 8
expect_control "samples after the click" 1004 text "512 Sample"
expect_control "latency after the click, at the chosen rate" 1002 text "10.6msec (48000Hz)"
press_key Right
expect_control "slider one line on" 1007 pos 9
expect_control "samples after Right" 1004 text "576 Sample"
press_key End
expect_control "slider at its end" 1007 pos 30
expect_control "samples after End" 1004 text "1920 Sample"
expect_control "latency after End" 1002 text "40.0msec (48000Hz)"
expect_eq "nothing stored before Apply" "" "$(sim_setters)"
click_control 1013
expect_control "apply off" 1013 enabled 0
expect_eq "setters" "VLM_setRegBlockNum 30;VLM_setRegByteNum 3;VLM_setRegToggleNum 4;VLM_setRegSampleRate 48000;" \
  "$(sim_setters)"
expect_eq "driver told" 2 "$(driver_messages)"
expect_eq "stored" "blocks=30 bytes=3 rate=48000 toggles=4" \
  "$(grep -E '^(blocks|bytes|toggles|rate)=' "$SIM_STATE" | sort | tr '\n' ' ' | sed 's/ $//')"
close_utility "$TITLE"

echo "== the saved device in each encoding a device file may have"
# UTF-16 LE and UTF-8 with their marks; without a mark, 8-bit text of the ANSI code page.
for encoding in UTF-16LE UTF-8 ANSI; do
  sim_reset $STORED
  mkdir -p "$DEVICE_DIR"
  case $encoding in
    UTF-16LE) write_device_file "$SPEAKERS" ;;
    UTF-8) { printf '\xef\xbb\xbf%s' "$SPEAKERS"; } >"$DEVICE_FILE" ;;
    ANSI) printf '%s' "$SPEAKERS" >"$DEVICE_FILE" ;;
  esac
  start_dialog
  read_controls
  expect_eq "saved device selected ($encoding)" "$SPEAKERS" "$(control 1023 text)"
  close_utility "$TITLE"
  case $encoding in
    UTF-8) printf '\xef\xbb\xbfDisable' >"$DEVICE_FILE" ;;
    ANSI) printf 'Disable' >"$DEVICE_FILE" ;;
    *) continue ;;
  esac
  start_dialog
  read_controls
  expect_eq "\"Disable\" switches the output off ($encoding)" 1 "$(control 1069 check)"
  expect_eq "device list off ($encoding)" 0 "$(control 1023 enabled)"
  close_utility "$TITLE"
done

echo "== a device with a line break is saved with a space"
sim_reset $STORED
device_folder
start_dialog
click_control 1023
press_key Down; press_key Down; press_key Return
expect_control "device chosen" 1023 text "$LINE_OUT"
expect_control "apply enabled by the device choice" 1013 enabled 1
click_control 1013
expect_control "apply off" 1013 enabled 0
expect_eq "device file" "$(utf16_hex "$LINE_OUT")" "$(device_file_hex)"
expect_eq "setters (values unchanged, device changed)" \
  "VLM_setRegBlockNum 4;VLM_setRegByteNum 3;VLM_setRegToggleNum 3;VLM_setRegSampleRate 44100;" "$(sim_setters)"
expect_eq "driver messages" 3 "$(driver_messages)"
close_utility "$TITLE"

echo "== \"/i\" with a device file reading Disable: hidden, checked, seven controls off"
write_device_file "Disable"
start_dialog /i
read_controls
expect_eq "disable box visible" 0 "$(control 1069 visible)"
expect_eq "disable box checked" 1 "$(control 1069 check)"
for id in 1001 1011 1014 1016 1023 1007 1006; do expect_eq "control $id enabled" 0 "$(control "$id" enabled)"; done
expect_eq "OK enabled" 1 "$(control 1 enabled)"
close_utility "$TITLE"

echo "== without /i the box shows; unchecking it enables the controls and Apply saves the list's device"
start_dialog
read_controls
expect_eq "disable box visible" 1 "$(control 1069 visible)"
click_control 1069
expect_control "disable box" 1069 check 0
expect_control "device list enabled" 1023 enabled 1
expect_control "slider enabled" 1007 enabled 1
click_control 1013
expect_control "apply off" 1013 enabled 0
expect_eq "device file" fffe "$(device_file_hex)"
close_utility "$TITLE"

echo "== 40 blocks from start-up"
sim_reset blocks=40 bytes=3 toggles=3 rate=48000
start_dialog
read_controls
expect_eq "samples" "2560 Sample" "$(control 1004 text)"
expect_eq "slider at its end" 30 "$(control 1007 pos)"
expect_eq "latency" "53.3msec (48000Hz)" "$(control 1002 text)"
close_utility "$TITLE"
expect_eq "setter calls" "" "$(sim_setters)"

echo "== a change, then Cancel, Escape or the close box: nothing stored; OK stores it"
for how in cancel escape closebox ok; do
  sim_reset $STORED
  before=$(driver_messages)
  start_dialog
  click_control 1001
  expect_control "16 bit ($how)" 1001 check 1
  expect_control "apply enabled ($how)" 1013 enabled 1
  case $how in
    cancel) click_control 2 ;;
    escape) press_key Escape ;;
    closebox) probe close "$TITLE" >/dev/null ;;
    ok) click_control 1 ;;
  esac
  wait_exit "$LAST_PID" 15 || fail "$how did not close the dialog"
  if [ $how == ok ]; then
    expect_eq "setters ($how)" "VLM_setRegBlockNum 4;VLM_setRegByteNum 2;VLM_setRegToggleNum 3;VLM_setRegSampleRate 44100;" "$(sim_setters)"
    expect_eq "driver messages ($how)" $((before + 1)) "$(driver_messages)"
  else
    expect_eq "setters ($how)" "" "$(sim_setters)"
    expect_eq "driver messages ($how)" "$before" "$(driver_messages)"
  fi
  expect_eq "library stopped ($how)" 1 "$(grep -c '^VLM_Finalize' "$SIM_CALLS")"
done

echo "== a hung players' driver window: Apply gives up after its time-out, the dialog goes on"
sim_reset $STORED
start_host --class Velmora_TRKDECK_ASIO_WndProc --hang
start_dialog
click_control 1001
click_control 1013
wait_control 1013 enabled 0 10 || fail "the dialog did not come back from Apply"
expect_eq "driver messages" 1 "$(driver_messages)"
expect_eq "setters" "VLM_setRegBlockNum 4;VLM_setRegByteNum 2;VLM_setRegToggleNum 3;VLM_setRegSampleRate 44100;" "$(sim_setters)"
click_control 1011
click_control 1
wait_exit "$LAST_PID" 15 || fail "OK did not close the dialog while the driver hangs"
stop_host
finish
