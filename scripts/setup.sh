#!/usr/bin/env bash
# Installs, without questions and only when missing, what a fresh Debian 12 machine needs
# to build the Windows programs with MinGW-w64 and test them under Wine on Xvfb.
set -euo pipefail

packages=(cmake ninja-build g++ googletest
          wine wine64 wine32:i386
          g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools
          xvfb xauth xdotool x11-utils imagemagick python3 nsis
          fonts-liberation fonts-wqy-microhei fonts-wine librsvg2-bin
          pulseaudio pulseaudio-utils
          libstb-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# ImageMagick's real 'import' is needed for screenshots (a 'convert' alone may be a stand-in).
command -v import >/dev/null 2>&1 || missing+=(imagemagick)
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
