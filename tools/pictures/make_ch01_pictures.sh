#!/usr/bin/env bash
# Writes the demo chapter's pre-rendered pictures and patch textures into
# data/chapters/ch01 with ImageMagick. The market's marker spots sit where
# its exported camera (cam_market: 1024 x 768, 44 degrees across) sees the
# lamp, the key and the chest, so picture and 3D content agree:
#   lamp (-550, 90, -500) -> (197, 173)   red
#   key (0, 0, 130)       -> (512, 439)   green
#   chest (700, 0, -600)  -> (890, 192)   blue
# The hall's camera (cam_hall, as the alley's) sees the middles of its click
# boxes, 40 above the floor, one spot per minigame:
#   "default" (-150, 40, 0) -> (390, 357) magenta
#   "easy" (150, 40, 0)     -> (634, 357) yellow
# and in the row in front of them (z 400) the screens:
#   credits (-160, 40, 400)     -> (347, 585) red
#   screensaver (-80, 40, 400)  -> (430, 585) green
#   placeholder (0, 40, 400)    -> (512, 585) blue
#   recipe (80, 40, 400)        -> (594, 585) cyan
#   object viewer (160, 40, 400) -> (677, 585) white
# and in the row behind (z -350) the maps and the timing minigames:
#   scroll map (-160, 40, -350) -> (402, 225) teal
#   picture map (-80, 40, -350) -> (457, 225) purple
#   travel map (0, 40, -350)    -> (512, 225) light blue
#   dance (80, 40, -350)        -> (567, 225) pink
#   animation wait (160, 40, -350) -> (622, 225) lime
# and between the rows the cooking pot (-80, 40, 200) -> (439, 457) orange;
# and the alley's door box (0, 40, -700) lies at (512, 128), as does the hall's
# door to the workshop; the hall's door to the vault (-150, 40, -700) lies at
# (423, 128).
# The workshop's camera (cam_workshop) looks straight down from 1800 over the
# floor with the hall's angle: a point at height h lies 1267.1 / (1800 - h)
# pixels from the middle per unit (x to the right, z down). The top of the
# table's spot box (-300, 20, -330) lies at (298, 149); the buttons' boxes at
# x -620 and 20 lie at x 71 and 526, at z -280, -140, 0, 140, 280 at y 185,
# 284, 384, 484, 583 (the patches "knopf1" to "knopf10" lie over them). The
# lock's spot box (290, 20, -420) lies at (718, 85), its rollers' up boxes at
# (654|718|782, 170), down boxes at y 313, the note's box (520, 20, -200) at
# (882, 242) under the patch "zettel". The canvas (x 120 to 520, z 0 to 300,
# 1 high) covers (597, 384) to (878, 595); the colour pots' boxes (z 380) lie
# at y 654, x 612 (purple), 676 (white), 740 (green), 804 (red), 868
# (orange); the canvas's spot box (320, 20, 470) at (740, 718) (cyan).
# The vault's cameras look down as the workshop's. In its room (cam_vault)
# the spot boxes' tops (x -300 and 300, 20, z -180) lie at (298|726, 256),
# the row kept below them (z 240) at y 555. Under cam_vault_wheels and
# cam_vault_panel (x 3000 and 6000) the wheels and circles (x -300, 0, 300
# from the camera, z -60) lie at x 298, 512 and 726, y 341; the front mark
# of each (z 18, 22 high) at y 397; the wheels' turn boxes (x -350, -250,
# -50, 50, 250, 350 from the camera, z 110) at x 263, 334, 476, 548, 690,
# 761, y 462 (left cyan, right orange); the check button's box (z 250) at
# (512, 562) under the patch "check_button"; the panel's button (z 170) at
# (512, 505) and its lamps' patches at (424|512|600, 84).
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

# The hall of games: a light floor and one spot per minigame.
convert -size 1024x768 xc:'rgb(70,70,90)' \
  -fill 'rgb(140,130,120)' -draw 'rectangle 312,0 711,767' \
  -fill 'rgb(255,0,255)' -draw "$(spot 390 357)" \
  -fill 'rgb(255,255,0)' -draw "$(spot 634 357)" \
  -fill 'rgb(70,45,25)' -draw 'rectangle 482,88 541,168' \
  -fill 'rgb(255,0,0)' -draw "$(spot 347 585)" \
  -fill 'rgb(0,255,0)' -draw "$(spot 430 585)" \
  -fill 'rgb(0,0,255)' -draw "$(spot 512 585)" \
  -fill 'rgb(0,255,255)' -draw "$(spot 594 585)" \
  -fill 'rgb(255,255,255)' -draw "$(spot 677 585)" \
  -fill 'rgb(0,160,128)' -draw "$(spot 402 225)" \
  -fill 'rgb(128,0,255)' -draw "$(spot 457 225)" \
  -fill 'rgb(0,128,255)' -draw "$(spot 512 225)" \
  -fill 'rgb(255,128,192)' -draw "$(spot 567 225)" \
  -fill 'rgb(128,255,0)' -draw "$(spot 622 225)" \
  -fill 'rgb(40,40,75)' -draw 'rectangle 393,88 452,168' \
  -fill 'rgb(255,128,0)' -draw "$(spot 439 457)" \
  -depth 8 "PNG24:$out/ch01_hall_bg.png"

