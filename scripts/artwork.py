"""The drawing helper every scripts/make-*-artwork shares: shapes, marks, and the files they become.

Conventions of the bundle's pictures (resources/):

  - A picture is named as the code asks for it; "@2x" pictures are drawn at scale 2 (pixels = points × 2),
    which UIImage::imageNamed finds at every screen scale. Plain names are scale 1.
  - Pictures are flat: a few colours, shapes drawn with 4 × 4 samples a pixel so their edges are smooth.
  - Template pictures (drawn as templates and tinted by the code) are black on clear: only their alpha counts.
  - Pressed states are the normal picture darker; disabled ones a light grey.
  - Logos of sign-in and share channels are invented marks.

Coordinates: a shape is a point test in its own unit square (0 … 1 across, 0 … 1 down); a layer places it on a
box of the picture in pixels. `draw` composes layers (source over) and `write_png` writes RGBA PNG files.
Needs only the Python standard library. Scripts import it with their folder on sys.path (as it is when they
run) and set sys.dont_write_bytecode, so no cache is left in scripts/.
"""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RESOURCES = os.path.join(ROOT, "resources")
SAMPLES = 4


# --- Colours ---------------------------------------------------------------------------------------------

def hexc(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def darker(colour, factor=0.7):
    return tuple(round(c * factor) for c in colour)


def lighter(colour, amount=0.5):
    return tuple(round(c + (255 - c) * amount) for c in colour)


WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (150, 154, 160)
LIGHT_GREY = (205, 208, 212)
DARK_GREY = (85, 89, 94)
BLUE = hexc("5591DE")
DARK_BLUE = hexc("3A6FB5")
RED = hexc("E8473F")
ORANGE = hexc("FF8A23")
YELLOW = hexc("FECB00")
GREEN = hexc("2DB84B")
PINK = hexc("F0628C")
PURPLE = hexc("8C62D8")
TEAL = hexc("23A7B0")


# --- Shapes in the unit square -----------------------------------------------------------------------------

class Shape:
    """A point test; `box` (x0, y0, x1, y1) holds every point inside, in the shape's unit square."""

    def __init__(self, test, box=(0.0, 0.0, 1.0, 1.0)):
        self.test, self.box = test, box

    def __call__(self, x, y):
        x0, y0, x1, y1 = self.box
        return x0 <= x <= x1 and y0 <= y <= y1 and self.test(x, y)

    def __or__(self, other):
        return union(self, other)

    def __sub__(self, other):
        return minus(self, other)

    def __and__(self, other):
        return Shape(lambda x, y: self(x, y) and other(x, y),
                     (max(self.box[0], other.box[0]), max(self.box[1], other.box[1]),
                      min(self.box[2], other.box[2]), min(self.box[3], other.box[3])))


def union(*shapes):
    shapes = [s if isinstance(s, Shape) else Shape(s, (-1e6, -1e6, 1e6, 1e6)) for s in shapes if s is not None]
    box = (min(s.box[0] for s in shapes), min(s.box[1] for s in shapes),
           max(s.box[2] for s in shapes), max(s.box[3] for s in shapes))
    return Shape(lambda x, y: any(s(x, y) for s in shapes), box)


def minus(shape, *holes):
    return Shape(lambda x, y: shape(x, y) and not any(h(x, y) for h in holes), shape.box)


def outlined(shape, width):
    """The band of the width just inside the shape's edge."""
    around = [(width * math.cos(i * math.pi / 8), width * math.sin(i * math.pi / 8)) for i in range(16)]

    def test(x, y):
        return shape(x, y) and not all(shape(x + dx, y + dy) for dx, dy in around)
    return Shape(test, shape.box)


def everything():
    shape = Shape(lambda x, y: True, (-1e9, -1e9, 1e9, 1e9))
    shape.full = True
    return shape


def rect(x0, y0, x1, y1):
    return Shape(lambda x, y: True, (x0, y0, x1, y1))


def rrect(x0, y0, x1, y1, r):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)

    def test(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return Shape(test, (x0, y0, x1, y1))


def disc(cx, cy, r):
    return Shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    return Shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, (cx - rx, cy - ry, cx + rx, cy + ry))


def ring(cx, cy, r, width):
    inner = max(0.0, r - width)
    return Shape(lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                 (cx - r, cy - r, cx + r, cy + r))


