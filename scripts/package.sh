#!/usr/bin/env bash
# Builds both Windows programs (release) and makes the installer QX-7000-Setup-<version>.exe in dist/.
#   bash scripts/package.sh          (QX_BUILD_DIR chooses the build folder, default build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build=${QX_BUILD_DIR:-$root/build}
jobs=$(nproc)

configure() {  # dir toolchain
  cmake -S "$root" -B "$build/$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_WINE_PREFIX="$build/wineprefix" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$2" "${@:3}" >"$build/$1.configure.log" 2>&1 \
    || { cat "$build/$1.configure.log"; exit 1; }
}
mkdir -p "$build"
# The 64-bit build first: the installer takes in what it built.
configure win64 toolchain-x86_64.cmake
cmake --build "$build/win64" -j "$jobs"
configure win32 toolchain-i686.cmake -DQX_WIN64_BUILD_DIR="$build/win64"
cmake --build "$build/win32" -j "$jobs" --target installer

mkdir -p "$root/dist"
installer=$(ls -t "$build"/win32/installer/QX-7000-Setup-*.exe | head -1)
cp "$installer" "$root/dist/"
echo "installer: $root/dist/$(basename "$installer") ($(stat -c %s "$installer") bytes)"
