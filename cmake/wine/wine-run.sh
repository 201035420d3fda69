#!/usr/bin/env bash
# Runs a Windows program under wine in the project's throw-away prefix (never ~/.wine).
#   wine-run.sh [--prefix=DIR] prog.exe [args...]
# WINEPREFIX wins over --prefix. The prefix is created on first use, serialised by flock so
# that ctest -j is safe. wineserver, Wine's services and the desktop are started detached
# from our stdout/stderr and from every other descriptor ctest hands its tests: a process that
# outlives the program would otherwise hold ctest's pipes, and ctest would wait for it.
# The program's own output reaches our stdout and stderr through files that we stop reading once
# the program has ended, so that nothing the program starts (the desktop, when it had to start
# it) can hold them either.
# WINE_RUN_WATCHDOG=SECONDS (default 0: none): a program still running then is ended, with a
# message naming it, the wait it was in (its last line) and the prefix's processes; with or without a
# bound, a runner ended from outside ends its program the same way. The tests set
# it a little below their own time-out (cmake/testing.cmake); a window started by hand has none.
set -e
# This script waits beside its program. Its own command line ends with "--wine-run", so that a
# search for the program by name (pgrep -f 'NAME.exe$') finds the program, never its runner.
if [ "${1:-}" != --wine-run-marked ]; then exec bash "$0" --wine-run-marked "$@" --wine-run; fi
shift; set -- "${@:1:$#-1}"
here=$(cd "$(dirname "$0")" && pwd)
case "$1" in --prefix=*) pfx=${1#--prefix=}; shift;; esac
export WINEPREFIX="${WINEPREFIX:-${pfx:-$PWD/wineprefix}}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
mkdir -p "$(dirname "$WINEPREFIX")"

# Becomes a command with no descriptor of ours but stdin, stdout and stderr (ctest hands its tests
# some of its own: its log, a pipe; and ours hold the lock). Call it in a subshell of its own:
# (bare ...) or bare ... &. in: a file, or - for ours; err: a file, or &1 for out.
bare() {  # in out err command...
  local in=$1 out=$2 err=$3 fd
  shift 3
  for fd in /proc/$BASHPID/fd/*; do
    fd=${fd##*/}
    [ "$fd" -gt 2 ] 2>/dev/null && eval "exec $fd>&-"
  done
  [ "$in" == - ] || exec <"$in"
  exec >"$out"
  if [ "$err" == "&1" ]; then exec 2>&1; else exec 2>"$err"; fi
  exec "$@"
}

# Is pid $1 a live wine-keeper of this prefix? (A recorded pid may have been reused since.)
is_keeper() {
  [ -n "$1" ] && kill -0 "$1" 2>/dev/null || return 1
  tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null | grep -q wine-keeper || return 1
  tr '\0' '\n' <"/proc/$1/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"
}

(
  flock 9
  if [ ! -f "$WINEPREFIX/.qx-ready" ]; then
    (bare /dev/null "$WINEPREFIX.init.log" "&1" "$here/wine-prefix-init.sh" "$WINEPREFIX") \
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
    (bare /dev/null /dev/null /dev/null wineserver -k) || true
    (bare /dev/null /dev/null /dev/null wineserver -w) || true
    echo "$DISPLAY $id" >"$WINEPREFIX.display"
  fi
  # rc 2 = a server for this prefix runs already
  if (bare /dev/null /dev/null /dev/null wineserver -p"${WINE_RUN_LINGER:-60}"); then
    (bare /dev/null /dev/null /dev/null wine cmd.exe /c exit 0) || true
  fi
  # Hold the desktop open, so that no program of ours starts explorer.exe (with its own output
  # as explorer's). A keeper ends after WINE_KEEPER_SECONDS; one near its end is followed by a
  # new one before it goes, so that the desktop never lacks a user while programs run.
  keeper="$(dirname "$WINEPREFIX")/wine-keeper.exe"
  kpid="$WINEPREFIX.keeper.pid"
  life=${WINE_KEEPER_SECONDS:-900}
  old=$(cat "$kpid" 2>/dev/null || true)
  age=$(( $(date +%s) - $(stat -c %Y "$kpid" 2>/dev/null || echo 0) ))
  if [ -f "$keeper" ] && { ! is_keeper "$old" || [ "$age" -gt $((life / 2)) ]; }; then
    : >"$WINEPREFIX.keeper.out"
    bare /dev/null "$WINEPREFIX.keeper.out" "&1" wine "$keeper" "$life" &
    echo $! >"$kpid"
    i=0; while [ $i -lt 200 ] && ! grep -q ready "$WINEPREFIX.keeper.out"; do sleep 0.05; i=$((i+1)); done
    grep -q ready "$WINEPREFIX.keeper.out" \
      || echo "wine-run.sh: wine-keeper did not report its desktop window in 10 s; the desktop may be started by $1" >&2
  fi
) 9>"$WINEPREFIX.lock"

out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
err=$out.err
: >"$err"
bare - "$out" "$err" wine "$@" 0<&0 &
pid=$!
trap 'kill $pid 2>/dev/null' INT TERM HUP
tail -n +1 -s 0.05 -f --pid=$pid "$out" &
tout=$!
tail -n +1 -s 0.05 -f --pid=$pid "$err" >&2 &
terr=$!
bound=${WINE_RUN_WATCHDOG:-0}
runner=$$
{
  (
    # Polls the program, never sleeps for its result: the bound only ends a hang.
    # A runner ended from outside (ctest's timeout kills this script, not the program) ends the
    # program too: else its output files' readers would hold ctest's pipes until it ended.
    i=0 why="after ${bound} s"
    while kill -0 $pid 2>/dev/null; do
      [ "$bound" -gt 0 ] && [ $i -ge $((bound * 10)) ] && break
      kill -0 $runner 2>/dev/null || { why="when its runner was ended (a time-out) after $((i / 10)) s"; break; }
      sleep 0.1; i=$((i + 1))
    done
    kill -0 $pid 2>/dev/null || exit 0
    {
      echo "wine-run.sh: watchdog: $* still running; ended $why."
      echo "  its last line: $(tail -n 1 "$out" 2>/dev/null)"
      echo "  its last error line: $(tail -n 1 "$err" 2>/dev/null)"
      echo "  the prefix's processes:"
      for p in $(ls /proc | grep -E '^[0-9]+$'); do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
        echo "    $p $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | cut -c1-100) [$(cat "/proc/$p/wchan" 2>/dev/null)]"
      done
    } >>"$err"
    kill $pid 2>/dev/null
  ) </dev/null >/dev/null 2>&1 &
  dog=$!
}
rc=0
wait $pid || rc=$?
[ -n "${dog:-}" ] && { kill $dog 2>/dev/null || true; }
wait $tout $terr 2>/dev/null || true
rm -f "$out" "$err"
exit $rc
