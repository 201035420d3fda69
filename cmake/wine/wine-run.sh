#!/bin/sh
# Runs a Windows program under wine in the project's throw-away prefix (never ~/.wine).
#   wine-run.sh [--prefix=DIR] prog.exe [args...]
# WINEPREFIX wins over --prefix. The prefix is created on first use, serialised by flock so
# that ctest -j is safe. wineserver, Wine's services and the desktop are started detached
# from our stdout/stderr: otherwise they inherit ctest's pipes and ctest waits for them.
set -e
here=$(cd "$(dirname "$0")" && pwd)
case "$1" in --prefix=*) pfx=${1#--prefix=}; shift;; esac
export WINEPREFIX="${WINEPREFIX:-${pfx:-$PWD/wineprefix}}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.qx-ready" ]; then
    "$here/wine-prefix-init.sh" "$WINEPREFIX" </dev/null >"$WINEPREFIX.init.log" 2>&1 9>&- \
      || { cat "$WINEPREFIX.init.log" >&2; exit 1; }
    tail -n1 "$WINEPREFIX.init.log" >&2
    touch "$WINEPREFIX/.qx-ready"
  fi
  # A server started for another X server (one that has ended since, or another display) keeps
  # its desktop there, and every window of the prefix would open where nobody looks: end it, and
  # the prefix's programs with it, before this display's first program. The X server is known by
  # its lock file (its process id) or else its socket; when neither is there, nothing is ended.
  n=${DISPLAY:-}; n=${n#*:}; n=${n%%.*}
  id=$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock" || true)
  [ -n "$id" ] || id=$(stat -c %i "/tmp/.X11-unix/X$n" 2>/dev/null || true)
  if [ -n "$id" ] && [ "$(cat "$WINEPREFIX.display" 2>/dev/null)" != "$DISPLAY $id" ]; then
    wineserver -k </dev/null >/dev/null 2>&1 9>&- || true
    wineserver -w </dev/null >/dev/null 2>&1 9>&- || true
    echo "$DISPLAY $id" >"$WINEPREFIX.display"
  fi
  # rc 2 = a server for this prefix runs already
  if wineserver -p"${WINE_RUN_LINGER:-60}" </dev/null >/dev/null 2>&1 9>&-; then
    wine cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 9>&- || true
  fi
  # Hold the desktop open, so that no test process starts explorer.exe with our pipes.
  keeper="$(dirname "$WINEPREFIX")/wine-keeper.exe"
  kpid="$WINEPREFIX.keeper.pid"
  if [ -f "$keeper" ] && ! { [ -f "$kpid" ] && kill -0 "$(cat "$kpid")" 2>/dev/null; }; then
    : >"$WINEPREFIX.keeper.out"
    wine "$keeper" "${WINE_KEEPER_SECONDS:-900}" </dev/null >"$WINEPREFIX.keeper.out" 2>&1 9>&- &
    echo $! >"$kpid"
    i=0; while [ $i -lt 100 ] && ! grep -q ready "$WINEPREFIX.keeper.out"; do sleep 0.1; i=$((i+1)); done
  fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
