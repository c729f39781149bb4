#!/usr/bin/env bash
# Writes the HUD's pictures into data/interface/textures with ImageMagick:
# - the software pointers gui_mp_NAME.png, drawn from the cursors that
#   tools/make_cursors.sh made from tools/cursors/NAME.txt (the same picture
#   as the hardware cursor, its hot spot at the top left);
# - the hot-spot markers gui_hs_MODE.png, a ring in the colour of the mode;
# - the black of the pillar boxes (gui_pillarbox.png) and the dimming of the
#   hot-spot hint (dimout.png).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out=${1:-"$root/data/interface/textures"}
for cursor in "$root"/tools/cursors/mp_*.txt; do
  name=$(basename "$cursor" .txt)
  case "$name" in *_small) continue ;; esac
  convert "$out/$name.cur" -define png:color-type=6 "PNG32:$out/gui_$name.png"
done
marker() {
  convert -size 64x64 xc:none -fill none -stroke "$2" -strokewidth 6 -draw 'circle 32,32 32,8' \
    -stroke 'rgba(0,0,0,0.6)' -strokewidth 2 -draw 'circle 32,32 32,3' \
    -define png:color-type=6 "PNG32:$out/gui_hs_$1.png"
}
marker examine 'rgb(120,200,255)'
marker take 'rgb(255,220,90)'
marker use 'rgb(140,240,120)'
marker talk 'rgb(255,150,200)'
marker none 'rgb(230,230,230)'
convert -size 8x8 xc:black -depth 8 "PNG24:$out/gui_pillarbox.png"
convert -size 8x8 xc:'rgba(0,0,0,0.6)' -define png:color-type=6 "PNG32:$out/dimout.png"
