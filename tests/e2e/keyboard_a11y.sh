#!/usr/bin/env bash
# Every control by keyboard, read by a screen reader: real keys (xdotool) and no pointer at all,
# in English and in Japanese. Switch to MIXER OUTPUT; change USB3/4's send with a closed-box
# Down and USB5/6's with the open list; set the ASIO buffer to 512 samples; press "Standard
# Setting"; go to About. Each step is checked in the simulated mixer's state, the registry, the
# stand-in driver's message log, and the screen-reader probe's events and tree.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/asio_lib.sh"
source "$(dirname "$0")/a11y_lib.sh"
trap 'stop_events; asio_cleanup; cleanup' EXIT
A11Y_TITLE="QX-7000 *"  # the English and the Japanese title alike
STATE_FILE=$(wine_run winepath -u "$(wine_run "$SIM_TOOL" path 2>/dev/null | tr -d '\r')" 2>/dev/null | tr -d '\r')
sim_value() { sed -n "s/^$1=\([0-9A-Za-z]*\).*/\1/p" "$STATE_FILE"; }
sim_is() { [ "$(sim_value "$1")" == "$2" ]; }
blocks_are() { [ "$(blocks)" == "$1" ]; }
notices_are() { [ "$(notices)" == "$1" ]; }
lists_are() { [ "$(probe count POPMENU)" == "$1" ]; }
shows_alert() { a11y tree "$A11Y_TITLE" | grep -q '^  alert '; }

