#!/usr/bin/env bash
# The performance goals in one run: the drawing kit's benchmark and the frame benchmark (warm
# paints) RUNS times (default 7), and user_bench (what a user sees, in fresh processes, against
# the minimal window: cold start, first and later visits of each tab, list opens, memory, idle
# CPU, also of the window's thread alone and of the minimal window running the utility's two
# timers), the ASIO tab once more with the stand-in driver registered as "QX-7000 ASIO". Beside
# the utility, in the same alternation, the floors: the minimal window with GDI+ started and one
# text drawn, and with exactly the libraries the measured program imports loaded. Prints the
# goals as medians at each DPI, then every figure.
#   goals.sh BUILD_DIR [RUNS] [PROGRAM_DIR]   BUILD_DIR: a Windows (i686) build; needs Xvfb.
# PROGRAM_DIR (default: the build's) holds the QX-7000_Config.exe to measure, with the
# simulated mixer beside it, and optionally bench/frame_bench.exe and bench/drawing_bench.exe
# of the same tree (to measure another tree's program with this benchmark).
# QX_IDLE_SECONDS (default 60): the idle CPU window. QX_BENCH_DPIS (default "96 192"): the
# system DPIs measured, each set as LogPixels in the benchmark's own prefix (QX_WINE_PREFIX,
# default BUILD_DIR/bench-wineprefix) with its server restarted; the warm paints are measured at
# the first only. The simulated mixer's state is prepared as the tests do (connected, certified),
# in a file of the run's own. The run has an X server of its own, large enough for the minimal
# window at 200 % (QX_BENCH_SCREEN, default 2560x1600x24), and so has the prefix's virtual desktop
# (QX_BENCH_DESKTOP, default 1600x1400). The master-out utility's start is measured too (at the first DPI)
# when a 64-bit build lies beside BUILD_DIR (QX_WIN64_BUILD_DIR, default BUILD_DIR/../win64).
set -euo pipefail
build=$(cd "${1:?usage: goals.sh BUILD_DIR [RUNS] [PROGRAM_DIR]}" && pwd)
runs=${2:-7}
program_dir=$(cd "${3:-$build/mixer_config}" && pwd)
idle=${QX_IDLE_SECONDS:-60}
root=$(cd "$(dirname "$0")/../../.." && pwd)
prefix=${QX_WINE_PREFIX:-$build/bench-wineprefix}
dpis=${QX_BENCH_DPIS:-96 192}
run() { "$root/cmake/wine/wine-run.sh" --prefix="$prefix" "$@"; }
bench=$build/mixer_config/app/bench
drawing=$(find "$build" -name drawing_bench.exe | head -n1)
frame=$bench/frame_bench.exe
[ -f "$program_dir/bench/frame_bench.exe" ] && frame=$program_dir/bench/frame_bench.exe
[ -f "$program_dir/bench/drawing_bench.exe" ] && drawing=$program_dir/bench/drawing_bench.exe
asio_tool=$build/sim/asio_driver/qxsim-asio.exe
sim_tool=$build/sim/mixer/qx7000-sim.exe
for exe in "$drawing" "$frame" "$bench/user_bench.exe" "$bench/minimal_window.exe" "$program_dir/QX-7000_Config.exe" \
  "$asio_tool" "$sim_tool"; do
  [ -f "$exe" ] || { echo "missing $exe (build the benchmarks first)" >&2; exit 1; }
done
objdump=$(command -v i686-w64-mingw32-objdump || command -v objdump)
winpath() { echo "Z:$1" | tr / '\\'; }

out=$(mktemp -d)
# An X server of the run's own: the utility's and the minimal window's client must lie on the
# screen at every DPI measured (the screenshots read it).
screen=${QX_BENCH_SCREEN:-2560x1600x24}
for n in $(seq 140 180); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 300); do [ -e "/tmp/.X11-unix/X$n" ] && break; kill -0 "$xvfb" 2>/dev/null || break; sleep 0.1; done
  if [ -e "/tmp/.X11-unix/X$n" ]; then export DISPLAY=":$n"; break; fi
  xvfb=""
