#!/usr/bin/env bash
# Writes the pictures of the vault's lock pick into data/materials with
# ImageMagick (data/materials/VaultGames.material uses them):
# - the lock, 400 x 400: a brass plate, the pin's pivot marked at the middle
#   of its left edge and the keyhole channel (y 0.48 to 0.52) cut into its
#   right edge from x 0.9 on;
# - the barrier strips, four of 16 x 240 side by side (texture offset 16):
#   a barrier is 0.6 of the lock high, so a hole of position p (from the
#   barrier's bottom, 0.2 over the lock's) and size 0.08 is a dark gap of 32 rows
#   centred at row (0.6 - p) * 400. Strip 0 has holes at 0.3 and 0.1, strip 1
#   at 0.45 and 0.3, strip 2 at 0.1, 0.3 and 0.45, strip 3 at 0.3 only, as
#   the lock pick's element in ch01.vrd gives them;
# - the pin: a steel rod with a bright tip at its right end.
set -euo pipefail
mat="$(cd "$(dirname "$0")/../.." && pwd)/data/materials"

convert -size 400x400 xc:'rgb(150,115,55)' -fill none -stroke 'rgb(90,65,30)' -strokewidth 8 \
  -draw 'rectangle 4,4 395,395' -stroke none -fill 'rgb(110,85,40)' -draw 'rectangle 0,196 400,204' \
  -fill 'rgb(25,20,15)' -draw 'rectangle 360,192 400,208' -fill 'rgb(230,210,150)' -draw 'circle 8,200 16,200' \
  -depth 8 "PNG24:$mat/ch01_lockpick_lock.png"

hole() { # strip index, hole position
  local x=$(( $1 * 16 )) row
  row=$(awk -v p="$2" 'BEGIN { printf "%d", (0.6 - p) * 400 }')
  echo "rectangle $((x + 2)),$((row - 16)) $((x + 13)),$((row + 15))"
}
draws=()
for spec in "0 0.3" "0 0.1" "1 0.45" "1 0.3" "2 0.1" "2 0.3" "2 0.45" "3 0.3"; do
  draws+=( -draw "$(hole $spec)" )
done
convert -size 64x256 xc:none -fill 'rgb(70,75,85)' -draw 'rectangle 0,0 63,239' \
  -fill 'rgb(120,125,140)' -draw 'rectangle 0,0 1,239' -draw 'rectangle 16,0 17,239' \
  -draw 'rectangle 32,0 33,239' -draw 'rectangle 48,0 49,239' \
  -fill 'rgb(20,15,10)' "${draws[@]}" -depth 8 "PNG32:$mat/ch01_lockpick_strips.png"

convert -size 64x8 gradient:'rgb(200,205,215)-rgb(110,115,125)' -fill 'rgb(255,250,230)' \
  -draw 'rectangle 56,0 63,7' -depth 8 "PNG24:$mat/ch01_lockpick_pin.png"
