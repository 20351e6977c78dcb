#!/usr/bin/env bash
# Draws the program's own images with ImageMagick: the logo and the print icon of the main
# window (gui/resources/) and the turning gear of the progress windows
# (beside-program/Images/zahnrad.png). Run again after changing a drawing; the results are
# committed, so a build does not need ImageMagick.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Gear: a toothed wheel of 12 teeth, drawn as an anti-aliased polygon with a transparent
# background, four times larger than it is usually shown; the progress windows scale it down
# smoothly to the size they show and turn it.
gear_polygon() {
    python3 - <<'PY'
import math
cx = cy = 128.0
teeth, r_out, r_in = 12, 116.0, 88.0
pts = []
for i in range(teeth):
    step = 2 * math.pi / teeth
    base = i * step
    for frac, r in ((0.0, r_in), (0.15, r_out), (0.45, r_out), (0.6, r_in)):
        a = base + frac * step
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
print(" ".join(pts))
PY
}
mkdir -p "$root/beside-program/Images"
convert -size 256x256 xc:none -fill '#5f7f8f' -stroke '#3b5563' -strokewidth 6 \
    -draw "polygon $(gear_polygon)" \
    -fill none -stroke '#3b5563' -strokewidth 8 -draw "circle 128,128 128,96" \
    "PNG32:$root/beside-program/Images/zahnrad.png"

mkdir -p "$root/gui/resources"
# Logo: a small wind turbine beside the program name.
convert -size 200x56 xc:none \
    -stroke '#2f4a57' -strokewidth 3 -draw "line 28,52 28,22" \
    -fill '#2f4a57' -stroke none -draw "circle 28,20 28,17" \
    -stroke '#2f4a57' -strokewidth 3 -draw "line 28,20 28,2" -draw "line 28,20 44,29" \
    -draw "line 28,20 12,29" \
    -stroke none -fill '#2f4a57' -font DejaVu-Sans-Bold -pointsize 24 \
    -annotate +56+36 'Orvane 4' \
    "$root/gui/resources/logo.png"
# Print icon for the tool bar.
convert -size 32x32 xc:none \
    -fill white -stroke '#3b5563' -strokewidth 1.5 -draw "rectangle 9,3 23,13" \
    -fill '#8fa7b3' -draw "roundrectangle 3,12 29,24 3,3" \
    -fill white -draw "rectangle 9,19 23,29" \
    -stroke '#3b5563' -strokewidth 1 -draw "line 12,23 20,23" -draw "line 12,26 20,26" \
    "$root/gui/resources/drucken.png"
# The maker's logo of the about window (named in beside-program/Hersteller.ini).
convert -size 160x70 xc:none \
    -fill '#2f6f8f' -draw "roundrectangle 0,4 56,60 10,10" \
    -fill '#f5b01e' -draw "circle 40,20 47,20" \
    -fill white -draw "polygon 26,26 30,26 32,54 24,54" -draw "circle 28,24 28,20" \
    -draw "polygon 27,24 29,24 29,6 27,6" -draw "polygon 28,23 29,25 14,34 13,32" \
    -draw "polygon 28,25 27,23 42,32 41,34" \
    -fill '#1f4a5f' -font DejaVu-Sans-Bold -pointsize 20 -annotate +64+34 'ORVANE' \
    -fill '#4d6b79' -font DejaVu-Sans -pointsize 11 -annotate +65+52 'Windtechnik' \
    "$root/beside-program/Images/hersteller.png"
