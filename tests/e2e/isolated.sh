#!/usr/bin/env bash
# Runs one end-to-end script on an X display and in a wine prefix of its own, so that end-to-end
# tests run side by side: nothing of the desktop (foreground, pointer, clipboard), the registry,
# the simulated mixer's state or the stand-in driver is shared with another test.
#   isolated.sh NAME [--audio-driver] [--dpi N] SCRIPT BUILD_DIR [ARGS...]
# The prefix is a copy of the template that e2e_prefix_template (prefix_template.sh) made: the
# program folders hard-linked (wine never writes them), everything else copied. The work folder
# build/e2e/NAME (shots, logs, the prefix) stays when the test fails, and goes when it passes.
# --audio-driver: waits, before the script, until the stand-in audio driver has loaded and shows
# the mixer (the driver loads in the background when the prefix's wineserver starts).
# --dpi N: the prefix runs at N DPI (LogPixels) on a virtual desktop of 1600 x 1400 and a display
# that holds it, room for the mixer utility at 200 %; every other test keeps 96 DPI and 1024 x 768.
# The script sees QX_E2E_DPI=N (96 without the option).
set -uo pipefail
name=$1; shift
audio=
dpi=
while :; do
  case "${1:-}" in
    --audio-driver) audio=1; shift ;;
    --dpi) dpi=$2; shift 2 ;;
    *) break ;;
  esac
done
script=$1; build=$(cd "$2" && pwd); shift 2
src=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 77; }
template=${QX_WINE_PREFIX:?}-template
# Made by the fixture e2e_prefix_template; made here when a test runs without it.
bash "$src/tests/e2e/prefix_template.sh" "$build" >/dev/null || { echo "FAIL: no prefix template $template"; exit 1; }

work=$build/e2e/$name
export WINEPREFIX=$work/wineprefix
stop_all() {
  [ -f "$WINEPREFIX.keeper.pid" ] && kill "$(cat "$WINEPREFIX.keeper.pid")" 2>/dev/null
  [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null  # Xvfb has removed its files before the display's lock goes
}
trap stop_all EXIT
if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null; fi
rm -rf "$work"
mkdir -p "$WINEPREFIX/drive_c/windows"
exec 8>"$template.copy-lock"
flock -s 8
# Copy the prefix: the large program folders as hard links, the rest (registry, users, drivers) as files.
linked="system32 syswow64 winsxs"
excludes=()
for d in $linked; do excludes+=(--exclude="./drive_c/windows/$d"); done
(cd "$template" && tar cf - "${excludes[@]}" --exclude=./.qx-template-ready .) | (cd "$WINEPREFIX" && tar xf -) \
  || { echo "FAIL: could not copy $template"; exit 1; }
for d in $linked; do
  [ -d "$template/drive_c/windows/$d" ] && cp -al "$template/drive_c/windows/$d" "$WINEPREFIX/drive_c/windows/"
done
for d in system32/drivers syswow64/drivers; do  # a driver install may overwrite files there
  [ -d "$template/drive_c/windows/$d" ] || continue
  rm -rf "$WINEPREFIX/drive_c/windows/$d" && cp -a "$template/drive_c/windows/$d" "$WINEPREFIX/drive_c/windows/$d"
done
exec 8>&-
cp "$(dirname "$template")/wine-keeper.exe" "$work/" 2>/dev/null
screen=1280x1024x24
if [ -n "$dpi" ]; then
  python3 "$src/tests/e2e/prefix_dpi.py" "$WINEPREFIX" "$dpi" 1600x1400 || { echo "FAIL: could not set $dpi DPI"; exit 1; }
  screen=1700x1500x24
fi
export QX_E2E_DPI=${dpi:-96}

# A display of its own, numbered from 200 (the suite's own display is below). The number is held
# with a lock until this Xvfb has ended, so that no test starts one of the same number while an
# ended one still removes its socket and lock files.
xvfb=
for n in $(seq 200 399); do
  exec 7>"/tmp/.qx-e2e-display-$n.lock"
  flock -n 7 || continue
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    i=0
    while kill -0 "$xvfb" 2>/dev/null && [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
    kill -0 "$xvfb" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ] && break
    kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
    xvfb=
  fi
  exec 7>&-
done
[ -n "$xvfb" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$n
export QX_WINE_PREFIX=$WINEPREFIX QX_E2E_WORK=$work
echo "isolated: display $DISPLAY, prefix $WINEPREFIX"
run() { "$src/cmake/wine/wine-run.sh" "$@"; }
run cmd /c exit 0 >/dev/null 2>&1 || { echo "FAIL: the prefix copy does not start"; exit 1; }
if [ -n "$audio" ]; then
  tool=$build/sim/audio_driver/qx7000sim-audio.exe
  run "$tool" install >"$work/audio-driver.log" 2>&1 \
    || { echo "FAIL: the stand-in audio driver did not come up"; cat "$work/audio-driver.log"; exit 1; }
fi
bash "$script" "$build" "$@"
rc=$?
stop_all
trap - EXIT
[ "$rc" -eq 0 ] && rm -rf "$work"
exit "$rc"
