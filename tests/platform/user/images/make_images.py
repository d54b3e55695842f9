#!/usr/bin/env python3
"""Writes the pictures the window-system tests load as resources: bitmaps of 4, 8 and
24 bits with known pixels, the gallery's picture and an icon with a transparent mask.
Only the standard library; run it again to make the same files."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# Colours of the static palette, so that a 256-colour screen shows them exactly.
BLACK, WHITE = (0, 0, 0), (255, 255, 255)
RED, GREEN, BLUE, YELLOW = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)
NAVY, TEAL, GREY, SILVER = (0, 0, 128), (0, 128, 128), (128, 128, 128), (192, 192, 192)
MAROON, OLIVE, PURPLE, DKGREEN = (128, 0, 0), (128, 128, 0), (128, 0, 128), (0, 128, 0)
CYAN, MAGENTA = (0, 255, 255), (255, 0, 255)
VGA = [BLACK, MAROON, DKGREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER,
       GREY, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE]


def info_header(width, height, bits, colors):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, 0, 2835, 2835, colors, 0)


def palette(colors):
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in colors)


def pack_rows(rows, bits):
    """rows: top row first, each a list of palette indices (or RGB tuples for 24 bits).
    Returns the DIB bits: bottom row first, rows padded to four bytes."""
    out = b''
    for row in reversed(rows):
        if bits == 24:
            data = b''.join(struct.pack('<BBB', b, g, r) for (r, g, b) in row)
        elif bits == 8:
            data = bytes(row)
        elif bits == 4:
            data = bytes((row[i] << 4) | (row[i + 1] if i + 1 < len(row) else 0) for i in range(0, len(row), 2))
        elif bits == 1:
            data = bytes(sum((row[i + k] if i + k < len(row) else 0) << (7 - k) for k in range(8))
                         for i in range(0, len(row), 8))
        out += data + b'\0' * ((-len(data)) % 4)
    return out


def write_bmp(name, rows, bits, colors=None):
    width, height = len(rows[0]), len(rows)
    table = palette(colors) if colors else b''
    body = info_header(width, height, bits, len(colors) if colors else 0) + table + pack_rows(rows, bits)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(body), 0, 0, 14 + 40 + len(table))
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(header + body)


def quadrants(width, height, a, b, c, d):
    """Top left a, top right b, bottom left c, bottom right d."""
    return [[(a if x < width // 2 else b) if y < height // 2 else (c if x < width // 2 else d)
             for x in range(width)] for y in range(height)]


def icon_image(size, fill, ring):
    """A disc of `fill` with a `ring` edge; outside it transparent."""
    colors, mask = [], []
    r = size / 2.0
    for y in range(size):
        crow, mrow = [], []
        for x in range(size):
            d = ((x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2) ** 0.5
            if d <= r - 0.5:
                crow.append(VGA.index(ring if d > r - 2.5 else fill))
                mrow.append(0)
            else:
                crow.append(0)  # black under a transparent mask bit
                mrow.append(1)
        colors.append(crow)
        mask.append(mrow)
    return info_header(size, size * 2, 4, 16) + palette(VGA) + pack_rows(colors, 4) + pack_rows(mask, 1)


def write_icon(name, images):
    count = len(images)
    header = struct.pack('<HHH', 0, 1, count)
    offset = 6 + 16 * count
    entries, data = b'', b''
    for size, blob in images:
        entries += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(blob), offset + len(data))
        data += blob
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(header + entries + data)


def main():
    write_bmp('pattern4.bmp', [[VGA.index(c) for c in row] for row in quadrants(8, 4, RED, GREEN, BLUE, YELLOW)],
              4, VGA)
    pal8 = VGA + [(i, i, i) for i in range(240)]
    write_bmp('pattern8.bmp', [[VGA.index(c) for c in row] for row in quadrants(8, 4, NAVY, TEAL, WHITE, BLACK)],
              8, pal8)
    write_bmp('pattern24.bmp', quadrants(8, 4, YELLOW, BLUE, RED, WHITE), 24)
    # The gallery's picture: sky over a field with a sun.
    picture = []
    for y in range(48):
        row = []
        for x in range(64):
            if (x - 48) ** 2 + (y - 12) ** 2 <= 49:
                row.append(YELLOW)
            elif y < 30:
                row.append(CYAN if y < 15 else TEAL)
            else:
                row.append(GREEN if (x // 8 + y // 6) % 2 else DKGREEN)
        picture.append(row)
    write_bmp('picture.bmp', [[VGA.index(c) for c in row] for row in picture], 4, VGA)
    write_icon('gallery.ico', [(16, icon_image(16, RED, BLACK)), (32, icon_image(32, YELLOW, NAVY))])


if __name__ == '__main__':
    main()
