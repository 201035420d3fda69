#!/usr/bin/env bash
# The performance goals in one run: the drawing kit's benchmark and the frame benchmark (warm
# paints) RUNS times (default 7), and user_bench (what a user sees, in fresh processes, against
# the minimal window: cold start, first and later visits of each tab, list opens, memory, idle
# CPU, also of the window's thread alone and of the minimal window running the utility's two
# timers), the ASIO tab once more with the stand-in driver registered as "QX-7000 ASIO". Prints
# the goals as medians, then every figure.
#   goals.sh BUILD_DIR [RUNS] [PROGRAM_DIR]   BUILD_DIR: a Windows (i686) build; needs DISPLAY.
# PROGRAM_DIR (default: the build's) holds the QX-7000_Config.exe to measure, with the
# simulated mixer beside it, and optionally bench/frame_bench.exe and bench/drawing_bench.exe
# of the same tree (to measure another tree's program with this benchmark).
# QX_IDLE_SECONDS (default 60): the idle CPU window. The master-out utility's start is measured
# too when a 64-bit build lies beside BUILD_DIR (QX_WIN64_BUILD_DIR, default BUILD_DIR/../win64).
set -euo pipefail
build=$(cd "${1:?usage: goals.sh BUILD_DIR [RUNS] [PROGRAM_DIR]}" && pwd)
runs=${2:-7}
program_dir=$(cd "${3:-$build/mixer_config}" && pwd)
idle=${QX_IDLE_SECONDS:-60}
root=$(cd "$(dirname "$0")/../../.." && pwd)
run() { "$root/cmake/wine/wine-run.sh" --prefix="${QX_WINE_PREFIX:-$build/wineprefix}" "$@"; }
bench=$build/mixer_config/app/bench
drawing=$(find "$build" -name drawing_bench.exe | head -n1)
frame=$bench/frame_bench.exe
[ -f "$program_dir/bench/frame_bench.exe" ] && frame=$program_dir/bench/frame_bench.exe
[ -f "$program_dir/bench/drawing_bench.exe" ] && drawing=$program_dir/bench/drawing_bench.exe
asio_tool=$build/sim/asio_driver/qxsim-asio.exe
for exe in "$drawing" "$frame" "$bench/user_bench.exe" "$bench/minimal_window.exe" "$program_dir/QX-7000_Config.exe" \
  "$asio_tool"; do
  [ -f "$exe" ] || { echo "missing $exe (build the benchmarks first)" >&2; exit 1; }
done
winpath() { echo "Z:$1" | tr / '\\'; }

out=$(mktemp -d)
trap 'rm -rf "$out"; run "$asio_tool" unregister "QX-7000 ASIO" >/dev/null 2>&1 || true' EXIT
for i in $(seq "$runs"); do
  run "$drawing" 100 >"$out/drawing.$i"
  run "$frame" 300 >"$out/frame.$i"
done
utility=$(winpath "$program_dir/QX-7000_Config.exe")
minimal=$(winpath "$bench/minimal_window.exe")
run "$asio_tool" unregister "QX-7000 ASIO" >/dev/null 2>&1 || true
run "$bench/user_bench.exe" "$runs" "$utility" "$minimal" "$idle" >"$out/user"
run "$asio_tool" register "QX-7000 ASIO" >/dev/null
run "$bench/user_bench.exe" "$runs" "$utility" "$minimal" 0 --asio-only "ASIO, driver installed" >"$out/user-asio"
run "$asio_tool" unregister "QX-7000 ASIO" >/dev/null
win64=${QX_WIN64_BUILD_DIR:-$build/../win64}
if [ -f "$win64/masterout_config/bench/masterout_start_bench.exe" ]; then
  sh "$root/masterout_config/bench/run.sh" "$win64" "$runs" >"$out/masterout" 2>&1 || true
else
  echo "no 64-bit build at $win64: the master-out start is not measured" >"$out/masterout"
fi

# median FILE-PREFIX NAME-WIDTH ROW-NAME: the median of the row's last column over the runs.
median() {
  local prefix=$1 width=$2 name=$3
  cat "$out/$prefix".* | awk -v w="$width" -v n="$name" '{ s = substr($0, 1, w); sub(/ +$/, "", s); if (s == n) print $NF }' |
    sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%.1f", v[int((NR + 1) / 2)]; else printf "?" }'
}
# user COLUMN PATTERN: the figures of user_bench's rows whose name matches (column 1 the
# utility, 2 the minimal window, 3 the ratio), as "least-most" or one figure.
user() {
  local column=$1 pattern=$2
  cat "$out/user" "$out/user-asio" | awk -v c="$column" -v p="$pattern" '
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
row() { printf "| %-66s | %-16s | %-18s |\n" "$1" "$2" "$3"; }
echo "Goals, one run ($runs runs each, idle over $idle s)"
row "measure" "goal" "now"
row "------------------------------------------------------------------" "----------------" "------------------"
row "cold start to first paint, against the minimal window" "1.3x or less" "$(user 3 '^cold start')x"
row "first visit of any tab, pressed 1 s after the first paint (ms)" "16 or less" "$(user 1 '^first visit .*after 1 s')"
row "first visit of any tab, pressed at once after the first paint (ms)" "80 or less" "$(user 1 '^first visit .*at once')"
row "later visit of any tab (ms)" "16 or less" "$(user 1 '^later visit')"
row "first open of a list, 1 s after the first paint / later opens (ms)" "16 / 10 or less" \
  "$(user 1 '^first open') / $(user 1 '^later open')"
row "working set after every tab and list, against the minimal window" "1.6x or less" \
  "$(user 3 '^working set after every')x ($(user 1 '^working set after every') MB)"
row "idle CPU on MIXER INPUT / on About (% of a core)" "0.3 / 0.1 or less" \
  "$(user 1 '^idle CPU on MIXER INPUT, %') / $(user 1 '^idle CPU on About, %')"
row "  of it the window's thread on MIXER INPUT / About; minimal window with the two timers" "-" \
  "$(user 1 "^idle CPU on MIXER INPUT, the window") / $(user 1 "^idle CPU on About, the window"); $(user 1 '^idle CPU, minimal window with')"
row "warm full paints of each page, against one BitBlt" "20x or less" "$(paints)"
row "master-out cold start, against a minimal dialog" "1.2x or less" \
  "$(awk '$1 == "the" && $2 == "utility" { gsub(/[(,]/, "", $5); print $5 }' "$out/masterout")"
echo
echo "Ratios of the drawing operations to the floor, median of $runs runs"
for op in 'DrawLabel 200x14' 'DrawLabelFramed 300x100 @95' 'FillVeil 596x471'; do
  printf "  %-32s %sx\n" "$op" "$(median drawing 50 "$op")"
done
echo
echo "user_bench:"
cat "$out/user" "$out/user-asio"
echo
echo "Microseconds, last run:"
cat "$out/drawing.$runs" "$out/frame.$runs"
echo
cat "$out/masterout"
