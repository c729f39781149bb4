#!/usr/bin/env bash
# Writes the demo chapter's pre-rendered pictures and patch textures into
# data/chapters/ch01 with ImageMagick. The market's marker spots sit where
# its exported camera (cam_market: 1024 x 768, 44 degrees across) sees the
# lamp, the key and the chest, so picture and 3D content agree:
#   lamp (-550, 90, -500) -> (197, 173)   red
#   key (0, 0, 130)       -> (512, 439)   green
#   chest (700, 0, -600)  -> (890, 192)   blue
# The hall's camera (cam_hall, as the alley's) sees the middles of its click
# boxes, 40 above the floor, one spot per full-screen minigame:
#   "default" (-150, 40, 0) -> (390, 357) magenta
#   "easy" (150, 40, 0)     -> (634, 357) yellow
# and the alley's door box (0, 40, -700) lies at (512, 128).
# The market's wooden boards cover x -450..-150, z -50..350 of its floor
# (surface 1 by the market's init script): (212, 364) (412, 364) (392, 550)
# (151, 550) in the picture.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/data/chapters/ch01"
spot() { echo "circle $1,$2 $(($1 + 14)),$2"; }

# The square: sky above the far edge, cobbles below, the boards with their
# seams, and the marker spots.
convert -size 1024x768 xc:'rgb(150,130,100)' \
  -fill 'rgb(110,150,200)' -draw 'rectangle 0,0 1023,144' \
  -fill 'rgb(125,85,50)' -draw 'polygon 212,364 412,364 392,550 151,550' \
  -stroke 'rgb(90,60,35)' -strokewidth 2 \
  -draw 'line 205,410 407,410' -draw 'line 190,457 402,457' -draw 'line 174,503 397,503' \
  -stroke none \
  -fill 'rgb(255,0,0)' -draw "$(spot 197 173)" \
  -fill 'rgb(0,255,0)' -draw "$(spot 512 439)" \
  -fill 'rgb(0,0,255)' -draw "$(spot 890 192)" \
  -depth 8 "PNG24:$out/ch01_market_bg.png"

# The stall close-up: its awning and a yellow spot at the middle.
convert -size 1024x768 xc:'rgb(120,90,60)' \
  -fill 'rgb(200,60,60)' -draw 'rectangle 0,0 1023,200' \
  -fill 'rgb(255,255,0)' -draw "$(spot 512 384)" \
  -depth 8 "PNG24:$out/ch01_market_stall.png"

# The alley: dark walls, the door to the hall at its far end and a cyan spot under the lantern.
convert -size 1024x768 xc:'rgb(60,55,50)' \
  -fill 'rgb(90,85,80)' -draw 'rectangle 312,0 711,767' \
  -fill 'rgb(70,45,25)' -draw 'rectangle 482,88 541,168' \
  -fill 'rgb(0,255,255)' -draw "$(spot 512 384)" \
  -depth 8 "PNG24:$out/ch01_alley_bg.png"

# The hall of games: a light floor and one spot per full-screen minigame.
convert -size 1024x768 xc:'rgb(70,70,90)' \
  -fill 'rgb(140,130,120)' -draw 'rectangle 312,0 711,767' \
  -fill 'rgb(255,0,255)' -draw "$(spot 390 357)" \
  -fill 'rgb(255,255,0)' -draw "$(spot 634 357)" \
  -depth 8 "PNG24:$out/ch01_hall_bg.png"

# The foreground post.
convert -size 48x400 xc:'rgb(70,45,25)' -depth 8 "PNG24:$out/ch01_post.png"

# The flag: four frames of 64 x 48 with a border of 2 pixels each, in the
# frame's own colour, so a picture scaled on screen filters in no other colour.
frames=()
for colour in 'rgb(200,30,30)' 'rgb(210,60,30)' 'rgb(220,90,30)' 'rgb(210,60,30)'; do
  frames+=( "(" -size 64x48 xc:"$colour" -bordercolor "$colour" -border 2 ")" )
done
convert "${frames[@]}" +append +repage -depth 8 "PNG24:$out/ch01_flag.png"

# The fountain: two textures of two frames of 64 x 64 each, bordered as the flag.
for texture in 0 1; do
  frames=()
  for shade in 0 1; do
    level=$((120 + 40 * (2 * texture + shade)))
    frames+=( "(" -size 60x60 xc:"rgb(40,$level,220)" -bordercolor "rgb(40,$level,220)" -border 2 ")" )
  done
  convert "${frames[@]}" +append +repage -depth 8 "PNG24:$out/ch01_fountain$texture.png"
done

# The lamp's glow: white, fading out from the middle.
convert -size 96x96 radial-gradient:white-black -alpha copy -fill white -colorize 100 \
  -depth 8 "PNG32:$out/ch01_glow.png"

# The characters' blob shadow: dark in the middle, fading to white (no
# shadow) at the rim; the shadow pane modulates the floor with it.
convert -size 64x64 radial-gradient:'rgb(70,70,70)'-white \
  -fill white -draw 'rectangle 0,0 63,0' -draw 'rectangle 0,63 63,63' \
  -draw 'rectangle 0,0 0,63' -draw 'rectangle 63,0 63,63' \
  -type TrueColor -depth 8 "TGA:$(dirname "$out")/../materials/blob01.tga"
