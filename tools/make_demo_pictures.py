#!/usr/bin/env python3
"""Draws the pictures of the engine's Demo scene and writes them as PNG files.

Only the standard library is used (zlib for the PNG stream), so the pictures can be remade on
any machine: python3 tools/make_demo_pictures.py [assets folder]
"""
import math
import os
import sys


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "art"))
import raster  # noqa: E402  (the one PNG writer of our tools)


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    rgba = bytearray()
    for row in pixels:
        for r, g, b, a in row:
            rgba += bytes((r, g, b, a))
    raster.write_png(path, width, height, rgba)


def note_disc(size):
    """An orange disc with a darker rim and a white highlight: the demo's falling note."""
    c = (size - 1) / 2.0
    radius = size / 2.0 - 1
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c)
            # Soft edge over one pixel so the disc is not jagged.
            cover = max(0.0, min(1.0, radius - d + 0.5))
            if d > radius - 5:
                rgb = (200, 90, 20)        # rim
            else:
                rgb = (255, 140, 40)       # body
            hx, hy = x - (c - size * 0.18), y - (c - size * 0.18)
            if math.hypot(hx, hy) < size * 0.09:
                rgb = (255, 235, 200)      # highlight
            row.append((*rgb, int(round(255 * cover))))
        rows.append(row)
    return rows


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    size = 64
    write_png(os.path.join(assets, "Pictures", "demo", "note.png"), size, size, note_disc(size))
    # A white tile that images tint to any colour (the demo's bar and button).
    write_png(os.path.join(assets, "Pictures", "demo", "white.png"), 8, 8, [[(255, 255, 255, 255)] * 8] * 8)


if __name__ == "__main__":
    main()
