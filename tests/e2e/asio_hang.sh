#!/usr/bin/env bash
# A driver that never returns from the creation of its object: the utility's window still
# appears on the ASIO page, with the not-installed message, and closing it ends the process
# while the driver still hangs.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/asio_lib.sh"
trap 'asio delay off; asio_cleanup; cleanup' EXIT

reset_asio
asio register "$DRIVER"
asio delay never
start_utility
# The page waits 3 s for the driver; the rest of the limit is for wine's start on a busy machine.
wait_utility_window "$TITLE" 30000 && echo "ok: the window appears while the driver hangs"
point 590 550
shoot_client asio-hung
wait_reference asio-hung asio-not-installed
close_utility
asio delay off
finish
