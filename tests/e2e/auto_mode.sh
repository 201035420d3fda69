#!/usr/bin/env bash
# "-Auto" takes the per-user settings from the key below HKEY_USERS named after it.
source "$(dirname "$0")/lib.sh" "$1"
reset_settings
users_key='HKU\.DEFAULT\Software\Velmora\QX-7000'
reg_delete_key "$users_key"
reg_set_dword "$SETTINGS" Tab 2
reg_set_dword "$users_key" PosX 40
reg_set_dword "$users_key" PosY 50

start_utility -Auto.DEFAULT
wait_utility_window
expect_eq "position from the user's key" 40,50 "$(cut -d, -f1,2 <<<"$(field window "$WINDOW")")"
close_utility
expect_eq "MIXER OUTPUT shown in auto mode, saved below HKEY_USERS" 1 "$(reg_value "$users_key" Tab)"
expect_eq "HKEY_CURRENT_USER untouched" 2 "$(reg_value "$SETTINGS" Tab)"

# Lower case is no switch: no auto mode. Starting with '-' and none of the program's switches, it
# is a bad command line (7): no window, and neither key is touched.
set +e
wine_run "$UTILITY" -auto.DEFAULT </dev/null >/dev/null 2>&1
rc=$?
set -e
expect_eq "-auto is a bad command line" 7 "$rc"
expect_eq "no window for -auto" 0 "$(probe count "$TITLE")"
expect_eq "-auto is not the switch" 2 "$(reg_value "$SETTINGS" Tab)"
expect_eq "user's key untouched" 1 "$(reg_value "$users_key" Tab)"

# The switch at the very end names HKEY_USERS itself, which has no SOFTWARE: nothing is saved.
reg_delete_key "$SETTINGS"
start_utility -Auto
wait_utility_window
close_utility
expect_eq "nothing saved with an empty key name" missing "$(reg_value "$SETTINGS" Tab)"

# "-Auto" in the program's own folder is no switch: started from ...\Tools-Auto\ without
# arguments, the position comes from HKEY_CURRENT_USER.
tools=$BUILD_DIR/e2e-Tools-Auto
mkdir -p "$tools"
cp "$UTILITY" "$BUILD_DIR/mixer_config/QX-7000Setup.dll" "$tools/"
reg_set_dword "$SETTINGS" PosX 60
reg_set_dword "$SETTINGS" PosY 70
UTILITY=$tools/QX-7000_Config.exe start_utility
wait_utility_window
expect_eq "folder Tools-Auto: no auto mode" 60,70 "$(cut -d, -f1,2 <<<"$(field window "$WINDOW")")"
close_utility
reg_delete_key "$users_key"
finish
