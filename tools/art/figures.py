"""Our three stage characters, drawn from flat shapes in a 256 x 256 frame, feet on the bottom edge.

    Juno  the player's singer: a round head with a teal quiff, an orange jacket, a microphone
    Vex   the rival: tall and thin, purple hoodie, spiky hair, big red headphones with a boom mic
    Bip   a small lime creature with antennae that cheers to the beat

Each figure is a function draw(pen, pose). A pose says how the figure leans, squats or
stretches, where its arms point, and how its face looks; the frame sequences are lists of poses.
"""
import math

import raster as R

GROUND = 254.0
OUTLINE = (38, 28, 52)


class Pen:
    """Draws in figure coordinates (the 256 frame) onto a canvas at any scale and offset."""

    def __init__(self, canvas, scale=1.0, ox=0.0, oy=0.0):
        self.c, self.s, self.ox, self.oy = canvas, scale, ox, oy

    def p(self, x, y):
        return self.ox + x * self.s, self.oy + y * self.s

    def _draw(self, shape, colour, outline):
        if outline:
            self.c.shape(shape, colour, OUTLINE, 3.0 * self.s)
        else:
            self.c.fill(shape, colour)

    def circle(self, x, y, r, colour, outline=True):
        self._draw(R.circle(*self.p(x, y), r * self.s), colour, outline)

    def ellipse(self, x, y, rx, ry, colour, outline=True):
        self._draw(R.ellipse(*self.p(x, y), rx * self.s, ry * self.s), colour, outline)

    def rrect(self, x, y, hw, hh, radius, colour, angle=0.0, outline=True):
        self._draw(R.rounded_rect(*self.p(x, y), hw * self.s, hh * self.s, radius * self.s, angle), colour, outline)

    def capsule(self, x1, y1, x2, y2, r, colour, outline=True):
        self._draw(R.capsule(*self.p(x1, y1), *self.p(x2, y2), r * self.s), colour, outline)

    def poly(self, points, colour, outline=True):
        self._draw(R.polygon([self.p(x, y) for x, y in points]), colour, outline)

    def arc(self, x, y, r, width, colour, upper):
        """Half a ring: the upper half (a frown, a headband) or the lower half (a smile)."""
        cx, cy = self.p(x, y)
        ring = R.ring(cx, cy, r * self.s, width * self.s)
        plane = R.half_plane(0, 1 if upper else -1, cx, cy)
        self.c.fill(R.intersect(ring, plane), colour)


class Pose:
    def __init__(self, lean=0.0, drop=0.0, arm=-30.0, other_arm=-120.0, mouth="closed", look=(0, 0), sad=False,
                 squash=0.0, cheer=False):
        self.lean = lean            # pixels the head moves sideways (+ right)
        self.drop = drop            # pixels the hips come down (+ squat, - stretch)
        self.arm = arm              # direction of the main arm, degrees, 0 right, -90 up (screen y down)
        self.other_arm = other_arm
        self.mouth = mouth          # closed, open, wide, sad
        self.look = look            # pupil offset
        self.sad = sad
        self.squash = squash        # Bip's body squash, 0..1
        self.cheer = cheer


def _dir(deg, length):
    a = math.radians(deg)
    return math.cos(a) * length, math.sin(a) * length


