# Shared by the keyboard and screen-reader tests (sourced after lib.sh): the screen-reader probe
# (tools/a11yprobe) reading the utility's tree and logging its WinEvents, and keys that reach the
# window without the pointer.
A11Y=$BUILD_DIR/tools/a11yprobe.exe
A11Y_EXPECTED=$SRC_DIR/tests/e2e/reference
EVENTS_LOG=$SHOTS/a11y-events-$$.log
EVENTS_PID=
EVENTS_MARK=0

a11y() { wine_run "$A11Y" "$@" 2>/dev/null | tr -d '\r'; }
win_path() { wine_run winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# The probe's tree of the window against a reviewed text (QX_UPDATE_REFERENCES=1 rewrites it).
compare_tree() {  # name [title]
  local got=$SHOTS/$1.txt ref=$A11Y_EXPECTED/$1.txt
  a11y tree "${2:-$A11Y_TITLE}" --locations >"$got" || fail "probe could not read the tree for $1"
  if [ -n "${QX_UPDATE_REFERENCES:-}" ]; then cp "$got" "$ref"; echo "reference written: $ref"; return; fi
  [ -f "$ref" ] || { fail "no reference tree $ref"; return; }
  diff -u "$ref" "$got" >"$SHOTS/$1.diff" && echo "ok: tree $1" || { fail "tree $1 differs:"; cat "$SHOTS/$1.diff"; }
}

start_events() {  # the probe's WinEvent log of the utility's process; returns once its hook is in
  local ready=$SHOTS/a11y-ready-$$ stop=$SHOTS/a11y-stop-$$
  rm -f "$ready" "$stop"; : >"$EVENTS_LOG"
  wine_run "$A11Y" events "$A11Y_TITLE" --ready "$(win_path "$ready")" --stop "$(win_path "$stop")" \
    --out "$(win_path "$EVENTS_LOG")" </dev/null >/dev/null 2>&1 &
  EVENTS_PID=$!
  wait_for 20 test -f "$ready" || fail "the probe's hook did not come up"
  EVENTS_STOP=$stop
}
stop_events() {
  [ -n "$EVENTS_PID" ] || return 0
  touch "$EVENTS_STOP"
  wait_exit "$EVENTS_PID" 10 || fail "the event probe did not stop"
  EVENTS_PID=
}
mark_events() { EVENTS_MARK=$(wc -l <"$EVENTS_LOG"); }
events_since_mark() { tail -n +$((EVENTS_MARK + 1)) "$EVENTS_LOG" | tr -d '\r'; }
has_event() { events_since_mark | grep -qF -- "$1"; }
# Waits for an event line (a fixed text) logged since the last mark.
expect_event() {  # what text [seconds]
  if wait_for "${3:-10}" has_event "$2"; then echo "ok: $1"; else fail "$1: no event '$2'; since the mark:"; events_since_mark; fi
}

# Keys go to the window's own X window, given the input focus, with the pointer parked outside
# the wine desktop: no pointer event ever reaches the window. (Focusing the desktop window
# alone does not do: X then hands the keys to whatever wine window lies under the pointer.)
focus_window() {  # X name pattern
  pointer_to 1270 1010
  local w; w=$(xdotool search --name "$1" | head -1)
  [ -n "$w" ] || { fail "no X window named $1"; return 1; }
  xdotool windowfocus --sync "$w"
}
keys() { xdotool key --clearmodifiers "$@"; }
