#!/usr/bin/env bash
# wine-run.sh as ctest runs it: the program's output comes through, its exit code too; a process
# the program leaves behind, holding its output, does not hold the run; a program that hangs is
# ended by the watchdog with a message that names it and what it was doing.
#   wine_run_test.sh BUILD_DIR
set -uo pipefail
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 77; }
build=$(cd "$1" && pwd)
run=$(cd "$(dirname "$0")/.." && pwd)/wine-run.sh
export WINEPREFIX=${QX_WINE_PREFIX:?}
# The probe's Windows path, as Wine's Z: drive shows the Unix root (winepath would have to start
# the prefix's server itself, outside wine-run.sh's lock, and printed nothing while it started).
probe="Z:$(tr / '\\' <<<"$build/tools/winprobe.exe")"
failures=0
check() {  # what expected actual
  if [ "$2" == "$3" ]; then echo "ok: $1 = $3"; else echo "FAIL: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
elapsed() { awk "BEGIN{printf \"%d\", $(date +%s.%N) - $1}"; }

# Output and exit code.
out=$("$run" cmd /c "echo through& exit 3" 2>/dev/null); rc=$?
check "output" through "$(tr -d '\r' <<<"$out")"
check "exit code" 3 "$rc"

# A process left behind with the program's output (start /b: it shares cmd's handles) lives 30 s;
# the run ends with the program, and its output still comes through the run's pipe.
t0=$(date +%s.%N)
out=$("$run" cmd /c "start /b $probe wait qx-no-such-window 30000 & echo left" 2>&1 | tr -d '\r' | head -1)
took=$(elapsed "$t0")
check "output of a program that leaves a process behind" left "$out"
check "the run ends before the process left behind (30 s)" yes "$([ "$took" -lt 20 ] && echo yes || echo "no: ${took} s")"

# A hang: the watchdog ends it with a message.
t0=$(date +%s.%N)
err=$(WINE_RUN_WATCHDOG=3 "$run" "$build/tools/winprobe.exe" wait qx-no-such-window 120000 2>&1 >/dev/null); rc=$?
took=$(elapsed "$t0")
check "a hang ends non-zero" yes "$([ "$rc" -ne 0 ] && echo yes || echo no)"
check "it ends at the watchdog's bound, not the program's" yes "$([ "$took" -lt 60 ] && echo yes || echo "no: ${took} s")"
check "the message names the program" yes "$(grep -q 'watchdog: .*winprobe.exe wait qx-no-such-window' <<<"$err" && echo yes || echo no)"
check "and the prefix's processes" yes "$(grep -q 'wineserver' <<<"$err" && echo yes || echo no)"
# The runner ended from outside, as ctest's time-out ends it (SIGKILL): the program goes at once,
# with the watchdog's message, instead of holding the run's output.
tmp=$(mktemp -d)
( "$run" "$build/tools/winprobe.exe" wait qx-runner-ended 120000 >"$tmp/out" 2>&1 & echo $! >"$tmp/pid"; wait ) &
running() {  # the program's own processes (its runner is a bash whose line ends with --wine-run)
  local p
  for p in $(pgrep -f 'winprobe.exe wait qx-runner-ended 120000$'); do
    [ "$(cat "/proc/$p/comm" 2>/dev/null)" != bash ] && return 0
  done
  return 1
}
deadline=$((SECONDS + 60))  # generous: each wait below ends as soon as its condition holds
until grep -q . "$tmp/pid" 2>/dev/null && running; do [ $SECONDS -ge $deadline ] && break; sleep 0.1; done
kill -9 "$(cat "$tmp/pid")"
deadline=$((SECONDS + 60))
while running && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
check "a runner ended from outside ends its program" no "$(running && echo yes || echo no)"
check "with the watchdog's message" yes "$(grep -q 'watchdog: .*when its runner was ended' "$tmp/out" && echo yes || echo no)"
rm -rf "$tmp"
[ "$failures" -eq 0 ] && { echo PASS; exit 0; } || { echo "$failures failure(s)"; exit 1; }