def _face(pen, hx, hy, pose, eye_gap, eye_r, mouth_y, skin_dark):
    look_x, look_y = pose.look
    for side in (-1, 1):
        ex = hx + side * eye_gap
        pen.ellipse(ex, hy, eye_r, eye_r * 1.25, (255, 255, 255))
        pen.circle(ex + look_x, hy + look_y + (2 if pose.sad else 0), eye_r * 0.55, OUTLINE, outline=False)
        pen.circle(ex + look_x - 1.5, hy + look_y - 2, eye_r * 0.18, (255, 255, 255), outline=False)
        if pose.sad:
            # Brows that fall away from the middle.
            pen.capsule(ex - side * eye_r, hy - eye_r * 1.9, ex + side * eye_r, hy - eye_r * 1.4, 2.2, OUTLINE,
                        outline=False)
    mx = hx + look_x * 0.6
    if pose.mouth == "open":
        pen.ellipse(mx, mouth_y + 3, 8, 9, (150, 40, 60))
        pen.ellipse(mx, mouth_y + 8, 5, 3, (240, 120, 130), outline=False)
    elif pose.mouth == "wide":
        pen.ellipse(mx, mouth_y + 4, 11, 12, (150, 40, 60))
        pen.ellipse(mx, mouth_y + 10, 7, 4, (240, 120, 130), outline=False)
    elif pose.mouth == "sad":
        pen.arc(mx, mouth_y + 8, 8, 3.5, OUTLINE, upper=True)
    else:
        pen.arc(mx, mouth_y - 2, 8, 3.5, OUTLINE, upper=False)
    pen.circle(hx - eye_gap - 6, mouth_y - 2, 6, skin_dark + (110,), outline=False)
    pen.circle(hx + eye_gap + 6, mouth_y - 2, 6, skin_dark + (110,), outline=False)


# ---------------------------------------------------------------- Juno

JUNO_SKIN = (255, 214, 172)
JUNO_CHEEK = (245, 140, 140)
JUNO_HAIR = (40, 170, 170)
JUNO_JACKET = (240, 112, 70)
JUNO_PANTS = (52, 62, 110)
JUNO_SHOE = (250, 250, 250)


def draw_juno(pen, pose):
    cx = 128.0
    hip_y = 176.0 + pose.drop
    hip_x = cx + pose.lean * 0.25
    chest_x, chest_y = cx + pose.lean * 0.6, hip_y - 40
    head_x, head_y = cx + pose.lean, chest_y - 62
    # Legs and shoes.
    for side in (-1, 1):
        fx = cx + side * 18
        pen.capsule(hip_x + side * 11, hip_y, fx, GROUND - 12, 9, JUNO_PANTS)
        pen.ellipse(fx + side * 4, GROUND - 8, 15, 8, JUNO_SHOE)
    # The arm behind the body.
    sx, sy = chest_x - 22, chest_y - 14
    dx, dy = _dir(pose.other_arm, 36)
    pen.capsule(sx, sy, sx + dx, sy + dy, 7.5, JUNO_JACKET)
    pen.circle(sx + dx, sy + dy, 8, JUNO_SKIN)
    # Jacket.
    pen.rrect(chest_x, chest_y + 4, 30, 36, 16, JUNO_JACKET, angle=pose.lean * 0.4)
    pen.rrect(chest_x, chest_y + 6, 9, 28, 5, (255, 240, 220), angle=pose.lean * 0.4, outline=False)
    # Head: face, then the quiff over its top.
    pen.circle(head_x, head_y, 46, JUNO_SKIN)
    cap = R.intersect(R.circle(*pen.p(head_x, head_y), 47 * pen.s), R.half_plane(0, 1, *pen.p(0, head_y - 16)))
    pen.c.fill(cap, JUNO_HAIR)
    pen.ellipse(head_x + 14, head_y - 48, 22, 13, JUNO_HAIR)
    pen.ellipse(head_x - 16, head_y - 44, 14, 9, JUNO_HAIR)
    _face(pen, head_x, head_y + 4, pose, 17, 8.5, head_y + 24, JUNO_CHEEK)
    # The microphone arm in front.
    sx, sy = chest_x + 22, chest_y - 14
    dx, dy = _dir(pose.arm, 40)
    hx, hy = sx + dx, sy + dy
    pen.capsule(sx, sy, hx, hy, 8, JUNO_JACKET)
    mx, my = _dir(pose.arm - 70, 1)
    pen.capsule(hx, hy, hx + mx * 20, hy + my * 20, 4.5, (70, 70, 84))
    pen.circle(hx + mx * 24, hy + my * 24, 9, (190, 190, 205))
    pen.circle(hx, hy, 8.5, JUNO_SKIN)


# ---------------------------------------------------------------- Vex