# The workshop: a wooden floor, the altar table's dark bed and the spot that starts it (magenta).
convert -size 1024x768 xc:'rgb(95,80,65)' \
  -fill 'rgb(50,45,45)' -draw 'rectangle 30,120 570,650' \
  -fill 'rgb(255,0,255)' -draw "$(spot 298 149)" \
  -fill 'rgb(60,50,40)' -draw 'rectangle 610,140 830,345' \
  -fill 'rgb(255,255,0)' -draw "$(spot 718 85)" \
  -fill 'rgb(128,0,153)' -draw "$(spot 612 654)" -fill 'rgb(255,255,255)' -draw "$(spot 676 654)" \
  -fill 'rgb(0,179,0)' -draw "$(spot 740 654)" -fill 'rgb(255,0,0)' -draw "$(spot 804 654)" \
  -fill 'rgb(255,140,0)' -draw "$(spot 868 654)" -fill 'rgb(0,255,255)' -draw "$(spot 740 718)" \
  -depth 8 "PNG24:$out/ch01_workshop_bg.png"

# The vault (see above): its room with the spots of the stone wheels
# (magenta), the symbol panel (yellow) and the lock pick (blue, at (726, 555)
# in the row below; the wheel of fortune left of it is a mesh of its own,
# tools/meshes/chapters/ch01/ch01_fortune_wheel.txt); the stone wheels' view with a
# white pointer under each wheel's front mark and the turn spots; the
# panel's view with the pointers and the lamps' sockets.
convert -size 1024x768 xc:'rgb(75,75,90)' \
  -fill 'rgb(55,55,65)' -draw 'rectangle 180,150 416,360' -draw 'rectangle 608,150 844,360' \
  -fill 'rgb(255,0,255)' -draw "$(spot 298 256)" -fill 'rgb(255,255,0)' -draw "$(spot 726 256)" \
  -fill 'rgb(0,0,255)' -draw "$(spot 726 555)" \
  -depth 8 "PNG24:$out/ch01_vault_bg.png"
pointers() { for x in 298 512 726; do echo "polygon $((x - 8)),430 $((x + 8)),430 $x,418"; done; }
convert -size 1024x768 xc:'rgb(60,55,50)' \
  -fill 'rgb(255,255,255)' -draw "$(pointers)" \
  -fill 'rgb(0,255,255)' -draw "$(spot 263 462)" -draw "$(spot 476 462)" -draw "$(spot 690 462)" \
  -fill 'rgb(255,140,0)' -draw "$(spot 334 462)" -draw "$(spot 548 462)" -draw "$(spot 761 462)" \
  -depth 8 "PNG24:$out/ch01_vault_wheels_bg.png"
convert -size 1024x768 xc:'rgb(50,55,65)' \
  -fill 'rgb(255,255,255)' -draw "$(pointers)" \
  -fill 'rgb(30,30,30)' -draw 'rectangle 394,54 630,114' \
  -depth 8 "PNG24:$out/ch01_vault_panel_bg.png"
# The check button: four frames of 64 x 64 (up, going down, down in green, up
# again), and a lamp: four frames of 48 x 48 (red, yellow, green, red);
# bordered as the flag.
sheet() {
  local size=$1 file=$2
  shift 2
  local frames=()
  for colour in "$@"; do
    frames+=( "(" -size $((size - 4))x$((size - 4)) xc:"$colour" -bordercolor "$colour" -border 2 ")" )
  done
  convert "${frames[@]}" +append +repage -depth 8 "PNG24:$out/$file"
}
sheet 64 ch01_vault_check.png 'rgb(120,120,170)' 'rgb(90,90,130)' 'rgb(60,200,60)' 'rgb(120,120,170)'
sheet 48 ch01_vault_lamp.png 'rgb(220,30,30)' 'rgb(230,210,40)' 'rgb(40,220,40)' 'rgb(220,30,30)'

# The note beside the lock.
convert -size 60x44 xc:'rgb(230,220,180)' -fill 'rgb(120,100,80)' -draw 'rectangle 8,10 50,12' \
  -draw 'rectangle 8,20 44,22' -draw 'rectangle 8,30 48,32' -depth 8 "PNG24:$out/ch01_zettel.png"

