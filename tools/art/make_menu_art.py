#!/usr/bin/env python3
"""Draws the pictures of the menus: home, mode selection, the week panel, the catalogue rows,
tabs, popups and the tutorial's steps.

Writes under assets/Pictures/menus/:
    home_bg.png         the home screen's backdrop: a night sky over a stage with lights (360 x 640)
    menu_bg.png         the plainer backdrop of the other menu screens (360 x 640)
    button.png          a rounded button face, white, tinted by the screens (256 x 96)
    mode_free.png       the free-play card: a record disc and notes (256 x 256)
    mode_story.png      the story card: a map with a path and a flag (256 x 256)
    arrow_left.png      a round arrow button (96 x 96); arrow_right.png mirrors it
    panel.png           a rounded panel face with a lighter rim (256 x 256)
    panel_plain.png     the same without the light band, for panels whose contents run in rows
    row.png             a song row's face, white, tinted by its lock state (512 x 160)
    lock.png            a padlock (96 x 96)
    fav_on.png          the favourite mark, a gold star (96 x 96); fav_off.png, its empty outline
    play.png            a play triangle in a circle (96 x 96)
    ad.png              a video sign: a screen with a play mark (96 x 96)
    disc_0.png..disc_3  record discs in four colours for the new-song card (192 x 192)
    rays.png            soft light rays behind the new-song card (256 x 256)
    sound_on.png, sound_off.png, music_on.png, music_off.png  the toggle icons (96 x 96)
    select_ring.png     the ring that marks the chosen character (128 x 128)
    tutorial_0..3.png   the tutorial's pictures: tap, hold, health, stars (256 x 192)

    python3 tools/art/make_menu_art.py            # into assets/
    python3 tools/art/make_menu_art.py /tmp/x     # into another assets folder
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import raster  # noqa: E402

INK = (28, 22, 44)
GOLD = (255, 200, 40)
LANE = [(255, 92, 120), (90, 200, 255), (120, 230, 120), (255, 190, 70)]


def star_points(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + i * 36)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def triangle(cx, cy, size, pointing):
    s = size
    if pointing == "right":
        return raster.polygon([(cx - s * 0.45, cy - s * 0.6), (cx + s * 0.65, cy), (cx - s * 0.45, cy + s * 0.6)])
    return raster.polygon([(cx + s * 0.45, cy - s * 0.6), (cx - s * 0.65, cy), (cx + s * 0.45, cy + s * 0.6)])


def backdrop(path, w, h, top, bottom, lights):
    c = raster.Canvas(w, h)
    c.vertical_gradient(top, bottom)
    rnd = 12345
    for i in range(60):  # a fixed scatter of stars: the same picture on every run
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        x = rnd % w
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        y = rnd % int(h * 0.55)
        c.fill(raster.circle(x + 0.5, y + 0.5, 0.8 + (i % 3) * 0.5), (255, 255, 255, 120 + (i % 4) * 30))
    if lights:
        # Stage floor and three beams of light.
        c.fill(raster.polygon([(0, h * 0.78), (w, h * 0.72), (w, h), (0, h)]), (40, 24, 70))
        for k, colour in enumerate([(255, 92, 160, 60), (90, 200, 255, 60), (255, 220, 90, 60)]):
            x = w * (0.2 + 0.3 * k)
            c.fill(raster.polygon([(x - 6, 0), (x + 6, 0), (x + 70, h * 0.8), (x - 70, h * 0.8)]), colour)
        for k in range(9):
            c.fill(raster.circle(w * (k + 0.5) / 9, h * 0.76 - k * 0.5, 5), LANE[k % 4] + (230,))
    else:
        for k in range(4):
            c.fill(raster.circle(w * (0.15 + 0.23 * k), h * 0.9, 60), LANE[k] + (28,))
    c.save(path)


def rounded(path, w, h, radius, face, rim, rim_width=4.0, band=True):
    c = raster.Canvas(w, h)
    c.fill(raster.rounded_rect(w / 2, h / 2, w / 2 - 2, h / 2 - 2, radius), rim)
    c.fill(raster.rounded_rect(w / 2, h / 2, w / 2 - 2 - rim_width, h / 2 - 2 - rim_width, radius - rim_width), face)
    if band:
        # A light band across the top half: the face catches the light.
        c.fill(raster.rounded_rect(w / 2, h * 0.3, w / 2 - 10, h * 0.14, radius * 0.5), (255, 255, 255, 40))
    c.save(path)


def mode_free(path):
    c = raster.Canvas(256, 256)
    c.shape(raster.rounded_rect(128, 128, 120, 120, 28), (255, 110, 150), outline=INK, width=4)
    c.shape(raster.circle(118, 128, 74), (30, 30, 40), outline=INK, width=3)
    for r in (60, 48, 36):
        c.fill(raster.ring(118, 128, r, 1.5), (80, 80, 100))
    c.fill(raster.circle(118, 128, 22), (255, 220, 90))
    c.fill(raster.circle(118, 128, 5), INK)
    # Two notes rising on the right.
    for x, y in ((196, 92), (214, 150)):
        c.fill(raster.circle(x, y + 22, 11), (255, 255, 255))
        c.fill(raster.rounded_rect(x + 9, y, 3, 24, 2), (255, 255, 255))
    c.save(path)


def mode_story(path):
    c = raster.Canvas(256, 256)
    c.shape(raster.rounded_rect(128, 128, 120, 120, 28), (90, 170, 255), outline=INK, width=4)
    c.shape(raster.polygon([(40, 70), (100, 50), (156, 70), (216, 50), (216, 196), (156, 216), (100, 196), (40, 216)]),
            (250, 236, 200), outline=INK, width=3)
    for (x0, y0), (x1, y1) in (((62, 180), (100, 140)), ((100, 140), (140, 160)), ((140, 160), (180, 100))):
        c.fill(raster.capsule(x0, y0, x1, y1, 4), (230, 90, 90))
    c.fill(raster.circle(62, 180, 9), (230, 90, 90))
    c.fill(raster.rounded_rect(182, 84, 3, 28, 2), INK)
    c.fill(raster.polygon([(185, 58), (212, 68), (185, 80)]), (255, 200, 40))
    c.save(path)


def arrow(path, pointing):
    c = raster.Canvas(96, 96)
    c.shape(raster.circle(48, 48, 42), (255, 255, 255), outline=INK, width=3)
    c.fill(triangle(48 + (3 if pointing == "right" else -3), 48, 36, pointing), (60, 70, 120))
    c.save(path)


def lock(path):
    c = raster.Canvas(96, 96)
    c.fill(raster.ring(48, 40, 20, 9), INK)
    c.fill(raster.ring(48, 40, 20, 5), (200, 205, 220))
    c.shape(raster.rounded_rect(48, 62, 30, 24, 6), (255, 200, 60), outline=INK, width=3)
    c.fill(raster.circle(48, 58, 6), INK)
    c.fill(raster.rounded_rect(48, 68, 2.5, 8, 1), INK)
    c.save(path)


def fav(path, on):
    c = raster.Canvas(96, 96)
    shape = raster.polygon(star_points(48, 51, 42, 18))
    if on:
        c.shape(shape, GOLD, outline=(120, 70, 10), width=3)
        c.fill(raster.polygon(star_points(48, 51, 24, 10)), (255, 228, 120))
    else:
        c.fill(raster.grow(shape, 3), (255, 255, 255, 200))
        c.fill(shape, (60, 60, 90, 200))
    c.save(path)


def play(path):
    c = raster.Canvas(96, 96)
    c.shape(raster.circle(48, 48, 42), (90, 220, 120), outline=INK, width=3)
    c.fill(triangle(52, 48, 34, "right"), (255, 255, 255))
    c.save(path)


def ad(path):
    c = raster.Canvas(96, 96)
    c.shape(raster.rounded_rect(48, 46, 38, 28, 8), (255, 170, 60), outline=INK, width=3)
    c.fill(triangle(50, 46, 26, "right"), (255, 255, 255))
    c.fill(raster.rounded_rect(48, 84, 16, 3, 2), INK)
    c.save(path)


def disc(path, label):
    c = raster.Canvas(192, 192)
    c.shape(raster.circle(96, 96, 88), (26, 26, 34), outline=INK, width=3)
    for r in (78, 66, 54):
        c.fill(raster.ring(96, 96, r, 1.5), (70, 70, 90))
    c.fill(raster.circle(96, 96, 38), label)
    c.fill(raster.circle(84, 84, 10), (255, 255, 255, 90))
    c.fill(raster.circle(96, 96, 7), INK)
    c.save(path)


def rays(path):
    size = 256
    c = raster.Canvas(size, size)
    half = size / 2
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - half, y + 0.5 - half
            d = math.hypot(dx, dy) / half
            if d >= 1:
                continue
            beam = 0.5 + 0.5 * math.cos(math.atan2(dy, dx) * 12)
            a = (1 - d) * (0.25 + 0.75 * beam) * 0.8
            c.blend((y * size + x) * 4, 255, 230, 140, a)
    c.save(path)


def speaker(path, on):
    c = raster.Canvas(96, 96)
    c.shape(raster.circle(48, 48, 42), (255, 255, 255), outline=INK, width=3)
    c.fill(raster.polygon([(22, 38), (34, 38), (50, 24), (50, 72), (34, 58), (22, 58)]), (60, 70, 120))
    if on:
        c.fill(raster.intersect(raster.ring(50, 48, 14, 4), raster.half_plane(-1, 0, 56, 0)), (60, 70, 120))
        c.fill(raster.intersect(raster.ring(50, 48, 24, 4), raster.half_plane(-1, 0, 58, 0)), (60, 70, 120))
    else:
        c.fill(raster.capsule(58, 36, 76, 60, 3.5), (220, 60, 70))
        c.fill(raster.capsule(58, 60, 76, 36, 3.5), (220, 60, 70))
    c.save(path)


def music(path, on):
    c = raster.Canvas(96, 96)
    c.shape(raster.circle(48, 48, 42), (255, 255, 255), outline=INK, width=3)
    note = (60, 70, 120)
    c.fill(raster.ellipse(34, 64, 10, 8), note)
    c.fill(raster.ellipse(62, 58, 10, 8), note)
    c.fill(raster.rounded_rect(42, 44, 2.5, 20, 1), note)
    c.fill(raster.rounded_rect(70, 38, 2.5, 20, 1), note)
    c.fill(raster.polygon([(40, 24), (72, 16), (72, 26), (40, 34)]), note)
    if not on:
        c.fill(raster.capsule(22, 22, 74, 74, 4), (220, 60, 70))
    c.save(path)


def select_ring(path):
    c = raster.Canvas(128, 128)
    c.fill(raster.ring(64, 64, 56, 8), (90, 230, 130))
    c.fill(raster.ring(64, 64, 56, 3), (220, 255, 230))
    c.save(path)


def tutorial_step(path, step):
    c = raster.Canvas(256, 192)
    c.vertical_gradient((34, 28, 70), (20, 16, 40))
    lanes_x = [64, 107, 150, 193]
    for k, x in enumerate(lanes_x):
        c.fill(raster.rounded_rect(x, 96, 16, 90, 6), (255, 255, 255, 22))
        c.shape(raster.circle(x, 158, 15), (60, 60, 90), outline=LANE[k], width=3)
    if step == 0:  # tap a box as it reaches the line
        c.shape(raster.rounded_rect(lanes_x[1], 150, 17, 13, 5), LANE[1], outline=INK, width=2.5)
        c.shape(raster.rounded_rect(lanes_x[3], 70, 17, 13, 5), LANE[3], outline=INK, width=2.5)
        c.shape(raster.circle(lanes_x[1] + 14, 172, 10), (255, 220, 190), outline=INK, width=2.5)
    elif step == 1:  # hold a long box
        c.fill(raster.rounded_rect(lanes_x[2], 96, 7, 58, 4), LANE[2] + (200,))
        c.shape(raster.rounded_rect(lanes_x[2], 152, 17, 13, 5), LANE[2], outline=INK, width=2.5)
        c.shape(raster.circle(lanes_x[2] + 14, 174, 10), (255, 220, 190), outline=INK, width=2.5)
    elif step == 2:  # misses drain the health bar
        c.shape(raster.rounded_rect(128, 22, 100, 9, 5), (60, 30, 40), outline=INK, width=2.5)
        c.fill(raster.rounded_rect(70, 22, 40, 6, 3), (120, 230, 120))
        c.fill(raster.capsule(lanes_x[0] - 10, 110, lanes_x[0] + 10, 130, 3), (230, 70, 80))
        c.fill(raster.capsule(lanes_x[0] - 10, 130, lanes_x[0] + 10, 110, 3), (230, 70, 80))
    else:  # stars at the end of a song
        for k, x in enumerate((80, 128, 176)):
            c.shape(raster.polygon(star_points(x, 86 - (8 if k == 1 else 0), 30, 13)), GOLD, outline=(120, 70, 10),
                    width=3)
    c.save(path)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    out = os.path.join(assets, "Pictures", "menus")
    p = lambda name: os.path.join(out, name)  # noqa: E731
    backdrop(p("home_bg.png"), 360, 640, (24, 18, 60), (70, 30, 90), True)
    backdrop(p("menu_bg.png"), 360, 640, (22, 24, 52), (36, 28, 70), False)
    rounded(p("button.png"), 256, 96, 40, (255, 255, 255), (200, 200, 215))
    rounded(p("panel.png"), 256, 256, 36, (38, 40, 76), (90, 96, 160))
    rounded(p("panel_plain.png"), 256, 256, 36, (38, 40, 76), (90, 96, 160), band=False)
    rounded(p("row.png"), 512, 160, 34, (255, 255, 255), (215, 215, 228), rim_width=5)
    mode_free(p("mode_free.png"))
    mode_story(p("mode_story.png"))
    arrow(p("arrow_left.png"), "left")
    arrow(p("arrow_right.png"), "right")
    lock(p("lock.png"))
    fav(p("fav_on.png"), True)
    fav(p("fav_off.png"), False)
    play(p("play.png"))
    ad(p("ad.png"))
    for k, label in enumerate([(255, 110, 150), (90, 200, 255), (120, 230, 120), (255, 200, 60)]):
        disc(p("disc_%d.png" % k), label)
    rays(p("rays.png"))
    speaker(p("sound_on.png"), True)
    speaker(p("sound_off.png"), False)
    music(p("music_on.png"), True)
    music(p("music_off.png"), False)
    select_ring(p("select_ring.png"))
    for step in range(4):
        tutorial_step(p("tutorial_%d.png" % step), step)
    print("wrote", out)


if __name__ == "__main__":
    main()
