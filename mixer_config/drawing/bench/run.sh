#!/bin/sh
# Runs the drawing kit's benchmark under wine: run.sh BUILD_DIR [ms per operation]
# BUILD_DIR is a Windows (i686) build; needs an X display (DISPLAY), as every GDI program under wine.
set -e
build=$(cd "${1:?usage: run.sh BUILD_DIR [ms]}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
exe=$(find "$build" -name drawing_bench.exe | head -n1)
[ -n "$exe" ] || { echo "drawing_bench.exe not in $build (cmake --build $build --target drawing_bench)" >&2; exit 1; }
exec "$root/cmake/wine/wine-run.sh" --prefix="${QX_WINE_PREFIX:-$build/wineprefix}" "$exe" ${2:+"$2"}
