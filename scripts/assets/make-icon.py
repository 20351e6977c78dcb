#!/usr/bin/env python3
"""Draws the program icon: a white wind turbine before an amber sun on a slate-blue tile.

Writes packaging/icons/orvane4.svg (scalable) and PNGs in the usual sizes, each drawn at its
own size with ImageMagick (so small sizes stay sharp), and the 256 px PNG as the window icon
gui/resources/orvane4.png. Run again after changing the drawing; the results are committed.
"""
import math
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "packaging", "icons")
SIZES = [16, 22, 24, 32, 48, 64, 128, 256]

TILE = "#2f6f8f"
TILE_EDGE = "#1f4a5f"
SUN = "#f5b01e"
WHITE = "#ffffff"


def blade(angle_deg):
    """A blade from the hub outwards, in the 256-unit space."""
    cx, cy = 128.0, 104.0
    a = math.radians(angle_deg)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    pts = []
    for dist, half in ((8, 9), (40, 11), (92, 3)):
        pts.append((cx + ux * dist + nx * half, cy + uy * dist + ny * half))
    for dist, half in ((92, -1), (40, -5), (8, -7)):
        pts.append((cx + ux * dist + nx * half, cy + uy * dist + ny * half))
    return pts


SHAPES = [
    ("roundrect", (10, 10, 246, 246, 44), TILE, TILE_EDGE),
    ("circle", (186, 66, 30), SUN, None),
    ("polygon", [(121, 110), (135, 110), (142, 226), (114, 226)], WHITE, None),
    ("polygon", blade(-90), WHITE, None),
    ("polygon", blade(30), WHITE, None),
    ("polygon", blade(150), WHITE, None),
    ("circle", (128, 104, 13), WHITE, None),
    ("roundrect", (70, 222, 186, 232, 4), WHITE, None),
]


def svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
             'viewBox="0 0 256 256">']
    for kind, geo, fill, stroke in SHAPES:
        st = f' stroke="{stroke}" stroke-width="4"' if stroke else ""
        if kind == "roundrect":
            x0, y0, x1, y1, r = geo
            parts.append(f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" '
                         f'rx="{r}" fill="{fill}"{st}/>')
        elif kind == "circle":
            x, y, r = geo
            parts.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{fill}"{st}/>')
        else:
            pts = " ".join(f"{x:.2f},{y:.2f}" for x, y in geo)
            parts.append(f'<polygon points="{pts}" fill="{fill}"{st}/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def png(size, path):
    k = size / 256.0
    args = ["convert", "-size", f"{size}x{size}", "xc:none"]
    for kind, geo, fill, stroke in SHAPES:
        args += ["-fill", fill]
        if stroke and size >= 32:
            args += ["-stroke", stroke, "-strokewidth", f"{max(1.0, 4 * k):.2f}"]
        else:
            args += ["-stroke", "none"]
        if kind == "roundrect":
            x0, y0, x1, y1, r = (v * k for v in geo)
            args += ["-draw", f"roundrectangle {x0:.2f},{y0:.2f} {x1:.2f},{y1:.2f} {r:.2f},{r:.2f}"]
        elif kind == "circle":
            x, y, r = (v * k for v in geo)
            args += ["-draw", f"circle {x:.2f},{y:.2f} {x + r:.2f},{y:.2f}"]
        else:
            pts = " ".join(f"{x * k:.2f},{y * k:.2f}" for x, y in geo)
            args += ["-draw", f"polygon {pts}"]
    args.append(path)
    subprocess.run(args, check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "orvane4.svg"), "w") as f:
        f.write(svg())
    for size in SIZES:
        png(size, os.path.join(OUT, f"orvane4-{size}.png"))
    png(256, os.path.join(ROOT, "gui", "resources", "orvane4.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
