#!/bin/sh
# Regenerates every PNG of mixer_config/res/images/, its images.rc and
# mixer_config/res/icons/app.ico (and app_all_sizes.ico) from art/make_images.py;
# --scale 125 (150, 175, 200) the set of that display scale in
# mixer_config/res/images_125/ (...), --all every set.
# Needs python3, rsvg-convert (librsvg2-bin), ImageMagick and fonts-liberation.
set -e
exec python3 "$(dirname "$0")/make_images.py" "$@"
