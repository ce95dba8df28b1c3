#!/usr/bin/env python3
"""Draws the pictures of the results screen, the revival offer and the ball store.

Writes under assets/Pictures/results/:
    star.png       a gold star with a dark outline (128 x 128), revealed one by one
    star_slot.png  the same star, flat and dark, marking a place a star can fill
    star_glow.png  a soft warm glow drawn behind an earned star (192 x 192)
    ball.png       a plain light ball with a highlight (128 x 128); the store tints it

    python3 tools/art/make_result_art.py            # into assets/
    python3 tools/art/make_result_art.py /tmp/x     # into another assets folder
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import raster  # noqa: E402


def star_points(cx, cy, outer, inner):
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + i * 36)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def star(path, body, outline, shine):
    c = raster.Canvas(128, 128)
    shape = raster.polygon(star_points(64, 68, 56, 24))
    c.shape(shape, body, outline=outline, width=4.0)
    if shine:
        # A lighter inner star: the face catches the light.
        c.fill(raster.polygon(star_points(64, 68, 34, 15)), shine)
    raster.write_png(path, c.w, c.h, c.px)


def glow(path):
    size = 192
    c = raster.Canvas(size, size)
    half = size / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - half, y + 0.5 - half) / half
            if d >= 1:
                continue
            a = (1 - d) ** 2
            c.blend((y * size + x) * 4, 255, 214, 110, a * 0.9)
    raster.write_png(path, c.w, c.h, c.px)


def ball(path):
    c = raster.Canvas(128, 128)
    c.shape(raster.circle(64, 64, 54), (235, 235, 240), outline=(60, 60, 70), width=4.0)
    c.fill(raster.ellipse(46, 44, 16, 11), (255, 255, 255, 220))
    raster.write_png(path, c.w, c.h, c.px)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    out = os.path.join(assets, "Pictures", "results")
    star(os.path.join(out, "star.png"), (255, 200, 40), (120, 70, 10), (255, 228, 120))
    star(os.path.join(out, "star_slot.png"), (58, 60, 92), (30, 30, 50), None)
    glow(os.path.join(out, "star_glow.png"))
    ball(os.path.join(out, "ball.png"))
    print("wrote", out)


if __name__ == "__main__":
    main()
