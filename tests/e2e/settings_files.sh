#!/usr/bin/env bash
# Settings files end to end: save through the window's system menu and the real Save dialog,
# change the setup with qx7000-sim and the registry, load it back with Ctrl+O and the real Open
# dialog (the report box), then the command-line forms and their exit codes with a running copy
# (done, busy, hung) and without one (done, bad file, no file, mixer unplugged, a "-Auto" path).
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/asio_lib.sh"
SIM=$BUILD_DIR/sim/mixer/qx7000-sim.exe
sim_out() { wine_run "$SIM" "$@" 2>/dev/null | tr -d '\r'; }
STATE_FILE=$(wine_run winepath -u "$(sim_out path)" 2>/dev/null | tr -d '\r')
sim_value() { sed -n "s/^$1=\([0-9A-Za-z]*\).*/\1/p" "$STATE_FILE"; }
setup() { echo "$(sim_value send1),$(sim_value send2),$(sim_value send3),$(sim_value send4),$(sim_value send5),$(sim_value level)/$(reg_value "$KEY32" blockNum)"; }
FOLDER=${QX_E2E_WORK:-$BUILD_DIR}/e2e-settings
rm -rf "$FOLDER"; mkdir -p "$FOLDER/with-AutoS-1-5-21"
WFOLDER=$(wine_run winepath -w "$FOLDER" 2>/dev/null | tr -d '\r')
command_rc() {  # args...: runs the utility in the foreground from FOLDER; sets RC and OUT
  set +e
  (cd "$FOLDER" && wine_run "$UTILITY" "$@" </dev/null >"$FOLDER/out.txt" 2>&1)
  RC=$?
  set -e
  OUT=$(tr -d '\r' <"$FOLDER/out.txt")
}
# The text of the report box (a static control; its lines run on until the next control's line).
message_text() {
  probe controls "$TITLE" 5000 | awk '/^id=/ { on = 0 } /^id=.* class=Static / && /text=./ { on = 1; sub(/.* text=/, "") } on'
}

reset_asio
asio register "$DRIVER"
reg_delete_key "$SETTINGS"
sim reset send 1 7 send 2 4 send 3 3 send 4 0 send 5 8 level 2
reg_set_dword "$KEY32" blockNum 9
reg_set_dword "$SETTINGS" Tab 1

