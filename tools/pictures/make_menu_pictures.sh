#!/usr/bin/env bash
# Writes the main menu's pictures into data/interface/textures with
# ImageMagick: the painted background in four 1024 x 1024 quarters (a desk
# in the lamp's light with the open book's paper in the middle), the
# flicker's light map, the book's cover, the arrows of the save lists in
# their normal and lit forms, and the chapter illustration of ch01.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/data/interface/textures"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# dds OUTPUT INPUT-AND-OPERATIONS...: an uncompressed DDS without mipmaps.
dds() { local file=$1; shift; convert "$@" -define dds:compression=none -define dds:mipmaps=0 "DDS:$file"; }



# The whole background at a quarter of its 2048 x 2048 size (the patches
# stretch it): dark wood, and the open book's two pages of paper with a
# dark fold between them.
convert -size 512x512 xc:'rgb(46,28,18)' \
  -fill 'rgb(64,40,24)' -draw 'rectangle 0,350 511,511' \
  -fill 'rgb(214,196,156)' -draw 'roundrectangle 185,129 259,241 4,4' \
  -fill 'rgb(214,196,156)' -draw 'roundrectangle 261,129 335,241 4,4' \
  -fill 'rgb(120,96,64)' -draw 'rectangle 259,129 261,241' \
  -depth 8 "PNG24:$work/back.png"
dds "$out/menu_back01.dds" "$work/back.png" -crop 256x256+0+0 +repage
dds "$out/menu_back02.dds" "$work/back.png" -crop 256x256+256+0 +repage
dds "$out/menu_back03.dds" "$work/back.png" -crop 256x256+0+256 +repage
dds "$out/menu_back04.dds" "$work/back.png" -crop 256x256+256+256 +repage

# The lamp's warm glow over the book.
dds "$out/menu_lightmap01.dds" -size 256x256 radial-gradient:'rgb(120,80,30)-black' -depth 8

# The cover: red leather with a golden frame.
convert -size 512x512 xc:'rgb(110,24,20)' -fill none -stroke 'rgb(200,160,60)' -strokewidth 12 \
  -draw 'rectangle 40,40 471,471' -depth 8 "PNG24:$out/seite1_front.png"

# The arrows, 64 x 64 on transparent ground: dark, and lit when under the pointer.
arrow() { # name, polygon, colour
  convert -size 64x64 xc:none -fill "$3" -draw "polygon $2" -depth 8 "PNG32:$out/$1.png"
}
for state in normal selected; do
  colour='rgb(60,40,20)'
  [ "$state" = selected ] && colour='rgb(0,160,0)'
  arrow "mm_pfeil_rauf_$state" '32,8 58,56 6,56' "$colour"
  arrow "mm_pfeil_runter_$state" '6,8 58,8 32,56' "$colour"
  arrow "mm_pfeil_links_$state" '8,32 56,6 56,58' "$colour"
  arrow "mm_pfeil_rechts_$state" '8,6 56,32 8,58' "$colour"
done

# The market chapter's illustration: the square under its sky with the lamp's spot.
convert -size 256x192 xc:'rgb(150,130,100)' -fill 'rgb(110,150,200)' -draw 'rectangle 0,0 255,48' \
  -fill 'rgb(200,60,40)' -draw 'circle 60,70 66,70' -depth 8 "PNG24:$out/chapter_illu_ch01.png"
