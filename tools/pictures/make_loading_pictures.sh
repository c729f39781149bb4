#!/usr/bin/env bash
# Writes the chapter loading screen's pictures into data/interface/textures
# with ImageMagick:
# - the background, one 1024 x 1024 picture laid out for a 4:3 screen (its
#   upper left 800 x 600 show), cut into the four tiles
#   chapterload_bg1.png (upper left) to chapterload_bg4.png (lower right);
# - the progress bar chapterload_bar.png, whose upper 30 of 256 rows show on
#   the plane (the rest lies past the texture's edge);
# - the demo chapter's illustration "ch01_illustration", drawn over the
#   progress texture: a picture over the upper four fifths, clear below,
#   where the bar and the texts show. Its name has no extension, as the
#   chapter list gives it, so it is an uncompressed DDS file, which Ogre
#   recognises by its first bytes.
set -euo pipefail
out=${1:-"$(cd "$(dirname "$0")/../.." && pwd)/data/interface/textures"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Parchment with a dusky border, a row of gabled roofs across the middle.
convert -size 800x600 radial-gradient:'rgb(236,214,170)'-'rgb(150,110,70)' \
  -fill 'rgb(95,70,50)' -draw 'polygon 0,420 60,330 120,420 150,420 220,300 290,420' \
  -draw 'polygon 290,420 350,350 410,420 440,420 520,280 600,420 630,420 700,340 800,420' \
  -draw 'rectangle 0,420 799,460' \
  -fill 'rgb(255,220,120)' -draw 'rectangle 200,360 215,380' -draw 'rectangle 505,330 520,352' \
  "$work/scene.png"
convert -size 1024x1024 xc:'rgb(150,110,70)' "$work/scene.png" -geometry +0+0 -composite "$work/background.png"
convert "$work/background.png" -crop 512x512 +repage "$work/tile_%d.png"
for index in 0 1 2 3; do
  convert "$work/tile_$index.png" -depth 8 "PNG24:$out/chapterload_bg$((index + 1)).png"
done

# The bar: a golden gradient with a dark rim in the upper rows, clear below.
convert -size 256x256 xc:none \
  \( -size 252x26 gradient:'rgb(250,215,110)'-'rgb(170,110,30)' \) -geometry +2+2 -composite \
  -fill none -stroke 'rgb(90,60,25)' -strokewidth 2 -draw 'rectangle 1,1 254,28' \
  -depth 8 "PNG32:$out/chapterload_bar.png"

# The illustration: a framed vignette over the upper four fifths.
convert -size 512x512 xc:none \
  \( -size 440x380 gradient:'rgb(120,150,190)'-'rgb(230,190,120)' \
     -fill 'rgb(70,55,45)' -draw 'polygon 0,380 0,250 90,180 180,250 180,230 260,150 340,230 440,200 440,380' \
     -fill 'rgb(250,235,160)' -draw 'circle 330,90 330,60' \
     -bordercolor 'rgb(90,60,25)' -border 6 \) -geometry +30+20 -composite \
  -define dds:compression=none -define dds:mipmaps=0 "DDS:$out/ch01_illustration"
