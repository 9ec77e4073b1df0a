#!/usr/bin/env python3
"""Draws the web build's icons: the game's 2 cube, a rounded red face with a bold white 2 in a
dark outline, as the board shows it.

    python3 tools/web-icons.py OUTDIR

writes icon-192.png, icon-512.png (transparent round the cube), icon-maskable-512.png (on the
sky colour, the cube inside the circle a launcher may cut) and apple-touch-icon.png (180, opaque).
Python's standard library only: every shape is a signed distance, so its edge is smoothed
analytically from one sample a pixel, and the PNG is written with zlib, in 256 colours.
"""

import math
import os
import struct
import sys
import zlib

CUBE = (0xDD, 0x56, 0x52)  # the 2 cube's colour in the game's palette
SKY = (0x8C, 0xC4, 0xEC)  # the day sky behind the field
OUTLINE = (0x1C, 0x23, 0x40)  # the night sky, the labels' dark outline
WHITE = (0xFF, 0xFF, 0xFF)


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def rounded_box(px, py, cx, cy, hw, hh, r):
    """Signed distance from (px, py) to a box centred at (cx, cy) with half sizes hw, hh and
    corners of radius r; negative inside."""
    qx = abs(px - cx) - hw + r
    qy = abs(py - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def arc(px, py, cx, cy, r, start, end):
    """Distance to the circle arc about (cx, cy) of radius r running counter-clockwise (y up)
    from angle `start` to `end`, in radians."""
    angle = math.atan2(cy - py, px - cx)
    span = (end - start) % (2 * math.pi)
    if (angle - start) % (2 * math.pi) <= span:
        return abs(math.hypot(px - cx, py - cy) - r)
    ends = [(cx + r * math.cos(a), cy - r * math.sin(a)) for a in (start, end)]
    return min(math.hypot(px - x, py - y) for x, y in ends)


class Two:
    """The digit 2 as a stroke of round-ended parts in a box one unit wide and 1.4 high (y
    down): the bowl, the neck down to the left and the foot."""

    WIDTH = 1.0
    HEIGHT = 1.4
    STROKE = 0.27

    def __init__(self):
        self.cx, self.cy, self.r = 0.5, 0.43, 0.33
        # The bowl runs from the left side over the top to low on the right, where the neck
        # leaves it along its tangent, bent a little further left to reach the foot's corner.
        self.start, self.end = math.radians(-38), math.radians(162)
        self.neck_top = (self.cx + self.r * math.cos(self.start),
                         self.cy - self.r * math.sin(self.start))
        self.corner = (0.14, 1.235)
        self.foot_end = (0.88, 1.235)

    def distance(self, x, y):
        """Distance from (x, y) to the stroke's edge, negative inside."""
        d = arc(x, y, self.cx, self.cy, self.r, self.start, self.end)
        d = min(d, segment(x, y, *self.neck_top, *self.corner))
        d = min(d, segment(x, y, *self.corner, *self.foot_end))
        return d - self.STROKE / 2


def paint(size, background, cube_half):
    """RGBA rows of one icon: `background` an RGB colour or None for transparent, the cube's
    face spanning 2 * cube_half of the icon's width about its centre."""
    s = float(size)
    c = s / 2
    hw = cube_half * s
    corner = hw * 0.36
    bevel = hw * 0.10
    shadow_blur = hw * 0.10
    shadow_drop = hw * 0.07
    two = Two()
    glyph_h = hw * 1.32
    unit = glyph_h / Two.HEIGHT
    gx0 = c - unit * Two.WIDTH / 2
    gy0 = c - glyph_h / 2 + hw * 0.02
    outline = unit * 0.065
    text_shadow = unit * 0.045
    rows = []
    for j in range(size):
        row = bytearray()
        py = j + 0.5
        for i in range(size):
            px = i + 0.5
            if background is None:
                rgb, alpha = (0.0, 0.0, 0.0), 0.0
            else:
                rgb, alpha = tuple(float(v) for v in background), 1.0
            # A soft shadow under the cube, as on the floor.
            ds = rounded_box(px, py, c, c + shadow_drop, hw, hw, corner)
            shade = 0.38 * (1 - clamp((ds + shadow_blur) / (2 * shadow_blur)))
            if shade > 0:
                rgb, alpha = over(rgb, alpha, OUTLINE, shade)
            d = rounded_box(px, py, c, c, hw, hw, corner)
            face = clamp(0.5 - d)
            if face > 0:
                v = (py - (c - hw)) / (2 * hw)  # 0 at the top of the face, 1 at its foot
                colour = mix(mix(CUBE, WHITE, 0.16), mix(CUBE, (0, 0, 0), 0.10), clamp(v))
                # The rounded edge: lit along the top, in shade along the foot.
                rim = 1 - clamp(-d / bevel)
                if rim > 0:
                    lit = clamp(1 - 2 * v)
                    dark = clamp(2 * v - 1)
                    colour = mix(colour, WHITE, 0.30 * rim * lit)
                    colour = mix(colour, (0, 0, 0), 0.28 * rim * dark)
                # A sheen across the upper left of the face.
                sx = (px - (c - hw * 0.35)) / (hw * 0.9)
                sy = (py - (c - hw * 0.55)) / (hw * 0.45)
                sheen = clamp(1 - (sx * sx + sy * sy))
                colour = mix(colour, WHITE, 0.22 * sheen * sheen)
                rgb, alpha = over(rgb, alpha, colour, face)
                ux = (px - gx0) / unit
                uy = (py - gy0) / unit
                if -0.3 < ux < Two.WIDTH + 0.3 and -0.3 < uy < Two.HEIGHT + 0.3:
                    g = two.distance(ux, uy) * unit
                    gs = two.distance(ux, (py - text_shadow - gy0) / unit) * unit
                    drop = clamp(0.5 - (gs - outline)) * 0.45
                    ring = clamp(0.5 - (g - outline)) * 0.9
                    fill = clamp(0.5 - g)
                    if drop > 0:
                        rgb, alpha = over(rgb, alpha, OUTLINE, drop * face)
                    if ring > 0:
                        rgb, alpha = over(rgb, alpha, OUTLINE, ring * face)
                    if fill > 0:
                        rgb, alpha = over(rgb, alpha, WHITE, fill * face)
            row += bytes((round(clamp(v / 255) * 255) for v in rgb))
            row.append(round(alpha * 255))
        rows.append(bytes(row))
    return rows


def over(rgb, alpha, colour, a):
    """`colour` at coverage `a` over a pixel of colour `rgb` (straight, not premultiplied) and
    coverage `alpha`."""
    out = a + alpha * (1 - a)
    if out <= 0:
        return rgb, 0.0
    blended = tuple((c * a + b * alpha * (1 - a)) / out for c, b in zip(colour, rgb))
    return blended, out


def median_cut(counts, size=256):
    """A palette of at most `size` RGBA colours for the colours in `counts` (colour -> pixels):
    the box of colours that spans the most, weighted by its pixels, is cut in two at its
    median along its widest channel, until there are `size` boxes; each gives its mean."""
    boxes = [list(counts)]

    def spread(box):
        ranges = [max(c[k] for c in box) - min(c[k] for c in box) for k in range(4)]
        widest = max(range(4), key=lambda k: ranges[k])
        return ranges[widest] * sum(counts[c] for c in box) ** 0.5, widest

    while len(boxes) < size:
        scored = [(spread(b), i) for i, b in enumerate(boxes) if len(b) > 1]
        if not scored:
            break
        (score, channel), i = max(scored)
        if score == 0:
            break
        box = sorted(boxes.pop(i), key=lambda c: c[channel])
        half = sum(counts[c] for c in box) / 2
        seen = 0
        for cut, c in enumerate(box):
            seen += counts[c]
            if seen >= half:
                break
        cut = min(max(cut, 1), len(box) - 1)
        boxes += [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        n = sum(counts[c] for c in box)
        palette.append(tuple(round(sum(c[k] * counts[c] for c in box) / n) for k in range(4)))
    return palette


def indexed(rows):
    """The rows as palette indices, and the palette: one byte a pixel packs several times
    tighter than four, and 256 colours keep the icons' gradients smooth."""
    counts = {}
    for row in rows:
        for i in range(0, len(row), 4):
            c = tuple(row[i : i + 4])
            counts[c] = counts.get(c, 0) + 1
    palette = median_cut(counts)

    def nearest(c):
        # Colour is compared in proportion to how much of it shows.
        a = c[3] / 255
        return min(
            range(len(palette)),
            key=lambda j: sum(((c[k] - palette[j][k]) * a) ** 2 for k in range(3))
            + (c[3] - palette[j][3]) ** 2,
        )

    index = {c: nearest(c) for c in counts}
    out = [bytes(index[tuple(row[i : i + 4])] for i in range(0, len(row), 4)) for row in rows]
    return out, palette


def write_png(path, size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    pixels, palette = indexed(rows)
    raw = b"".join(b"\x00" + row for row in pixels)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c[:3]) for c in palette))
    if any(c[3] < 255 for c in palette):
        png += chunk(b"tRNS", bytes(c[3] for c in palette))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


ICONS = [
    # name, size, background, half the cube's width as a part of the icon's
    ("icon-192.png", 192, None, 0.44),
    ("icon-512.png", 512, None, 0.44),
    # A launcher may cut the icon to a circle of 80% of its width: the cube's corners stay in.
    ("icon-maskable-512.png", 512, SKY, 0.31),
    ("apple-touch-icon.png", 180, SKY, 0.36),
]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: python3 tools/web-icons.py OUTDIR\n")
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    for name, size, background, half in ICONS:
        write_png(os.path.join(out, name), size, paint(size, background, half))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
