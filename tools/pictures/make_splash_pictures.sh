#!/usr/bin/env bash
# Writes the demo's splash pictures into data/screensaver with ImageMagick:
# splash_start.png and splash_end.png, each a 1024 x 768 picture (4:3) in the
# upper rows of a 1024 x 1024 texture (the start one green, the end one blue), as the splash elements of
# data/common/splash.vrd describe them (texsize 1024, width 1024, height 768).
set -euo pipefail
out=${1:-"$(cd "$(dirname "$0")/../.." && pwd)/data/screensaver"}
font="$(cd "$(dirname "$0")/../.." && pwd)/data/fonts/DejaVuSerif.ttf"

picture() {
  convert -size 1024x1024 xc:black \
    \( -size 1024x768 radial-gradient:"$1"-'rgb(20,14,10)' \
       -font "$font" -pointsize 120 -fill 'rgb(240,220,170)' -gravity center -annotate +0-40 'Vrel' \
       -pointsize 40 -annotate +0+80 "$2" \) -gravity northwest -geometry +0+0 -composite \
    -depth 8 "PNG24:$out/$3"
}

picture 'rgb(60,140,90)' 'Marrowick' splash_start.png
picture 'rgb(70,90,130)' 'Thanks for playing' splash_end.png
