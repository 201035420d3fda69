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
    while [ $i -lt 300 ] && [ ! -e "/tmp/.X11-unix/X$n" ]; do sleep 0.1; i=$((i + 1)); done
    if kill -0 "$QX_XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$n"
      trap qx_stop_display EXIT
      return
    fi
  done
  echo "could not start Xvfb" >&2
  return 1
}

# A PulseAudio server with a null sink, so that wine has a default audio output (the master-out
# utility mutes it around its library's start and stop). Runs as any user, root included, with a
# private runtime folder; wine's processes reach it through PULSE_SERVER.
qx_start_audio() {
  command -v pulseaudio >/dev/null 2>&1 || { echo "no pulseaudio: no default audio output" >&2; return 0; }
  local dir=${build:-/tmp}/pulse
  mkdir -p "$dir/home"
  [ -f "$dir/pulse/pid" ] && kill "$(cat "$dir/pulse/pid")" 2>/dev/null || true
  HOME=$dir/home XDG_RUNTIME_DIR=$dir pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n \
    --load=module-native-protocol-unix --load="module-null-sink sink_name=null" \
    --log-target="file:$dir/pa.log" || { echo "pulseaudio did not start (see $dir/pa.log)" >&2; return 0; }
  export PULSE_SERVER="unix:$dir/pulse/native"
  QX_PULSE_PID_FILE=$dir/pulse/pid
}

qx_stop_audio() {
  [ -n "${QX_PULSE_PID_FILE:-}" ] && [ -f "$QX_PULSE_PID_FILE" ] && kill "$(cat "$QX_PULSE_PID_FILE")" 2>/dev/null || true
}

qx_stop_display() {
  qx_stop_wine
  qx_stop_audio
  [ -n "${QX_XVFB_PID:-}" ] && kill "$QX_XVFB_PID" 2>/dev/null || true
}

qx_stop_wine() {  # ends wineserver and every wine process of the project's prefixes
  local p
  # the shared prefix, the end-to-end tests' template, their copies and the 32-bit-only prefix
  for p in "${build:-}"/wineprefix* "${build:-}"/*/wineprefix32 "${build:-}"/*/e2e/*/wineprefix; do
    [ -d "$p" ] || continue
    WINEPREFIX="$p" wineserver -k 2>/dev/null || true
    [ -f "$p.keeper.pid" ] && kill "$(cat "$p.keeper.pid")" 2>/dev/null || true
  done
}
