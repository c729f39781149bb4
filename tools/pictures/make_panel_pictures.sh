#!/usr/bin/env bash
# Writes the pictures of the HUD's panels with ImageMagick:
# - the dialog panel's back gui_dialog_back.png (data/interface/textures), a
#   dark, half-clear brown with a lighter rim;
# - the inventory icons icon_ITEMID.dds of the demo's items (uncompressed, so
#   any renderer reads them) in data/chapters/ch01: the key cyan, the lamp
#   yellow (both pure, for the end-to-end tests to find), the chest and the
#   sign in their wood;
# - the party portraits icon_CHARACTERID.tga with "_active" (a gold frame) and
#   "_selected" (a pure magenta frame) of the player and the stall boy Joss in
#   data/common, as the portraits' materials belong to "GAMEDATA".
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
textures="$root/data/interface/textures"
chapter="$root/data/chapters/ch01"
common="$root/data/common"

convert -size 64x64 xc:'rgba(30,22,14,0.75)' -fill none -stroke 'rgba(150,120,80,0.9)' -strokewidth 2 \
  -draw 'rectangle 1,1 62,62' -define png:color-type=6 -define png:exclude-chunk=date,time "PNG32:$textures/gui_dialog_back.png"

icon() {
  # $1 file, $2 fill, $3 drawing in a darker tone
  convert -size 64x64 xc:none -fill "$2" -draw 'roundrectangle 4,4 59,59 10,10' \
    -fill 'rgb(40,40,40)' -draw "$3" -define dds:compression=none -define dds:mipmaps=0 "$1"
}
icon "$chapter/icon_items_ch01_key.dds" 'rgb(0,255,255)' 'circle 22,32 30,32 rectangle 30,29 52,35 rectangle 46,35 50,42'
icon "$chapter/icon_items_ch01_lamp.dds" 'rgb(255,255,0)' 'rectangle 26,14 38,20 rectangle 22,20 42,46 rectangle 18,46 46,52'
icon "$chapter/icon_items_ch01_chest.dds" 'rgb(150,95,50)' 'rectangle 12,24 52,50 rectangle 28,30 36,38'
icon "$chapter/icon_items_ch01_sign.dds" 'rgb(180,140,90)' 'rectangle 30,8 34,56 rectangle 14,14 50,34'

portrait() {
  # $1 folder, $2 character id, $3 face colour, $4 hair colour
  local face
  face=(-size 64x64 xc:'rgb(60,60,70)' -fill "$4" -draw 'circle 32,30 32,8'
    -fill "$3" -draw 'circle 32,34 32,16' -fill "$4" -draw 'rectangle 12,54 52,63')
  convert "${face[@]}" -depth 8 "$1/icon_$2.tga"
  convert "${face[@]}" -fill none -stroke 'rgb(235,190,40)' -strokewidth 6 -draw 'rectangle 2,2 61,61' \
    -depth 8 "$1/icon_$2_active.tga"
  convert "${face[@]}" -fill none -stroke 'rgb(255,0,255)' -strokewidth 6 -draw 'rectangle 2,2 61,61' \
    -depth 8 "$1/icon_$2_selected.tga"
}
portrait "$common" characters_player 'rgb(240,200,170)' 'rgb(120,70,30)'
portrait "$common" characters_ch01_joss 'rgb(210,160,120)' 'rgb(40,40,40)'
