#!/usr/bin/env bash
# Remakes the demo data's movies with vrel_makeclip: the teaser that opens the
# intro (Escape skips it) and that the "StartMovie" command plays (four
# seconds of 640 x 360 colour frames with a stereo tone stepping every
# second). Run after a build.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${VREL_MAKECLIP:-build/tools/vrel_makeclip}
out=data/lang/de/movies
mkdir -p "$out"
"$tool" --size 640x360 --fps 25 --frames 100 --format 420 --channels 2 --rate 44100 \
  "$out/quab_teaser_high.ogv"
