#!/usr/bin/env bash
# Draws the pages' images (Vexador/Html/images) and the program icon (Vexador/velk.ico) with ImageMagick,
# and copies the two font faces (Vexador/Html/fonts): the regular face from fonts-crosextra-carlito, the
# light face from fonts-open-sans (Vexador/fonts.txt says why and under which licences). The results are
# committed; run this again only to change them. Needs: imagemagick, fonts-open-sans,
# fonts-crosextra-carlito, python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
html="$root/Vexador/Html"
img="$html/images"
IM=/usr/bin/convert
[ -x "$IM" ] || IM=convert
fonts=/usr/share/fonts/truetype/open-sans
regular="$fonts/OpenSans-Regular.ttf"
bold="$fonts/OpenSans-Bold.ttf"
blue='#0072c6'

mkdir -p "$img/dropdown" "$img/scroll-identity" "$html/fonts"
# Deterministic PNGs: no time stamps, no gamma chunks.
out() { "$IM" "$@"; }
strip() { "$IM" "$1" -strip -define png:exclude-chunks=date,time "$1"; }

# Logo, 207 x 67: a blue rounded square with a white "V", then "Velk" and "PDF Tools".
out -size 207x67 xc:none \
    -fill "$blue" -draw "roundrectangle 2,6 56,60 9,9" \
    -fill white -font "$bold" -pointsize 40 -gravity northwest -annotate +12+4 "V" \
    -fill "$blue" -font "$bold" -pointsize 34 -annotate +66+2 "Velk" \
    -fill '#6d6e71' -font "$regular" -pointsize 17 -annotate +68+40 "PDF Tools" \
    "$img/velk-logo.png"

# System buttons, 21 x 66: normal at 0, hover at -22, pressed at -45 (21 x 21 each).
sys_button() {   # $1: file, $2: draw command of the glyph
  out -size 21x66 xc:none \
      -stroke '#8a8a8a' -strokewidth 2 -draw "translate 0,0 $2" \
      -stroke none -fill "$blue" -draw "rectangle 0,22 20,42" \
      -stroke white -strokewidth 2 -draw "translate 0,22 $2" \
      -stroke none -fill '#00508c' -draw "rectangle 0,45 20,65" \
      -stroke white -strokewidth 2 -draw "translate 0,45 $2" \
      "$1"
}
sys_button "$img/close-btn.png" "line 6,6 14,14 line 14,6 6,14"
sys_button "$img/minimize-btn.png" "line 5,14 15,14"

# Attention sign, 67 x 67: an orange triangle with an exclamation mark.
out -size 67x67 xc:none -fill '#f0a30a' -stroke '#d08800' -strokewidth 2 \
    -draw "polygon 33,4 64,62 2,62" -stroke none -fill white \
    -draw "roundrectangle 30,22 36,46 2,2" -draw "circle 33,53 33,57" \
    "$img/atention.png"

# Drop-down arrows, 7 x 7.
arrow7() { out -size 7x7 xc:none -fill "$2" -draw "polygon 0,1 6,1 3,5" "$1"; }
arrow7 "$img/dropdown/combo-arrows-down-normal.png" '#666666'
arrow7 "$img/dropdown/combo-arrows-down-hover.png" "$blue"
# Big arrows, 15 x 15.
arrow15() { out -size 15x15 xc:none -fill "$2" -draw "polygon 3,5 11,5 7,10" "$1"; }
arrow15 "$img/dropdown/arrow-normal.png" '#666666'
arrow15 "$img/dropdown/arrow-hover.png" "$blue"
# Button sprites: 23 x 69 and 22 x 66 (three states of 23 / 22 px), 19 x 76 (four states of 19 px).
sprite() {   # $1 file, $2 width, $3 state height, $4 states
  local w=$2 h=$3 n=$4 args=() i colours=('#f4f4f4' '#d6e2f3' '#b9d0f1' '#eeeeee')
  for ((i = 0; i < n; i++)); do
    local y=$((i * h)) cx=$((w / 2)) cy=$((i * h + h / 2))
    args+=(-fill "${colours[$i]}" -stroke '#999999' -draw "rectangle 0,$y $((w - 1)),$((y + h - 1))"
           -stroke none -fill '#666666' -draw "polygon $((cx - 4)),$((cy - 2)) $((cx + 4)),$((cy - 2)) $cx,$((cy + 3))")
  done
  out -size "${w}x$((h * n))" xc:none "${args[@]}" "$1"
}
sprite "$img/dropdown/dropdown.png" 23 23 3
sprite "$img/dropdown/dropdown1.png" 22 22 3
sprite "$img/dropdown/velk-dropdown.png" 19 19 4
# Spin buttons, 15 x 9.
spin() {   # $1 file, $2 up|down, $3 background, $4 arrow colour
  local poly="4,6 10,6 7,2"
  [ "$2" = down ] && poly="4,2 10,2 7,6"
  out -size 15x9 xc:none -fill "$3" -stroke '#aaaaaa' -draw "rectangle 0,0 14,8" \
      -stroke none -fill "$4" -draw "polygon $poly" "$1"
}
for dir in up down; do
  spin "$img/dropdown/spin-$dir-normal.png" $dir '#f4f4f4' '#666666'
  spin "$img/dropdown/spin-$dir-hover.png" $dir '#d6e2f3' "$blue"
  spin "$img/dropdown/spin-$dir-press.png" $dir '#b9d0f1' '#00508c'
  spin "$img/dropdown/spin-$dir-disable.png" $dir '#f4f4f4' '#cccccc'
