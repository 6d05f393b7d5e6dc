#!/usr/bin/env python3
"""Draws the diagram types' pictures (run once; the results are committed): the frame icons
"lib_icn" (a symbol library window: symbols on the shelves of a book case) and "symb_icn" (the type
and symbol editors: a node and an arc symbol on a drawing sheet with a pencil). The drawing helpers
are the application shell's (app/cards/res/make_resources.py).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "cards", "res"))
from make_resources import BLACK, BLUE, DARK, GREY, NAVY, RED, WHITE, YELLOW, Picture, ico  # noqa: E402

CLEAR = (255, 0, 255)
GREEN = (0, 128, 0)
WOOD = (160, 96, 32)


def library_icon():
    p = Picture(32, 32, CLEAR)
    p.box(2, 2, 29, 29, BLACK, WOOD)
    for top in (3, 12, 21):
        p.box(4, top, 27, top + 7, DARK, WHITE)
    # Top shelf: a box and a circle; middle: a diamond and a triangle; bottom: an arrow.
    p.box(6, 4, 12, 9, BLACK, YELLOW)
    p.disc(20, 7, 3, BLACK, GREEN)
    for dy in range(-3, 4):
        half = 3 - abs(dy)
        p.line(9 - half, 16 + dy, 9 + half, 16 + dy, RED)
    p.line(16, 19, 19, 13, BLUE)
    p.line(19, 13, 22, 19, BLUE)
    p.line(16, 19, 22, 19, BLUE)
    p.line(6, 25, 22, 25, BLACK)
    p.line(22, 25, 19, 23, BLACK)
    p.line(22, 25, 19, 27, BLACK)
    return p.px


def symbol_icon():
    p = Picture(32, 32, CLEAR)
    p.box(1, 1, 26, 30, BLACK, WHITE)
    p.box(4, 4, 13, 10, BLACK, YELLOW)
    p.disc(18, 22, 4, BLACK, GREEN)
    p.line(9, 10, 15, 19, NAVY)
    p.line(15, 19, 12, 18, NAVY)
    p.line(15, 19, 15, 16, NAVY)
    # The pencil, across the sheet's corner.
    for i in range(3):
        p.line(20 + i, 4, 30, 14 - i, RED)
    p.line(19, 5, 29, 15, BLACK)
    p.line(21, 3, 31, 13, BLACK)
    p.line(19, 5, 18, 2, GREY)
    p.line(18, 2, 21, 3, GREY)
    p.dot(18, 2, BLACK)
    return p.px


def main():
    for name, draw in (("lib_icn.ico", library_icon), ("symb_icn.ico", symbol_icon)):
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(ico(draw()))


if __name__ == "__main__":
    main()
