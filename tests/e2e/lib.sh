# Shared by the end-to-end tests: start the real programs under wine on the test display,
# observe them from outside (winprobe, the registry, screenshots) and drive them with real input.
#   source "$(dirname "$0")/lib.sh" BUILD_DIR
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 77; }
BUILD_DIR=$(cd "$1" && pwd)
SRC_DIR=${QX_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
export WINEPREFIX=${QX_WINE_PREFIX:-$BUILD_DIR/wineprefix}
export WINEDEBUG=-all
UTILITY=$BUILD_DIR/mixer_config/QX-7000_Config.exe
# Run side by side (isolated.sh), the utility and its library are a copy of the test's own, so
# that a test may take the library away without another test noticing.
if [ -n "${QX_E2E_WORK:-}" ] && [ -f "$UTILITY" ]; then
  mkdir -p "$QX_E2E_WORK/program"
  cp "$UTILITY" "$BUILD_DIR/mixer_config/QX-7000Setup.dll" "$QX_E2E_WORK/program/"
  UTILITY=$QX_E2E_WORK/program/QX-7000_Config.exe
fi
UTILITY_LIBRARY=$(dirname "$UTILITY")/QX-7000Setup.dll
TITLE="QX-7000 Setting Utility"
SETTINGS='HKCU\Software\Velmora\QX-7000'
SHOTS=${QX_E2E_WORK:-$BUILD_DIR}/e2e-shots
REFERENCE_DIR=$SRC_DIR/tests/e2e/reference
mkdir -p "$SHOTS"
UTIL_PIDS=()
FAILURES=0

wine_run() { "$SRC_DIR/cmake/wine/wine-run.sh" "$@"; }
probe() { wine_run "$BUILD_DIR/tools/winprobe.exe" "$@" 2>/dev/null | tr -d '\r'; }
field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }

fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
expect_eq() {  # what expected actual
  if [ "$2" == "$3" ]; then echo "ok: $1 = $3"; else fail "$1: expected '$2', got '$3'"; fi
}
expect_soon() {  # what expected command...: expect_eq once the command prints the expected value (30 s at most)
  local got
  wait_for 30 prints "$2" "${@:3}" || true
  expect_eq "$1" "$2" "$got"
}
prints() {  # expected command...: does the command print the expected value? (it sets $got)
  got=$("${@:2}"); [ "$got" == "$1" ]
}
finish() {
  cleanup
  [ "$FAILURES" -eq 0 ] && { echo "PASS"; exit 0; } || { echo "$FAILURES failure(s)"; exit 1; }
}

start_utility() {  # [args...]: starts QX-7000_Config.exe in the background
  wine_run "$UTILITY" "$@" </dev/null >/dev/null 2>&1 &
  UTIL_PIDS+=($!)
  LAST_PID=$!
}
wait_utility_window() { WINDOW=$(probe wait "${1:-$TITLE}" "${2:-60000}") || { fail "no window '${1:-$TITLE}'"; return 1; }; }
wait_state() {  # FIELD VALUE [seconds]: polls the window until FIELD has VALUE; sets WINDOW
  local i=0 limit=$(( ${3:-20} * 4 ))
  while :; do
    WINDOW=$(probe info "$TITLE") || true
    [ "$(field "$1" "$WINDOW")" == "$2" ] && return 0
    i=$((i + 1)); [ $i -ge $limit ] && return 1
    sleep 0.25
  done
}
wait_for() {  # seconds command...: polls until the command succeeds (in this shell: it may set variables)
  # The bound only ends a hang: never below 30 s, as a busy two-core machine can be that slow.
  local i=0 limit=$(( ($1 > 30 ? $1 : 30) * 4 )); shift
  until "$@"; do i=$((i + 1)); [ $i -ge $limit ] && return 1; sleep 0.25; done
}
wait_exit() {  # pid [seconds]: true when the process ended in time
  local i=0 limit=$(( ${2:-15} * 10 ))
  while kill -0 "$1" 2>/dev/null; do i=$((i + 1)); [ $i -gt $limit ] && return 1; sleep 0.1; done
  return 0
}
restart_at_dpi() {  # N: ends every program of the prefix and its server, sets N DPI, starts it again
  # Wine reads the DPI once, when the server starts; a test of several DPIs pays one restart each.
  wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
  python3 "$SRC_DIR/tests/e2e/prefix_dpi.py" "$WINEPREFIX" "$1" 1600x1400 || { fail "could not set $1 DPI"; return 1; }
  QX_E2E_DPI=$1
  wine_run cmd /c exit 0 >/dev/null 2>&1 || fail "the prefix did not start again at $1 DPI"
}
close_utility() {  # closes the window as the close box does and waits for the process
  probe close "${1:-$TITLE}" >/dev/null || true
  wait_exit "$LAST_PID" 15 || fail "utility did not end after close"
  probe gone "${1:-$TITLE}" 30000 >/dev/null || fail "window still there after close"
}
cleanup() {
  local p
  for p in "${UTIL_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  # The utility's own process is a wine child; make sure none outlives the test.
  wine_run taskkill /F /IM QX-7000_Config.exe >/dev/null 2>&1 || true
}
trap cleanup EXIT

# ---- the simulated mixer ----
SIM_TOOL=$BUILD_DIR/sim/mixer/qx7000-sim.exe
sim() { wine_run "$SIM_TOOL" "$@" >/dev/null 2>&1 || fail "qx7000-sim $*"; }
# Animated areas of the routing pages: the pulsing outline over the mixer picture.
PULSE_AREA=383,92,160,164

