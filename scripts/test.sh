#!/usr/bin/env bash
# Builds everything (native, 32-bit and 64-bit Windows) and runs every test: native unit tests,
# Windows tests under wine, end-to-end tests of the real programs on a virtual X display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
source "$root/scripts/env.sh"

build=${QX_BUILD_DIR:-$root/build}
# One job per processor (QX_JOBS overrides it, for builds and tests; QX_TEST_JOBS for the tests
# alone, e.g. 2 as on a 2-core machine). End-to-end tests count as two processors each.
jobs=${QX_JOBS:-$(nproc)}
test_jobs=${QX_TEST_JOBS:-$jobs}
# A used tree: whatever a previous run left running in its prefixes ends first.
qx_stop_wine
qx_start_display
qx_start_audio

configure() {  # dir [cmake args]
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DQX_WINE_PREFIX="$build/wineprefix" "$@" >"$dir.configure.log" 2>&1 \
    || { cat "$dir.configure.log"; exit 1; }
}
mkdir -p "$build"
configure "$build/native" -DCMAKE_BUILD_TYPE=Debug
configure "$build/win32" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686.cmake"
configure "$build/win64" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64.cmake"
for b in native win32 win64; do
  echo "== build $b"
  cmake --build "$build/$b" -j "$jobs"
done

passed=0; failed=0; skipped=0; status=0
for b in native win32 win64; do
  echo "== test $b"
  log="$build/$b.ctest.log"
  ctest --test-dir "$build/$b" -j "$test_jobs" --output-on-failure --timeout 300 2>&1 | tee "$log" || status=1
  line=$(grep -a -E 'tests passed, [0-9]+ tests failed out of' "$log" | tail -1 || true)
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line"); bad=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  [ -n "$line" ] || { total=0; bad=0; status=1; echo "no test summary for $b"; }
  # ctest counts a skipped test (exit code 77) among the passed ones and lists it apart.
  skip=$(grep -a -c -E '^\s+[0-9]+ - .* \(Skipped\)$' "$log" || true)
  passed=$((passed + total - bad - skip)); failed=$((failed + bad)); skipped=$((skipped + skip))
done
qx_stop_wine
echo "${passed} passed, ${failed} failed, ${skipped} skipped"
[ "$failed" -eq 0 ] && exit $status || exit 1
