# Shared by the ASIO page's end-to-end tests (sourced after lib.sh): the stand-in driver's tool,
# a driver host that records what its window receives, the drivers' keys and real pointer drags.
ASIO_TOOL=$BUILD_DIR/sim/asio_driver/qxsim-asio.exe
SIM_TOOL=$BUILD_DIR/sim/mixer/qx7000-sim.exe
DRIVER=${DRIVER:-QX-7000 ASIO}
KEY32='HKCU\SOFTWARE\QX-7000 ASIO'
KEY64='HKCU\SOFTWARE\QX-7000 ASIO 64bit'
MUTEX32='Global\NTQX-7000_ASIO'
MUTEX64='Global\NTQX-7000_ASIO64'
HOST_LOG=$SHOTS/asio-host-$$.log
HOST_PID=

asio() { wine_run "$ASIO_TOOL" "$@" </dev/null >/dev/null 2>&1; }
sim() { wine_run "$SIM_TOOL" "$@" </dev/null >/dev/null 2>&1; }

start_host() {  # [host options]: a running driver that logs every message its window gets
  : >"$HOST_LOG"
  local out=$SHOTS/asio-host-$$.out
  : >"$out"
  wine_run "$ASIO_TOOL" host --log "$(winepath -w "$HOST_LOG" 2>/dev/null)" "$@" </dev/null >"$out" 2>&1 &
  HOST_PID=$!
  wait_for 90 grep -q ready "$out" || { fail "driver host did not start"; return 1; }
}
stop_host() {
  [ -n "$HOST_PID" ] || return 0
  asio stop
  wait_exit "$HOST_PID" 10 || fail "driver host did not stop"
  HOST_PID=
}
notices() { grep -c '^message=0x8001 wParam=0x0 lParam=0x0$' "$HOST_LOG" || true; }

knob_x() { echo $((316 + 6 * $1)); }  # the knob's middle at n blocks
drag() {  # x0 y x1: press at (x0, y), move to x1 in three steps, release
  client_origin
  pointer_to $((OX + $1)) $((OY + $2)) mousedown 1
  sleep 0.2
  local step
  for step in 1 2 3; do
    pointer_to $((OX + $1 + ($3 - $1) * step / 3)) $((OY + $2))
    sleep 0.1
  done
  xdotool mouseup 1
  sleep 0.4
}
point() {  # x y: the pointer to client (x, y)
  client_origin
  pointer_to $((OX + $1)) $((OY + $2))
  sleep 0.3
}
blocks() { echo "$(reg_value "$KEY32" blockNum)/$(reg_value "$KEY64" blockNum)"; }

reset_asio() {  # no driver registered, no driver keys, mixer connected, ASIO page at start
  stop_host
  asio unregister "$DRIVER"
  reg_delete_key "$KEY32"
  reg_delete_key "$KEY64"
  reset_settings
  sim reset
  reg_set_dword "$SETTINGS" Tab 2
}
asio_cleanup() {
  stop_host
  asio unregister "$DRIVER"
  reg_delete_key "$KEY32"
  reg_delete_key "$KEY64"
  sim reset
}
