#!/usr/bin/env python3
"""Draws the diagram cards' pictures (run once; the results are committed): the frame icon
"diagram", the tool bar's clipboard tools "bm_cut", "bm_copy" and "bm_paste", and its sixteen text
and layout tools "dbmp1" .. "dbmp16" (16 x 15, in the sixteen standard colours). The drawing helpers
are the application shell's (app/cards/res/make_resources.py).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "cards", "res"))
from make_resources import BLACK, BLUE, DARK, GREY, NAVY, RED, WHITE, YELLOW, Picture, bmp24, ico, tool  # noqa: E402

GREEN = (0, 128, 0)


def text_lines(p, starts_ends):
    for y, (x0, x1) in zip(range(2, 14, 3), starts_ends):
        p.line(x0, y, x1, y, BLACK)


def align(p, vertical, side):
    """Three boxes lined up on one side (0 left/top, 1 centre, 2 right/bottom) of a red guide."""
    sizes = (4, 8, 6)
    for i, s in enumerate(sizes):
        if vertical:
            x0 = (2, 7 - s // 2, 13 - s)[side]
            p.box(x0, 1 + 5 * i, x0 + s, 3 + 5 * i, BLACK, YELLOW)
        else:
            y0 = (1, 7 - s // 2, 13 - s)[side]
            p.box(1 + 5 * i, y0, 3 + 5 * i, y0 + s, BLACK, YELLOW)
    guide = (2, 7, 13)[side]
    if vertical:
        p.line(guide, 0, guide, 14, RED)
    else:
        p.line(0, guide, 15, guide, RED)


TOOLS = {
    "bm_cut": lambda p: (p.disc(4, 11, 2, BLACK), p.disc(11, 11, 2, BLACK), p.line(5, 9, 10, 1, BLACK),
                         p.line(10, 9, 5, 1, BLACK)),
    "bm_copy": lambda p: (p.box(1, 1, 8, 10, BLACK, WHITE), p.box(6, 4, 13, 13, BLACK, WHITE),
                          p.line(8, 7, 11, 7, DARK), p.line(8, 10, 11, 10, DARK)),
    "bm_paste": lambda p: (p.box(2, 2, 11, 13, BLACK, YELLOW), p.box(5, 1, 8, 3, BLACK, GREY),
                           p.box(7, 6, 14, 13, BLACK, WHITE)),
    # Text: centre, left justify, right justify, left/top.
    "dbmp1": lambda p: text_lines(p, ((3, 12), (5, 10), (2, 13), (5, 10))),
    "dbmp2": lambda p: text_lines(p, ((1, 12), (1, 8), (1, 14), (1, 10))),
    "dbmp3": lambda p: text_lines(p, ((3, 14), (7, 14), (1, 14), (5, 14))),
    "dbmp4": lambda p: (p.box(0, 0, 15, 14, DARK), text_lines(p, ((2, 9), (2, 7), (2, 8), (2, 5)))),
    # Alignment: by column left, right, centre; by row top, bottom, centre.
    "dbmp5": lambda p: align(p, True, 0),
    "dbmp6": lambda p: align(p, True, 2),
    "dbmp7": lambda p: align(p, True, 1),
    "dbmp8": lambda p: align(p, False, 0),
    "dbmp9": lambda p: align(p, False, 2),
    "dbmp10": lambda p: align(p, False, 1),
    # Straighten lines: a bent line made square.
    "dbmp11": lambda p: (p.box(0, 0, 4, 3, BLACK, YELLOW), p.box(11, 11, 15, 14, BLACK, YELLOW),
                         p.line(2, 4, 2, 12, BLUE), p.line(2, 12, 10, 12, BLUE)),
    # Change font.
    "dbmp12": lambda p: (p.line(2, 13, 6, 1, BLACK), p.line(6, 1, 10, 13, BLACK), p.line(4, 8, 8, 8, BLACK),
                         p.line(11, 9, 14, 9, NAVY), p.line(11, 13, 14, 13, NAVY), p.line(14, 9, 14, 13, NAVY)),
    # Size to contents, and not.
    "dbmp13": lambda p: (p.box(1, 3, 14, 11, BLACK, WHITE), p.line(3, 7, 12, 7, DARK),
                         p.line(0, 1, 3, 1, RED), p.line(12, 13, 15, 13, RED)),
    "dbmp14": lambda p: (p.box(1, 1, 14, 13, BLACK, WHITE), p.line(3, 7, 7, 7, DARK)),
    # Format tree and format graph.
    "dbmp15": lambda p: (p.box(6, 0, 9, 3, BLACK, YELLOW), p.box(1, 11, 4, 14, BLACK, YELLOW),
                         p.box(11, 11, 14, 14, BLACK, YELLOW), p.line(7, 4, 3, 10, BLACK), p.line(8, 4, 12, 10, BLACK)),
    "dbmp16": lambda p: (p.box(0, 0, 3, 3, BLACK, YELLOW), p.box(12, 2, 15, 5, BLACK, YELLOW),
                         p.box(5, 11, 8, 14, BLACK, YELLOW), p.line(3, 2, 12, 3, BLACK), p.line(2, 4, 6, 11, BLACK),
                         p.line(13, 6, 8, 11, BLACK)),
}


def diagram_icon():
    p = Picture(32, 32, (255, 0, 255))
    p.box(1, 1, 30, 30, BLACK, WHITE)
    p.box(4, 4, 13, 10, BLACK, YELLOW)
    p.box(18, 4, 27, 10, BLACK, YELLOW)
    p.box(11, 21, 20, 27, BLACK, GREEN)
    p.line(13, 7, 18, 7, BLACK)
    p.line(9, 10, 14, 21, BLACK)
    p.line(22, 10, 17, 21, BLACK)
    return p.px


def main():
    for name, draw in TOOLS.items():
        with open(os.path.join(HERE, name + ".bmp"), "wb") as f:
            f.write(bmp24(tool(draw)))
    with open(os.path.join(HERE, "diagram.ico"), "wb") as f:
        f.write(ico(diagram_icon()))


if __name__ == "__main__":
    main()
