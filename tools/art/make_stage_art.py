#!/usr/bin/env python3
"""Draws the stage and note-field pictures of Tapfall and writes them under assets/Pictures/.

    python3 tools/art/make_stage_art.py [assets folder] [--only characters|stages|field|catalogue]

Only the standard library is used. Everything is drawn from flat shapes with soft edges, so the
output is small and the same on every machine. The paths match characters/StageArt.cpp.
"""
import math
import os
import sys
import time

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import figures as F  # noqa: E402
import raster as R  # noqa: E402

LANE_COLOURS = [(198, 92, 226), (64, 196, 242), (92, 222, 112), (244, 92, 96)]
# Arrow directions of the lanes, screen degrees (y down): left, down, up, right.
LANE_ANGLES = [180, 90, -90, 0]
CATALOGUE = [("tutorial", 0), ("sunrise_drive", 1), ("paper_lanterns", 1), ("neon_tide", 1),
             ("harbor_lights", 2), ("clockwork_heart", 2), ("midnight_market", 2)]
WEEK_BADGES = [(250, 226, 170), (170, 200, 250), (160, 230, 215)]


def out(assets, *parts):
    return os.path.join(assets, "Pictures", *parts)


# ---------------------------------------------------------------- characters

def make_characters(assets):
    for name in ("juno", "vex", "bip"):
        folder = ("characters", name)
        for i, pose in enumerate(F.idle_poses(name)):
            F.draw_frame(name, pose).save(out(assets, *folder, "idle_%d.png" % i))
        for d in F.DIRECTIONS:
            for i, pose in enumerate(F.sing_poses(name, d)):
                F.draw_frame(name, pose).save(out(assets, *folder, "sing_%s_%d.png" % (d, i)))
            for i, pose in enumerate(F.miss_poses(name, d)):
                F.draw_frame(name, pose, tint=F.MISS_TINT).save(out(assets, *folder, "miss_%s_%d.png" % (d, i)))
        F.draw_icon(name).save(out(assets, *folder, "icon.png"))
        F.draw_icon(name, die=True).save(out(assets, *folder, "iconDie.png"))


# ---------------------------------------------------------------- stages (480 x 570, floor at row 365)

W, H, FLOOR = 480, 570, 365


def stage_floor(c, top, bottom, plank):
    c.vertical_gradient(top, bottom, FLOOR, H)
    for x in range(0, W, 60):
        c.fill(R.capsule(x, FLOOR + 4, x - 40, H, 1.2), plank)
    c.fill(R.rounded_rect(W / 2, FLOOR, W / 2 + 4, 5, 2), plank)


def speaker(c, x, y, s=1.0):
    c.shape(R.rounded_rect(x, y, 34 * s, 56 * s, 8 * s), (52, 48, 64), F.OUTLINE, 3)
    c.shape(R.circle(x, y + 18 * s, 20 * s), (90, 86, 104), F.OUTLINE, 2)
    c.fill(R.circle(x, y + 18 * s, 8 * s), (40, 36, 50))
    c.shape(R.circle(x, y - 28 * s, 11 * s), (90, 86, 104), F.OUTLINE, 2)


def stage_week0(assets):
    """A warm practice room: wallpaper stripes, a window, two speakers."""
    c = R.Canvas(W, H)
    c.vertical_gradient((250, 224, 186), (236, 190, 150), 0, FLOOR)
    for x in range(0, W, 48):
        c.fill(R.rounded_rect(x + 12, FLOOR / 2, 8, FLOOR / 2, 0), (246, 208, 170, 150))
    c.shape(R.rounded_rect(W / 2, 150, 80, 64, 10), (150, 206, 240), F.OUTLINE, 4)
    c.fill(R.rounded_rect(W / 2, 150, 3, 64, 0), F.OUTLINE)
    c.fill(R.rounded_rect(W / 2, 150, 80, 3, 0), F.OUTLINE)
    c.fill(R.circle(W / 2 + 40, 120, 16), (255, 250, 220))
    stage_floor(c, (176, 116, 74), (130, 80, 50), (110, 66, 40))
    speaker(c, 44, FLOOR - 52)
    speaker(c, W - 44, FLOOR - 52)
    c.save(out(assets, "stage", "week0.png"))


