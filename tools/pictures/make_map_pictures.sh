#!/usr/bin/env bash
# Writes the pictures of the demo's map and dance minigames with ImageMagick:
# - data/interface/textures: the scroll map's four tiles (scrollmap_tile_0..3.png,
#   512 x 512, one colour each with its number, so a screenshot tells them
#   apart) and its route marker (scrollmap_marker.png, a red ring); the hall
#   map (hall_map.png, 1024 x 768 parchment with three places) and the
#   highlight of a place (hall_map_place.png, a yellow ring); the dance's
#   arrows (dance_arrows.png, 256 x 64: left, right, up, down), its miss mark
#   (dance_mark.png, a red cross), its top and bottom strips (dance_strip.png)
#   and its hit band (dance_band.png, half-transparent yellow); the travel
#   map's trail dot (travel_dot.png);
# - data/MGDance: the dance's scrolling background (dance_bg.png), read through
#   the dance's own resource group.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
font="$root/data/fonts/DejaVuSerif.ttf"
textures="$root/data/interface/textures"
dance="$root/data/MGDance"

mkdir -p "$textures" "$dance"

tile() {
  convert -size 512x512 xc:"$1" -stroke 'rgb(40,30,20)' -strokewidth 4 -fill none \
    -draw 'rectangle 2,2 509,509' -font "$font" -pointsize 160 -fill 'rgb(250,240,220)' -stroke none \
    -gravity center -annotate +0+0 "$2" -depth 8 "PNG24:$textures/scrollmap_tile_$2.png"
}
tile 'rgb(170,60,50)' 0
tile 'rgb(60,150,70)' 1
tile 'rgb(60,80,170)' 2
tile 'rgb(170,150,50)' 3
convert -size 64x64 xc:none -stroke 'rgb(255,0,0)' -strokewidth 8 -fill none -draw 'circle 32,32 32,8' \
  -depth 8 "PNG32:$textures/scrollmap_marker.png"

convert -size 1024x768 gradient:'rgb(225,205,160)'-'rgb(190,160,110)' -fill 'rgb(120,80,40)' -stroke none \
  -draw 'circle 256,384 256,324' -draw 'circle 512,384 512,324' -draw 'circle 768,384 768,324' \
  -font "$font" -pointsize 40 -fill 'rgb(80,50,20)' \
  -annotate +200+520 'Well' -annotate +450+520 'Tower' -annotate +715+520 'Gate' \
  -depth 8 "PNG24:$textures/hall_map.png"
convert -size 128x128 xc:none -stroke 'rgb(255,230,0)' -strokewidth 12 -fill none -draw 'circle 64,64 64,10' \
  -depth 8 "PNG32:$textures/hall_map_place.png"

convert -size 256x64 xc:none -fill 'rgb(250,250,250)' -stroke 'rgb(30,30,30)' -strokewidth 3 \
  -draw 'polygon 6,32 34,8 34,56' -draw 'polygon 122,32 94,8 94,56' \
  -draw 'polygon 160,6 136,34 184,34' -draw 'polygon 224,58 200,30 248,30' \
  -draw 'rectangle 34,24 58,40' -draw 'rectangle 70,24 94,40' \
  -draw 'rectangle 152,34 168,58' -draw 'rectangle 216,6 232,30' \
  -depth 8 "PNG32:$textures/dance_arrows.png"
convert -size 32x32 xc:none -stroke 'rgb(255,0,0)' -strokewidth 6 -draw 'line 4,4 28,28' -draw 'line 28,4 4,28' \
  -depth 8 "PNG32:$textures/dance_mark.png"
convert -size 64x16 gradient:'rgb(90,40,20)'-'rgb(40,20,10)' -depth 8 "PNG24:$textures/dance_strip.png"
convert -size 16x16 xc:'rgba(255,230,0,0.35)' -depth 8 "PNG32:$textures/dance_band.png"
convert -size 128x128 pattern:checkerboard -fill 'rgb(60,30,60)' -colorize 70 -depth 8 "PNG24:$dance/dance_bg.png"
convert -size 16x16 xc:none -fill 'rgb(200,30,30)' -stroke none -draw 'circle 8,8 8,2' \
  -depth 8 "PNG32:$textures/travel_dot.png"
