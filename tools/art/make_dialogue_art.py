#!/usr/bin/env python3
"""Draws the story dialogue's pictures.

Writes under assets/Pictures/dialogue/:
    box.png          the speech box: a dark rounded panel with a light rim (560 x 200)
    rival.png        Vex, the opponent, half-length and talking, on a warm card (256 x 256)
    player.png       Juno, the player's singer, the same way on a cool card (256 x 256)

    python3 tools/art/make_dialogue_art.py            # into assets/
    python3 tools/art/make_dialogue_art.py /tmp/x     # into another assets folder
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import figures as F  # noqa: E402
import raster as R  # noqa: E402


def out(assets, name):
    folder = os.path.join(assets, "Pictures", "dialogue")
    os.makedirs(folder, exist_ok=True)
    return os.path.join(folder, name)


def box(path):
    w, h = 560, 200
    c = R.Canvas(w, h)
    c.fill(R.rounded_rect(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 28), (250, 236, 200))
    c.fill(R.rounded_rect(w / 2, h / 2, w / 2 - 8, h / 2 - 8, 22), (34, 26, 52, 235))
    # A lighter band along the top edge, where the light falls.
    c.fill(R.rounded_rect(w / 2, 30, w / 2 - 24, 10, 8), (255, 255, 255, 26))
    # Three dots in the corner say "tap for more".
    for k in range(3):
        c.fill(R.circle(w - 60 + k * 16, h - 30, 5), (250, 236, 200, 200))
    c.save(path)


def portrait(path, name, card, scale, head_y, flip=False):
    size = 256
    c = R.Canvas(size, size)
    c.fill(R.rounded_rect(size / 2, size / 2, size / 2 - 2, size / 2 - 2, 30), F.OUTLINE)
    c.fill(R.rounded_rect(size / 2, size / 2, size / 2 - 8, size / 2 - 8, 24), card)
    pose = F.Pose(mouth="open", arm=-60.0, look=(-3 if flip else 3, 0))
    F.FIGURES[name](F.Pen(c, scale, size / 2 - 128 * scale, size * 0.42 - head_y * scale), pose)
    c.mask(R.rounded_rect(size / 2, size / 2, size / 2 - 2, size / 2 - 2, 30))
    c.save(path)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    box(out(assets, "box.png"))
    portrait(out(assets, "rival.png"), "vex", (255, 150, 120), 1.5, 72)
    portrait(out(assets, "player.png"), "juno", (140, 200, 255), 1.4, 70, flip=True)


if __name__ == "__main__":
    main()
