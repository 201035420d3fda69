#!/bin/sh
# The master-out utility's start against a minimal dialog of its template, and its start-up steps
# one by one, under wine: run.sh BUILD_DIR [RUNS]. BUILD_DIR is a 64-bit Windows build; needs an
# X display (DISPLAY) and, for the mute steps, a sound server (scripts/env.sh qx_start_audio).
set -e
build=$(cd "${1:?usage: run.sh BUILD_DIR [RUNS]}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
bench=$build/masterout_config/bench
[ -f "$bench/masterout_start_bench.exe" ] || { echo "no $bench/masterout_start_bench.exe" >&2; exit 1; }
# The build's own prefix (never ~/.wine: winepath needs it too).
export WINEPREFIX=${QX_WINE_PREFIX:-$(sed -n 's/^QX_WINE_PREFIX:PATH=//p' "$build/CMakeCache.txt")}
run() { "$root/cmake/wine/wine-run.sh" --prefix="$WINEPREFIX" "$@"; }
asio=$build/sim/asio_driver/qxsim-asio.exe
run "$asio" register "Velmora MIX ASIO x64" >/dev/null
trap 'run "$asio" unregister "Velmora MIX ASIO x64" >/dev/null 2>&1 || true' EXIT
run "$bench/masterout_start_bench.exe" compare "${2:-7}" \
  "$(winepath -w "$build/masterout_config/Velmora_MIX_ASIO_Config.exe")" \
  "$(winepath -w "$bench/masterout_minimal_dialog.exe")"
for i in 1 2 3; do
  echo "start-up steps, run $i (a fresh process)"
  run "$bench/masterout_start_bench.exe" phases
done
