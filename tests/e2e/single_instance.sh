#!/usr/bin/env bash
# A second start brings the running copy to the front and ends without a window.
source "$(dirname "$0")/lib.sh" "$1"
reset_settings
start_utility
wait_utility_window
first=$LAST_PID

# Another window takes the foreground for 9 s; meanwhile the second copy starts and ends.
probe front "$TITLE" 9000 >"$SHOTS/front.txt" &
front=$!
sleep 1.5
start_utility
second=$LAST_PID
wait_exit "$second" 15 && echo "ok: second copy ended" || fail "second copy still runs"
expect_eq "windows after the second start" 1 "$(probe count "$TITLE")"
wait "$front" || true
expect_eq "running copy brought to the front" 1 "$(field foreground "$(cat "$SHOTS/front.txt")")"

LAST_PID=$first
close_utility
finish
