#!/usr/bin/env bash
# The ASIO page on a 32-bit system: a prefix of its own made with WINEARCH=win32, where the
# utility does not run under WOW64. It shows and writes the 32-bit driver only; the
# "QX-7000 ASIO 64bit" key is never touched, even while the 64-bit driver's mutex exists.
build_dir=$(cd "$1" && pwd)
export QX_WINE_PREFIX=$build_dir/wineprefix32 WINEARCH=win32
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/asio_lib.sh"

stop_prefix() {
  wineserver -k 2>/dev/null || true
  [ -f "$WINEPREFIX.keeper.pid" ] && kill "$(cat "$WINEPREFIX.keeper.pid")" 2>/dev/null || true
  rm -f "$WINEPREFIX.keeper.pid"
}
trap 'asio_cleanup; cleanup; stop_prefix' EXIT

# Created on first use like the main prefix; its desktop gets a name of its own, since the main
# prefix's desktop may be open on the same display.
wine_run cmd /c exit 0 >/dev/null 2>&1 || { fail "no 32-bit prefix"; finish; }
[ "$(wine_run cmd /c 'echo %PROCESSOR_ARCHITECTURE%' 2>/dev/null | tr -d '\r')" == x86 ] || fail "prefix is not 32-bit"
if [ ! -f "$WINEPREFIX/.qx-desktop32" ]; then
  wine_run reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default32 /f >/dev/null 2>&1
  wine_run reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default32 /d 1024x768 /f >/dev/null 2>&1
  stop_prefix
  touch "$WINEPREFIX/.qx-desktop32"
fi
desktop_window() { xdotool search --onlyvisible --name '^Default32 - Wine desktop$' | tail -1; }

reset_asio
asio register "$DRIVER"
start_host --mutex "$MUTEX64"
start_utility
wait_utility_window
point 590 550
wait_reference asio-32bit-system asio-page
drag "$(knob_x 4)" 397 $(( $(knob_x 4) + 60 ))
expect_soon "a drag writes the 32-bit key only" 14/missing blocks
expect_soon "one notice" 1 notices
click_client 300 470
expect_soon "Standard Setting writes the 32-bit key only" 4/missing blocks
sleep 0.5
close_utility
stop_host
expect_eq "the 64-bit key was never created" missing "$(reg_value "$KEY64" sampleRate)"

# With a 64-bit key at 96000 Hz and its driver's mutex held: still the 32-bit driver's rates.
reg_set_dword "$KEY64" sampleRate 96000
reg_set_dword "$KEY64" blockNum 77
start_host --mutex "$MUTEX64"
start_utility
wait_utility_window
point 590 550
wait_reference asio-32bit-system-64bit-key asio-page
drag "$(knob_x 4)" 397 $(( $(knob_x 4) + 12 ))
expect_soon "the 64-bit key's blockNum untouched" 6/77 blocks
close_utility
finish
