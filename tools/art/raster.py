"""A tiny anti-aliased rasteriser for clean flat shapes, written for the stage art.

Shapes are signed distance functions (negative inside, in pixels); a pixel's coverage is
0.5 - distance, clamped to 0..1, which gives a one-pixel soft edge without supersampling.
Only the standard library is used; PNGs are written with zlib and struct.
"""
import math
import os
import struct
import zlib


# ---------------------------------------------------------------- PNG

def write_png(path, width, height, rgba):
    """rgba: bytearray of width*height*4 bytes, top row first."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)  # no filter: flat pictures compress well enough
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------- distance functions

def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, rx, ry):
    m = min(rx, ry)

    def d(x, y):
        # Not an exact distance, but close enough near the edge for a soft outline.
        return (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * m

    return d, (cx - rx, cy - ry, cx + rx, cy + ry)


def rounded_rect(cx, cy, hw, hh, radius, angle=0.0):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    radius = min(radius, hw, hh)

    def d(x, y):
        px, py = x - cx, y - cy
        lx, ly = px * ca + py * sa, -px * sa + py * ca
        qx, qy = abs(lx) - hw + radius, abs(ly) - hh + radius
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius

    ext = math.hypot(hw, hh)
    return d, (cx - ext, cy - ext, cx + ext, cy + ext)


def capsule(x1, y1, x2, y2, r):
    dx, dy = x2 - x1, y2 - y1
    ll = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / ll))
        return math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)) - r

    return d, (min(x1, x2) - r, min(y1, y2) - r, max(x1, x2) + r, max(y1, y2) + r)


def polygon(points):
    n = len(points)

    def d(x, y):
        best = 1e9
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            ll = ex * ex + ey * ey or 1e-9
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / ll))
            best = min(best, math.hypot(x - (ax + t * ex), y - (ay + t * ey)))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
                inside = not inside
        return -best if inside else best

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return d, (min(xs), min(ys), max(xs), max(ys))


def ring(cx, cy, r, width):
    return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2.0), (
        cx - r - width, cy - r - width, cx + r + width, cy + r + width)


def intersect(a, b):
    da, ba = a
    db, _ = b
    return (lambda x, y: max(da(x, y), db(x, y))), ba


def half_plane(nx, ny, px, py):
    """Inside where (p - point) . n < 0."""
    return (lambda x, y: (x - px) * nx + (y - py) * ny), (-1e9, -1e9, 1e9, 1e9)


def grow(shape, amount):
    d, (x0, y0, x1, y1) = shape
    return (lambda x, y: d(x, y) - amount), (x0 - amount, y0 - amount, x1 + amount, y1 + amount)


# ---------------------------------------------------------------- canvas

def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


class Canvas:
    def __init__(self, width, height, background=None):
        self.w, self.h = width, height
        self.px = bytearray(width * height * 4)
        self.tint = None  # (rgb, amount): every colour drawn is pulled towards rgb
        if background:
            self.rect_fill(0, 0, width, height, background)

    def _colour(self, c):
        r, g, b = c[0], c[1], c[2]
        a = c[3] if len(c) > 3 else 255
        if self.tint:
            (tr, tg, tb), t = self.tint
            r, g, b = r + (tr - r) * t, g + (tg - g) * t, b + (tb - b) * t
        return r, g, b, a

    def blend(self, i, r, g, b, a):
        """Source-over onto pixel byte index i; a in 0..1."""
        p = self.px
        da = p[i + 3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        k = da * (1 - a)
        p[i] = int((r * a + p[i] * k) / oa + 0.5)
        p[i + 1] = int((g * a + p[i + 1] * k) / oa + 0.5)
        p[i + 2] = int((b * a + p[i + 2] * k) / oa + 0.5)
        p[i + 3] = int(oa * 255 + 0.5)

    def fill(self, shape, colour):
        d, (x0, y0, x1, y1) = shape
        r, g, b, a = self._colour(colour)
        a /= 255.0
        xa, ya = max(0, int(x0) - 1), max(0, int(y0) - 1)
        xb, yb = min(self.w, int(x1) + 2), min(self.h, int(y1) + 2)
        w = self.w
        for y in range(ya, yb):
            fy = y + 0.5
            row = y * w
            for x in range(xa, xb):
                cover = 0.5 - d(x + 0.5, fy)
                if cover <= 0:
                    continue
                if cover > 1:
                    cover = 1.0
                self.blend((row + x) * 4, r, g, b, a * cover)

    def shape(self, shape, colour, outline=(40, 30, 50), width=3.0):
        """A filled shape with a dark outline around it (the clean cartoon look)."""
        if outline is not None and width > 0:
            self.fill(grow(shape, width), outline)
        self.fill(shape, colour)

    def rect_fill(self, x, y, w, h, colour):
        r, g, b, a = self._colour(colour)
        for yy in range(max(0, y), min(self.h, y + h)):
            for xx in range(max(0, x), min(self.w, x + w)):
                self.blend((yy * self.w + xx) * 4, r, g, b, a / 255.0)

    def vertical_gradient(self, top, bottom, y0=0, y1=None):
        y1 = self.h if y1 is None else y1
        for y in range(max(0, y0), min(self.h, y1)):
            t = (y - y0) / max(1, (y1 - y0 - 1))
            c = mix(top, bottom, t)
            r, g, b, a = self._colour(c)
            for x in range(self.w):
                self.blend((y * self.w + x) * 4, r, g, b, a / 255.0)

    def mask(self, shape):
        """Keeps only what lies inside shape (soft edge)."""
        d, _ = shape
        for y in range(self.h):
            for x in range(self.w):
                cover = 0.5 - d(x + 0.5, y + 0.5)
                i = (y * self.w + x) * 4 + 3
                if cover <= 0:
                    self.px[i] = 0
                elif cover < 1:
                    self.px[i] = int(self.px[i] * cover)

    def save(self, path):
        write_png(path, self.w, self.h, self.px)