VEX_SKIN = (196, 138, 100)
VEX_CHEEK = (170, 90, 80)
VEX_HAIR = (30, 28, 48)
VEX_HOODIE = (126, 92, 210)
VEX_PANTS = (44, 44, 56)
VEX_PHONES = (230, 64, 90)


def draw_vex(pen, pose):
    cx = 128.0
    hip_y = 178.0 + pose.drop
    hip_x = cx + pose.lean * 0.3
    chest_x, chest_y = cx + pose.lean * 0.65, hip_y - 40
    head_x, head_y = cx + pose.lean, chest_y - 72
    for side in (-1, 1):
        fx = cx + side * 14
        pen.capsule(hip_x + side * 9, hip_y, fx, GROUND - 10, 8, VEX_PANTS)
        pen.ellipse(fx + side * 5, GROUND - 7, 14, 7, (30, 30, 36))
    sx, sy = chest_x - 20, chest_y - 22
    dx, dy = _dir(pose.other_arm, 48)
    pen.capsule(sx, sy, sx + dx, sy + dy, 7, VEX_HOODIE)
    pen.circle(sx + dx, sy + dy, 7.5, VEX_SKIN)
    pen.rrect(chest_x, chest_y, 26, 42, 12, VEX_HOODIE, angle=pose.lean * 0.35)
    pen.rrect(chest_x, chest_y + 16, 16, 10, 5, (100, 70, 180), angle=pose.lean * 0.35, outline=False)
    # Spiky hair behind the head, then the long face.
    spikes = [(head_x - 34, head_y - 6), (head_x - 30, head_y - 44), (head_x - 12, head_y - 34),
              (head_x, head_y - 52), (head_x + 12, head_y - 36), (head_x + 30, head_y - 46),
              (head_x + 34, head_y - 6)]
    pen.poly(spikes, VEX_HAIR)
    pen.ellipse(head_x, head_y, 32, 38, VEX_SKIN)
    _face(pen, head_x, head_y + 2, pose, 13, 7.5, head_y + 22, VEX_CHEEK)
    # Headphones: band over the hair, a cup on each ear, a boom mic towards the mouth.
    pen.arc(head_x, head_y - 6, 40, 7, VEX_PHONES, upper=True)
    for side in (-1, 1):
        pen.rrect(head_x + side * 37, head_y - 2, 9, 16, 6, VEX_PHONES)
    pen.capsule(head_x + 38, head_y + 8, head_x + 14, head_y + 26, 2.5, (60, 60, 70), outline=False)
    pen.circle(head_x + 12, head_y + 27, 4.5, (60, 60, 70), outline=False)
    sx, sy = chest_x + 20, chest_y - 22
    dx, dy = _dir(pose.arm, 50)
    pen.capsule(sx, sy, sx + dx, sy + dy, 7, VEX_HOODIE)
    pen.circle(sx + dx, sy + dy, 8, VEX_SKIN)


# ---------------------------------------------------------------- Bip

BIP_BODY = (150, 222, 92)
BIP_BELLY = (214, 246, 170)
BIP_CHEEK = (240, 150, 120)


def draw_bip(pen, pose):
    cx = 128.0 + pose.lean
    squash = pose.squash
    rx, ry = 54 * (1 + 0.12 * squash), 46 * (1 - 0.14 * squash) - pose.drop * 0.2
    by = GROUND - 10 - ry
    for side in (-1, 1):
        pen.ellipse(128 + side * 24, GROUND - 7, 14, 7, (90, 150, 60))
    # Arms: up and waving when cheering, along the sides otherwise.
    for side, deg in ((-1, pose.other_arm), (1, pose.arm)):
        sx, sy = cx + side * rx * 0.78, by - ry * 0.1
        dx, dy = _dir(deg, 30)
        pen.capsule(sx, sy, sx + dx, sy + dy, 7, BIP_BODY)
    # Antennae.
    for side in (-1, 1):
        tx, ty = cx + side * 26 + pose.lean * 0.4, by - ry - 34
        pen.capsule(cx + side * 14, by - ry + 6, tx, ty, 3, (90, 150, 60))
        pen.circle(tx, ty, 8, (255, 200, 80))
    pen.ellipse(cx, by, rx, ry, BIP_BODY)
    pen.ellipse(cx, by + ry * 0.35, rx * 0.6, ry * 0.5, BIP_BELLY, outline=False)
    _face(pen, cx, by - ry * 0.25, pose, 18, 11, by + ry * 0.1, BIP_CHEEK)


