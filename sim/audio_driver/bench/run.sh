#!/bin/sh
# Runs the device benchmark under wine: run.sh BUILD_DIR [repetitions]
# BUILD_DIR is a Windows (i686) build whose prefix has the stand-in driver installed
# (ctest -R device_audio_driver_install).
set -e
build=$(cd "${1:?usage: run.sh BUILD_DIR [repetitions]}" && pwd)
root=$(cd "$(dirname "$0")/../../.." && pwd)
exe=$build/sim/audio_driver/bench/device_bench.exe
[ -f "$exe" ] || { echo "no $exe (cmake --build $build --target device_bench)" >&2; exit 1; }
# The prefix the build was configured with (where its tests installed the driver).
prefix=${QX_WINE_PREFIX:-$(sed -n 's/^QX_WINE_PREFIX:PATH=//p' "$build/CMakeCache.txt")}
exec "$root/cmake/wine/wine-run.sh" --prefix="${prefix:-$build/wineprefix}" "$exe" ${2:+"$2"}
