#!/bin/sh
# Renders the drawing kit's picture sheet under wine: demo-sheet.sh BUILD_DIR OUT.png
# BUILD_DIR is a Windows (i686) build; needs an X display (DISPLAY).
set -e
build=$(cd "${1:?usage: demo-sheet.sh BUILD_DIR OUT.png}" && pwd)
out=${2:?usage: demo-sheet.sh BUILD_DIR OUT.png}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
exe=$(find "$build" -name drawing_demo_sheet.exe | head -n1)
[ -n "$exe" ] || { echo "drawing_demo_sheet.exe not in $build (cmake --build $build --target drawing_demo_sheet)" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
dir=$(cd "$(dirname "$out")" && pwd)
"$root/cmake/wine/wine-run.sh" --prefix="${QX_WINE_PREFIX:-$build/wineprefix}" "$exe" "$(winepath -w "$dir/$(basename "$out")" 2>/dev/null)"
