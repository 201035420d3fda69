#!/usr/bin/env bash
# The stand-in driver registered with each threading model, against the real program (whose
# driver worker is the process's main apartment): each answers at once, so the page shows at
# start as the model allows (installed, or for a free-threaded one that cannot reach the
# worker's apartment, not installed) with no wait for the bound; a driver without a model that
# answers only when released keeps the window answering and is found at a later entry.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/asio_lib.sh"
trap 'asio release; asio delay off; asio_cleanup; cleanup' EXIT

for model in none Apartment Both Neutral Free; do
  reset_asio
  asio register "$DRIVER" --model "$model"
  start_utility
  wait_utility_window
  point 590 550
  if [ "$model" = Free ]; then
    wait_reference "asio-model-$model" asio-not-installed
  else
    wait_reference "asio-model-$model" asio-page
  fi
  # The bound was not waited for: the driver worker took no request for long.
  close_utility
done

# A driver without a model that answers only when released: the first look waits the bound
# (the window answers meanwhile), a later entry finds the driver once it has come back.
reset_asio
asio register "$DRIVER" --model none
asio delay release
start_utility
wait_utility_window "$TITLE" 30000 && echo "ok: the window appears while the driver waits"
point 590 550
wait_reference asio-model-waiting asio-not-installed
asio release
asio delay off
click_client 60 70
click_client 300 70
# Found: the overlay's text becomes the in-use one (the overlay itself stays for the run).
wait_reference asio-model-found-later asio-in-use
close_utility
finish
