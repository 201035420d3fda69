#!/usr/bin/env bash
# The interface language comes from "InstallLanguage" in the 32-bit view of HKLM.
source "$(dirname "$0")/lib.sh" "$1"
reset_settings

# The German title, as its table holds it: string 107 applied to the model name.
format=$(sed -n 's/^ *IDS_TITLE_FORMAT *"\(.*\)"/\1/p' "$SRC_DIR/mixer_config/res/strings/table_1031.rc")
german=${format/\%s/QX-7000}
[ -n "$format" ] && [ "$german" != "$TITLE" ] || fail "no German title format found"

reg_set_dword 'HKLM\Software\Velmora\QX-7000' InstallLanguage 0x0407 /reg:32
start_utility
wait_utility_window "$german" && expect_eq "German title" 1 "$(probe count "$german")"
close_utility "$german"

# The 64-bit view is not where the 32-bit utility looks.
reset_settings
reg_set_dword 'HKLM\Software\Velmora\QX-7000' InstallLanguage 0x0407 /reg:64
start_utility
wait_utility_window && expect_eq "64-bit view ignored" 1 "$(probe count "$TITLE")"
close_utility
reg_delete_key 'HKLM\Software\Velmora\QX-7000' /reg:64
finish
