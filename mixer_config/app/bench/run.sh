#!/bin/sh
# Runs the frame benchmark under wine: run.sh BUILD_DIR [ms per measurement]
# BUILD_DIR is a Windows (i686) build; needs an X display (DISPLAY).
set -e
build=$(cd "${1:?usage: run.sh BUILD_DIR [ms]}" && pwd)
root=$(cd "$(dirname "$0")/../../.." && pwd)
exe=$build/mixer_config/app/bench/frame_bench.exe
[ -f "$exe" ] || { echo "no $exe (cmake --build $build --target frame_bench)" >&2; exit 1; }
exec "$root/cmake/wine/wine-run.sh" --prefix="${QX_WINE_PREFIX:-$build/wineprefix}" "$exe" ${2:+"$2"}
