#!/usr/bin/env bash
# The master-out utility's presence tests against mutexes made as a service or an elevated copy
# makes them (their DACL grants everyone else SYNCHRONIZE only): its instance mutex means another
# copy (the start ends without a word, also where it cannot make the mutex itself), the driver's
# in-use mutex means message 9. The same mutexes made plainly: masterout_startup.sh.
source "$(dirname "$0")/masterout_lib.sh" "$1"
sim_reset "blocks=4"
device_folder
register_driver

# An elevated copy's mutex; a name held by another kind of object, under which the utility
# cannot make its mutex (nor open one): both mean another copy, the start ends silently.
for holder in --service-mutex --event; do
  echo "== the instance mutex's name held ($holder)"
  start_host "$holder" 'Global\NTVelmoraMIXASIOConfig' --no-window
  start_utility
  wait_exit "$LAST_PID" 15 && echo "ok: the start ended as a second copy" || fail "the start runs beside $holder"
  expect_eq "windows titled '$TITLE'" 0 "$(probe count "$TITLE")"
  [ -f "$SIM_CALLS" ] && fail "library started beside another copy: $(cat "$SIM_CALLS")"
  stop_host
done

echo "== the driver's in-use mutex of a service: message 9"
in_use_start --service-mutex 'Global\NTVelmoraMIX_ASIO' --no-window
finish
