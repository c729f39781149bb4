#!/usr/bin/env bash
# Writes the program's window icon, data/interface/textures/window_icon.pam, with
# ImageMagick: the same picture at 32 x 32 and at 64 x 64 pixels, 8-bit RGB with
# alpha, one PAM picture after the other (the window manager picks the size it
# shows). A red book cover with a gold "V" on a round, transparent-cornered plate.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out=${1:-"$root/data/interface/textures"}
font="$root/data/fonts/DejaVuSerif.ttf"

icon() {
  local size=$1
  convert -size "${size}x${size}" xc:none \
    -fill 'rgb(40,28,20)' -draw "roundrectangle 0,0 $((size - 1)),$((size - 1)) $((size / 5)),$((size / 5))" \
    -fill 'rgb(150,30,30)' -draw "roundrectangle $((size / 8)),$((size / 16)) $((size * 7 / 8 - 1)),$((size * 15 / 16 - 1)) $((size / 10)),$((size / 10))" \
    -font "$font" -pointsize $((size * 3 / 4)) -fill 'rgb(240,200,90)' -gravity center -annotate +0+0 'V' \
    -depth 8 "PAM:$2"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
icon 32 "$tmp/32.pam"
icon 64 "$tmp/64.pam"
cat "$tmp/32.pam" "$tmp/64.pam" > "$out/window_icon.pam"