def polygon(points):
    """Even-odd fill of a closed polygon."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]

    def test(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return Shape(test, (min(xs), min(ys), max(xs), max(ys)))


def stroke(points, width):
    """A polyline of the width with round joins and ends."""
    half = width / 2
    segments = [(a, b) for a, b in zip(points, points[1:])]
    xs, ys = [p[0] for p in points], [p[1] for p in points]

    def test(x, y):
        for (ax, ay), (bx, by) in segments:
            dx, dy = bx - ax, by - ay
            length = dx * dx + dy * dy
            t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
            if (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= half * half:
                return True
        return False
    return Shape(test, (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half))


def arc_points(cx, cy, r, start, end, steps=32):
    """Points along a circle from start to end (radians; 0 to the right, y down so positive turns clockwise)."""
    return [(cx + r * math.cos(start + (end - start) * i / steps), cy + r * math.sin(start + (end - start) * i / steps))
            for i in range(steps + 1)]


def arc(cx, cy, r, start, end, width):
    return stroke(arc_points(cx, cy, r, start, end), width)


def transformed(shape, scale=1.0, dx=0.0, dy=0.0, angle=0.0, about=(0.5, 0.5)):
    """The shape scaled about `about`, turned by angle (radians, clockwise on screen) and moved."""
    ax, ay = about
    cos, sin = math.cos(angle), math.sin(angle)

    def test(x, y):
        x, y = x - dx - ax, y - dy - ay
        x, y = (x * cos + y * sin) / scale, (-x * sin + y * cos) / scale
        return shape(x + ax, y + ay)
    x0, y0, x1, y1 = shape.box
    corners = []
    for px, py in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
        px, py = (px - ax) * scale, (py - ay) * scale
        corners.append((px * cos - py * sin + ax + dx, px * sin + py * cos + ay + dy))
    return Shape(test, (min(c[0] for c in corners), min(c[1] for c in corners),
                        max(c[0] for c in corners), max(c[1] for c in corners)))


# --- Marks (each in the unit square, with a little margin) ---------------------------------------------------

def heart(cx=0.5, cy=0.54, size=0.8):
    r = size * 0.27

    def test(x, y):
        u, v = (x - cx) / size, (y - cy) / size
        # The classic implicit heart, y up.
        v = -v + 0.08
        return (u * u + v * v - 0.09) ** 3 - u * u * v ** 3 * 0.9 <= 0
    return Shape(test, (cx - size * 0.55, cy - size * 0.5, cx + size * 0.55, cy + size * 0.55 + r * 0))


def star(cx=0.5, cy=0.53, outer=0.45, inner=0.2, points=5):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def bubble(x0=0.1, y0=0.14, x1=0.9, y1=0.72, tail="left"):
    """A speech bubble: a rounded body with a tail below."""
    body = rrect(x0, y0, x1, y1, (y1 - y0) * 0.3)
    if tail == "left":
        t = polygon([(x0 + 0.12, y1 - 0.05), (x0 + 0.34, y1 - 0.05), (x0 + 0.1, y1 + 0.18)])
    else:
        t = polygon([(x1 - 0.12, y1 - 0.05), (x1 - 0.34, y1 - 0.05), (x1 - 0.1, y1 + 0.18)])
    return body | t


def bubble_outline(width=0.09):
    outer = bubble()
    inner = bubble(0.1 + width, 0.14 + width, 0.9 - width, 0.72 - width)
    return outer - inner


def plus(width=0.14, length=0.7):
    a, b = 0.5 - width / 2, 0.5 + width / 2
    c, d = 0.5 - length / 2, 0.5 + length / 2
    return rrect(a, c, b, d, width / 2) | rrect(c, a, d, b, width / 2)


def minus_bar(width=0.14, length=0.7):
    return rrect(0.5 - length / 2, 0.5 - width / 2, 0.5 + length / 2, 0.5 + width / 2, width / 2)


def cross(width=0.12, reach=0.3):
    return stroke([(0.5 - reach, 0.5 - reach), (0.5 + reach, 0.5 + reach)], width) | \
        stroke([(0.5 + reach, 0.5 - reach), (0.5 - reach, 0.5 + reach)], width)


def tick(width=0.12):
    return stroke([(0.22, 0.52), (0.42, 0.72), (0.78, 0.3)], width)


def chevron(direction="right", width=0.12, reach=0.22):
    points = {"right": [(0.5 - reach / 2, 0.5 - reach * 1.6), (0.5 + reach, 0.5), (0.5 - reach / 2, 0.5 + reach * 1.6)],
              "left": [(0.5 + reach / 2, 0.5 - reach * 1.6), (0.5 - reach, 0.5), (0.5 + reach / 2, 0.5 + reach * 1.6)],
              "down": [(0.5 - reach * 1.6, 0.5 - reach / 2), (0.5, 0.5 + reach), (0.5 + reach * 1.6, 0.5 - reach / 2)],
              "up": [(0.5 - reach * 1.6, 0.5 + reach / 2), (0.5, 0.5 - reach), (0.5 + reach * 1.6, 0.5 + reach / 2)]}
    return stroke(points[direction], width)


def triangle(direction="down"):
    return polygon({"down": [(0.15, 0.28), (0.85, 0.28), (0.5, 0.75)],
                    "up": [(0.15, 0.72), (0.85, 0.72), (0.5, 0.25)],
                    "right": [(0.3, 0.15), (0.8, 0.5), (0.3, 0.85)],
                    "left": [(0.7, 0.15), (0.2, 0.5), (0.7, 0.85)]}[direction])


def arrow(direction="up", width=0.11):
    """A straight arrow with a head."""
    shaft = {"up": [(0.5, 0.85), (0.5, 0.2)], "down": [(0.5, 0.15), (0.5, 0.8)],
             "left": [(0.85, 0.5), (0.2, 0.5)], "right": [(0.15, 0.5), (0.8, 0.5)]}[direction]
    head = {"up": [(0.25, 0.42), (0.5, 0.17), (0.75, 0.42)], "down": [(0.25, 0.58), (0.5, 0.83), (0.75, 0.58)],
            "left": [(0.42, 0.25), (0.17, 0.5), (0.42, 0.75)], "right": [(0.58, 0.25), (0.83, 0.5), (0.58, 0.75)]}
    return stroke(shaft, width) | stroke(head[direction], width)


def share_arrow(width=0.09):
    """An arrow rising out of an open tray."""
    tray = stroke([(0.34, 0.42), (0.2, 0.42), (0.2, 0.85), (0.8, 0.85), (0.8, 0.42), (0.66, 0.42)], width)
    return tray | stroke([(0.5, 0.62), (0.5, 0.12)], width) | stroke([(0.33, 0.28), (0.5, 0.11), (0.67, 0.28)], width)


def trash(width=0.08):
    lid = rrect(0.16, 0.2, 0.84, 0.27, 0.03) | rrect(0.38, 0.1, 0.62, 0.22, 0.03)
    can = polygon([(0.24, 0.32), (0.76, 0.32), (0.71, 0.9), (0.29, 0.9)])
    slots = union(*[rect(x - 0.025, 0.42, x + 0.025, 0.8) for x in (0.39, 0.5, 0.61)])
    return lid | (can - slots)


def pencil(width=0.16):
    body = polygon([(0.2, 0.68), (0.66, 0.22), (0.78, 0.34), (0.32, 0.8)])
    tip = polygon([(0.2, 0.68), (0.32, 0.8), (0.14, 0.86)])
    cap = polygon([(0.7, 0.18), (0.76, 0.12), (0.88, 0.24), (0.82, 0.3)])
    return body | tip | cap


def magnifier(width=0.1):
    return ring(0.43, 0.43, 0.28, width) | stroke([(0.63, 0.63), (0.85, 0.85)], width * 1.3)


def person(cx=0.5, scale=1.0):
    head = disc(cx, 0.33, 0.17 * scale)
    body = ellipse(cx, 0.86, 0.32 * scale, 0.3 * scale) & rect(0, 0.5, 1, 0.86)
    return head | body


def persons():
    return transformed(person(), 0.8, -0.13, 0.02) | transformed(person(), 0.8, 0.15, 0.06)


def person_plus():
    return transformed(person(), 0.85, -0.1, 0.05) | transformed(plus(0.12, 0.36), 1, 0.3, -0.18)


def clock(width=0.09):
    return ring(0.5, 0.5, 0.38, width) | stroke([(0.5, 0.28), (0.5, 0.5), (0.66, 0.6)], width)


def person_wait():
    return transformed(person(), 0.85, -0.1, 0.05) | transformed(clock(0.12), 0.45, 0.25, -0.2)


def envelope(width=0.08):
    frame = rrect(0.12, 0.24, 0.88, 0.78, 0.06) - rrect(0.12 + width, 0.24 + width, 0.88 - width, 0.78 - width, 0.02)
    return frame | stroke([(0.15, 0.28), (0.5, 0.56), (0.85, 0.28)], width)


def chat_dots():
    dots = union(*[disc(x, 0.43, 0.06) for x in (0.32, 0.5, 0.68)])
    return bubble() - dots


def flower():
    petals = union(*[disc(0.5 + 0.17 * math.cos(a), 0.42 + 0.17 * math.sin(a), 0.14)
                     for a in [-math.pi / 2 + i * 2 * math.pi / 5 for i in range(5)]])
    stem = stroke([(0.5, 0.55), (0.5, 0.92)], 0.07)
    leaf = ellipse(0.62, 0.76, 0.12, 0.05)
    return petals - disc(0.5, 0.42, 0.07) | stem | leaf


def flower_centre():
    return disc(0.5, 0.42, 0.07)


def gift():
    box = rect(0.17, 0.42, 0.83, 0.88) | rect(0.12, 0.3, 0.88, 0.43)
    bow = ellipse(0.38, 0.22, 0.12, 0.07) | ellipse(0.62, 0.22, 0.12, 0.07)
    ribbon = rect(0.45, 0.3, 0.55, 0.88)
    return (box - ribbon) | bow


def crown():
    return polygon([(0.12, 0.78), (0.12, 0.3), (0.32, 0.52), (0.5, 0.2), (0.68, 0.52), (0.88, 0.3), (0.88, 0.78)])


def camera():
    body = rrect(0.1, 0.3, 0.9, 0.82, 0.08) | rrect(0.34, 0.2, 0.66, 0.34, 0.04)
    return body - ring(0.5, 0.56, 0.17, 0.07) - disc(0.5, 0.56, 0.07)


def picture(width=0.07):
    frame = rrect(0.1, 0.18, 0.9, 0.82, 0.06) - rrect(0.1 + width, 0.18 + width, 0.9 - width, 0.82 - width, 0.03)
    hills = polygon([(0.18, 0.74), (0.38, 0.48), (0.52, 0.62), (0.64, 0.52), (0.82, 0.74)])
    return frame | hills | disc(0.66, 0.36, 0.07)


def pin():
    def test(x, y):
        if (x - 0.5) ** 2 + (y - 0.38) ** 2 <= 0.28 ** 2:
            return True
        return 0.38 <= y <= 0.92 and abs(x - 0.5) <= 0.28 * (0.92 - y) / 0.54 * 0.95
    return Shape(test, (0.22, 0.1, 0.78, 0.92)) - disc(0.5, 0.38, 0.11)


def eye():
    outline = ellipse(0.5, 0.5, 0.42, 0.26) - ellipse(0.5, 0.5, 0.34, 0.19)
    return outline | disc(0.5, 0.5, 0.12)


def lock():
    shackle = arc(0.5, 0.42, 0.18, math.pi, 2 * math.pi, 0.09) | rect(0.275, 0.4, 0.365, 0.5) | \
        rect(0.635, 0.4, 0.725, 0.5)
    body = rrect(0.2, 0.46, 0.8, 0.88, 0.07) - rrect(0.46, 0.58, 0.54, 0.76, 0.04)
    return shackle | body


def smartphone():
    return rrect(0.28, 0.1, 0.72, 0.9, 0.08) - rrect(0.33, 0.2, 0.67, 0.76, 0.01) - disc(0.5, 0.83, 0.035)


def handset():
    """A telephone receiver, ear piece at the top right."""
    grip = stroke(arc_points(0.5, 0.5, 0.3, math.pi * 0.75, math.pi * 1.75, 16), 0.13)
    ends = transformed(rrect(0.38, 0.06, 0.62, 0.22, 0.06), 1, 0.21, 0.13, math.pi / 4) | \
        transformed(rrect(0.38, 0.06, 0.62, 0.22, 0.06), 1, -0.13, 0.49, -math.pi * 1.25)
    return grip | ends


def key():
    return ring(0.32, 0.5, 0.18, 0.09) | stroke([(0.48, 0.5), (0.88, 0.5)], 0.09) | \
        stroke([(0.76, 0.5), (0.76, 0.66)], 0.08) | stroke([(0.86, 0.5), (0.86, 0.62)], 0.08)


def gamepad():
    pad = rrect(0.08, 0.3, 0.92, 0.74, 0.2)
    holes = plus(0.06, 0.2)
    cross_hole = transformed(holes, 1, -0.22, 0.02)
    buttons = disc(0.68, 0.45, 0.05) | disc(0.76, 0.57, 0.05)
    return pad - cross_hole - buttons


def compass():
    needle = polygon([(0.5, 0.5), (0.66, 0.34), (0.58, 0.58), (0.34, 0.66)])
    return ring(0.5, 0.5, 0.4, 0.08) | needle


def diamond():
    return polygon([(0.3, 0.16), (0.7, 0.16), (0.9, 0.4), (0.5, 0.88), (0.1, 0.4)]) - rect(0.1, 0.38, 0.9, 0.43)


def grid4():
    return union(*[rrect(x, y, x + 0.3, y + 0.3, 0.05) for x in (0.16, 0.54) for y in (0.16, 0.54)])


def refresh(width=0.1):
    loop = arc(0.5, 0.5, 0.3, -math.pi * 0.3, math.pi * 1.35, width)
    end = (0.5 + 0.3 * math.cos(-math.pi * 0.3), 0.5 + 0.3 * math.sin(-math.pi * 0.3))
    head = polygon([(end[0] - 0.16, end[1] - 0.02), (end[0] + 0.1, end[1] - 0.16), (end[0] + 0.08, end[1] + 0.12)])
    return loop | head


def play():
    return polygon([(0.3, 0.16), (0.84, 0.5), (0.3, 0.84)])


def pause():
    return rrect(0.26, 0.18, 0.42, 0.82, 0.03) | rrect(0.58, 0.18, 0.74, 0.82, 0.03)


def dots(y=0.5, r=0.08):
    return union(*[disc(x, y, r) for x in (0.24, 0.5, 0.76)])


def document(width=0.07):
    page = rrect(0.2, 0.1, 0.8, 0.9, 0.06) - rrect(0.2 + width, 0.1 + width, 0.8 - width, 0.9 - width, 0.02)
    lines = union(*[rect(0.33, y, 0.67, y + 0.05) for y in (0.3, 0.45, 0.6)])
    return page | lines


def briefcase():
    return (rrect(0.1, 0.32, 0.9, 0.84, 0.07) - rect(0.1, 0.52, 0.9, 0.56)) | \
        (rrect(0.36, 0.18, 0.64, 0.36, 0.05) - rect(0.43, 0.25, 0.57, 0.36))


def shield():
    def test(x, y):
        if y < 0.12 or y > 0.9:
            return False
        if y < 0.55:
            return abs(x - 0.5) <= 0.36
        return abs(x - 0.5) <= 0.36 * (0.9 - y) / 0.35
    return Shape(test, (0.14, 0.12, 0.86, 0.9))


def medal():
    ribbon = polygon([(0.3, 0.08), (0.45, 0.08), (0.56, 0.42), (0.44, 0.46)]) | \
        polygon([(0.7, 0.08), (0.55, 0.08), (0.44, 0.42), (0.56, 0.46)])
    return ribbon | disc(0.5, 0.64, 0.26)


def bookmark():
    return polygon([(0.26, 0.1), (0.74, 0.1), (0.74, 0.9), (0.5, 0.7), (0.26, 0.9)])


def tag():
    body = polygon([(0.14, 0.5), (0.42, 0.18), (0.86, 0.18), (0.86, 0.82), (0.42, 0.82)])
    return body - disc(0.42, 0.5, 0.07)


def bell():
    def test(x, y):
        if 0.22 <= y <= 0.74:
            half = 0.2 + (y - 0.22) * 0.3
            return abs(x - 0.5) <= half
        return False
    return Shape(test, (0.1, 0.22, 0.9, 0.74)) | disc(0.5, 0.22, 0.2) & rect(0, 0, 1, 0.3) | \
        rrect(0.14, 0.72, 0.86, 0.78, 0.03) | disc(0.5, 0.84, 0.07)


def gear():
    teeth = union(*[transformed(rect(0.44, 0.08, 0.56, 0.3), 1, 0, 0, i * math.pi / 4) for i in range(8)])
    return (disc(0.5, 0.5, 0.3) | teeth) - disc(0.5, 0.5, 0.12)


def exit_door():
    door = stroke([(0.5, 0.18), (0.22, 0.18), (0.22, 0.82), (0.5, 0.82)], 0.09)
    return door | stroke([(0.42, 0.5), (0.86, 0.5)], 0.09) | stroke([(0.7, 0.34), (0.86, 0.5), (0.7, 0.66)], 0.09)


def question(width=0.11):
    hook = stroke(arc_points(0.5, 0.36, 0.18, math.pi * 1.05, math.pi * 2.35, 24) + [(0.5, 0.6)], width)
    return hook | disc(0.5, 0.8, width * 0.65)


def exclaim(width=0.12):
    return rrect(0.5 - width / 2, 0.16, 0.5 + width / 2, 0.62, width / 2) | disc(0.5, 0.8, width * 0.6)


def lightning():
    return polygon([(0.58, 0.08), (0.22, 0.56), (0.46, 0.56), (0.4, 0.92), (0.78, 0.42), (0.54, 0.42)])


def flame():
    def test(x, y):
        # A teardrop: round at the bottom, pointed at the top.
        if (x - 0.5) ** 2 + (y - 0.62) ** 2 <= 0.26 ** 2:
            return True
        return 0.12 <= y <= 0.62 and abs(x - 0.5 + (0.62 - y) * 0.1) <= 0.26 * ((y - 0.12) / 0.5) ** 0.8
    return Shape(test, (0.2, 0.1, 0.8, 0.9)) - ellipse(0.52, 0.7, 0.09, 0.13)


def thumb():
    hand = rrect(0.36, 0.42, 0.84, 0.86, 0.08) | polygon([(0.38, 0.46), (0.5, 0.12), (0.62, 0.16), (0.58, 0.46)])
    cuff = rrect(0.14, 0.44, 0.3, 0.86, 0.03)
    return hand | cuff


def trophy():
    cup = polygon([(0.26, 0.14), (0.74, 0.14), (0.7, 0.44), (0.6, 0.56), (0.4, 0.56), (0.3, 0.44)])
    handles = arc(0.26, 0.3, 0.12, math.pi * 0.5, math.pi * 1.5, 0.06) | arc(0.74, 0.3, 0.12, -math.pi * 0.5,
                                                                            math.pi * 0.5, 0.06)
    return cup | handles | rect(0.45, 0.54, 0.55, 0.74) | rrect(0.3, 0.74, 0.7, 0.86, 0.03)


def keyboard():
    keys = union(*[rect(x, y, x + 0.09, y + 0.09) for x in (0.2, 0.34, 0.48, 0.62, 0.76)[:-1] + (0.72,)
                   for y in (0.36, 0.5)])
    return rrect(0.08, 0.24, 0.92, 0.78, 0.07) - keys - rect(0.3, 0.64, 0.7, 0.7)


def smiley(width=0.08):
    face = ring(0.5, 0.5, 0.4, width)
    eyes = disc(0.37, 0.4, 0.055) | disc(0.63, 0.4, 0.055)
    mouth = arc(0.5, 0.5, 0.2, math.pi * 0.2, math.pi * 0.8, width)
    return face | eyes | mouth


def album():
    back = rrect(0.24, 0.12, 0.9, 0.7, 0.05) - rrect(0.3, 0.18, 0.84, 0.64, 0.02)
    return back | transformed(picture(), 0.72, -0.12, 0.12)


def house():
    return polygon([(0.5, 0.12), (0.88, 0.48), (0.78, 0.48), (0.78, 0.86), (0.22, 0.86), (0.22, 0.48),
                    (0.12, 0.48)]) - rect(0.42, 0.6, 0.58, 0.86)


def list_lines():
    return union(*[rrect(0.16, y, 0.84, y + 0.09, 0.04) for y in (0.24, 0.46, 0.68)])


def sofa():
    back = rrect(0.2, 0.28, 0.8, 0.62, 0.08)
    arms = rrect(0.08, 0.44, 0.24, 0.78, 0.06) | rrect(0.76, 0.44, 0.92, 0.78, 0.06)
    seat = rrect(0.18, 0.56, 0.82, 0.76, 0.04)
    legs = rect(0.14, 0.76, 0.2, 0.86) | rect(0.8, 0.76, 0.86, 0.86)
    return back | arms | seat | legs


def coin():
    return ring(0.5, 0.5, 0.4, 0.08) | (disc(0.5, 0.5, 0.26) - rect(0.46, 0.34, 0.54, 0.66))


def wallet():
    return (rrect(0.1, 0.26, 0.9, 0.82, 0.08) - rrect(0.6, 0.44, 0.9, 0.64, 0.05)) | disc(0.7, 0.54, 0.04) | \
        polygon([(0.16, 0.26), (0.7, 0.12), (0.74, 0.26)])


def calendar():
    frame = rrect(0.12, 0.2, 0.88, 0.86, 0.06) - rect(0.2, 0.38, 0.8, 0.78)
    days = union(*[rect(x, y, x + 0.1, y + 0.1) for x in (0.26, 0.45, 0.64) for y in (0.44, 0.62)])
    rings = rrect(0.3, 0.12, 0.38, 0.28, 0.03) | rrect(0.62, 0.12, 0.7, 0.28, 0.03)
    return frame | days | rings


def hand_pointer():
    """A hand with the forefinger pointing up and to the left."""
    finger = rrect(0.42, 0.1, 0.56, 0.56, 0.07)
    fist = rrect(0.4, 0.44, 0.84, 0.86, 0.14)
    knuckles = rrect(0.56, 0.36, 0.68, 0.6, 0.06) | rrect(0.68, 0.4, 0.8, 0.62, 0.06)
    thumb_ = rrect(0.28, 0.52, 0.46, 0.66, 0.07)
    return transformed(finger | fist | knuckles | thumb_, 1, 0, 0, -math.pi / 6)


def sound_bars():
    return union(*[rrect(0.16 + i * 0.15, 0.5 - h, 0.26 + i * 0.15, 0.5 + h, 0.04)
                   for i, h in enumerate((0.12, 0.3, 0.2, 0.34, 0.16))])


def location_target(width=0.07):
    return ring(0.5, 0.5, 0.3, width) | disc(0.5, 0.5, 0.1) | union(*[
        stroke(p, width) for p in ([(0.5, 0.08), (0.5, 0.24)], [(0.5, 0.76), (0.5, 0.92)],
                                   [(0.08, 0.5), (0.24, 0.5)], [(0.76, 0.5), (0.92, 0.5)])])


def label_mark():
    return tag()


def expand_arrows():
    return chevron("down", 0.12, 0.16)


def wave_mark():
    """An invented channel mark: three rising waves."""
    return union(*[arc(0.5, 0.92, r, math.pi * 1.18, math.pi * 1.82, 0.08) for r in (0.3, 0.5, 0.7)]) & rect(0, 0, 1, 1)


def link():
    """Two links of a chain."""
    one = transformed(outlined(rrect(0.1, 0.36, 0.58, 0.64, 0.14), 0.08), 1, 0, 0, -math.pi / 4)
    two = transformed(outlined(rrect(0.42, 0.36, 0.9, 0.64, 0.14), 0.08), 1, 0, 0, -math.pi / 4)
    return one | two


def checkbox(ticked, width=0.09):
    box = outlined(rrect(0.1, 0.1, 0.9, 0.9, 0.14), width)
    return box | tick(width * 1.3) if ticked else box


def dots_ring():
    return union(*[disc(0.5 + 0.3 * math.cos(i * math.pi / 3), 0.5 + 0.3 * math.sin(i * math.pi / 3), 0.09)
                   for i in range(6)])


def male_sign(width=0.1):
    return ring(0.42, 0.58, 0.24, width) | stroke([(0.6, 0.4), (0.82, 0.18)], width) | \
        stroke([(0.6, 0.18), (0.82, 0.18), (0.82, 0.4)], width)


def female_sign(width=0.1):
    return ring(0.5, 0.36, 0.24, width) | stroke([(0.5, 0.6), (0.5, 0.92)], width) | \
        stroke([(0.36, 0.78), (0.64, 0.78)], width)


def gradient(top, bottom, bands=32):
    """Layers shading from top to bottom of a whole picture (function of the pixel size)."""
    def layers(w, h):
        out = []
        for i in range(bands):
            t = i / (bands - 1)
            colour = tuple(round(p + (q - p) * t) for p, q in zip(top, bottom))
            out.append(Layer(rect(0, i / bands, 1, (i + 1) / bands + 0.001), (0, 0, w, h), colour))
        return out
    return layers


def paper_plane():
    return polygon([(0.08, 0.46), (0.92, 0.12), (0.7, 0.88), (0.48, 0.64), (0.8, 0.24), (0.38, 0.58)])


def cap():
    """A graduation cap."""
    board = polygon([(0.06, 0.4), (0.5, 0.2), (0.94, 0.4), (0.5, 0.6)])
    crown_ = polygon([(0.24, 0.5), (0.5, 0.62), (0.76, 0.5), (0.76, 0.74), (0.5, 0.84), (0.24, 0.74)])
    return board | crown_ | stroke([(0.86, 0.44), (0.86, 0.7)], 0.05)


def folder():
    return polygon([(0.1, 0.24), (0.4, 0.24), (0.48, 0.34), (0.9, 0.34), (0.9, 0.8), (0.1, 0.8)])


def paperclip(width=0.08):
    return stroke([(0.62, 0.3), (0.62, 0.72)] + arc_points(0.5, 0.72, 0.12, 0, math.pi, 8) +
                  [(0.38, 0.72), (0.38, 0.22)] + arc_points(0.5, 0.22, 0.12, math.pi, 2 * math.pi, 8) +
                  [(0.62, 0.22)], width)


def monitor():
    return (rrect(0.1, 0.18, 0.9, 0.7, 0.05) - rect(0.18, 0.26, 0.82, 0.62)) | rect(0.44, 0.7, 0.56, 0.8) | \
        rrect(0.3, 0.8, 0.7, 0.86, 0.03)


def sail():
    """An invented mark: a sail over a wave."""
    return polygon([(0.52, 0.1), (0.52, 0.66), (0.2, 0.66)]) | polygon([(0.58, 0.2), (0.84, 0.66), (0.58, 0.66)]) | \
        (ellipse(0.5, 0.92, 0.42, 0.2) - ellipse(0.5, 0.98, 0.42, 0.2))


def id_card():
    card = rrect(0.08, 0.2, 0.92, 0.8, 0.06)
    return card - disc(0.32, 0.42, 0.08) - ellipse(0.32, 0.66, 0.14, 0.08) - rect(0.52, 0.38, 0.82, 0.44) - \
        rect(0.52, 0.52, 0.78, 0.58)


def backspace():
    key = polygon([(0.06, 0.5), (0.32, 0.18), (0.94, 0.18), (0.94, 0.82), (0.32, 0.82)])
    x = transformed(cross(0.07, 0.14), 1, 0.12, 0)
    return key - x


def face(mood=0, blink=False):
    """A round face's features (to cut from or paint on a disc): eyes, and a mouth by mood: 0 a smile, 1 an
    open mouth, 2 a grin, 3 a flat line."""
    if blink:
        eyes = rect(0.28, 0.4, 0.42, 0.45) | rect(0.58, 0.4, 0.72, 0.45)
    else:
        eyes = disc(0.35, 0.42, 0.07) | disc(0.65, 0.42, 0.07)
    mouth = {0: arc(0.5, 0.5, 0.22, math.pi * 0.25, math.pi * 0.75, 0.07),
             1: ellipse(0.5, 0.68, 0.1, 0.09),
             2: ellipse(0.5, 0.62, 0.2, 0.12) & rect(0, 0.62, 1, 1),
             3: rect(0.38, 0.66, 0.62, 0.71)}[mood % 4]
    return eyes | mouth


def spark():
    return star(0.5, 0.5, 0.46, 0.14, 4)


def cloud():
    return disc(0.36, 0.56, 0.18) | disc(0.58, 0.46, 0.24) | disc(0.74, 0.6, 0.15) | rect(0.36, 0.56, 0.74, 0.74)


def bird():
    """An invented mark: a bird in flight, looking right."""
    body = transformed(ellipse(0.5, 0.6, 0.3, 0.13), 1, 0, 0, -0.35)
    wing = polygon([(0.34, 0.56), (0.6, 0.12), (0.68, 0.52)])
    tail = polygon([(0.26, 0.68), (0.06, 0.62), (0.12, 0.82)])
    head = disc(0.76, 0.42, 0.1)
    beak = polygon([(0.84, 0.38), (0.96, 0.42), (0.84, 0.47)])
    return body | wing | tail | head | beak


# --- Pictures --------------------------------------------------------------------------------------------------

class Layer:
    """A shape placed on the box (x, y, width, height) of a picture, in pixels, in a colour and alpha."""

    def __init__(self, shape, box, colour, alpha=1.0, thin=False):
        self.shape, self.box, self.colour, self.alpha, self.thin = shape, box, colour, alpha, thin
        x, y, w, h = box
        sx0, sy0, sx1, sy1 = shape.box
        self.pixels = (math.floor(x + max(-1e6, sx0) * w) - 1, math.floor(y + max(-1e6, sy0) * h) - 1,
                       math.ceil(x + min(1e6, sx1) * w) + 1, math.ceil(y + min(1e6, sy1) * h) + 1)

    def coverage(self, px, py):
        if getattr(self.shape, "full", False):
            return 1.0
        x0, y0, x1, y1 = self.pixels
        if px < x0 or px > x1 or py < y0 or py > y1:
            return 0.0
        x, y, w, h = self.box
        test = self.shape
        if not self.thin:
            corners = [test((px + i - x) / w, (py + j - y) / h) for i, j in ((0.02, 0.02), (0.98, 0.02),
                                                                              (0.02, 0.98), (0.98, 0.98), (0.5, 0.5))]
            if all(corners):
                return 1.0
            if not any(corners):
                return 0.0
        hits = 0
        for i in range(SAMPLES):
            sx = (px + (i + 0.5) / SAMPLES - x) / w
            for j in range(SAMPLES):
                if test(sx, (py + (j + 0.5) / SAMPLES - y) / h):
                    hits += 1
        return hits / (SAMPLES * SAMPLES)


class MaskLayer(Layer):
    """A coverage mask (width, height, rows of floats 0 … 1; text from fontfile.text_mask) placed with its
    top-left corner at the pixel (x, y), in a colour and alpha."""

    def __init__(self, mask, x, y, colour, alpha=1.0):
        self.mask, self.x, self.y, self.colour, self.alpha, self.thin = mask, round(x), round(y), colour, alpha, False

    def coverage(self, px, py):
        width, height, rows = self.mask
        i, j = px - self.x, py - self.y
        return rows[j][i] if 0 <= i < width and 0 <= j < height else 0.0


def composite(layers, px, py, background=None):
    """The RGBA pixel (px, py) of the layers painted in order, source over."""
    if background:
        r, g, b = background
        a = 1.0
    else:
        r = g = b = a = 0.0
    for layer in layers:
        cover = layer.coverage(px, py) * layer.alpha
        if cover <= 0:
            continue
        out = cover + a * (1 - cover)
        c = layer.colour
        r = (c[0] * cover + r * a * (1 - cover)) / out
        g = (c[1] * cover + g * a * (1 - cover)) / out
        b = (c[2] * cover + b * a * (1 - cover)) / out
        a = out
    return (round(r), round(g), round(b), round(a * 255))


def draw(width, height, layers, background=None):
    """The RGBA rows of a picture of the size in pixels; layers painted in order, source over."""
    return [bytes(v for px in range(width) for v in composite(layers, px, py, background)) for py in range(height)]


def render(size, layers):
    """A pixel function (x, y) → RGBA of layers given in pixel coordinates: (shape, (r, g, b), alpha), painted
    in order. For the scripts that draw in pixels rather than on a unit square."""
    placed = [Layer(shape if isinstance(shape, Shape) else Shape(shape, (-1e6, -1e6, 1e6, 1e6)), (0, 0, 1, 1),
                    colour, alpha) for shape, colour, alpha in layers]
    return lambda px, py: composite(placed, px, py)


def write_png(path, width, height, rows):
    """rows: bytes of RGBA pixels per row (or a function (x, y) → (r, g, b, a))."""
    if callable(rows):
        pixel = rows
        rows = [bytes(v for x in range(width) for v in pixel(x, y)) for y in range(height)]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def read_png(data):
    """(width, height, rows of RGBA bytes) of a PNG file's bytes: 8-bit grey, RGB, grey with alpha and RGBA,
    palette pictures of 1 to 8 bits with their transparency; not interlaced."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, idat, palette, alphas = 8, [], [], b""
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alphas = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if interlace:
        raise ValueError("interlaced PNG files are not read")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    if depth != 8 and colour != 3:
        raise ValueError("only 8-bit samples are read, except in palette pictures")
    bits = depth * channels
    stride, step = (width * bits + 7) // 8, max(1, bits // 8)
    raw = zlib.decompress(b"".join(idat))
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        out = bytearray()
        if colour == 3:
            per_byte = 8 // depth
            for x in range(width):
                index = (line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                out += bytes(palette[index]) + bytes([alphas[index] if index < len(alphas) else 255])
        elif colour == 6:
            out = line
        elif colour == 2:
            for x in range(width):
                out += line[3 * x:3 * x + 3] + b"\xff"
        elif colour == 4:
            for x in range(width):
                out += bytes([line[2 * x]] * 3 + [line[2 * x + 1]])
        else:
            for x in range(width):
                out += bytes([line[x]] * 3 + [255])
        rows.append(bytes(out))
    return width, height, rows


def scaled_rgba(picture, width, height):
    """The RGBA picture (width, height, rows) resampled to the size by area averaging, in premultiplied alpha."""
    sw, sh, rows = picture
    fx, fy = sw / width, sh / height
    out = []
    for y in range(height):
        y0, y1 = y * fy, (y + 1) * fy
        line = bytearray()
        for x in range(width):
            x0, x1 = x * fx, (x + 1) * fx
            r = g = b = a = area = 0.0
            for sy in range(int(y0), min(sh, math.ceil(y1))):
                wy = min(y1, sy + 1) - max(y0, sy)
                row = rows[sy]
                for sx in range(int(x0), min(sw, math.ceil(x1))):
                    w = (min(x1, sx + 1) - max(x0, sx)) * wy
                    pa = row[4 * sx + 3] * w
                    r += row[4 * sx] * pa
                    g += row[4 * sx + 1] * pa
                    b += row[4 * sx + 2] * pa
                    a += pa
                    area += w
            if a <= 0:
                line += b"\x00\x00\x00\x00"
            else:
                line += bytes((round(r / a), round(g / a), round(b / a), min(255, round(a / area))))
        out.append(bytes(line))
    return width, height, out


def write_palette_png(path, width, height, rows, palette):
    """rows: bytes, one palette index per pixel; index 0 is transparent."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    png += chunk(b"tRNS", bytes([0] + [255] * (len(palette) - 1)))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Bundle:
    """Where a script writes: resources/ or the folder given on its command line."""

    def __init__(self, argv):
        self.folder = argv[1] if len(argv) > 1 else RESOURCES
        self.written = []

    def path(self, name):
        return os.path.join(self.folder, name)

    def picture(self, name, points, layers, scale=2, background=None):
        """Draws `name` (without "@2x" or ".png"; they follow from scale) of size points (w, h); `layers` is
        a function of the pixel size (w, h) giving the Layers."""
        w, h = (points, points) if isinstance(points, (int, float)) else points
        pw, ph = round(w * scale), round(h * scale)
        file = name + ("@%dx" % scale if scale != 1 else "") + ".png"
        write_png(self.path(file), pw, ph, draw(pw, ph, layers(pw, ph), background))
        # One file a name: the picture at another scale, drawn before, goes.
        for other in ("", "@2x", "@3x"):
            stale = self.path(name + other + ".png")
            if stale != self.path(file) and os.path.exists(stale):
                os.remove(stale)
        self.written.append(file)
        return file

    def jpeg(self, name, points, layers, quality=80):
        w, h = (points, points) if isinstance(points, (int, float)) else points
        rows = draw(w, h, layers(w, h))
        write_jpeg(self.path(name), w, h, rows, quality)
        self.written.append(name)


# Common compositions, in pixel sizes.

def rounded(w, h, radius, colour, alpha=1.0, inset=0.0, x=0.0, y=0.0):
    """A layer: a box of w × h pixels at (x, y) with round corners of `radius` pixels (not stretched by the
    box's shape), `inset` pixels in from its edges."""
    side = max(w, h)
    shape = rrect((x + inset) / side, (y + inset) / side, (x + w - inset) / side, (y + h - inset) / side,
                  max(0.0, radius - inset) / side)
    return Layer(shape, (0, 0, side, side), colour, alpha)


def whole(w, h):
    return (0, 0, w, h)


def inset(w, h, fraction):
    """A square box centred in the picture, `fraction` of its smaller side."""
    side = min(w, h) * fraction
    return ((w - side) / 2, (h - side) / 2, side, side)


def mark(shape, colour, fraction=1.0, alpha=1.0):
    """A mark centred in the picture."""
    return lambda w, h: [Layer(shape, inset(w, h, fraction), colour, alpha)]


def on_disc(shape, mark_colour, disc_colour, fraction=0.56, disc_alpha=1.0, ring_colour=None):
    """A mark on a disc filling the picture (floating buttons, badges)."""
    def layers(w, h):
        out = [Layer(disc(0.5, 0.5, 0.5), inset(w, h, 1.0), disc_colour, disc_alpha)]
        if ring_colour:
            out.append(Layer(ring(0.5, 0.5, 0.5, 0.06), inset(w, h, 1.0), ring_colour))
        out.append(Layer(shape, inset(w, h, fraction), mark_colour))
        return out
    return layers


def on_rounded(shape, mark_colour, tile_colour, fraction=0.6, corner=0.22):
    def layers(w, h):
        return [Layer(rrect(0, 0, 1, 1, corner), whole(w, h), tile_colour), Layer(shape, inset(w, h, fraction),
                                                                                 mark_colour)]
    return layers


def states(bundle, name, points, shape, colour, fraction=0.8, scale=2, pressed="_pressed", disabled=None,
           suffix_normal="_normal"):
    """A mark in its normal, pressed (darker) and optionally disabled (light grey) forms."""
    bundle.picture(name + suffix_normal, points, mark(shape, colour, fraction), scale)
    bundle.picture(name + pressed, points, mark(shape, darker(colour), fraction), scale)
    if disabled:
        bundle.picture(name + disabled, points, mark(shape, LIGHT_GREY, fraction), scale)


def app_icon(w, h):
    """The app's icon: a rounded square shading from light to dark blue, a white ring in the middle."""
    return [Layer(layer.shape & rrect(0, 0, 1, 1, 0.22), layer.box, layer.colour)
            for layer in gradient((40, 130, 230), (40, 100, 190), 60)(w, h)] + \
        [Layer(ring(0.5, 0.5, 0.283, 0.083), (0, 0, w, h), WHITE)]


# --- JPEG (baseline, 4:4:4, standard tables) ---------------------------------------------------------------

_ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7,
           14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46,
           53, 60, 61, 54, 47, 55, 62, 63]
_LUMA = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29,
         51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103, 121,
         120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
_CHROMA = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99,
           99, 99, 99, 99, 99] + [99] * 32
