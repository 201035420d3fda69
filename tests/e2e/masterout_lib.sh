# Shared by the master-out utility's end-to-end tests (64-bit build): the real
# Velmora_MIX_ASIO_Config.exe with the stand-in library, the stand-in ASIO driver registered as
# "Velmora MIX ASIO x64", and the driver host playing the players' driver.
#   source "$(dirname "$0")/masterout_lib.sh" BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$1"
UTILITY=$BUILD_DIR/masterout_config/Velmora_MIX_ASIO_Config.exe
TITLE="RI VADEZE ZAV ASIO Settings Utility"
ASIO_TOOL=$BUILD_DIR/sim/asio_driver/qxsim-asio.exe
DRIVER_NAME="Velmora MIX ASIO x64"
SIM_DIR="$WINEPREFIX/drive_c/ProgramData/Velmora/MIX Simulator"
SIM_STATE="$SIM_DIR/masterout-state.txt"
SIM_CALLS="$SIM_STATE.calls"
DEVICE_DIR="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Velmora/decklane"
DEVICE_FILE="$DEVICE_DIR/pcmasterout_device.txt"
HOST_LOG_WIN='C:\ProgramData\Velmora\MIX Simulator\players-driver.log'
HOST_LOG="$SIM_DIR/players-driver.log"
HOST_PID=""

cleanup() {
  local p
  for p in "${UTIL_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wine_run taskkill /F /IM Velmora_MIX_ASIO_Config.exe >/dev/null 2>&1 || true
  stop_host
  # Other tests of the prefix expect no driver registered.
  [ -z "$DRIVER_REGISTERED" ] || unregister_driver
}
trap cleanup EXIT

DRIVER_REGISTERED=""
register_driver() {
  wine_run "$ASIO_TOOL" register "$DRIVER_NAME" >/dev/null 2>&1 || fail "could not register the driver"
  DRIVER_REGISTERED=1
}
unregister_driver() { wine_run "$ASIO_TOOL" unregister "$DRIVER_NAME" >/dev/null 2>&1 || true; }

start_host() {  # [args...]: the players' driver (its window, mutexes), recording what it receives
  stop_host
  rm -f "$HOST_LOG"
  local out=$SHOTS/host.out
  : >"$out"
  wine_run "$ASIO_TOOL" host --log "$HOST_LOG_WIN" "$@" </dev/null >"$out" 2>&1 &
  HOST_PID=$!
  # A first start in a fresh prefix can take long on a busy machine: the bound only ends a hang.
  wait_for 90 grep -q ready "$out" || { fail "driver host not ready"; return 1; }
}
stop_host() {
  [ -n "$HOST_PID" ] || return 0
  wine_run "$ASIO_TOOL" stop >/dev/null 2>&1 || true
  wait_exit "$HOST_PID" 10 || kill "$HOST_PID" 2>/dev/null || true
  HOST_PID=""
}
driver_messages() { grep -c 'message=0x8001 wParam=0x0 lParam=0x0' "$HOST_LOG" 2>/dev/null || true; }

sim_reset() {  # key=value lines of the stand-in library's state; the call record emptied
  mkdir -p "$SIM_DIR"
  printf '%s\n' "$@" >"$SIM_STATE"
  rm -f "$SIM_CALLS"
}
sim_setters() { grep -E '^VLM_set' "$SIM_CALLS" 2>/dev/null | tr '\n' ';' || true; }

device_folder() { mkdir -p "$DEVICE_DIR"; rm -f "$DEVICE_FILE"; }
device_file_hex() { [ -f "$DEVICE_FILE" ] && od -An -tx1 -v "$DEVICE_FILE" | tr -d ' \n' || echo missing; }
write_device_file() {  # TEXT: the file as the utility writes it (UTF-16 LE with its mark)
  mkdir -p "$DEVICE_DIR"
  { printf '\xff\xfe'; printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; } >"$DEVICE_FILE"
}

CONTROLS=""
read_controls() { CONTROLS=$(probe controls "$TITLE"); }
control() {  # ID FIELD: a field of a control's line from the last read_controls
  local line; line=$(grep -E "^id=$1 " <<<"$CONTROLS" | head -1)
  if [ "$2" == text ]; then sed -n 's/.* text=//p' <<<"$line"; else field "$2" "$line"; fi
}
click_control() {  # ID: a real click on the control's centre
  read_controls
  local c; c=$(control "$1" center)
  [ -n "$c" ] || { fail "no control $1"; return 1; }
  local desk X Y geometry
  desk=$(desktop_window)
  geometry=$(xdotool getwindowgeometry --shell "$desk")
  X=$(sed -n 's/^X=//p' <<<"$geometry"); Y=$(sed -n 's/^Y=//p' <<<"$geometry")
  pointer_to $((X + ${c%,*})) $((Y + ${c#*,})) click 1
  sleep 0.4
}
wait_control() {  # ID FIELD VALUE [seconds]: polls the dialog's controls until the field has the value
  local i=0 limit=$(( ${4:-20} * 4 ))
  while :; do
    read_controls
    [ "$(control "$1" "$2")" == "$3" ] && return 0
    i=$((i + 1)); [ $i -ge $limit ] && return 1
    sleep 0.25
  done
}
expect_control() {  # what ID FIELD VALUE
  wait_control "$2" "$3" "$4" 3 || true
  expect_eq "$1" "$4" "$(control "$2" "$3")"
}
in_use_start() {  # host args...: a start while the driver host holds the in-use mutex shows message 9 and ends
  start_host "$@"
  start_utility
  wait_utility_window "$TITLE" || true
  read_controls
  grep -q "text=The device is in use, so settings cannot be made." <<<"$CONTROLS" || fail "no message 9: $CONTROLS"
  probe close "$TITLE" >/dev/null
  wait_exit "$LAST_PID" 15 || fail "copy did not end after message 9"
  stop_host
  if [ -f "$SIM_CALLS" ]; then fail "library started while the driver is in use: $(cat "$SIM_CALLS")"; fi
}
start_dialog() {  # [args...]: starts the utility and waits for its dialog
  start_utility "$@"
  wait_utility_window "$TITLE"
}
