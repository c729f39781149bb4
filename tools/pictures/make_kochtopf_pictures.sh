#!/usr/bin/env bash
# Writes the cooking pot's pictures with ImageMagick into data/materials/kochtopf
# and its ingredients' icons into data/chapters/ch01:
# - the kitchen picture as four tiles zaubererschule_detail_kochtopf_back01..04.png
#   (the backdrop's 2048 x 2048 pixels at half size, 512 x 512 each). The pot's
#   brew, 42 units around the pot's middle (348, 90, -274), is clear, so the
#   pot's surface and the brew's particles show through; the pot's camera sees
#   that ring at these backdrop pixels (the middle at (862, 821)), and the
#   window shows about (403, 273) to (1597, 1227) of the picture;
# - the two light patches' glows (256 x 256, stretched over their 1024 x 1024
#   pixels): the potion's light, white (the brew's colour tints it), and the
#   fire's orange glow, both clear at their edges;
# - the shelf's parchment columns kochtopf_spalte1.png (the instructions) and
#   kochtopf_spalte2.png (the ingredients: their boards), drawn into the part
#   of the picture that the panels show (u 0.465 to 0.94, v 0 to 0.5), and the
#   end picture kochtopf_endscreen.png;
# - the seven ingredients' icons icon_ITEMID.dds (64 x 64, uncompressed), each
#   in a colour of its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/data/materials/kochtopf"
chapter="$root/data/chapters/ch01"
mkdir -p "$out"
png() { echo "-define png:exclude-chunk=date,time PNG32:$1"; }

# The pot's rim and brew in picture pixels at half size (the 42-unit ring and the 50-unit rim).
brew='polygon 607,415 599,481 563,542 502,586 424,602 346,586 283,540 248,475 244,405 269,342 314,294 373,266 437,259 498,272 551,305 589,354'
rim='polygon 639,416 632,494 590,569 517,623 423,645 327,625 251,568 210,489 207,404 238,330 294,274 363,242 437,233 509,249 571,287 617,344'

convert -size 1024x1024 xc:'rgb(70,52,40)' \
  -fill 'rgb(95,72,52)' -draw 'rectangle 0,520 1023,1023' \
  -fill 'rgb(120,88,58)' -draw 'rectangle 150,600 900,900' \
  -stroke 'rgb(60,44,32)' -strokewidth 3 -draw 'line 0,520 1023,520' -stroke none \
  -fill 'rgb(50,50,55)' -draw "$rim" \
  -fill 'rgb(90,90,95)' -stroke 'rgb(30,30,32)' -strokewidth 4 -draw "$rim" -stroke none \
  -fill none -stroke 'rgb(150,150,160)' -strokewidth 3 -draw "$brew" -stroke none \
  \( -size 1024x1024 xc:white -fill black -draw "$brew" \) -alpha off -compose copy_opacity -composite \
  "$out/kitchen_full.png"
convert "$out/kitchen_full.png" -crop 512x512 +repage "$out/kitchen_tile_%d.png"
for i in 0 1 2 3; do
  convert "$out/kitchen_tile_$i.png" $(png "$out/zaubererschule_detail_kochtopf_back0$((i + 1)).png")
  rm "$out/kitchen_tile_$i.png"
done
rm "$out/kitchen_full.png"

glow() {
  # $1 file, $2 colour of the middle
  convert -size 256x256 radial-gradient:"$2"-none -define dds:compression=none -define dds:mipmaps=0 "DDS:$1"
}
glow "$out/zaubererschule_detail_kochtopf_light_potion.dds" 'rgba(255,255,255,1)'
glow "$out/zaubererschule_detail_kochtopf_lightpatch.dds" 'rgba(255,150,60,1)'

# The columns: parchment with a dark frame in the shown part (256 x 256, shown part x 119..240, y 0..127).
convert -size 256x256 xc:none -fill 'rgb(225,205,160)' -draw 'rectangle 119,0 240,127' \
  -fill none -stroke 'rgb(110,80,45)' -strokewidth 3 -draw 'rectangle 121,2 238,125' \
  $(png "$out/kochtopf_spalte1.png")
convert -size 256x256 xc:none -fill 'rgb(205,180,135)' -draw 'rectangle 119,0 240,127' \
  -stroke 'rgb(110,80,45)' -strokewidth 3 -draw 'line 119,40 240,40' -draw 'line 119,76 240,76' \
  -draw 'line 119,112 240,112' -fill none -draw 'rectangle 121,2 238,125' \
  $(png "$out/kochtopf_spalte2.png")
convert -size 256x256 xc:'rgb(40,30,20)' -fill 'rgb(225,205,160)' -draw 'rectangle 20,20 220,130' \
  $(png "$out/kochtopf_endscreen.png")

icon() {
  # $1 item id, $2 fill, $3 drawing in a darker tone
  convert -size 64x64 xc:none -fill "$2" -draw 'roundrectangle 4,4 59,59 10,10' \
    -fill 'rgb(40,40,40)' -draw "$3" -define dds:compression=none -define dds:mipmaps=0 "DDS:$chapter/icon_$1.dds"
}
icon items_geisterpilze 'rgb(200,200,230)' 'rectangle 28,30 36,52 ellipse 32,28 18,10 180,360'
icon items_schimmelschleim_extrakt 'rgb(120,200,90)' 'rectangle 26,14 38,22 roundrectangle 20,22 44,54 6,6'
icon items_hirschkaefergeweihpulver 'rgb(170,120,70)' 'polygon 14,50 32,20 50,50'
icon items_pfefferminze 'rgb(60,190,120)' 'ellipse 32,32 20,10 0,360 line 12,32 52,32'
icon items_asthmatische_speckmaden 'rgb(240,220,170)' 'ellipse 22,34 8,5 0,360 ellipse 40,30 8,5 0,360'
icon items_knochenwuermer 'rgb(230,230,210)' 'rectangle 14,30 50,34 circle 14,32 18,32 circle 50,32 54,32'
icon items_schweissaxerln 'rgb(210,170,200)' 'circle 24,36 30,36 circle 40,30 46,30'
