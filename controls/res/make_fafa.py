#!/usr/bin/env python3
"""Draws the pictures of the 3-D control set and writes them as .bmp and .ico files.

The radio and check images (9000 to 9007: released and checked of four kinds), the 32 x 32
checkerboard that greys out disabled controls (9100) and the set's icon. Run it again after
changing a picture: python3 make_fafa.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
LIGHT = (192, 192, 192)
GREY = (128, 128, 128)
DARK = (64, 64, 64)
FACE = (192, 192, 192)
BLUE = (0, 0, 128)


def rows24(pixels):
    """The rows of (r, g, b), top row first, as bottom-up 24-bit DIB bits."""
    stride = (len(pixels[0]) * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        body += line + b"\0" * (stride - len(line))
    return body


def bmp24(pixels):
    """A 24-bit BMP file."""
    h, w = len(pixels), len(pixels[0])
    body = rows24(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + 40 + len(body), 0, 0, 54) + header + body


def ico32(pixels):
    """A one-image .ico of 24-bit colour with an all-opaque mask."""
    h, w = len(pixels), len(pixels[0])
    xor = rows24(pixels)
    mask_stride = ((w + 31) // 32) * 4
    mask = b"\0" * (mask_stride * h)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w, h, 0, 0, 1, 24, len(image), 6 + 16)
    return directory + entry + image


def canvas(n, colour=WHITE):
    return [[colour] * n for _ in range(n)]


def round_image(n, flat, checked):
    """A radio image: a disc, 3-D (shadowed top left, lit bottom right) or flat (black ring)."""
    img = canvas(n)
    c = (n - 1) / 2.0
    r = n / 2.0 - 0.5
    for y in range(n):
        for x in range(n):
            d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
            if r - 1.0 < d <= r + 0.3:
                if flat:
                    img[y][x] = BLACK
                else:
                    img[y][x] = GREY if x + y < 2 * c else LIGHT
            elif r - 2.0 < d <= r - 1.0 and not flat:
                img[y][x] = DARK if x + y < 2 * c else WHITE
            if checked and d <= 2.0:
                img[y][x] = BLACK
    return img


def square_image(n, flat, checked):
    """A check image: a sunken 3-D box, or a flat box with a shadow, with a cross when checked."""
    img = canvas(n)
    if flat:
        box = n - 2
        for i in range(box):
            img[0][i] = img[box - 1][i] = img[i][0] = img[i][box - 1] = BLACK
        for i in range(2, n):
            img[n - 1][i] = img[n - 2][i] = GREY
            img[i][n - 1] = img[i][n - 2] = GREY
        inner = (2, box - 3)
    else:
        for i in range(n):
            img[0][i] = img[i][0] = GREY
            img[n - 1][i] = img[i][n - 1] = WHITE
        for i in range(1, n - 1):
            img[1][i] = img[i][1] = DARK
            img[n - 2][i] = img[i][n - 2] = LIGHT
        inner = (3, n - 4)
    if checked:
        a, b = inner
        for i in range(a, b + 1):
            img[i][i] = BLACK
            img[i][a + b - i] = BLACK
            if i + 1 <= b:
                img[i][i + 1] = BLACK
                img[i][a + b - i - 1] = BLACK
    return img


def checkerboard(n):
    return [[BLACK if (x + y) % 2 == 0 else LIGHT for x in range(n)] for y in range(n)]


def icon():
    """A raised grey button with a blue cube on it."""
    img = canvas(32, FACE)
    for i in range(32):
        img[0][i] = img[i][0] = WHITE
        img[31][i] = img[i][31] = BLACK
        if 0 < i < 31:
            img[30][i] = img[i][30] = GREY
    for y in range(10, 24):
        for x in range(8, 22):
            img[y][x] = BLUE
    for k in range(4):
        for x in range(8 + k + 1, 22 + k + 1):
            img[10 - k - 1][x] = (96, 96, 255)
        for y in range(10 - k, 24 - k):
            img[y][22 + k] = (0, 0, 64)
    return img


def main():
    kinds = [(13, round_image, False), (14, round_image, True), (13, square_image, False),
             (14, square_image, True)]
    for kind, (n, draw, flat) in enumerate(kinds):
        for checked in (0, 1):
            name = "check%d.bmp" % (9000 + 2 * kind + checked)
            with open(os.path.join(HERE, name), "wb") as f:
                f.write(bmp24(draw(n, flat, checked)))
    with open(os.path.join(HERE, "grey9100.bmp"), "wb") as f:
        f.write(bmp24(checkerboard(32)))
    with open(os.path.join(HERE, "fafa.ico"), "wb") as f:
        f.write(ico32(icon()))


if __name__ == "__main__":
    main()
