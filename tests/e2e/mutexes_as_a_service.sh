#!/usr/bin/env bash
# The mixer utility's presence tests against mutexes made as a service, another user or an
# elevated program makes them (their DACL grants everyone else SYNCHRONIZE only): each counts
# as present. The instance mutex: a start is a second copy, a command hands over (and finds no
# window to answer it); the driver's in-use mutex locks the ASIO page.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/asio_lib.sh"
trap 'asio_cleanup; cleanup' EXIT

reset_asio
asio register "$DRIVER"

echo "== the instance mutex"
start_host --service-mutex 'NTQX-7000_ASIO_SETTING' --no-window
start_utility
wait_exit "$LAST_PID" 15 && echo "ok: the start ended as a second copy" || fail "the start runs beside the mutex"
expect_eq "windows after the start" 0 "$(probe count "$TITLE")"
target=$SHOTS/service-mutex-$$.qx7000
rm -f "$target"
set +e
wine_run "$UTILITY" /save "$(winepath -w "$target" 2>/dev/null)" </dev/null >/dev/null 2>&1
rc=$?
set -e
expect_eq "a command: the running copy does not answer" 6 "$rc"
[ -e "$target" ] && fail "the command saved alone beside the running copy's mutex"
stop_host

echo "== the 32-bit driver's in-use mutex"
start_host --service-mutex "$MUTEX32"
start_utility
wait_utility_window
point 590 550
wait_reference asio-service-in-use asio-in-use
drag "$(knob_x 4)" 397 $(( $(knob_x 4) + 60 ))
expect_soon "locked: a drag writes nothing" missing/missing blocks
stop_host
point 590 550
wait_reference asio-service-unlocked asio-page
close_utility
finish