run_language() {  # en|ja
  local lang=$1 suffix=""
  reset_asio
  asio register "$DRIVER"
  [ "$lang" == ja ] && { reg_set_dword 'HKLM\Software\Velmora\QX-7000' InstallLanguage 0x0411 /reg:32; suffix=-ja; }
  # Connected, FX available, items of the choices' own (no warning box: items 3 and above).
  sim reset plug port A certify 1 send 2 3 send 3 4
  reg_set_dword "$SETTINGS" Tab 0
  start_host
  start_utility
  wait_utility_window "$A11Y_TITLE" || return
  focus_window '^QX-7000 '
  compare_tree a11y-input$suffix
  start_events

  # ---- MIXER INPUT -> MIXER OUTPUT: Right on the tab strip (the focus starts there)
  mark_events
  keys Right
  expect_event "$lang: the MIXER OUTPUT tab is focused" 'focus #32770 object 1 2: page tab "MIXER OUTPUT" [selected,focused,focusable,selectable]'
  [ "$lang" == en ] && { shoot_client a11y-focus-tab; compare_reference a11y-focus-tab; }
  compare_tree a11y-output$suffix

  # ---- USB3/4: Tab Tab, then Down on the closed box
  mark_events
  keys Tab Tab
  expect_event "$lang: USB3/4's box is focused" 'focus #32770 client 6: combo box "USB3/4 :"'
  [ "$lang" == en ] && { shoot_client a11y-focus-box; compare_reference a11y-focus-box; }
  mark_events
  keys Down
  wait_for 10 sim_is send2 4 && echo "ok: $lang: closed-box Down set USB3/4 to item 4" || fail "$lang: USB3/4 is $(sim_value send2)"
  expect_event "$lang: USB3/4's value changed" 'valuechange #32770 client 6: combo box "USB3/4 :"'

  # ---- USB5/6: Tab, Alt+Down opens the list on the current item, Down, Enter
  mark_events
  keys Tab alt+Down
  wait_for 10 lists_are 1 || fail "$lang: Alt+Down opened no list"
  expect_event "$lang: the list pops up" 'popupstart MixerPopMenu client 0: list "USB5/6 :"'
  expect_event "$lang: the highlight starts on the current item" 'focus MixerPopMenu client 5: list item'
  mark_events
  keys Down
  expect_event "$lang: Down moves the highlight" 'focus MixerPopMenu client 6: list item'
  [ "$lang" == en ] && { shoot_client a11y-open-list; convert "$SHOTS/a11y-open-list.png" -fill black -draw 'rectangle 383,92 542,255' "$SHOTS/a11y-open-list.png"; compare_reference a11y-open-list; }
  mark_events
  keys Return
  wait_for 10 sim_is send3 5 && echo "ok: $lang: the open list set USB5/6 to item 5" || fail "$lang: USB5/6 is $(sim_value send3)"
  wait_for 10 lists_are 0 || fail "$lang: the list stayed open"
  expect_event "$lang: the list's pop-up ends" 'popupend MixerPopMenu'
  expect_event "$lang: USB5/6's value changed" 'valuechange #32770 client 7: combo box "USB5/6 :"'
  compare_tree a11y-output-chosen$suffix

  # ---- The warning box: USB5/6's first item with channel 3's selector off USB-A (Home) is an
  #      alert with its text; Escape, Enter and Space dismiss it (End then leaves the item)
  local dismiss
  for dismiss in Escape Return space; do
    mark_events
    keys Home
    expect_event "$lang: the warning box is an alert ($dismiss)" 'alert #32770 client 13: alert "The selected source reaches your software only while'
    [ "$dismiss" == Escape ] && compare_tree a11y-output-warning$suffix
    keys "$dismiss"
    wait_for 10 eval '! shows_alert' && echo "ok: $lang: $dismiss dismissed the warning box" || fail "$lang: $dismiss left the warning box"
    keys End
    wait_for 10 sim_is send3 7 || fail "$lang: End after the box left USB5/6 at $(sim_value send3)"
  done

  # ---- USB5/6 by type-ahead: Alt+Down, m moves the highlight to MIC, Tab takes it and moves on
  mark_events
  keys alt+Down
  wait_for 10 lists_are 1 || fail "$lang: Alt+Down opened no list"
  expect_event "$lang: the list pops up again" 'popupstart MixerPopMenu client 0: list "USB5/6 :"'
  keys m
  expect_event "$lang: m highlights MIC" 'focus MixerPopMenu client 7: list item "MIC"'
  keys Tab
  wait_for 10 sim_is send3 6 && echo "ok: $lang: Tab took MIC for USB5/6" || fail "$lang: USB5/6 is $(sim_value send3)"
  wait_for 10 lists_are 0 || fail "$lang: Tab left the list open"
  expect_event "$lang: the box reads MIC" 'valuechange #32770 client 7: combo box "USB5/6 :" = "MIC"'
  expect_event "$lang: the focus is back on the box" 'focus #32770 client 7: combo box "USB5/6 :" = "MIC"'
  expect_event "$lang: then on the next box" 'focus #32770 client 8: combo box "USB7/8 :"'
  echo "events of $lang: open the list, m, Tab:"; events_since_mark
  keys shift+Tab

  # ---- ASIO: Ctrl+Tab, Tab to the slider, PageDown: 4 + 4 blocks = 512 samples, as a trackbar's
  mark_events
  keys ctrl+Tab
  expect_event "$lang: the ASIO tab is focused" 'focus #32770 object 1 3: page tab "ASIO"'
  compare_tree a11y-asio$suffix
  mark_events
  keys Tab
  expect_event "$lang: the slider is focused" 'focus #32770 client 4: slider'
  [ "$lang" == en ] && { shoot_client a11y-focus-slider; compare_reference a11y-focus-slider; }
  mark_events
  keys Next
  wait_for 10 blocks_are 8/8 && echo "ok: $lang: PageDown wrote 8 blocks to both drivers' keys" || fail "$lang: blocks $(blocks)"
  wait_for 10 notices_are 1 && echo "ok: $lang: one notice at the key's release" || fail "$lang: notices $(notices)"
  expect_event "$lang: the slider's value changed" 'valuechange #32770 client 4: slider'
  has_event '= "512' || fail "$lang: the slider's value does not read 512 samples"

  # ---- "Standard Setting": Tab, Space
  mark_events
  keys Tab
  expect_event "$lang: the button is focused" 'focus #32770 client 6: push button'
  [ "$lang" == en ] && { shoot_client a11y-focus-button; compare_reference a11y-focus-button; }
  mark_events
  keys space
  wait_for 10 blocks_are 4/4 && echo "ok: $lang: Space pressed Standard Setting" || fail "$lang: blocks $(blocks)"
  wait_for 10 notices_are 2 && echo "ok: $lang: and the driver heard of it" || fail "$lang: notices $(notices)"
  expect_event "$lang: the slider reads the standard size" 'valuechange #32770 client 4: slider'

  # ---- The driver in use locks the page: the slider and the button unavailable (state change),
  #      the overlay message an alert, the focus on the tab strip, no key taken
  mark_events
  stop_host
  start_host --mutex "$MUTEX32"
  expect_event_matching "$lang: the slider turns unavailable" '^statechange #32770 client 4: slider .*\[unavailable\]'
  expect_event_matching "$lang: the button turns unavailable" '^statechange #32770 client 6: push button .*\[unavailable\]'
  expect_event "$lang: the overlay message is an alert" 'alert #32770 client 7: alert "'
  expect_event "$lang: the focus passes to the tab strip" 'focus #32770 object 1 3: page tab "ASIO"'
  compare_tree a11y-asio-locked$suffix
  mark_events
  keys Tab Up Prior End space Return ctrl+Tab
  expect_event "$lang: locked, the keys reach the tab strip only" 'focus #32770 object 1 4: page tab "About"'
  expect_eq "$lang: locked, no key wrote" 4/4 "$(blocks)"
  expect_eq "$lang: locked, the driver heard nothing" 0 "$(notices)"
  mark_events
  keys ctrl+shift+Tab
  expect_event "$lang: back on the locked page" 'focus #32770 object 1 3: page tab "ASIO"'
  mark_events
  stop_host
  start_host
  expect_event_matching "$lang: unlocked, the slider is available again" '^statechange #32770 client 4: slider .*\[focusable\]'
  expect_event_matching "$lang: unlocked, the button is available again" '^statechange #32770 client 6: push button .*\[focusable\]'

  # ---- About: Ctrl+Tab
  mark_events
  keys ctrl+Tab
  expect_event "$lang: the About tab is focused" 'focus #32770 object 1 4: page tab "About"'
  compare_tree a11y-about$suffix

  stop_events
  close_utility "$A11Y_TITLE"
  expect_eq "$lang: the About tab was saved" 3 "$(reg_value "$SETTINGS" Tab)"
  stop_host
  reg_delete_key 'HKLM\Software\Velmora\QX-7000' /reg:32
}

run_language en
run_language ja
finish