# The push buttons of the altar table, "knopf1" to "knopf10": one sheet each of
# 16 frames of 48 x 48 in four rows of four, bordered as the flag. Frames 0 to
# 6 press it in (6: down, green), 7 to 10 move it into its second position
# (10: up, red), 10 to 15 press it there (15: down, yellow); the special
# buttons show 4 (up, cyan) and 9 (down, violet). Every frame of button n
# carries n dark notches along its top edge, so each button shows its number.
knopf_colour() {
  case $1 in
    0) echo 'rgb(90,90,140)' ;;
    4) echo 'rgb(60,160,170)' ;;
    6) echo 'rgb(60,220,60)' ;;
    9) echo 'rgb(200,80,220)' ;;
    10) echo 'rgb(200,60,60)' ;;
    15) echo 'rgb(230,220,50)' ;;
    *) echo "rgb($((80 + 8 * $1)),$((80 + 8 * $1)),$((80 + 8 * $1)))" ;;
  esac
}
knopf_notches() {
  local draw="" k
  for ((k = 0; k < $1; ++k)); do
    draw+="rectangle $((4 + 4 * k)),4 $((5 + 4 * k)),9 "
  done
  echo "$draw"
}
rm -f "$out/ch01_knopf.png"
for button in 1 2 3 4 5 6 7 8 9 10; do
  rows=()
  for row in 0 1 2 3; do
    frames=()
    for column in 0 1 2 3; do
      colour=$(knopf_colour $((4 * row + column)))
      frames+=( "(" -size 48x48 xc:"$colour" -fill 'rgb(30,25,20)' -draw "$(knopf_notches $button)"
                -bordercolor "$colour" -border 2 ")" )
    done
    rows+=( "(" "${frames[@]}" +append ")" )
  done
  convert "${rows[@]}" -append +repage -depth 8 "PNG24:$out/knopf$button.png"
done

# A button's glow: a yellow ring around the button, clear inside and outside.
convert -size 64x64 xc:none -fill none -stroke 'rgba(255,230,80,0.9)' -strokewidth 5 \
  -draw 'rectangle 4,4 59,59' -depth 8 "PNG32:$out/ch01_knopf_glow.png"

# The altar's materials (data/materials/Workshop.material): the discs' stone,
# dark and lit, their notches, and the mirror cylinder's side (stripes that
# show its texture's scroll), its rusty side and its top, plain and glowing.
mat="$(cd "$(dirname "$0")/../.." && pwd)/data/materials"
convert -size 16x16 xc:'rgb(70,70,80)' -depth 8 "PNG24:$mat/ch01_stone_dark.png"
convert -size 16x16 xc:'rgb(200,170,90)' -depth 8 "PNG24:$mat/ch01_stone_lit.png"
convert -size 16x16 xc:'rgb(240,240,240)' -depth 8 "PNG24:$mat/ch01_notch.png"
convert -size 64x16 xc:'rgb(180,190,210)' -fill 'rgb(80,90,120)' -draw 'rectangle 0,0 7,15' \
  -draw 'rectangle 32,0 39,15' -depth 8 "PNG24:$mat/ch01_mirror.png"
convert -size 16x16 xc:'rgb(140,80,40)' -depth 8 "PNG24:$mat/ch01_rust.png"
convert -size 16x16 xc:'rgb(150,150,160)' -depth 8 "PNG24:$mat/ch01_mirror_top.png"
convert -size 16x16 xc:'rgb(255,250,200)' -depth 8 "PNG24:$mat/ch01_mirror_glow.png"
# The lock's rollers, bronze with a white mark.
convert -size 16x16 xc:'rgb(150,110,50)' -depth 8 "PNG24:$mat/ch01_roller.png"

# The vault's wheels and circles (data/materials/Vault.material): the stone,
# the symbols' marks in red, green, blue and yellow, and the panel's button.
convert -size 16x16 xc:'rgb(150,145,135)' -depth 8 "PNG24:$mat/ch01_vault_stone.png"
convert -size 16x16 xc:'rgb(230,30,30)' -depth 8 "PNG24:$mat/ch01_vault_red.png"
convert -size 16x16 xc:'rgb(30,210,30)' -depth 8 "PNG24:$mat/ch01_vault_green.png"
convert -size 16x16 xc:'rgb(40,60,230)' -depth 8 "PNG24:$mat/ch01_vault_blue.png"
convert -size 16x16 xc:'rgb(240,220,30)' -depth 8 "PNG24:$mat/ch01_vault_yellow.png"
convert -size 16x16 xc:'rgb(170,40,40)' -depth 8 "PNG24:$mat/ch01_vault_button.png"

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
  -type TrueColor -depth 8 "TGA:$mat/blob01.tga"

# The paint canvas (data/materials/paint): the empty canvas, the brush stamp,
# the solution (the canvas with a red band across rows 200 to 420) and
# "leinwand.dds", which receives the finished painting; both at the
# painting's 1024 x 1024, so that neither the judge nor the copy scales,
# uncompressed and without mipmaps.
paint="$mat/paint"
convert -size 16x16 xc:'rgb(230,220,190)' -depth 8 "PNG24:$paint/ch01_canvas.png"
convert -size 16x16 xc:white -depth 8 "PNG24:$paint/ch01_brush.png"
convert -size 1024x1024 xc:'rgb(230,220,190)' -fill 'rgb(255,0,0)' -draw 'rectangle 0,200 1023,420' \
  -alpha on -define dds:compression=none -define dds:mipmaps=0 "DDS:$paint/mg_paint_solution.dds"
convert -size 1024x1024 xc:'rgb(230,220,190)' -alpha on -define dds:compression=none -define dds:mipmaps=0 \
  "DDS:$paint/leinwand.dds"
