#!/usr/bin/env python3
"""Draws the application's pictures (run once; the results are committed): the frame icons "morva",
"text" and "rolo_icn" (the type managers), the twelve main toolbar bitmaps (16 x 15) and the splash
picture "ENTRYBITMAP".
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (192, 192, 192)
DARK = (128, 128, 128)
BLUE = (0, 0, 160)
NAVY = (0, 64, 128)
YELLOW = (255, 224, 64)
GREEN = (0, 128, 64)
RED = (192, 32, 32)
TEAL = (0, 128, 128)


def rows24(pixels):
    body = b""
    for row in reversed(pixels):
        line = b"".join(bytes((b, g, r)) for (r, g, b) in row)
        line += b"\0" * ((4 - len(line) % 4) % 4)
        body += line
    return body


def bmp24(pixels):
    h, w = len(pixels), len(pixels[0])
    body = rows24(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + 40 + len(body), 0, 0, 54) + header + body


def ico(pixels):
    """32 x 32, 24-bit colour; the colour (255, 0, 255) is transparent."""
    h, w = len(pixels), len(pixels[0])
    clear = (255, 0, 255)
    xor = rows24([[BLACK if p == clear else p for p in row] for row in pixels])
    mask = b""
    for row in reversed(pixels):
        bits = 0
        for x, p in enumerate(row):
            if p == clear:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w, h, 0, 0, 1, 24, len(image), 22) + image


class Picture:
    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = [[colour] * w for _ in range(h)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def box(self, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.dot(x, y, c)
                elif fill is not None:
                    self.dot(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, c, fill=None):
        for y in range(self.h):
            for x in range(self.w):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if r - 0.6 < d <= r + 0.4:
                    self.dot(x, y, c)
                elif fill is not None and d <= r - 0.6:
                    self.dot(x, y, fill)


def tool(draw):
    p = Picture(16, 15, GREY)
    draw(p)
    return p.px


def page(p, x0=3, y0=1, x1=11, y1=13):
    p.box(x0, y0, x1, y1, BLACK, WHITE)
    p.line(x1 - 3, y0, x1, y0 + 3, BLACK)


TOOLS = {
    "bm_new": lambda p: page(p),
    "bm_open": lambda p: (p.box(1, 4, 13, 12, BLACK, YELLOW), p.box(1, 2, 6, 4, BLACK, YELLOW),
                          p.line(3, 12, 6, 7, BLACK), p.line(6, 7, 15, 7, BLACK)),
    "bm_save": lambda p: (p.box(2, 1, 13, 13, BLACK, NAVY), p.box(4, 1, 11, 5, BLACK, WHITE),
                          p.box(5, 9, 10, 13, BLACK, GREY)),
    "bm_browse": lambda p: (page(p, 1, 1, 9, 13), p.disc(10, 8, 3, BLACK, WHITE), p.line(12, 10, 15, 13, BLACK)),
    "bm_print": lambda p: (p.box(4, 1, 11, 6, BLACK, WHITE), p.box(1, 6, 14, 11, BLACK, DARK),
                           p.box(3, 10, 12, 13, BLACK, WHITE), p.dot(12, 8, GREEN)),
    "bm_preview": lambda p: (page(p, 1, 1, 10, 13), p.disc(9, 8, 3, BLUE, WHITE), p.line(11, 10, 14, 13, BLUE)),
    "bm_develop": lambda p: (p.box(1, 1, 14, 13, BLACK, BLACK), p.box(1, 1, 14, 3, BLACK, BLUE),
                             p.line(3, 6, 5, 8, WHITE), p.line(5, 8, 3, 10, WHITE), p.line(7, 10, 11, 10, WHITE)),
    "bm_diagtype": lambda p: (p.box(1, 1, 6, 5, BLACK, YELLOW), p.box(9, 9, 14, 13, BLACK, YELLOW),
                              p.line(6, 3, 11, 9, BLACK)),
    "bm_symblib": lambda p: (p.box(1, 2, 4, 13, BLACK, RED), p.box(5, 1, 8, 13, BLACK, GREEN),
                             p.box(9, 3, 12, 13, BLACK, BLUE), p.line(13, 4, 15, 13, BLACK)),
    "bm_symbed": lambda p: (p.disc(6, 8, 4, BLACK, WHITE), p.line(8, 10, 14, 2, RED), p.line(9, 10, 15, 3, RED)),
    "bm_createtop": lambda p: (p.box(1, 3, 12, 13, BLACK, WHITE), p.line(3, 6, 9, 6, DARK),
                               p.line(3, 9, 9, 9, DARK), p.disc(12, 3, 2, RED, YELLOW)),
    "bm_help": lambda p: (p.disc(7, 7, 6, BLUE, WHITE), p.line(5, 4, 9, 4, BLUE), p.line(9, 4, 9, 7, BLUE),
                          p.line(7, 7, 9, 7, BLUE), p.line(7, 7, 7, 9, BLUE), p.dot(7, 11, BLUE)),
}


def morva_icon():
    p = Picture(32, 32, (255, 0, 255))
    p.box(1, 1, 30, 30, BLACK, WHITE)
    p.box(1, 1, 30, 6, BLACK, TEAL)
    p.box(4, 10, 13, 17, BLACK, YELLOW)
    p.box(18, 21, 27, 27, BLACK, YELLOW)
    p.box(19, 9, 27, 14, BLACK, GREY)
    p.line(13, 14, 19, 12, BLACK)
    p.line(9, 17, 20, 21, BLACK)
    return p.px


def text_icon():
    p = Picture(32, 32, (255, 0, 255))
    p.box(5, 1, 26, 30, BLACK, WHITE)
    for y in range(6, 27, 4):
        p.line(8, y, 23 if y % 8 else 18, y, DARK)
    return p.px


def rolo_icon():
    """A card file: cards standing on a ring."""
    p = Picture(32, 32, (255, 0, 255))
    p.box(2, 22, 29, 29, BLACK, DARK)
    for i, x in enumerate((5, 9, 13)):
        p.box(x, 4 + 2 * i, x + 14, 22, BLACK, WHITE if i < 2 else YELLOW)
        p.line(x + 3, 10 + 2 * i, x + 11, 10 + 2 * i, DARK)
    p.disc(16, 22, 3, BLACK, GREY)
    return p.px


def entry_bitmap():
    w, h = 240, 120
    p = Picture(w, h, WHITE)
    for y in range(h):
        for x in range(w):
            t = y / h
            p.px[y][x] = (int(200 + 55 * t), int(220 + 35 * t), 255)
    p.box(0, 0, w - 1, h - 1, NAVY)
    boxes = [(20, 20, 70, 45), (100, 15, 150, 40), (170, 60, 220, 85), (60, 75, 110, 100)]
    for (x0, y0, x1, y1) in boxes:
        p.box(x0, y0, x1, y1, BLACK, YELLOW)
        p.line(x0 + 6, (y0 + y1) // 2, x1 - 6, (y0 + y1) // 2, DARK)
    p.line(70, 32, 100, 27, BLACK)
    p.line(150, 28, 190, 60, BLACK)
    p.line(45, 45, 80, 75, BLACK)
    p.line(110, 88, 170, 72, BLACK)
    return p.px


def main():
    for name, draw in TOOLS.items():
        with open(os.path.join(HERE, name + ".bmp"), "wb") as f:
            f.write(bmp24(tool(draw)))
    with open(os.path.join(HERE, "morva.ico"), "wb") as f:
        f.write(ico(morva_icon()))
    with open(os.path.join(HERE, "text.ico"), "wb") as f:
        f.write(ico(text_icon()))
    with open(os.path.join(HERE, "rolo_icn.ico"), "wb") as f:
        f.write(ico(rolo_icon()))
    with open(os.path.join(HERE, "entry.bmp"), "wb") as f:
        f.write(bmp24(entry_bitmap()))


if __name__ == "__main__":
    main()
