#!/usr/bin/env python3
"""Draws the library's frame icons (run once; the results are committed): 32 x 32, 32 bits with an
AND mask.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def ico_file(pixels):
    """pixels: 32 rows of 32 (r, g, b, a) tuples, top row first."""
    w = h = 32
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask = b''
    for row in reversed(pixels):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (31 - x)
        mask += struct.pack('>I', bits)
    image = header + xor + mask
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', w, h, 0, 0, 1, 32, len(image), 22) + image


def frame_icon(title, body):
    px = [[(0, 0, 0, 0)] * 32 for _ in range(32)]
    for y in range(2, 30):
        for x in range(1, 31):
            edge = x in (1, 30) or y in (2, 29)
            if edge:
                px[y][x] = (0, 0, 0, 255)
            elif y < 9:
                px[y][x] = title + (255,)
            else:
                px[y][x] = body + (255,)
    return px


def main():
    res = HERE
    icons = {
        'default_frame.ico': frame_icon((0, 0, 128), (255, 255, 255)),
        'default_mdiparent.ico': frame_icon((0, 96, 0), (128, 128, 128)),
        'default_mdichild.ico': frame_icon((128, 0, 0), (255, 255, 224)),
        'std_mdiparent.ico': frame_icon((0, 128, 128), (192, 192, 192)),
        'std_mdichild.ico': frame_icon((128, 0, 128), (255, 255, 255)),
    }
    for name, px in icons.items():
        with open(os.path.join(res, name), 'wb') as f:
            f.write(ico_file(px))


if __name__ == '__main__':
    main()
