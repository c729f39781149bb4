#!/usr/bin/env bash
# Writes the pictures of the brew in the alchemy pot into data/materials with
# ImageMagick, for the materials "mixture/..." of data/materials/Mixture.material:
# - mixture_partikel.png: a soft white drop (64 x 64) that the brew's colour tints;
# - mixture_bubble.png: a bubble's rim with a highlight (64 x 64);
# - mixture_circle.png: a thin ring, the splash's wave (128 x 128);
# - mixture_ripple.png: a blurred ring behind the stirring spoon (128 x 128);
# - mixture_smoke.png: a cloud of noise fading to its edge (128 x 128);
# - mixture_base.png: the dark liquid of the pot's surface (256 x 256);
# - mixture_swirl.png: a spiral over it that turns with the stirring (256 x 256).
set -euo pipefail
out=${1:-"$(cd "$(dirname "$0")/../.." && pwd)/data/materials"}
mkdir -p "$out"

convert -size 64x64 radial-gradient:'rgba(255,255,255,1)'-'rgba(255,255,255,0)' \
  -depth 8 "PNG32:$out/mixture_partikel.png"
convert -size 64x64 xc:none -fill 'rgba(255,255,255,0.15)' -stroke 'rgba(255,255,255,0.9)' -strokewidth 3 \
  -draw 'circle 32,32 32,6' -stroke none -fill 'rgba(255,255,255,0.9)' -draw 'circle 22,22 22,17' \
  -depth 8 "PNG32:$out/mixture_bubble.png"
convert -size 128x128 xc:none -fill none -stroke white -strokewidth 3 -draw 'circle 64,64 64,4' \
  -depth 8 "PNG32:$out/mixture_circle.png"
convert -size 128x128 xc:none -fill none -stroke 'rgba(255,255,255,0.8)' -strokewidth 8 -draw 'circle 64,64 64,12' \
  -blur 0x4 -depth 8 "PNG32:$out/mixture_ripple.png"
convert -size 128x128 -seed 45 plasma:grey70-white -colorspace gray \
  \( -size 128x128 radial-gradient:white-black \) -alpha off -compose copy_opacity -composite \
  -depth 8 "PNG32:$out/mixture_smoke.png"
convert -size 256x256 -seed 46 radial-gradient:'rgb(70,80,60)'-'rgb(25,30,22)' \
  \( -size 256x256 -seed 47 plasma:grey45-grey55 -colorspace gray -blur 0x2 \) -compose overlay -composite \
  -depth 8 "PNG24:$out/mixture_base.png"
convert -size 256x256 xc:black -fill 'rgb(90,90,90)' \
  -draw 'rectangle 0,118 256,138' -draw 'rectangle 118,0 138,256' -swirl 540 -blur 0x2 \
  \( -size 256x256 radial-gradient:white-black \) -compose multiply -composite \
  -depth 8 "PNG24:$out/mixture_swirl.png"
