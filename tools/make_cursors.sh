#!/usr/bin/env bash
# Remakes the demo data's cursors data/interface/textures/NAME.cur from the
# pictures tools/cursors/NAME.txt (NAME_small is the one shown while a mouse
# button is held). Run after a build.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${VREL_MAKECURSOR:-build/tools/vrel_makecursor}
out=data/interface/textures
mkdir -p "$out"
for picture in tools/cursors/*.txt; do
  "$tool" "$picture" "$out/$(basename "$picture" .txt).cur"
done