def stage_week1(assets):
    """A city at night: a moon, skyline silhouettes with lit windows, a neon stage edge."""
    c = R.Canvas(W, H)
    c.vertical_gradient((24, 20, 60), (90, 50, 120), 0, FLOOR)
    c.fill(R.circle(360, 90, 34), (250, 240, 200))
    c.fill(R.circle(346, 82, 30), (36, 30, 76, 235))
    buildings = [(20, 200), (70, 150), (130, 230), (190, 170), (250, 210), (310, 140), (370, 190), (430, 160)]
    for i, (x, top) in enumerate(buildings):
        hw = 30 if i % 2 else 24
        c.fill(R.rounded_rect(x, (top + FLOOR) / 2, hw, (FLOOR - top) / 2, 3), (40, 34, 78))
        for wy in range(top + 16, FLOOR - 20, 26):
            for wx in (x - hw / 2, x + hw / 2):
                if (int(wx) * 7 + wy * 3) % 5 < 3:
                    c.fill(R.rounded_rect(wx, wy, 5, 7, 1), (255, 214, 110, 220))
    stage_floor(c, (58, 40, 92), (28, 20, 50), (180, 80, 220))
    c.fill(R.rounded_rect(W / 2, FLOOR + 2, W / 2 + 4, 3, 1), (255, 110, 230))
    c.save(out(assets, "stage", "week1.png"))


def stage_week2(assets):
    """A harbour at dusk: sea stripes, a lighthouse, a clock face over the pier."""
    c = R.Canvas(W, H)
    c.vertical_gradient((250, 170, 120), (120, 110, 170), 0, 260)
    c.vertical_gradient((60, 110, 150), (30, 70, 110), 260, FLOOR)
    for y in range(270, FLOOR - 10, 18):
        c.fill(R.capsule(30 + (y * 13) % 90, y, 200 + (y * 7) % 120, y, 1.5), (140, 190, 220, 160))
    c.shape(R.polygon([(392, 110), (420, 110), (430, 262), (382, 262)]), (245, 245, 240), F.OUTLINE, 3)
    for y in (150, 200, 240):
        c.fill(R.polygon([(388, y), (424, y), (426, y + 14), (386, y + 14)]), (220, 70, 70))
    c.shape(R.rounded_rect(406, 100, 18, 12, 3), (255, 236, 140), F.OUTLINE, 3)
    c.shape(R.circle(110, 130, 46), (250, 246, 230), F.OUTLINE, 4)
    c.fill(R.capsule(110, 130, 110, 98, 3), F.OUTLINE)
    c.fill(R.capsule(110, 130, 134, 142, 3), F.OUTLINE)
    stage_floor(c, (120, 96, 80), (70, 56, 48), (60, 44, 36))
    c.save(out(assets, "stage", "week2.png"))


def curtains(assets, frames=6):
    """The curtain that opens a round: closed, then drawn apart, then gone but for the valance."""
    for f in range(frames):
        c = R.Canvas(W, H)
        opened = (f / (frames - 1)) ** 0.8  # 0 closed .. 1 fully open
        # Open, each curtain still hangs just outside the part of the stage the camera shows.
        width = 70 + (W / 2 - 60) * (1 - opened)
        for side in (-1, 1):
            x0 = 0 if side < 0 else W - width
            c.fill(R.rounded_rect(x0 + width / 2, H / 2, width / 2, H / 2 + 10, 0), (186, 30, 52))
            folds = max(1, int(width / 30))
            for k in range(folds):
                fx = x0 + (k + 0.5) * width / folds
                c.fill(R.rounded_rect(fx, H / 2, 4, H / 2 + 10, 2), (140, 18, 38, 200))
        c.fill(R.rounded_rect(W / 2, 18, W / 2 + 4, 28, 6), (160, 22, 44))
        for x in range(0, W + 1, 40):
            c.fill(R.circle(x, 46, 14), (160, 22, 44))
        c.fill(R.rounded_rect(W / 2, 8, W / 2 + 4, 5, 2), (240, 190, 80))
        c.save(out(assets, "stage", "curtain_%d.png" % f))


# ---------------------------------------------------------------- note field

def arrow(c, cx, cy, size, angle, colour, outline=None, width=0):
    """An arrow pointing along `angle` (screen degrees), centred on (cx, cy)."""
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    vx, vy = -uy, ux
    pts = [(0.55, 0), (0.0, 0.5), (0.0, 0.22), (-0.5, 0.22), (-0.5, -0.22), (0.0, -0.22), (0.0, -0.5)]
    poly = [(cx + (px * ux + py * vx) * size, cy + (px * uy + py * vy) * size) for px, py in pts]
    if outline:
        c.shape(R.polygon(poly), colour, outline, width)
    else:
        c.fill(R.polygon(poly), colour)


