#!/bin/sh
# Creates a fresh, throw-away wine prefix and applies the test settings (fonts, no crash
# dialog, one virtual desktop).
set -e
export WINEPREFIX="$1"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
here=$(cd "$(dirname "$0")" && pwd)
t0=$(date +%s.%N)
wineboot -i
# Debian's fonts-wine lives in /usr/share/wine/fonts, which this wine never scans.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || echo "fonts-wine missing" >&2
wine regedit /S "$(winepath -w "$here/wine-test.reg")"
wineserver -w          # the registry reaches the *.reg files only when wineserver exits
echo "wine-prefix-init: $WINEPREFIX ready in $(awk "BEGIN{print $(date +%s.%N) - $t0}")s"