# ---- registry ----
reg_value() {  # KEY NAME [reg-view-flag]: prints the value as a decimal number, or "missing"
  local out
  out=$(wine_run reg query "$1" /v "$2" ${3:-} 2>/dev/null | tr -d '\r' | grep -E "^\s+$2\s" || true)
  if [ -z "$out" ]; then echo missing; return; fi
  local v=$(( $(awk '{print $3}' <<<"$out") ))
  [ "$v" -ge 2147483648 ] && v=$((v - 4294967296))   # REG_DWORD as a signed number
  echo "$v"
}
reg_set_dword() {  # KEY NAME VALUE [view]: VALUE may be negative or hex
  local v=$(( $3 ))
  [ "$v" -lt 0 ] && v=$((v + 4294967296))
  wine_run reg add "$1" /v "$2" /t REG_DWORD /d "$(printf '0x%08X' "$v")" /f ${4:-} >/dev/null 2>&1 \
    || fail "could not write $1 $2"
}
reg_delete_key() { wine_run reg delete "$1" /f ${2:-} >/dev/null 2>&1 || true; }
reset_settings() {
  reg_delete_key "$SETTINGS"
  reg_delete_key 'HKLM\Software\Velmora\QX-7000' /reg:32
}

# ---- screen and input ----
desktop_window() { xdotool search --onlyvisible --name '^Default - Wine desktop$' | tail -1; }
client_origin() {  # sets OX OY (root coordinates of the client's top left) from $WINDOW
  local desk X Y
  desk=$(desktop_window)
  [ -n "$desk" ] || { fail "no wine desktop window on $DISPLAY"; return 1; }
  local geometry; geometry=$(xdotool getwindowgeometry --shell "$desk")
  X=$(sed -n 's/^X=//p' <<<"$geometry"); Y=$(sed -n 's/^Y=//p' <<<"$geometry")
  local o; o=$(field origin "$WINDOW")
  OX=$((X + ${o%,*})); OY=$((Y + ${o#*,}))
}
pointer_to() {  # X Y [xdotool commands...]: the pointer to root (X, Y), then the commands
  # xdotool's --sync waits 15 s for a move to where the pointer already is: move only when needed.
  local at
  at=$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | paste -sd,)
  if [ "$at" == "$1,$2" ]; then
    [ $# -le 2 ] || xdotool "${@:3}"
  else
    xdotool mousemove --sync "$1" "$2" "${@:3}"
  fi
}
click_client() {  # x y: a real click at client coordinates of $WINDOW
  client_origin
  pointer_to $((OX + $1)) $((OY + $2)) click 1
  # Park the pointer in a corner of the body: wine gives the keys to the window under it.
  pointer_to $((OX + 590)) $((OY + 550))
  sleep 0.3
}
area_has() {  # blue|red|yellow X Y W H: does $SHOTS/$LAST_SHOT.png show that colour there?
  convert "$SHOTS/$LAST_SHOT.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 rgb:- | python3 -c '
import sys
kind, raw = sys.argv[1], sys.stdin.buffer.read()
test = {"blue": lambda r, g, b: b > r + 80 and b > g + 40,
        "red": lambda r, g, b: r > g + 100 and r > b + 100,
        "yellow": lambda r, g, b: r > 180 and g > 140 and b < 90}[kind]
sys.exit(0 if any(test(*raw[i:i + 3]) for i in range(0, len(raw) - 2, 3)) else 1)' "$1"
}
press_key() { xdotool key "$1"; sleep 0.3; }
shoot_client() {  # name: saves the client area of $WINDOW as $SHOTS/name.png
  client_origin
  local c; c=$(field client "$WINDOW")
  sleep "${SHOT_SETTLE:-0.4}"
  import -window root -crop "${c}+${OX}+${OY}" +repage "$SHOTS/$1.png"
  LAST_SHOT=$1
}
shows_reference() {  # name reference [compare args]: a new screenshot that matches the reference
  SHOT_SETTLE=0 shoot_client "$1"
  python3 "$SRC_DIR/tests/e2e/compare_images.py" "$REFERENCE_DIR/$2.png" "$SHOTS/$1.png" "${@:3}" >/dev/null 2>&1
}
shows_steady() {  # name: a new screenshot that is the same as the one before it (what is shown has settled)
  [ -f "$SHOTS/$1.png" ] && cp "$SHOTS/$1.png" "$SHOTS/$1.before.png"
  SHOT_SETTLE=0 shoot_client "$1"
  [ -f "$SHOTS/$1.before.png" ] && python3 "$SRC_DIR/tests/e2e/compare_images.py" "$SHOTS/$1.before.png" "$SHOTS/$1.png" 0 >/dev/null 2>&1
}
wait_reference() {  # name [reference [compare args]]: compare_reference once the window shows it (30 s at most)
  if [ -n "${QX_UPDATE_REFERENCES:-}" ]; then
    # The reference is to be written: the window's picture once it holds still.
    rm -f "$SHOTS/$1.png" "$SHOTS/$1.before.png"
    wait_for 10 shows_steady "$1" || true
    rm -f "$SHOTS/$1.before.png"
  else
    wait_for 10 shows_reference "$1" "${2:-$1}" "${@:3}" || true
  fi
  compare_reference "$@"
}
compare_reference() {  # name [reference [--ignore X,Y,W,H ...]]: $SHOTS/name.png against a reviewed reference
  local ref=$REFERENCE_DIR/${2:-$1}.png
  if [ -n "${QX_UPDATE_REFERENCES:-}" ]; then
    mkdir -p "$REFERENCE_DIR"; cp "$SHOTS/$1.png" "$ref"; echo "reference written: $ref"; return
  fi
  [ -f "$ref" ] || { fail "no reference image $ref"; return; }
  python3 "$SRC_DIR/tests/e2e/compare_images.py" "$ref" "$SHOTS/$1.png" "${@:3}" || fail "screenshot $1 differs from its reference"
}
