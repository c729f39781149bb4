#!/usr/bin/env bash
# Writes the pictures of the demo's screens with ImageMagick:
# - data/screensaver: the screensaver's three pictures (screensaver_1..3.png,
#   a 1024 x 640 picture, 16:10, in the upper rows of a 1024 x 1024 texture),
#   the credits' two backgrounds (credits_1.png, credits_2.png, 1024 x 512)
#   and their scrolling text (credits_text.png, 512 x 2048, white on clear);
# - data/interface/textures: the recipe sheet (recipe_sheet.png, 400 x 512
#   in a 512 x 512 texture) and its check mark (recipe_check.png, pure red,
#   as the end-to-end test finds it);
# - data/Test: the object viewer's chess board (chess.PNG) and light marker
#   (light.png).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
font="$root/data/fonts/DejaVuSerif.ttf"
saver="$root/data/screensaver"
textures="$root/data/interface/textures"
test="$root/data/Test"
mkdir -p "$saver" "$textures" "$test"

screensaver() {
  convert -size 1024x1024 xc:black \
    \( -size 1024x640 gradient:"$1"-'rgb(10,10,20)' \
       -font "$font" -pointsize 90 -fill 'rgb(240,230,200)' -gravity center -annotate +0+0 "$2" \) \
    -gravity northwest -geometry +0+0 -composite -depth 8 "PNG24:$saver/$3"
}
screensaver 'rgb(150,60,40)' 'Market' screensaver_1.png
screensaver 'rgb(40,120,70)' 'Alley' screensaver_2.png
screensaver 'rgb(50,70,150)' 'Hall' screensaver_3.png

convert -size 1024x512 radial-gradient:'rgb(120,80,40)'-'rgb(20,12,8)' -depth 8 "PNG24:$saver/credits_1.png"
convert -size 1024x512 radial-gradient:'rgb(40,70,110)'-'rgb(8,10,20)' -depth 8 "PNG24:$saver/credits_2.png"
convert -size 512x2048 xc:none -font "$font" -fill white -gravity north \
  -pointsize 56 -annotate +0+1100 'Vrel' \
  -pointsize 32 -annotate +0+1200 'A demo of the engine' \
  -pointsize 28 -annotate +0+1320 'Code, pictures and sounds' \
  -annotate +0+1370 'made by the team' \
  -pointsize 32 -annotate +0+1500 'Thanks for playing' \
  -depth 8 "PNG32:$saver/credits_text.png"

convert -size 512x512 xc:none \
  \( -size 400x512 xc:'rgb(230,214,170)' -fill 'rgb(90,60,30)' -font "$font" \
     -pointsize 36 -annotate +40+60 'Recipe' -pointsize 24 \
     -annotate +80+150 'Water' -annotate +80+230 'Herbs' -annotate +80+310 'Salt' -annotate +80+390 'Stir' \
     -stroke 'rgb(90,60,30)' -fill none \
     -draw 'rectangle 40,130 60,150' -draw 'rectangle 40,210 60,230' \
     -draw 'rectangle 40,290 60,310' -draw 'rectangle 40,370 60,390' \) \
  -gravity northwest -geometry +0+0 -composite -depth 8 "PNG32:$textures/recipe_sheet.png"
convert -size 64x64 xc:none -stroke 'rgb(255,0,0)' -strokewidth 10 -fill none \
  -draw 'polyline 8,34 26,54 58,8' -depth 8 "PNG32:$textures/recipe_check.png"

convert -size 256x256 pattern:checkerboard -scale 800% -crop 256x256+0+0 +repage -depth 8 "PNG24:$test/chess.PNG"
convert -size 64x64 radial-gradient:white-none -depth 8 "PNG32:$test/light.png"
