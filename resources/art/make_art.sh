#!/usr/bin/env bash
# Draws the wizard's artwork with ImageMagick and writes it beside this
# script: the welcome/finish banner (JPEG 160x308), the page-header picture
# (24-bit BMP 32x32), the program icon (32x32, 256 colours) and a sample
# picture for the payload. Run it again after changing a drawing; the
# results are committed so the build needs no image tools.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
payload=$(cd "$here/../../sample/payload" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
IM=/usr/bin/convert

# Banner: a teal-to-cream field with two grain-shaped leaves on a stalk and
# a brush stroke, the picture editor's motif.
$IM -size 160x308 gradient:'#1d6b5a-#eef5dc' \
  -fill none -stroke '#f4e7b0' -strokewidth 6 \
  -draw "bezier 18,270 60,200 110,230 146,150" \
  -stroke '#2f7d4a' -strokewidth 3 -draw "line 80,300 80,110" \
  -stroke none -fill '#5fae5a' -draw "ellipse 62,150 20,9 0,360" \
  -fill '#7cc46a' -draw "ellipse 98,120 20,9 0,360" \
  -fill '#e9c45a' -draw "ellipse 80,96 7,14 0,360" \
  -fill '#ffffff' -draw "circle 40,48 40,56" \
  -fill '#d95b43' -draw "circle 120,60 120,64" \
  -fill '#4a90c8' -draw "circle 132,76 132,79" \
  -fill '#f0c000' -draw "circle 112,80 112,83" \
  -strip -quality 90 -sampling-factor 2x2 "$here/banner.jpg"

# Header picture: a palette disc with three colour dots on the cream header.
$IM -size 32x32 xc:'#fffbf0' \
  -fill '#e8d8b0' -stroke '#8a6d3b' -strokewidth 1 -draw "ellipse 16,17 13,11 0,360" \
  -stroke none -fill '#fffbf0' -draw "circle 22,22 22,25" \
  -fill '#d95b43' -draw "circle 10,14 10,16" \
  -fill '#4a90c8' -draw "circle 16,10 16,12" \
  -fill '#5fae5a' -draw "circle 22,13 22,15" \
  -type TrueColor -strip BMP3:"$here/header.bmp"

# Icon: a green leaf and a brush on a cream tile, reduced to 256 colours.
$IM -size 32x32 xc:'#fff6dc' \
  -fill '#1d6b5a' -draw "roundrectangle 0,0 31,31 6,6" \
  -fill '#fff6dc' -draw "roundrectangle 2,2 29,29 5,5" \
  -fill '#5fae5a' -draw "ellipse 13,17 9,5 -40,320" \
  -stroke '#2f7d4a' -strokewidth 1 -draw "line 7,25 20,11" \
  -stroke '#8a5a2b' -strokewidth 2 -draw "line 18,26 27,8" \
  -stroke none -fill '#d95b43' -draw "circle 17,27 17,29" \
  -colors 256 -type Palette -compress none -strip BMP3:"$tmp/icon.bmp"
python3 "$here/bmp_to_ico.py" "$tmp/icon.bmp" "$here/setup.ico"

# A sample picture for the payload.
mkdir -p "$payload/Samples"
$IM -size 96x64 gradient:'#ffd27a-#d95b43' \
  -fill '#fff3c4' -draw "circle 48,44 48,28" \
  -fill '#2f4f6f' -draw "rectangle 0,48 95,63" \
  -strip -define png:exclude-chunks=date,time "$payload/Samples/Sunrise.png"
