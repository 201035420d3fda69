#!/usr/bin/env bash
# Makes the wine prefix that every end-to-end test copies (isolated.sh), once, and again only
# when it is stale: a fresh prefix with the test settings and, where the build has it, the
# stand-in audio driver installed (the same install as the shared prefix's). Its wineserver is
# stopped at the end, so that the registry is on disk before anybody copies it.
#   prefix_template.sh BUILD_DIR
# Under an exclusive lock on TEMPLATE.copy-lock; copies take it shared.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
template=${QX_WINE_PREFIX:?}-template
tools=$build/sim/audio_driver
mkdir -p "$(dirname "$template")"
exec 8>"$template.copy-lock"
flock 8
fresh() {
  [ -f "$template/.qx-template-ready" ] || return 1
  [ -f "$tools/qx7000sim_audio.sys" ] || return 0
  cmp -s "$tools/qx7000sim_audio.sys" "$template/drive_c/windows/system32/drivers/qx7000sim_audio.sys"
}
fresh && { echo "prefix template up to date: $template"; exit 0; }

export WINEPREFIX=$template
stop() {
  [ -f "$template.keeper.pid" ] && kill "$(cat "$template.keeper.pid")" 2>/dev/null || true
  if [ -d "$template" ]; then wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; fi
}
stop
rm -rf "$template"
t0=$(date +%s)
"$src/cmake/wine/wine-run.sh" --prefix="$template" cmd /c exit 0 </dev/null >/dev/null 2>&1 8>&-
if [ -f "$tools/qx7000sim-audio.exe" ]; then
  sh "$src/sim/audio_driver/install.sh" "$template" "$tools" </dev/null 8>&-
fi
stop
if [ -f "$tools/qx7000sim-audio.exe" ]; then
  grep -q 'qx7000sim_audio' "$template/system.reg" || { echo "the driver's registry did not reach the template"; exit 1; }
fi
touch "$template/.qx-template-ready"
echo "prefix template made in $(( $(date +%s) - t0 )) s: $template"