done
[ -n "${xvfb:-}" ] || { echo "could not start an X server of the run's own" >&2; exit 1; }
# The simulated mixer's state of this run, as the tests keep theirs: a file of its own.
export QX7000_SIM_STATE
QX7000_SIM_STATE=$(winpath "$out/mixer-state.txt")
export WINEPREFIX=$prefix
# The prefix's virtual desktop holds the windows at 200 % (the tests' prefixes keep 1024 x 768).
desktop=${QX_BENCH_DESKTOP:-1600x1400}
restart_server() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  [ -f "$prefix.keeper.pid" ] && kill "$(cat "$prefix.keeper.pid")" 2>/dev/null || true
  rm -f "$prefix.keeper.pid"
}
set_dpi() {  # DPI: the system DPI of the prefix and its desktop's size, read by the server's next start
  restart_server
  python3 "$root/tests/e2e/prefix_dpi.py" "$prefix" "$1" "$desktop"
}
trap 'run "$asio_tool" unregister "QX-7000 ASIO" >/dev/null 2>&1 || true; set_dpi 96 >/dev/null 2>&1 || true
      restart_server; kill "$xvfb" 2>/dev/null || true; rm -rf "$out"' EXIT
run "$sim_tool" reset plug port A certify 1 >/dev/null  # also makes the prefix on first use
utility=$(winpath "$program_dir/QX-7000_Config.exe")
minimal=$(winpath "$bench/minimal_window.exe")
# The libraries the measured program imports, for the floor that loads exactly them.
imports=$("$objdump" -p "$program_dir/QX-7000_Config.exe" | awk '/DLL Name:/ { print $3 }' | paste -sd, -)
import_count=$(tr ',' '\n' <<<"$imports" | grep -c .)
floor_text="GDI+ started, one text"
floor_text_pattern="GDI[+] started, one text"
floor_imports="its $import_count imports"
first_dpi=${dpis%% *}
for dpi in $dpis; do
  set_dpi "$dpi"
  d=$out/$dpi
  mkdir -p "$d"
  if [ "$dpi" = "$first_dpi" ]; then
    for i in $(seq "$runs"); do
      run "$drawing" 100 >"$d/drawing.$i"
      run "$frame" 300 >"$d/frame.$i"
    done
  fi
  run "$asio_tool" unregister "QX-7000 ASIO" >/dev/null 2>&1 || true
  run "$bench/user_bench.exe" "$runs" "$utility" "$minimal" "$idle" --floor "$floor_text" --gdiplus \
    --floor "$floor_imports" "--load=$imports" >"$d/user"
  run "$asio_tool" register "QX-7000 ASIO" >/dev/null
  run "$bench/user_bench.exe" "$runs" "$utility" "$minimal" 0 --asio-only "ASIO, driver installed" >"$d/user-asio"
  run "$asio_tool" unregister "QX-7000 ASIO" >/dev/null
done
win64=${QX_WIN64_BUILD_DIR:-$build/../win64}
set_dpi "$first_dpi"
if [ -f "$win64/masterout_config/bench/masterout_start_bench.exe" ]; then
  sh "$root/masterout_config/bench/run.sh" "$win64" "$runs" >"$out/masterout" 2>&1 || true
else
  echo "no 64-bit build at $win64: the master-out start is not measured" >"$out/masterout"
fi

