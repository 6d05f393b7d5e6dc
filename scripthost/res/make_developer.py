#!/usr/bin/env python3
"""Draws the development window's pictures and writes them as .bmp and .ico files: the seven
toolbar pictures (16 x 15, the button bar's default size) and the frame icon "door_icn" (an open
door, 32 x 32). Run it again after changing a picture: python3 make_developer.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# The file writers of the class library's own picture scripts.
sys.dont_write_bytecode = True
sys.path[:0] = [os.path.join(ROOT, 'controls', 'res'), os.path.join(ROOT, 'windows', 'res')]
from make_fafa import bmp24  # noqa: E402
from make_resources import ico_file  # noqa: E402

FACE = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
DARK = (128, 128, 128)
BLUE = (0, 0, 160)
GREEN = (0, 128, 0)
RED = (192, 0, 0)
YELLOW = (255, 224, 0)
BROWN = (128, 64, 0)

W, H = 16, 15


class Picture:
    def __init__(self):
        self.px = [[FACE] * W for _ in range(H)]

    def set(self, x, y, colour):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = colour

    def rect(self, x0, y0, x1, y1, fill, edge=BLACK):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, edge if x in (x0, x1) or y in (y0, y1) else fill)

    def hline(self, x0, x1, y, colour):
        for x in range(x0, x1 + 1):
            self.set(x, y, colour)

    def vline(self, x, y0, y1, colour):
        for y in range(y0, y1 + 1):
            self.set(x, y, colour)


def page(p, x0, y0, x1, y1):
    p.rect(x0, y0, x1, y1, WHITE)
    for y in range(y0 + 3, y1 - 1, 2):
        p.hline(x0 + 2, x1 - 2, y, DARK)


def load_tool():
    # A page going into a folder.
    p = Picture()
    p.rect(1, 6, 14, 13, YELLOW, BROWN)
    page(p, 4, 1, 11, 9)
    return p


def help_tool():
    # A question mark.
    p = Picture()
    for x, y in [(5, 3), (6, 2), (7, 2), (8, 2), (9, 2), (10, 3), (10, 4), (10, 5), (9, 6), (8, 7), (7, 8),
                 (7, 9), (7, 12), (7, 13)]:
        p.set(x, y, BLUE)
        p.set(x + 1, y, BLUE)
    return p


def batch_tool():
    # A stack of pages.
    p = Picture()
    page(p, 5, 1, 13, 10)
    page(p, 3, 3, 11, 12)
    page(p, 1, 5, 9, 14)
    return p


def clear_tool():
    # An empty window crossed out.
    p = Picture()
    p.rect(1, 1, 14, 13, WHITE)
    p.hline(2, 13, 2, BLUE)
    for i in range(9):
        p.set(3 + i, 4 + i, RED)
        p.set(12 - i, 4 + i, RED)
    return p


def reset_tool():
    # A circular arrow.
    p = Picture()
    ring = [(6, 2), (7, 2), (8, 2), (9, 2), (10, 3), (11, 4), (12, 5), (12, 6), (12, 7), (12, 8), (11, 9),
            (10, 10), (9, 11), (8, 11), (7, 11), (6, 11), (5, 10), (4, 9), (3, 8), (3, 7), (3, 6)]
    for x, y in ring:
        p.set(x, y, GREEN)
        p.set(x, y + 1, GREEN)
    for x, y in [(1, 5), (2, 5), (3, 5), (4, 5), (5, 5), (2, 4), (3, 3), (4, 4)]:
        p.set(x, y, GREEN)
    return p


def run_tool():
    # A triangle pointing right.
    p = Picture()
    for x in range(4, 13):
        half = (x - 4) // 2
        p.vline(x, 7 - (4 - half), 7 + (4 - half), GREEN)
    return p


def copy_tool():
    # Two overlapping pages.
    p = Picture()
    page(p, 1, 1, 9, 10)
    page(p, 6, 4, 14, 13)
    return p


def door_icon():
    px = [[(0, 0, 0, 0)] * 32 for _ in range(32)]

    def put(x, y, colour):
        px[y][x] = colour + (255,)

    # The frame of the doorway.
    for y in range(2, 31):
        for x in range(6, 27):
            if x in (6, 26) or y == 2:
                put(x, y, BLACK)
            elif x < 26:
                put(x, y, (32, 32, 48))
    # The door, swung open towards the viewer.
    for y in range(4, 31):
        for x in range(7, 18):
            slant = (x - 7) // 3
            if 4 + slant <= y <= 30 - slant:
                edge = x in (7, 17) or y in (4 + slant, 30 - slant)
                put(x, y, BLACK if edge else BROWN)
    put(15, 17, YELLOW)
    put(15, 18, YELLOW)
    # The floor line.
    for x in range(2, 30):
        put(x, 31, DARK)
    return px


def main():
    tools = {
        'loadtool.bmp': load_tool(),
        'helptool.bmp': help_tool(),
        'batchtool.bmp': batch_tool(),
        'cleartool.bmp': clear_tool(),
        'resettool.bmp': reset_tool(),
        'runtool.bmp': run_tool(),
        'copytool.bmp': copy_tool(),
    }
    for name, picture in tools.items():
        with open(os.path.join(HERE, name), 'wb') as f:
            f.write(bmp24(picture.px))
    with open(os.path.join(HERE, 'door.ico'), 'wb') as f:
        f.write(ico_file(door_icon()))


if __name__ == '__main__':
    main()
