#!/bin/sh
# Installs the stand-in audio driver into a wine prefix (idempotent) and leaves the simulated
# mixer plugged in.
#   install.sh PREFIX [TOOL_DIR]    TOOL_DIR: where qx7000sim-audio.exe, .sys and .inf were built
#                                   (default: the win32 build of this folder)
# Unplug / replug afterwards:  WINEPREFIX=PREFIX wine TOOL_DIR/qx7000sim-audio.exe unplug|plug
set -eu
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
tools=${2:-$here/../../build/win32/sim/audio_driver}
run="$here/../../cmake/wine/wine-run.sh --prefix=$prefix"
rc=0
$run "$tools/qx7000sim-audio.exe" install || rc=$?
if [ "$rc" -eq 3 ]; then
    # A rebuilt driver is in place but the old one is still loaded: restart the prefix's server.
    WINEPREFIX=$prefix wineserver -k || true
    WINEPREFIX=$prefix wineserver -w || true
    rc=0
    $run "$tools/qx7000sim-audio.exe" install || rc=$?
fi
exit "$rc"