FIGURES = {"juno": draw_juno, "vex": draw_vex, "bip": draw_bip}

# ---------------------------------------------------------------- frame sequences

DIRECTIONS = ("left", "down", "up", "right")


def idle_poses(name):
    if name == "bip":
        return [Pose(squash=0.0, arm=-60, other_arm=-120, cheer=True, mouth="open"),
                Pose(squash=0.6, drop=6, arm=-20, other_arm=-160, mouth="closed"),
                Pose(squash=0.25, drop=2, arm=-45, other_arm=-135, mouth="open")]
    return [Pose(drop=0), Pose(drop=4, arm=-25, other_arm=-115), Pose(drop=7, arm=-20, other_arm=-110)]


def sing_poses(name, direction):
    """Two frames: the strong pose, then a slightly relaxed one (also the hold)."""
    if direction == "left":
        a = Pose(lean=-16, arm=-170, other_arm=-100, mouth="wide", look=(-4, 0))
        b = Pose(lean=-12, arm=-165, other_arm=-105, mouth="open", look=(-4, 0))
    elif direction == "right":
        a = Pose(lean=16, arm=-8, other_arm=-150, mouth="wide", look=(4, 0))
        b = Pose(lean=12, arm=-12, other_arm=-145, mouth="open", look=(4, 0))
    elif direction == "up":
        a = Pose(drop=-10, arm=-80, other_arm=-140, mouth="wide", look=(0, -4))
        b = Pose(drop=-7, arm=-85, other_arm=-135, mouth="open", look=(0, -4))
    else:
        a = Pose(drop=24, arm=40, other_arm=140, mouth="wide", look=(0, 4))
        b = Pose(drop=18, arm=35, other_arm=145, mouth="open", look=(0, 4))
    if name == "bip":
        for p in (a, b):
            p.squash = 0.5 if direction == "down" else 0.1
    return [a, b]


def miss_poses(name, direction):
    lean = {"left": -8, "right": 8}.get(direction, 0)
    drop = {"down": 10, "up": -4}.get(direction, 4)
    return [Pose(lean=lean, drop=drop, arm=60, other_arm=120, mouth="sad", look=(0, 3), sad=True),
            Pose(lean=lean * 0.5, drop=drop + 3, arm=70, other_arm=110, mouth="sad", look=(0, 4), sad=True)]


MISS_TINT = ((96, 70, 160), 0.45)
DIE_TINT = ((120, 120, 140), 0.55)


def draw_frame(name, pose, tint=None, size=256):
    c = R.Canvas(size, size)
    c.tint = tint
    FIGURES[name](Pen(c, size / 256.0), pose)
    return c


def draw_icon(name, die=False, badge=(250, 236, 200), size=128):
    """A portrait for the health bar: the head on a round badge."""
    c = R.Canvas(size, size)
    c.fill(R.circle(size / 2, size / 2, size / 2 - 2), OUTLINE)
    c.fill(R.circle(size / 2, size / 2, size / 2 - 6), badge)
    c.tint = DIE_TINT if die else None
    pose = Pose(mouth="sad", sad=True, look=(0, 3)) if die else Pose(mouth="open")
    head_y = {"juno": 70, "vex": 72, "bip": 150}[name]
    scale = {"juno": 0.92, "vex": 1.0, "bip": 0.9}[name]
    FIGURES[name](Pen(c, scale, size / 2 - 128 * scale, size / 2 - head_y * scale), pose)
    c.tint = None
    c.mask(R.circle(size / 2, size / 2, size / 2 - 2))
    return c
