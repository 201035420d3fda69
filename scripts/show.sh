#!/usr/bin/env bash
# Builds the mixer setting utility and starts it under wine on the simulated mixer.
# With a display it shows the window; without one it runs on a virtual display, saves a
# screenshot and says where.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
source "$root/scripts/env.sh"
build=${QX_BUILD_DIR:-$root/build}
dir=$build/win32

headless=
if [ -z "${DISPLAY:-}" ]; then headless=1; qx_start_display; fi
mkdir -p "$build"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686.cmake" \
      -DQX_WINE_PREFIX="$build/wineprefix" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "$(nproc)" --target QX-7000_Config winprobe wine-keeper qx7000_sim_tool qxsim_asio_tool qx7000sim_audio
export WINEPREFIX=$build/wineprefix
run() { "$root/cmake/wine/wine-run.sh" "$@"; }

# The stand-in audio driver, so that the window shows the mixer's input selectors (it stays in
# the prefix, as the test suite leaves it).
sh "$root/sim/audio_driver/install.sh" "$WINEPREFIX" "$dir/sim/audio_driver" </dev/null >"$dir.audio-driver.log" 2>&1 \
  || echo "the stand-in audio driver did not install (see $dir.audio-driver.log): no selector positions"

# The stand-in ASIO driver, registered as the mixer's 32-bit driver while the utility runs, so that
# the ASIO page is usable (the tests expect no driver registered).
asio_tool=$dir/sim/asio_driver/qxsim-asio.exe
run "$asio_tool" register "QX-7000 ASIO" </dev/null >/dev/null 2>&1 || true
trap 'run "$asio_tool" unregister "QX-7000 ASIO" </dev/null >/dev/null 2>&1 || true; [ -z "$headless" ] || qx_stop_display' EXIT
echo "Stand-in ASIO driver: $root/cmake/wine/wine-run.sh $dir/sim/asio_driver/qxsim-asio.exe register|unregister|host|stop|rate ..."
echo "Simulated mixer: edit its state with"
echo "  $root/cmake/wine/wine-run.sh $dir/sim/mixer/qx7000-sim.exe show|plug|unplug|port A|B|..."
if [ -z "$headless" ]; then
  run "$dir/mixer_config/QX-7000_Config.exe" "$@"
  exit 0
fi

run "$dir/mixer_config/QX-7000_Config.exe" "$@" </dev/null >/dev/null 2>&1 &
utility=$!
title="QX-7000 Setting Utility"
probe() { run "$dir/tools/winprobe.exe" "$@" 2>/dev/null | tr -d '\r'; }
probe wait "$title" 30000 >/dev/null || { echo "the window did not appear"; exit 1; }
sleep 1
mkdir -p "$build/screenshots"
shot=$build/screenshots/QX-7000_Config.png
desk=$(xdotool search --onlyvisible --name '^Default - Wine desktop$' | tail -1)
import -window "$desk" "$shot"
probe close "$title" >/dev/null || true
wait "$utility" || true
echo "No display: the utility ran on a virtual display. Screenshot: $shot"
