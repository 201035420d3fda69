#!/bin/sh
# Regenerates every PNG of mixer_config/res/images/, its images.rc and
# mixer_config/res/icons/app.ico from art/make_images.py.
# Needs python3, rsvg-convert (librsvg2-bin), ImageMagick and fonts-liberation.
set -e
exec python3 "$(dirname "$0")/make_images.py" "$@"