def pale(colour, t=0.5, grey=(150, 150, 170)):
    return R.mix(colour, grey, t)


def make_field(assets):
    for lane, colour in enumerate(LANE_COLOURS):
        for opponent in (False, True):
            col = pale(colour) if opponent else colour
            c = R.Canvas(128, 128)
            c.shape(R.rounded_rect(64, 64, 56, 56, 24), col, F.OUTLINE, 4)
            c.fill(R.rounded_rect(64, 50, 44, 30, 16), (255, 255, 255, 60))
            arrow(c, 64, 66, 70, LANE_ANGLES[lane], (255, 255, 255), F.OUTLINE, 3)
            c.save(out(assets, "field", ("short_op_%d.png" if opponent else "short_%d.png") % lane))
            h = R.Canvas(32, 128)
            h.fill(R.rounded_rect(16, 64, 11, 70, 8), col + (215,))
            h.fill(R.rounded_rect(16, 64, 4, 70, 3), (255, 255, 255, 110))
            h.save(out(assets, "field", ("hold_op_%d.png" if opponent else "hold_%d.png") % lane))
        r = R.Canvas(128, 128)
        r.fill(R.rounded_rect(64, 64, 58, 58, 24), (30, 26, 44, 120))
        ring_outer = R.rounded_rect(64, 64, 58, 58, 24)
        ring_inner = R.rounded_rect(64, 64, 51, 51, 19)
        r.fill((lambda x, y: max(ring_outer[0](x, y), -ring_inner[0](x, y)), ring_outer[1]), (235, 235, 245, 230))
        arrow(r, 64, 66, 64, LANE_ANGLES[lane], (200, 200, 215, 170))
        r.save(out(assets, "field", "receptor_%d.png" % lane))
    t = R.Canvas(640, 24)
    for y in range(24):
        a = max(0.0, 1 - abs(y - 11.5) / 12.0) ** 1.6
        t.rect_fill(0, y, 640, 1, (255, 255, 255, int(230 * a)))
    t.save(out(assets, "field", "tap_line.png"))
    m = R.Canvas(32, 256)
    for x in range(32):
        a = max(0.0, 1 - abs(x - 15.5) / 16.0) ** 2
        m.rect_fill(x, 0, 1, 256, (255, 255, 255, int(60 * a)))
    m.save(out(assets, "field", "lane_marker.png"))
    # The lane flash: a ring that widens and fades; the last frame is empty on purpose.
    for f in range(5):
        c = R.Canvas(128, 128)
        if f < 4:
            k = f / 3.0
            alpha = int(240 * (1 - k * 0.8))
            c.fill(R.circle(64, 64, 30 + 26 * k), (255, 250, 200, int(alpha * 0.35)))
            c.fill(R.ring(64, 64, 30 + 28 * k, 10 - 6 * k), (255, 240, 150, alpha))
            for i in range(8):
                a = math.radians(i * 45 + 22.5)
                r0, r1 = 20 + 30 * k, 34 + 30 * k
                c.fill(R.capsule(64 + math.cos(a) * r0, 64 + math.sin(a) * r0, 64 + math.cos(a) * r1,
                                 64 + math.sin(a) * r1, 3), (255, 255, 255, alpha))
        c.save(out(assets, "field", "touch_%d.png" % f))


# ---------------------------------------------------------------- catalogue portraits

def make_catalogue(assets):
    F.draw_icon("juno").save(out(assets, "characters", "player_icon.png"))
    for song, week in CATALOGUE:
        F.draw_icon("vex", badge=WEEK_BADGES[week]).save(out(assets, "songs", song + ".png"))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    only = None
    if "--only" in sys.argv:
        only = sys.argv[sys.argv.index("--only") + 1]
        args = [a for a in args if a != only]
    assets = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    jobs = [("characters", make_characters),
            ("stages", lambda a: (stage_week0(a), stage_week1(a), stage_week2(a), curtains(a))),
            ("field", make_field), ("catalogue", make_catalogue)]
    for name, job in jobs:
        if only and name != only:
            continue
        start = time.time()
        job(assets)
        print("%-10s %.1f s" % (name, time.time() - start))


if __name__ == "__main__":
    main()
