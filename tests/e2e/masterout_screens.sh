#!/usr/bin/env bash
# The master-out dialog as the user sees it, in English (the comment drawn by the static) and in
# Japanese (the dialog font on every control, the comment drawing itself), against reviewed
# reference images.
source "$(dirname "$0")/masterout_lib.sh" "$1"
register_driver
device_folder
write_device_file "Speakers - Realtek High Definition Audio"

# Wine rewrites the prefix's font settings whenever a process starts in another locale than the
# last one, so every wine process of a language's part runs in that locale, after one that
# brings the settings in line. The probe then names the window by its untranslated start.
shoot_language() {  # name locale
  sim_reset blocks=4 bytes=3 toggles=3 rate=48000
  { export LC_ALL=$2; } 2>/dev/null
  TITLE="RI VADEZE ZAV ASIO*"
  wine_run cmd /c exit 0 >/dev/null 2>&1 || true
  start_dialog
  pointer_to 5 5
  wait_state foreground 1 6 || true
  shoot_client "$1"
  wait_reference "$1"
  close_utility "$TITLE"
  { unset LC_ALL; } 2>/dev/null
  wine_run cmd /c exit 0 >/dev/null 2>&1 || true  # the settings back in the default locale
}

shoot_language masterout_dialog_en C
shoot_language masterout_dialog_ja ja_JP.UTF-8
finish
