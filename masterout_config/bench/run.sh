#!/usr/bin/env bash
# The master-out utility's start against a minimal dialog of its template, and its start-up steps
# one by one, under wine, at 96 and at 192 DPI: run.sh BUILD_DIR [RUNS] [OTHER_UTILITY.exe ...].
# BUILD_DIR is a 64-bit Windows build; needs an X display (DISPLAY) and, for the mute steps, a
# sound server (scripts/env.sh qx_start_audio). Each DPI runs in a prefix of its own at that DPI
# (tests/e2e/isolated.sh --dpi; QX_BENCH_DPIS="96 192" by default), the minimal dialog at the
# same DPI. OTHER_UTILITY: another build of the utility (with the stand-in library beside it),
# measured in the same runs, e.g. the one before a change.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"  # also when started with sh
set -e
build=$(cd "${1:?usage: run.sh BUILD_DIR [RUNS] [OTHER_UTILITY.exe ...]}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
bench=$build/masterout_config/bench
[ -f "$bench/masterout_start_bench.exe" ] || { echo "no $bench/masterout_start_bench.exe" >&2; exit 1; }
if [ -z "${QX_BENCH_IN_PREFIX:-}" ]; then
  export QX_WINE_PREFIX=${QX_WINE_PREFIX:-$(sed -n 's/^QX_WINE_PREFIX:PATH=//p' "$build/CMakeCache.txt")}
  for dpi in ${QX_BENCH_DPIS:-96 192}; do
    echo "== $dpi DPI"
    QX_BENCH_IN_PREFIX=1 bash "$root/tests/e2e/isolated.sh" "masterout_bench_$dpi" --dpi "$dpi" "$0" "$build" "${@:2}" \
      | grep -v '^isolated:'
  done
  exit 0
fi
# In the prefix isolated.sh made (QX_WINE_PREFIX).
export WINEPREFIX=$QX_WINE_PREFIX
run() { "$root/cmake/wine/wine-run.sh" --prefix="$WINEPREFIX" "$@"; }
asio=$build/sim/asio_driver/qxsim-asio.exe
run "$asio" register "Velmora MIX ASIO x64" >/dev/null
trap 'run "$asio" unregister "Velmora MIX ASIO x64" >/dev/null 2>&1 || true' EXIT
utilities=("$(winepath -w "$build/masterout_config/Velmora_MIX_ASIO_Config.exe")")
for other in "${@:3}"; do utilities+=("$(winepath -w "$other")"); done
run "$bench/masterout_start_bench.exe" compare "${2:-7}" "$(winepath -w "$bench/masterout_minimal_dialog.exe")" \
  "${utilities[@]}"
for i in 1 2 3; do
  echo "start-up steps, run $i (a fresh process)"
  run "$bench/masterout_start_bench.exe" phases
done
