#!/usr/bin/env python3
"""Draws the program's thirteen named 32 x 32 one-bit cursors and writes them as .cur files.

Each picture is a set of white shapes; a black outline one pixel wide is added around them, and
everything else is transparent. Run it again after changing a picture: python3 make_cursors.py
"""
import math
import os
import struct

N = 32


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w):
    return lambda x, y: (r - w) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def line(x0, y0, x1, y1, w):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / float(dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= w / 2.0
    return inside


def triangle(ax, ay, bx, by, cx, cy):
    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)
    def inside(x, y):
        s = [side(ax, ay, bx, by, x, y), side(bx, by, cx, cy, x, y), side(cx, cy, ax, ay, x, y)]
        return all(v >= 0 for v in s) or all(v <= 0 for v in s)
    return inside


def arrow(x0, y0, x1, y1):
    """A shaft from (x0, y0) with a head at (x1, y1)."""
    a = math.atan2(y1 - y0, x1 - x0)
    bx, by = x1 - 7 * math.cos(a), y1 - 7 * math.sin(a)
    px, py = -math.sin(a) * 5, math.cos(a) * 5
    return [line(x0, y0, bx, by, 3), triangle(x1, y1, bx + px, by + py, bx - px, by - py)]


def pointer():
    return [triangle(1, 1, 1, 17, 12, 12), line(5, 12, 9, 20, 3)]


# name, hot spot, white shapes, black shapes drawn on top (inside the picture)
CURSORS = [
    ("qzCURSOR_BULLSEYE", (15, 15), [disc(15, 15, 13)], [ring(15, 15, 10, 2), ring(15, 15, 5, 2), disc(15, 15, 1)]),
    ("qzCURSOR_HAND", (12, 2), [rect(10, 2, 14, 16), rect(6, 12, 24, 26), rect(16, 9, 19, 14), rect(21, 10, 24, 14)],
     [line(15, 13, 15, 16, 1), line(20, 11, 20, 16, 1)]),
    ("qzCURSOR_MAGNIFIER", (11, 11), [disc(11, 11, 10), line(18, 18, 29, 29, 5)], [ring(11, 11, 8, 1)]),
    ("qzCURSOR_NO_ENTRY", (15, 15), [disc(15, 15, 13)], [ring(15, 15, 12, 3), line(7, 7, 23, 23, 3)]),
    ("qzCURSOR_PBRUSH", (3, 28), [line(12, 19, 28, 3, 4), disc(7, 24, 6)], [line(10, 21, 13, 18, 2)]),
    ("qzCURSOR_PENCIL", (2, 29), [line(8, 23, 27, 4, 7), triangle(2, 29, 5, 20, 11, 26)], [line(9, 22, 26, 5, 1)]),
    ("qzCURSOR_PLEFT", (1, 15), arrow(29, 15, 1, 15) + [rect(22, 10, 29, 20)], []),
    ("qzCURSOR_PRIGHT", (30, 15), arrow(2, 15, 30, 15) + [rect(2, 10, 9, 20)], []),
    ("qzCURSOR_QARROW", (1, 1), pointer() + [disc(23, 12, 7), rect(21, 19, 25, 26)],
     [ring(23, 11, 4, 1), line(23, 15, 23, 19, 2), disc(23, 23, 1)]),
    ("qzCURSOR_SIZING", (15, 15), arrow(15, 15, 15, 1) + arrow(15, 15, 15, 29) + arrow(15, 15, 1, 15) + arrow(15, 15, 29, 15), []),
    ("qzCURSOR_ROLLER", (4, 4), [rect(12, 10, 24, 29), rect(15, 5, 21, 9), rect(17, 2, 19, 4)],
     [disc(4, 4, 1), disc(8, 2, 1), disc(7, 7, 1), disc(3, 9, 1), line(12, 14, 24, 14, 1)]),
    ("qzCURSOR_WATCH", (15, 15), [disc(15, 15, 11), rect(11, 1, 19, 5), rect(11, 25, 19, 30)],
     [ring(15, 15, 11, 1), line(15, 15, 15, 8, 2), line(15, 15, 20, 17, 2)]),
    ("qzCURSOR_BLANK", (15, 15), [], []),
]


def picture(white, black):
    inside = [[any(s(x, y) for s in white) for x in range(N)] for y in range(N)]
    pix = [["." for _ in range(N)] for _ in range(N)]
    for y in range(N):
        for x in range(N):
            if inside[y][x]:
                pix[y][x] = "B" if any(s(x, y) for s in black) else "W"
            elif any(inside[j][i] for j in range(max(0, y - 1), min(N, y + 2)) for i in range(max(0, x - 1), min(N, x + 2))):
                pix[y][x] = "B"
    return pix


def cur_file(pix, hot):
    def rows(bit):
        out = b""
        for y in reversed(range(N)):  # bottom row first
            v = 0
            for x in range(N):
                if bit(pix[y][x]):
                    v |= 1 << (31 - x)
            out += struct.pack(">I", v)
        return out
    xor = rows(lambda c: c == "W")
    andm = rows(lambda c: c == ".")
    header = struct.pack("<IiiHHIIiiII", 40, N, 2 * N, 1, 1, 0, len(xor) + len(andm), 0, 0, 2, 0)
    image = header + struct.pack("<II", 0x000000, 0xFFFFFF) + xor + andm
    return struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", N, N, 2, 0, hot[0], hot[1], len(image), 22) + image


here = os.path.dirname(os.path.abspath(__file__))
for name, hot, white, black in CURSORS:
    pix = picture(white, black)
    with open(os.path.join(here, name[len("qzCURSOR_"):].lower() + ".cur"), "wb") as f:
        f.write(cur_file(pix, hot))