_DC_L = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
_DC_C = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
_AC_L = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d], bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738"
    "393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5"
    "a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa"))
_AC_C = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], bytes.fromhex(
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a35363738"
    "393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a92939495969798999aa2a3a4"
    "a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9fa"))


def _huffman_codes(table):
    counts, symbols = table
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            codes[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def _scaled(table, quality):
    factor = 5000 / quality if quality < 50 else 200 - quality * 2
    return [max(1, min(255, (q * factor + 50) // 100)) for q in table]


def write_jpeg(path, width, height, rows, quality=80):
    """A baseline JPEG of RGBA rows (alpha ignored; the rows should be opaque)."""
    qt = [_scaled(_LUMA, quality), _scaled(_CHROMA, quality)]
    huff = [(_huffman_codes(_DC_L), _huffman_codes(_AC_L)), (_huffman_codes(_DC_C), _huffman_codes(_AC_C))]
    cos = [[math.cos((2 * x + 1) * u * math.pi / 16) * (math.sqrt(0.5) if u == 0 else 1) for x in range(8)]
           for u in range(8)]
    out = bytearray()
    acc = [0, 0]

    def bits(code, length):
        acc[0] = (acc[0] << length) | code
        acc[1] += length
        while acc[1] >= 8:
            byte = (acc[0] >> (acc[1] - 8)) & 0xFF
            out.append(byte)
            if byte == 0xFF:
                out.append(0)
            acc[1] -= 8
        acc[0] &= (1 << acc[1]) - 1

    def category(v):
        v = abs(v)
        n = 0
        while v:
            n += 1
            v >>= 1
        return n

    def encode(value):
        n = category(value)
        return (value if value >= 0 else value + (1 << n) - 1), n

    def pixel(x, y):
        x, y = min(x, width - 1), min(y, height - 1)
        r, g, b = rows[y][x * 4:x * 4 + 3]
        return (0.299 * r + 0.587 * g + 0.114 * b - 128, -0.1687 * r - 0.3313 * g + 0.5 * b,
                0.5 * r - 0.4187 * g - 0.0813 * b)

    previous = [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            block = [[pixel(bx + x, by + y) for x in range(8)] for y in range(8)]
            for component in range(3):
                table = qt[0 if component == 0 else 1]
                dc_codes, ac_codes = huff[0 if component == 0 else 1]
                # Separable DCT: rows, then columns.
                rowwise = [[sum(block[y][x][component] * cos[u][x] for x in range(8)) for u in range(8)]
                           for y in range(8)]
                coefficients = [0.0] * 64
                for v in range(8):
                    cv = cos[v]
                    for u in range(8):
                        coefficients[v * 8 + u] = sum(rowwise[y][u] * cv[y] for y in range(8)) / 4
                quantised = [int(round(coefficients[_ZIGZAG[i]] / table[_ZIGZAG[i]])) for i in range(64)]
                diff = quantised[0] - previous[component]
                previous[component] = quantised[0]
                value, n = encode(diff)
                bits(*dc_codes[n])
                if n:
                    bits(value, n)
                run = 0
                for i in range(1, 64):
                    coefficient = quantised[i]
                    if coefficient == 0:
                        run += 1
                        continue
                    while run > 15:
                        bits(*ac_codes[0xF0])
                        run -= 16
                    value, n = encode(coefficient)
                    bits(*ac_codes[(run << 4) | n])
                    bits(value, n)
                    run = 0
                if run:
                    bits(*ac_codes[0x00])
    if acc[1]:
        bits((1 << (8 - acc[1])) - 1, 8 - acc[1])

    def segment(marker, data):
        return bytes([0xFF, marker]) + struct.pack(">H", len(data) + 2) + data
    header = b"\xff\xd8" + segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    for index, table in enumerate(qt):
        header += segment(0xDB, bytes([index]) + bytes(table[_ZIGZAG[i]] for i in range(64)))
    header += segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for klass, index, (counts, symbols) in ((0, 0, _DC_L), (1, 0, _AC_L), (0, 1, _DC_C), (1, 1, _AC_C)):
        header += segment(0xC4, bytes([(klass << 4) | index]) + bytes(counts) + bytes(symbols))
    header += segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    with open(path, "wb") as f:
        f.write(header + bytes(out) + b"\xff\xd9")