# median FILE-PREFIX NAME-WIDTH ROW-NAME: the median of the row's last column over the runs (at
# the first DPI).
median() {
  local prefix=$1 width=$2 name=$3
  cat "$out/$first_dpi/$prefix".* | awk -v w="$width" -v n="$name" '{ s = substr($0, 1, w); sub(/ +$/, "", s); if (s == n) print $NF }' |
    sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%.1f", v[int((NR + 1) / 2)]; else printf "?" }'
}
# user COLUMN PATTERN: the figures of user_bench's rows (at DPI $d) whose name matches (column 1
# the utility or the floor, 2 the minimal window, 3 the ratio), as "least-most" or one figure.
user() {
  local column=$1 pattern=$2
  cat "$out/$d/user" "$out/$d/user-asio" | awk -v c="$column" -v p="$pattern" '
    { name = substr($0, 1, 60); sub(/ +$/, "", name); if (name !~ p) next
      split(substr($0, 61), f, " "); v = f[c]; sub(/x$/, "", v); if (v == "-") next
      if (!n++ || v + 0 < lo) lo = v + 0; if (n == 1 || v + 0 > hi) hi = v + 0 }
    END { if (!n) printf "?"; else if (lo == hi) printf "%g", lo; else printf "%g-%g", lo, hi }'
}
paints() {
  local lo="" hi="" page v
  for page in "MIXER INPUT" "MIXER OUTPUT" "ASIO" "About"; do
    v=$(median frame 32 "full paint, $page")
    [ "$v" = "?" ] && continue
    lo=$(awk -v a="${lo:-$v}" -v b="$v" 'BEGIN { print (b < a ? b : a) }')
    hi=$(awk -v a="${hi:-$v}" -v b="$v" 'BEGIN { print (b > a ? b : a) }')
  done
  echo "${lo}-${hi}x"
}
row() { printf "| %-66s | %-16s | %-30s |\n" "$1" "$2" "$3"; }
for d in $dpis; do
  echo "Goals at $d DPI, one run ($runs runs each, idle over $idle s); $(grep "^minimal window's client" "$out/$d/user")"
  row "measure" "goal" "now"
  row "------------------------------------------------------------------" "----------------" "------------------------------"
  row "cold start to first paint, against the minimal window" "1.2x or less" \
    "$(user 3 '^cold start to first paint$')x ($(user 1 '^cold start to first paint$') vs $(user 2 '^cold start to first paint$') ms)"
  row "  floor: $floor_text / $floor_imports" "-" \
    "$(user 3 "^cold start to first paint, floor: $floor_text_pattern")x / $(user 3 "^cold start to first paint, floor: $floor_imports")x"
  row "first visit of any tab, pressed 1 s after the first paint (ms)" "16 or less" "$(user 1 '^first visit .*after 1 s')"
  row "first visit of any tab, pressed at once after the first paint (ms)" "80 or less" "$(user 1 '^first visit .*at once')"
  row "first visit of ASIO pressed at once, without the driver (ms)" "40 or less" "$(user 1 '^first visit ASIO, pressed at once')"
  row "later visit of any tab (ms)" "16 or less" "$(user 1 '^later visit')"
  row "first open of a list, 1 s after the first paint / later opens (ms)" "16 / 10 or less" \
    "$(user 1 '^first open') / $(user 1 '^later open')"
  row "working set after every tab and list, against the minimal window" "1.45x or less" \
    "$(user 3 '^working set after every')x ($(user 1 '^working set after every') vs $(user 2 '^working set after every') MB)"
  row "  floor, working set after start: $floor_text / $floor_imports" "-" \
    "$(user 3 "^working set after start, floor: $floor_text_pattern")x / $(user 3 "^working set after start, floor: $floor_imports")x ($(user 1 "^working set after start, floor: $floor_imports") MB)"
  row "idle CPU on MIXER INPUT / on About (% of a core)" "-" \
    "$(user 1 '^idle CPU on MIXER INPUT, %') / $(user 1 '^idle CPU on About, %')"
  row "  the window's thread on MIXER INPUT / About" "0.20 / 0.12 or less" \
    "$(user 1 "^idle CPU on MIXER INPUT, the window") / $(user 1 "^idle CPU on About, the window")"
  row "  floor: the minimal window's thread with the two timers" "-" "$(user 2 "^idle CPU on About, the window")"
  [ "$d" = "$first_dpi" ] && row "warm full paints of each page, against one BitBlt" "20x or less" "$(paints)"
  [ "$d" = "$first_dpi" ] && row "master-out cold start, against a minimal dialog" "1.15x or less" \
    "$(awk '$1 == "the" && $2 == "utility" { gsub(/[(,]/, "", $5); print $5 }' "$out/masterout" | paste -sd/ -)"
  echo
done
echo "The floor of the imports loads: $imports"
echo
echo "Ratios of the drawing operations to the floor, median of $runs runs"
for op in 'DrawLabel 200x14' 'DrawLabelFramed 300x100 @95' 'FillVeil 596x471'; do
  printf "  %-32s %sx\n" "$op" "$(median drawing 50 "$op")"
done
for d in $dpis; do
  echo
  echo "user_bench at $d DPI:"
  cat "$out/$d/user" "$out/$d/user-asio"
done
echo
echo "Microseconds, last run:"
cat "$out/$first_dpi/drawing.$runs" "$out/$first_dpi/frame.$runs"
echo
cat "$out/masterout"
