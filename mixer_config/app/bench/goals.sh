#!/usr/bin/env bash
# The paint goals: runs the drawing kit's benchmark, the frame benchmark and the cold-start
# comparison RUNS times (default 7) under wine and prints the median ratio of each goal's
# operation to its floor (a plain 596 x 556 BitBlt in the same run; for the cold start, the
# minimal window started the same way in the same run).
#   goals.sh BUILD_DIR [RUNS]      BUILD_DIR: a Windows (i686) build; needs DISPLAY.
set -euo pipefail
build=$(cd "${1:?usage: goals.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-7}
root=$(cd "$(dirname "$0")/../../.." && pwd)
run() { "$root/cmake/wine/wine-run.sh" --prefix="${QX_WINE_PREFIX:-$build/wineprefix}" "$@"; }
bench=$build/mixer_config/app/bench
drawing=$(find "$build" -name drawing_bench.exe | head -n1)
for exe in "$drawing" "$bench/frame_bench.exe" "$bench/cold_start_bench.exe" "$bench/minimal_window.exe"; do
  [ -f "$exe" ] || { echo "missing $exe (build the benchmarks first)" >&2; exit 1; }
done
winpath() { echo "Z:$1" | tr / '\\'; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for i in $(seq "$runs"); do
  run "$drawing" 100 >"$out/drawing.$i"
  run "$bench/frame_bench.exe" 300 >"$out/frame.$i"
done
run "$bench/cold_start_bench.exe" "$runs" "$(winpath "$build/mixer_config/QX-7000_Config.exe")" \
  "QX-7000 Setting Utility" "$(winpath "$bench/minimal_window.exe")" "Minimal Window" >"$out/cold"

# median RATIO-COLUMN-FILE-PREFIX NAME-WIDTH ROW-NAME: the median of the row's last column.
median() {
  local prefix=$1 width=$2 name=$3
  cat "$out/$prefix".* | awk -v w="$width" -v n="$name" '{ s = substr($0, 1, w); sub(/ +$/, "", s); if (s == n) print $NF }' |
    sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%.2f", v[int((NR + 1) / 2)]; else printf "?" }'
}
row() { printf "| %-36s | %6s | %6s | %8s |\n" "$1" "$2" "$3" "$4"; }
echo "Ratios to the floor, median of $runs runs"
row "operation" "before" "goal" "now"
row "------------------------------------" "------" "------" "--------"
row "DrawLabel 200x14" "33x" "1x" "$(median drawing 50 'DrawLabel 200x14')x"
row "DrawLabelFramed 300x100 @95" "591x" "10x" "$(median drawing 50 'DrawLabelFramed 300x100 @95')x"
row "FillVeil 596x471" "58x" "15x" "$(median drawing 50 'FillVeil 596x471')x"
for page in "MIXER INPUT" "MIXER OUTPUT" "ASIO" "About"; do
  figure=$(median frame 32 "full paint, $page")
  [ "$figure" = "?" ] || row "full paint, $page (frame included)" "-" "20x" "${figure}x"
done
row "one pulse tick" "15x" "5x" "$(median frame 32 'one pulse tick')x"
row "cold start to first paint" "1.66x" "1.3x" "$(awk '$1 == "the" && $2 == "utility" { print $(NF - 1) }' "$out/cold")x"
echo
echo "Microseconds, last run:"
cat "$out/drawing.$runs" "$out/frame.$runs"
cat "$out/cold"
