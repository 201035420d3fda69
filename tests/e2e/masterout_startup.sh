#!/usr/bin/env bash
# Master-out utility start-up: a single instance (also while the first shows an error message),
# the missing and the in-use driver, the library started and stopped once.
source "$(dirname "$0")/masterout_lib.sh" "$1"
sim_reset "blocks=4"
device_folder

echo "== driver missing: message 11, a second copy ends silently meanwhile"
unregister_driver
start_utility
first=$LAST_PID
wait_utility_window "$TITLE" || true
read_controls
grep -q "text=The Velmora MIX ASIO drivers have not been installed." <<<"$CONTROLS" || fail "no message 11: $CONTROLS"
start_utility
wait_exit "$LAST_PID" 15 || fail "second copy did not end while the first showed its message"
expect_eq "windows titled '$TITLE'" 1 "$(probe count "$TITLE")"
probe close "$TITLE" >/dev/null
wait_exit "$first" 15 || fail "first copy did not end after its message"
[ -f "$SIM_CALLS" ] && fail "library started without a driver: $(cat "$SIM_CALLS")"

echo "== driver in use: message 9"
register_driver
in_use_start --mutex 'Global\NTVelmoraMIX_ASIO' --no-window

echo "== the dialog; a second copy ends without a window"
start_dialog
first=$LAST_PID
read_controls
expect_eq "samples text" "256 Sample" "$(control 1004 text)"
start_utility
wait_exit "$LAST_PID" 15 || fail "second copy did not end"
expect_eq "windows titled '$TITLE'" 1 "$(probe count "$TITLE")"
LAST_PID=$first
close_utility "$TITLE"
expect_eq "library calls: started before the stored settings and the devices are read" "VLM_Initialize;VLM_getRegBlockNum;VLM_getRegByteNum;VLM_getRegToggleNum;VLM_getRegSampleRate;VLM_getDeviceListCount;VLM_Finalize;" "$(sed 's/ .*//' "$SIM_CALLS" | tr '\n' ';')"
finish