done

# Scroll bar, 8 x 17 each: the track (light, rounded ends) and the thumb in three looks.
bar() { out -size 8x17 xc:none -fill "$2" -draw "roundrectangle 0,0 7,16 3,3" "$1"; }
bar "$img/scroll-identity/sb-scroll-back.png" '#ececec'
bar "$img/scroll-identity/sb-v-scroll-bg.png" '#b4b4b4'
bar "$img/scroll-identity/sb-v-scroll-bg-hover.png" '#8fa9cf'
bar "$img/scroll-identity/sb-v-scroll-bg-press.png" "$blue"

for f in $(find "$img" -name '*.png'); do strip "$f"; done

# Fonts: the regular and the light face. No sheet names a semilight face, so none is shipped.
cp /usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf "$html/fonts/segoeui.ttf"
cp "$fonts/OpenSans-Light.ttf" "$html/fonts/segoeuil.ttf"

# Icon: 16 x 16 at 24 bits, 32 x 32 and 48 x 48 at 32 bits, as BMP entries (no PNG-compressed entries).
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for s in 16 32 48; do
  r=$((s / 6))
  out -size "${s}x${s}" xc:none -fill "$blue" -draw "roundrectangle 0,0 $((s - 1)),$((s - 1)) $r,$r" \
      -fill white -font "$bold" -pointsize $((s * 3 / 4)) -gravity center -annotate +0+0 "V" \
      -depth 8 "rgba:$tmp/$s.rgba"
done
python3 - "$tmp" "$root/Vexador/velk.ico" <<'PY'
import struct, sys
tmp, target = sys.argv[1], sys.argv[2]
entries = []
for size, bits in ((16, 24), (32, 32), (48, 32)):
    rgba = open(f"{tmp}/{size}.rgba", "rb").read()
    rows = [rgba[y * size * 4:(y + 1) * size * 4] for y in range(size)]
    xor = bytearray()
    mask = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    for row in reversed(rows):                     # bottom-up
        line = bytearray()
        bits_row = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = row[x * 4:x * 4 + 4]
            if bits == 24:
                line += bytes((b, g, r) if a >= 128 else (0, 0, 0))
            else:
                line += bytes((b, g, r, a))
            if a < 128:
                bits_row[x // 8] |= 0x80 >> (x % 8)
        while len(line) % 4:
            line.append(0)
        xor += line
        mask += bits_row
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, len(xor) + len(mask), 0, 0, 0, 0)
    entries.append((size, bits, header + xor + mask))
out = struct.pack("<HHH", 0, 1, len(entries))
offset = 6 + 16 * len(entries)
for size, bits, data in entries:
    out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, bits, len(data), offset)
    offset += len(data)
for _, _, data in entries:
    out += data
open(target, "wb").write(out)
for size, bits, data in entries:
    print(f"icon {size}x{size} {bits} bits: {len(data)} bytes")
PY
echo "images, fonts and icon written"
