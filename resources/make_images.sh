#!/usr/bin/env bash
# Redraws the program's icons and bitmaps with ImageMagick. The results are kept
# beside this script, so building the program needs no image tools.
# ImageMagick's own convert is called by full path on purpose.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
convert=/usr/bin/convert
bold=DejaVu-Sans-Bold
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The system's icon sizes at 100, 125, 150 and 200 % screen scale: small 16,
# 20, 24, 32 and large 32, 40, 48, 64 pixels; each has an image of its own.
icon_sizes="64 48 40 32 24 20 16"

# icon NAME.ico: the 256-pixel drawing in $scratch/big.png becomes an image of
# each size, 32 bits with alpha.
icon() {
    local images=()
    for size in $icon_sizes; do
        "$convert" "$scratch/big.png" -filter Lanczos -resize "${size}x${size}" \
            -depth 8 "PNG32:$scratch/$size.png"
        images+=("$scratch/$size.png")
    done
    "$convert" "${images[@]}" "$1"
}

# bitmap NAME WIDTH HEIGHT: the drawing in $scratch/big.png (four times the
# size at 100 %) becomes NAME.bmp at 100 %, NAME-150.bmp and NAME-200.bmp,
# each drawn down from the large one, 24-bit plain Windows bitmaps.
bitmap() {
    local name=$1 width=$2 height=$3 percent suffix
    for percent in 100 150 200; do
        suffix=$([ "$percent" = 100 ] && echo "" || echo "-$percent")
        "$convert" "$scratch/big.png" -filter Lanczos \
            -resize "$(((width * percent + 50) / 100))x$(((height * percent + 50) / 100))!" \
            -alpha off -type TrueColor "BMP3:$name$suffix.bmp"
    done
}

# 128, the program: a window with a red removal badge.
"$convert" -size 256x256 xc:none \
    -fill '#fbfbfb' -stroke '#34495e' -strokewidth 10 \
    -draw 'roundrectangle 14,30 214,206 14,14' \
    -stroke none -fill '#2c6fbf' -draw 'roundrectangle 19,35 209,80 8,8' \
    -draw 'rectangle 19,60 209,80' \
    -fill '#b9c7d6' -draw 'rectangle 44,108 170,124' -draw 'rectangle 44,140 140,156' \
    -fill '#d8362a' -stroke white -strokewidth 12 -draw 'circle 186,186 186,246' \
    -stroke none -fill white -draw 'roundrectangle 152,176 220,196 6,6' \
    "$scratch/big.png"
icon app.ico

# 201, a program without an icon of its own: a closed cardboard box.
"$convert" -size 256x256 xc:none \
    -stroke '#6b4a22' -strokewidth 8 \
    -fill '#e2b36f' -draw 'polygon 128,28 236,76 128,124 20,76' \
    -fill '#c98f45' -draw 'polygon 20,76 128,124 128,236 20,188' \
    -fill '#b07a36' -draw 'polygon 236,76 128,124 128,236 236,188' \
    -stroke none -fill '#f3dcb0' -draw 'polygon 74,52 182,100 196,94 88,46' \
    "$scratch/big.png"
icon entry.ico

# 208, the help button: a white question mark in a white ring over a
# translucent dark disc, so it reads over the dark banner and elsewhere.
"$convert" -size 256x256 xc:none \
    -fill '#0d2a4a99' -stroke white -strokewidth 18 -draw 'circle 128,128 128,16' \
    -stroke none -fill white -font "$bold" -pointsize 168 -gravity center \
    -annotate +0+4 '?' \
    "$scratch/big.png"
icon help.ico

# 202, the banner behind the help bar: 725 x 50, a dark blue gradient from left
# to right with the product name and a light disc at the right end, behind the
# help button; a wider window stretches the column left of the disc.
"$convert" -size 200x2900 gradient:'#0a2748-#2d6fb5' -rotate -90 \
    -fill '#ffffff22' -draw 'circle 2760,100 2760,-160' \
    -fill white -font "$bold" -pointsize 96 -gravity west -annotate +56+0 'Uninstaller' \
    -alpha off "$scratch/big.png"
bitmap banner 725 50

# 204, the picture in the details area: 240 x 45, fading in from the dialog's
# face colour, with a stack of boxes and a removal arrow on the right.
"$convert" -size 180x960 gradient:'#f0f0f0-#cfe0f3' -rotate -90 \
    -stroke '#6b4a22' -strokewidth 8 \
    -fill '#e2b36f' -draw 'rectangle 600,88 712,164' -fill '#c98f45' -draw 'rectangle 720,88 832,164' \
    -fill '#e2b36f' -draw 'rectangle 660,16 772,80' \
    -stroke none -fill '#d8362a' -draw 'polygon 840,40 892,40 892,12 944,64 892,116 892,88 840,88' \
    -alpha off "$scratch/big.png"
bitmap details 240 45

# 205, the small mark at the foot: 97 x 35, the product name on a blue plate.
"$convert" -size 388x140 xc:'#f0f0f0' \
    -fill '#2c6fbf' -draw 'roundrectangle 4,12 380,124 24,24' \
    -fill white -font "$bold" -pointsize 52 -gravity center -annotate +0+0 'Uninstaller' \
    -alpha off "$scratch/big.png"
bitmap footer 97 35
