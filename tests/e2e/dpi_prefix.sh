#!/usr/bin/env bash
# The display scale of an end-to-end prefix: what isolated.sh --dpi sets is what programs get, and
# restart_at_dpi changes it for the rest of the script.
source "$(dirname "$0")/lib.sh" "$1"
dpi_now() { probe dpi x; }
expect_eq "the prefix starts at its DPI on the large desktop" "dpi=$QX_E2E_DPI desktop=1600x1400" "$(dpi_now)"
restart_at_dpi 192
expect_eq "a restart takes the new DPI" "dpi=192 desktop=1600x1400" "$(dpi_now)"
restart_at_dpi 96
expect_eq "and back" "dpi=96 desktop=1600x1400" "$(dpi_now)"
finish