# ---- the window: save through the system menu ----
start_utility
wait_utility_window
first=$LAST_PID
client_origin
pointer_to $((OX + 590)) $((OY + 550))
xdotool key alt+space
probe menu "$TITLE" 10000 >/dev/null || fail "Alt+Space opened no system menu"
xdotool key Up Up Return   # from the first item up to the last but one: "Save settings…"
probe wait "Save As" 30000 >/dev/null || fail "no Save dialog from the system menu"
xdotool type --delay 20 "$WFOLDER\\club"
xdotool key Return
wait_for 10 test -f "$FOLDER/club.qx7000" || fail "the save wrote no club.qx7000 (extension added)"
expect_eq "save dialog gone" 0 "$(probe count "Save As")"
head -1 "$FOLDER/club.qx7000" | tr -d '\r' | grep -qx 'QX-7000 settings file, format 1' && echo "ok: header" || fail "header"
grep -q '^USB1/2 = 7 "MASTER"' "$FOLDER/club.qx7000" && echo "ok: USB1/2 saved by index and text" || fail "USB1/2 line: $(cat "$FOLDER/club.qx7000")"
grep -q '^USBOutputLevel = 2 "+6 dB"' "$FOLDER/club.qx7000" && echo "ok: level saved" || fail "level line"
grep -q '^ASIOBufferBlocks = 9' "$FOLDER/club.qx7000" && echo "ok: buffer saved" || fail "buffer line"
folder=$(wine_run reg query "$SETTINGS" /v SettingsFolder 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ\s*//p' || true)
expect_eq "SettingsFolder" "$WFOLDER" "$folder"

# Ctrl+S asks before overwriting; No keeps the file (a save now would differ: USB9/10 changed).
sim send 5 1
before=$(md5sum <"$FOLDER/club.qx7000")
xdotool key ctrl+s
probe wait "Save As" 30000 >/dev/null || fail "no Save dialog from Ctrl+S"
xdotool type --delay 20 "club"; xdotool key Return
# Wine's prompt is titled "Error": "File already exists. Do you want to replace it?"
probe wait "Error" 30000 >/dev/null && echo "ok: overwrite prompt" || fail "no overwrite prompt"
xdotool key n
probe gone "Error" 30000 >/dev/null || fail "overwrite prompt still open"
xdotool key Escape
probe gone "Save As" 30000 >/dev/null || fail "Save dialog still open"
expect_eq "No at the overwrite prompt keeps the file" "$before" "$(md5sum <"$FOLDER/club.qx7000")"
sim send 5 8

# ---- change the setup outside, then load it back with Ctrl+O ----
sim send 1 0 send 2 5 send 5 1 level 0
reg_set_dword "$KEY32" blockNum 20
wait_utility_window
xdotool key ctrl+o
probe wait "Open" 30000 >/dev/null || fail "no Open dialog from Ctrl+O"
xdotool type --delay 20 "club.qx7000"; xdotool key Return
probe gone "Open" 30000 >/dev/null || fail "Open dialog still open"
report=$(message_text)
echo "$report" | grep -q 'USB1/2: MASTER: applied' && echo "ok: report names USB1/2" || fail "report: $report"
echo "$report" | grep -q 'USB7/8: CH4 (Post Trim): already set' && echo "ok: report says already set" || fail "report: $report"
# The report box has the frame's title: the command finds the frame, which says it is busy.
command_rc /load club.qx7000
expect_eq "/load while the report box is open" 5 "$RC"
xdotool key Return
expect_eq "setup after the load" "7,4,3,0,8,2/9" "$(setup)"

# ---- the command line with the running copy ----
sim send 3 5 level 3
command_rc /LOAD club.qx7000
expect_eq "/load through the running copy" 0 "$RC"
expect_eq "setup after /load" "7,4,3,0,8,2/9" "$(setup)"
command_rc /save "$WFOLDER\\cli.qx7000"
expect_eq "/save through the running copy" 0 "$RC"
cmp -s "$FOLDER/club.qx7000" "$FOLDER/cli.qx7000" && echo "ok: same file from the menu and the command" || fail "files differ"
expect_eq "still one window" 1 "$(probe count "$TITLE")"

# Mistyped switches, and ours in another place: a bad command line, nothing handed over.
for args in "/save=x" "/save:x" "/savex x" "/help" "-?" "-save x" "--save x" "club.qx7000 /save"; do
  # shellcheck disable=SC2086 # each row is split into its arguments
  command_rc $args
  expect_eq "'$args' with a running copy" 7 "$RC"
done
expect_eq "setup after the mistyped switches" "7,4,3,0,8,2/9" "$(setup)"
command_rc /load " "
expect_eq "/load of a path that cannot be made absolute" 4 "$RC"

# A read-only file is kept, and a folder deeper than MAX_PATH is saved into whole.
printf 'old contents\r\n' >"$FOLDER/ro.qx7000"; chmod a-w "$FOLDER/ro.qx7000"
command_rc /save ro.qx7000
expect_eq "/save onto a read-only file through the running copy" 4 "$RC"
expect_eq "the read-only file kept" "old contents" "$(tr -d '\r' <"$FOLDER/ro.qx7000")"
deep="h/$(printf 'f%.0s' $(seq 200))/$(printf 'g%.0s' $(seq 94))"
mkdir -p "$FOLDER/$deep"; printf 'old contents\r\n' >"$FOLDER/$deep/k.qx7000"
command_rc /save "$WFOLDER\\${deep//\//\\}\\k.qx7000"
expect_eq "/save into a deep folder through the running copy" 0 "$RC"
cmp -s "$FOLDER/club.qx7000" "$FOLDER/$deep/k.qx7000" && echo "ok: the deep file saved whole" || fail "deep file: $(head -c 200 "$FOLDER/$deep/k.qx7000")"
expect_eq "nothing else in the deep folder" "k.qx7000" "$(ls "$FOLDER/$deep")"

# Busy: a file dialog of the running copy is open.
xdotool key ctrl+o
probe wait "Open" 30000 >/dev/null || fail "no Open dialog"
command_rc /load club.qx7000
expect_eq "/load while a box is open" 5 "$RC"
xdotool key Escape
probe gone "Open" 30000 >/dev/null || fail "Open dialog still open"

# Hung: the running copy's process is stopped. It is ours: the one in this test's wine prefix.
exe=
for p in $(pgrep -f 'QX-7000_Config.exe$' || true); do
  tr '\0' '\n' </proc/"$p"/environ 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && exe=$p
done
if [ -n "$exe" ]; then
  kill -STOP "$exe"
  command_rc /load club.qx7000
  kill -CONT "$exe"
  expect_eq "/load while the copy hangs" 6 "$RC"
else
  fail "no process of the running copy found"
fi
LAST_PID=$first
close_utility

# ---- the command line alone ----
sim send 1 2 send 5 0 level 1
command_rc /load "$WFOLDER\\club.qx7000"
expect_eq "/load alone" 0 "$RC"
expect_eq "no window appeared" 0 "$(probe count "$TITLE")"
expect_eq "setup after /load alone" "7,4,3,0,8,2/9" "$(setup)"
echo "$OUT" | grep -q 'USB1/2: MASTER: applied' && echo "ok: report on the console" || fail "output: $OUT"

cp "$FOLDER/club.qx7000" "$FOLDER/with-AutoS-1-5-21/club.qx7000"
sim send 2 1
command_rc /load "$WFOLDER\\with-AutoS-1-5-21\\club.qx7000"
expect_eq "/load of a -Auto path" 0 "$RC"
expect_eq "the -Auto path is a file" 4 "$(sim_value send2)"

printf 'QX-7000 settings file, format 1\r\nUSB1/2 = 0 "CH1 (Post Trim)"\r\nASIOBufferBlocks = 31\r\n' >"$FOLDER/bad.qx7000"
command_rc /load bad.qx7000
expect_eq "/load of a bad file" 1 "$RC"
echo "$OUT" | grep -q 'Line 3' && echo "ok: the refusal names line 3" || fail "output: $OUT"
expect_eq "nothing applied from the bad file" "7,4,3,0,8,2/9" "$(setup)"

# Each situation of the command alone: its exit code and the exact bytes it writes (UTF-8, CR LF).
truncate -s 10485760 "$FOLDER/big.qx7000"
W=$WFOLDER
usage=$'Usage: QX-7000_Config.exe /save FILE | /load FILE | /?\r\n/save FILE   saves the mixer\'s settings and the ASIO buffer size into FILE.\r\n/load FILE   loads them from FILE.\r\nWhile the utility runs, the running copy does the work.\r\n'
not_loaded() { printf 'The settings were not loaded from %s; nothing was changed.\r\n%s\r\n' "$1" "$2"; }
not_saved() { printf 'The settings could not be saved to %s. A file already there was left as it was.\r\n' "$1"; }
while IFS='|' read -r what code args expected; do
  # shellcheck disable=SC2086 # each row is split into its arguments
  eval "command_rc $args"
  expect_eq "$what: exit code" "$code" "$RC"
  cmp -s <(eval "$expected") "$FOLDER/out.txt" && echo "ok: $what: message bytes" \
    || fail "$what: message $(cat -A "$FOLDER/out.txt"), not $(eval "$expected" | cat -A)"
done <<'ROWS'
a file of 10 MB|1|/load big.qx7000|not_loaded "$W\big.qx7000" "The file is 10 MB or larger."
a missing file|4|/load missing.qx7000|not_loaded "$W\missing.qx7000" "$W\missing.qx7000 cannot be read."
a folder|4|/load with-AutoS-1-5-21|not_loaded "$W\with-AutoS-1-5-21" "$W\with-AutoS-1-5-21 is a folder, not a file."
a bad line|1|/load bad.qx7000|not_loaded "$W\bad.qx7000" "Line 3: ASIOBufferBlocks is out of range (1 to 30)."
a path that cannot be made absolute|4|/load " "|not_loaded " " "  cannot be read."
a save onto a folder|4|/save with-AutoS-1-5-21|not_saved "$W\with-AutoS-1-5-21"
a save into a missing folder|4|/save 'no-such-folder\x.qx7000'|not_saved "$W\no-such-folder\x.qx7000"
a save onto a read-only file|4|/save ro.qx7000|not_saved "$W\ro.qx7000"
/load without a file|7|/load|printf '%s' "$usage"
a mistyped switch|7|/save=x|printf '%s' "$usage"
/?|0|/?|printf '%s' "$usage"
ROWS
expect_eq "the read-only file still kept" "old contents" "$(tr -d '\r' <"$FOLDER/ro.qx7000")"
for args in "/save:x" "/savex x" "/help" "-?" "-save x" "--save x" "club.qx7000 /save"; do
  # shellcheck disable=SC2086 # each row is split into its arguments
  command_rc $args
  expect_eq "'$args' alone" 7 "$RC"
done
expect_eq "no window appeared for a bad command line" 0 "$(probe count "$TITLE")"

# One argument that is no switch (a file dropped on the program) still opens the window.
start_utility "$WFOLDER\\club.qx7000"
wait_utility_window && echo "ok: a dropped file opens the window"
close_utility

sim unplug
command_rc /load club.qx7000
expect_eq "/load with the mixer unplugged" 2 "$RC"
sim plug

asio_cleanup
finish
