# Shared by the project's scripts: the wine prefix and one virtual X display for the run.
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"

qx_start_display() {  # starts Xvfb unless QX_KEEP_DISPLAY is set and a display exists
  if [ -n "${DISPLAY:-}" ] && [ -n "${QX_KEEP_DISPLAY:-}" ]; then return; fi
  local n
  for n in $(seq 90 130); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    QX_XVFB_PID=$!
    local i=0
    while [ $i -lt 50 ] && [ ! -e "/tmp/.X11-unix/X$n" ]; do sleep 0.1; i=$((i + 1)); done
    if kill -0 "$QX_XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$n"
      trap qx_stop_display EXIT
      return
    fi
  done
  echo "could not start Xvfb" >&2
  return 1
}

qx_stop_display() {
  qx_stop_wine
  [ -n "${QX_XVFB_PID:-}" ] && kill "$QX_XVFB_PID" 2>/dev/null || true
}

qx_stop_wine() {  # ends wineserver and every wine process of the project's prefix
  local p
  for p in "${build:-}/wineprefix" "${build:-}/wineprefix32"; do  # the main and the 32-bit-only prefix
    [ -d "$p" ] || continue
    WINEPREFIX="$p" wineserver -k 2>/dev/null || true
    [ -f "$p.keeper.pid" ] && kill "$(cat "$p.keeper.pid")" 2>/dev/null || true
  done
}
