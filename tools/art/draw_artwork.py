#!/usr/bin/env python3
"""Draws the setup program's artwork and writes it into res/ as .bmp and .ico files.

    tools/art/draw_artwork.py [--out DIR] [--preview DIR]

Every picture is drawn from shapes in code with the 16 colours of the standard VGA
palette, so the files come out byte for byte the same on every run. --preview also
writes each picture as a PNG (icons on a checkerboard, to show their masks) for
looking at. Only the Python standard library is used.
"""

import argparse
import math
import os
import struct
import zlib

# ---- Palette --------------------------------------------------------------------------

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, DARK_GREEN, DARK_YELLOW, DARK_BLUE, DARK_MAGENTA, DARK_CYAN, LIGHT_GRAY = range(8)
DARK_GRAY, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8, 16)
CLEAR = None  # transparent pixel of an icon

# The logo's transparent colour, RGB(0,128,0): the program masks it out.
LOGO_TRANSPARENT = DARK_GREEN


# ---- Drawing --------------------------------------------------------------------------

class Canvas:
    """A picture of palette indices (or CLEAR), origin top left."""

    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.pixels = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.pixels[y][x]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the pixels x0 <= x < x1, y0 <= y < y1."""
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.pixels[y][x] = colour

    def box(self, x0, y0, x1, y1, colour):
        """Fills x0..x1-1, y0..y1-1 with `colour` inside a one-pixel black outline."""
        self.rect(x0, y0, x1, y1, BLACK)
        self.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, colour)

    def frame(self, x0, y0, x1, y1, colour):
        """Outlines the rectangle x0..x1-1, y0..y1-1."""
        self.hline(x0, x1 - 1, y0, colour)
        self.hline(x0, x1 - 1, y1 - 1, colour)
        for y in range(y0, y1):
            self.put(x0, y, colour)
            self.put(x1 - 1, y, colour)

    def hline(self, x0, x1, y, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        """A one-pixel line between integer points (Bresenham)."""
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.put(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def fill(self, inside, bbox, colour, samples=4):
        """Fills the pixels at least half covered by the region `inside(x, y)`."""
        x0, y0, x1, y1 = bbox
        step = 1.0 / samples
        for py in range(max(0, int(math.floor(y0))), min(self.height, int(math.ceil(y1)) + 1)):
            for px in range(max(0, int(math.floor(x0))), min(self.width, int(math.ceil(x1)) + 1)):
                hits = 0
                for j in range(samples):
                    for i in range(samples):
                        if inside(px + (i + 0.5) * step, py + (j + 0.5) * step):
                            hits += 1
                if 2 * hits >= samples * samples:
                    self.pixels[py][px] = colour

    def polygon(self, rings, colour):
        """Fills polygons given as rings of points; holes by the even-odd rule."""
        if rings and isinstance(rings[0][0], (int, float)):
            rings = [rings]
        xs = [p[0] for ring in rings for p in ring]
        ys = [p[1] for ring in rings for p in ring]
        self.fill(lambda x, y: inside_rings(rings, x, y), (min(xs), min(ys), max(xs), max(ys)), colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                  (cx - rx, cy - ry, cx + rx, cy + ry), colour)

    def ring(self, cx, cy, outer, inner, colour):
        self.fill(lambda x, y: inner ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= outer ** 2,
                  (cx - outer, cy - outer, cx + outer, cy + outer), colour)

    def thick_line(self, x0, y0, x1, y1, width, colour):
        """A line `width` pixels wide with square ends."""
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], colour)

    def bevel(self, x0, y0, x1, y1, raised):
        """The two-pixel 3D edge of a Windows 95 button around x0..x1-1, y0..y1-1."""
        outer_light, inner_light = (WHITE, LIGHT_GRAY) if raised else (BLACK, DARK_GRAY)
        outer_dark, inner_dark = (BLACK, DARK_GRAY) if raised else (WHITE, LIGHT_GRAY)
        for inset, light, dark in ((0, outer_light, outer_dark), (1, inner_light, inner_dark)):
            left, top, right, bottom = x0 + inset, y0 + inset, x1 - 1 - inset, y1 - 1 - inset
            self.hline(left, right, top, light)
            for y in range(top, bottom + 1):
                self.put(left, y, light)
            self.hline(left, right, bottom, dark)
            for y in range(top, bottom + 1):
                self.put(right, y, dark)

    def paste(self, other, x, y):
        for j in range(other.height):
            for i in range(other.width):
                colour = other.get(i, j)
                if colour is not CLEAR:
                    self.put(x + i, y + j, colour)


def inside_rings(rings, x, y):
    inside = False
    for ring in rings:
        n = len(ring)
        for k in range(n):
            ax, ay = ring[k]
            bx, by = ring[(k + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
    return inside


def ellipse_ring(cx, cy, rx, ry, steps=40):
    return [(cx + rx * math.cos(2 * math.pi * k / steps), cy + ry * math.sin(2 * math.pi * k / steps))
            for k in range(steps)]


# ---- Lettering ------------------------------------------------------------------------
# Bold block letters in a 10 by 14 box; each glyph is a list of shapes (rings with
# holes), drawn one over the other.

GLYPHS = {
    'V': [[[(0, 0), (3.2, 0), (5, 9.6), (6.8, 0), (10, 0), (6.6, 14), (3.4, 14)]]],
    'A': [[[(3.4, 0), (6.6, 0), (10, 14), (6.9, 14), (6.3, 11.2), (3.7, 11.2), (3.1, 14), (0, 14)],
           [(4.25, 8.6), (5.75, 8.6), (5, 4.6)]]],
    'R': [[[(0, 0), (3, 0), (3, 14), (0, 14)]],
          [[(3, 0), (7, 0), (9.3, 1.2), (10, 4), (9.3, 6.8), (7, 8), (3, 8)],
           [(3, 2.6), (6.4, 2.6), (7, 4), (6.4, 5.4), (3, 5.4)]],
          [[(4.4, 7.4), (7.6, 7.4), (10.3, 14), (7, 14)]]],
    'N': [[[(0, 0), (3, 0), (7.1, 8.4), (7.1, 0), (10, 0), (10, 14), (7, 14), (2.9, 5.6), (2.9, 14), (0, 14)]]],
    'O': [[ellipse_ring(5, 7, 5, 7), ellipse_ring(5, 7, 2.1, 4.4)]],
    'K': [[[(0, 0), (3, 0), (3, 14), (0, 14)]],
          [[(2.6, 6.0), (7, 0), (10.4, 0), (4.8, 8.4), (2.6, 10.4)]],
          [[(4.2, 6.0), (10.4, 14), (6.9, 14), (2.8, 8.2)]]],
}


def draw_text(canvas, text, x, y, height, colour, slant=0.0, gap=0.0):
    """Draws `text` with its top left at x, y; slant leans the letters to the right."""
    scale = height / 14.0
    for ch in text:
        for shape in GLYPHS[ch]:
            rings = [[(x + (px + (14 - py) * slant) * scale, y + py * scale) for px, py in ring] for ring in shape]
            canvas.polygon(rings, colour)
        x += 10 * scale + gap


# ---- Pictures -------------------------------------------------------------------------

def logo():
    """Bitmap 125: the lettering on the transparent colour, for the blue backdrop."""
    c = Canvas(340, 96, LOGO_TRANSPARENT)
    text, x, y, h, slant, gap = "VARNOK", 14, 10, 60, 0.22, 9
    draw_text(c, text, x + 6, y + 6, h, BLACK, slant, gap)          # drop shadow
    for d in (4, 3, 2, 1):                                           # extrusion
        draw_text(c, text, x + d, y + d, h, DARK_BLUE if d > 2 else BLUE, slant, gap)
    face = Canvas(340, 96, CLEAR)
    draw_text(face, text, x, y, h, YELLOW, slant, gap)
    for yy in range(c.height):                                       # gold, lighter at the top
        for xx in range(c.width):
            if face.get(xx, yy) is not CLEAR:
                band = (yy - y) / h
                c.put(xx, yy, WHITE if band < 0.12 else YELLOW if band < 0.62 else DARK_YELLOW)
    # A swoosh under the name.
    swoosh = [(18, 84), (120, 78), (240, 76), (330, 79), (240, 82), (120, 84), (30, 90)]
    c.polygon(swoosh, RED)
    c.polygon([(30, 89), (120, 84), (240, 82), (330, 79), (240, 85), (120, 88)], DARK_RED)
    return c


HUBS = [(121, 30), (121, 61), (148, 14), (148, 46)]  # top left corners of the 17 by 17 frames
HUB_BACKGROUND = WHITE


def hub_frame(step):
    """Bitmaps 157 to 160: a four-spoked wheel, turned by a quarter of the spoke angle per step."""
    c = Canvas(17, 17, HUB_BACKGROUND)
    cx = cy = 8.5
    c.ellipse(cx, cy, 8.2, 8.2, BLACK)
    c.ellipse(cx, cy, 7.0, 7.0, DARK_GRAY)
    c.ellipse(cx, cy, 5.2, 5.2, LIGHT_GRAY)
    angle = math.radians(22.5 * step)
    for k in range(8):  # notches in the tyre make the turning easy to see
        a = angle + k * math.pi / 4
        c.put(int(cx + 6.1 * math.cos(a)), int(cy + 6.1 * math.sin(a)), BLACK)
    for k in range(4):
        a = angle + k * math.pi / 2
        c.line(8, 8, 8 + round(5.4 * math.cos(a)), 8 + round(5.4 * math.sin(a)), DARK_BLUE)
    c.rect(7, 7, 10, 10, RED)
    return c


def document(c, x, y, w, h, ink=BLUE):
    """A sheet of paper with a folded corner and lines of text."""
    fold = max(3, w // 4)
    c.polygon([(x, y), (x + w - fold, y), (x + w, y + fold), (x + w, y + h), (x, y + h)], BLACK)
    c.polygon([(x + 1, y + 1), (x + w - fold, y + 1), (x + w - 1, y + fold), (x + w - 1, y + h - 1),
               (x + 1, y + h - 1)], WHITE)
    c.polygon([(x + w - fold, y), (x + w - fold, y + fold), (x + w, y + fold)], LIGHT_GRAY)
    c.line(x + w - fold, y, x + w - fold, y + fold, BLACK)
    c.line(x + w - fold, y + fold, x + w, y + fold, BLACK)
    for ly in range(y + fold + 2, y + h - 2, 3):
        c.hline(x + 3, x + w - 4 - (ly % 5), ly, ink)


def diskette(c, x, y, size, body=DARK_BLUE):
    """A 3.5-inch diskette seen from the front."""
    s = size
    c.box(x, y, x + s, y + s, body)
    c.rect(x + s // 4, y + 1, x + s - s // 4, y + s * 3 // 8, LIGHT_GRAY)     # shutter
    c.rect(x + s // 2, y + 3, x + s // 2 + max(2, s // 8), y + s * 3 // 8 - 1, body)
    c.rect(x + s // 6, y + s // 2, x + s - s // 6, y + s - 2, WHITE)         # label
    for ly in range(y + s // 2 + 3, y + s - 3, 3):
        c.hline(x + s // 6 + 2, x + s - s // 6 - 3, ly, BLUE)
    c.put(x + s - 3, y + s - 3, BLACK)


def product_picture():
    """Bitmap 149: the file engine; its four hubs turn in the welcome animation."""
    c = Canvas(175, 132, WHITE)
    # Floor and a soft horizon.
    c.rect(0, 112, 175, 132, LIGHT_GRAY)
    c.hline(0, 174, 112, DARK_GRAY)
    # Frame that carries the wheels.
    centres = [(x + 8, y + 8) for x, y in HUBS]
    c.thick_line(centres[2][0], centres[2][1], centres[2][0], 112, 3, DARK_GRAY)
    c.thick_line(centres[0][0], centres[0][1], centres[0][0], 112, 3, DARK_GRAY)
    c.thick_line(centres[0][0], 100, centres[2][0], 100, 3, DARK_GRAY)
    # Belts between the wheels.
    for a, b in ((0, 1), (2, 3), (0, 3), (1, 3)):
        (ax, ay), (bx, by) = centres[a], centres[b]
        c.line(ax, ay, bx, by, BLACK)
    # The engine: a blue housing with a window onto the work.
    c.box(44, 56, 112, 112, BLUE)
    c.rect(45, 57, 111, 60, CYAN)
    c.rect(45, 57, 48, 111, CYAN)
    c.rect(108, 60, 111, 111, DARK_BLUE)
    c.box(56, 66, 100, 92, DARK_CYAN)
    draw_text(c, "V", 70, 69, 20, YELLOW, 0.15)
    c.rect(56, 98, 100, 103, DARK_BLUE)                  # output slot
    c.ellipse(104, 64, 2, 2, GREEN)                      # running lamp
    # Files go in on a chute at the left...
    c.polygon([(4, 60), (46, 76), (46, 82), (4, 66)], DARK_GRAY)
    document(c, 6, 28, 16, 22)
    document(c, 20, 36, 16, 22, DARK_BLUE)
    document(c, 30, 48, 14, 19)
    # ...and come out on diskettes at the right.
    diskette(c, 114, 92, 18)
    diskette(c, 134, 94, 18, DARK_RED)
    diskette(c, 154, 96, 18, DARK_MAGENTA)
    for i, (x, y) in enumerate(HUBS):
        c.paste(hub_frame(0), x, y)
    return c


def finish_picture():
    """Bitmap 154: the product name with a tick, on the dialog face."""
    c = Canvas(128, 48, LIGHT_GRAY)
    draw_text(c, "VARNOK", 5, 9, 20, BLACK, 0.2, 1.5)
    draw_text(c, "VARNOK", 3, 7, 20, DARK_BLUE, 0.2, 1.5)
    c.polygon([(4, 36), (60, 32), (98, 32), (60, 35), (8, 39)], RED)
    c.polygon([(104, 24), (109, 20), (113, 26), (121, 8), (126, 11), (113, 36)], DARK_GREEN)
    return c


def setup_button(kind, pressed):
    """The 40 by 40 faces of the setup type buttons, released ("U") and pressed ("D")."""
    c = Canvas(40, 40, LIGHT_GRAY)
    c.bevel(0, 0, 40, 40, raised=not pressed)
    o = 1 if pressed else 0  # the face moves down and right when pressed
    if kind == "MINIMUM":
        document(c, 13 + o, 9 + o, 14, 20)
    elif kind == "TYPICAL":
        document(c, 8 + o, 7 + o, 14, 20)
        document(c, 17 + o, 12 + o, 14, 20, DARK_BLUE)
    else:
        document(c, 6 + o, 5 + o, 13, 18)
        document(c, 13 + o, 9 + o, 13, 18, DARK_BLUE)
        document(c, 20 + o, 13 + o, 13, 18)
        c.polygon([(22 + o, 28 + o), (25 + o, 25 + o), (27 + o, 29 + o), (32 + o, 20 + o),
                   (35 + o, 22 + o), (27 + o, 34 + o)], RED)
    return c


# ---- Icons (32 by 32, transparent where CLEAR) ----------------------------------------

def icon_canvas():
    return Canvas(32, 32, CLEAR)


def monitor(c, screen=BLUE):
    c.box(3, 3, 29, 23, LIGHT_GRAY)
    c.box(6, 6, 26, 20, screen)
    c.rect(12, 23, 20, 26, DARK_GRAY)
    c.box(7, 26, 25, 29, LIGHT_GRAY)


def icon_setup():
    """Icon 4: the setup program, a box of diskettes for the computer."""
    c = icon_canvas()
    c.polygon([(2, 12), (18, 12), (18, 30), (2, 30)], BLACK)
    c.polygon([(3, 13), (17, 13), (17, 29), (3, 29)], DARK_YELLOW)
    c.polygon([(2, 12), (8, 6), (24, 6), (18, 12)], BLACK)
    c.polygon([(4, 11), (8, 7), (22, 7), (18, 11)], YELLOW)
    c.polygon([(18, 12), (24, 6), (24, 24), (18, 30)], BLACK)
    c.polygon([(19, 12), (23, 8), (23, 24), (19, 28)], DARK_YELLOW)
    diskette(c, 14, 1, 16)
    c.rect(6, 17, 14, 19, BLACK)
    return c


def icon_insert_disk():
    """Icon 130: a diskette going into its drive."""
    c = icon_canvas()
    c.box(1, 20, 31, 31, LIGHT_GRAY)
    c.rect(6, 23, 26, 25, BLACK)
    c.rect(24, 27, 28, 29, GREEN)
    diskette(c, 7, 1, 18)
    c.polygon([(16, 19), (12, 15), (20, 15)], RED)
    return c


def icon_destination():
    """Icon 131: the hard disk and a folder on it."""
    c = icon_canvas()
    c.box(1, 18, 31, 30, LIGHT_GRAY)
    c.rect(2, 26, 30, 29, DARK_GRAY)
    c.rect(24, 21, 28, 23, GREEN)
    c.polygon([(4, 6), (12, 6), (14, 9), (28, 9), (28, 22), (4, 22)], BLACK)
    c.polygon([(5, 7), (12, 7), (14, 10), (27, 10), (27, 21), (5, 21)], YELLOW)
    c.rect(5, 12, 27, 13, DARK_YELLOW)
    return c


def icon_conditions():
    """Icon 132: a computer that does not meet the requirements."""
    c = icon_canvas()
    monitor(c, DARK_BLUE)
    c.polygon([(16, 7), (24, 19), (8, 19)], YELLOW)
    c.rect(15, 10, 17, 15, BLACK)
    c.rect(15, 16, 17, 18, BLACK)
    return c


def icon_copy():
    """Icon 133: files copied from the diskette to the disk."""
    c = icon_canvas()
    diskette(c, 1, 1, 14)
    document(c, 16, 10, 14, 20)
    c.thick_line(8, 18, 8, 26, 2, RED)
    c.thick_line(8, 26, 13, 26, 2, RED)
    c.polygon([(13, 23), (16, 26), (13, 29)], RED)
    return c


def icon_reading():
    """Icon 134: the setup information being read."""
    c = icon_canvas()
    document(c, 3, 2, 20, 27)
    c.ring(21, 19, 7, 5, BLACK)
    c.ellipse(21, 19, 5, 5, CYAN)
    c.ellipse(19.5, 17.5, 1.6, 1.6, WHITE)
    c.thick_line(25, 24, 30, 30, 3, DARK_RED)
    return c


def icon_restart():
    """Icon 135: the computer to be started again."""
    c = icon_canvas()
    monitor(c)
    c.ring(16, 13, 5.5, 3.5, WHITE)
    c.rect(15, 6, 22, 12, BLUE)
    c.polygon([(16, 5), (21, 8.5), (16, 12)], WHITE)
    return c


def icon_program_group():
    """Icon 136: a program group, a folder of program windows."""
    c = icon_canvas()
    c.polygon([(1, 6), (10, 6), (12, 9), (30, 9), (30, 28), (1, 28)], BLACK)
    c.polygon([(2, 7), (10, 7), (12, 10), (29, 10), (29, 27), (2, 27)], YELLOW)
    for x, y, colour in ((5, 13, BLUE), (17, 15, DARK_RED)):
        c.rect(x, y, x + 10, y + 9, BLACK)
        c.rect(x + 1, y + 1, x + 9, y + 3, colour)
        c.rect(x + 1, y + 3, x + 9, y + 8, WHITE)
    return c


def icon_incomplete():
    """Icon 137: the installation stopped, a red disc with a white cross."""
    c = icon_canvas()
    c.ellipse(16, 16, 14.5, 14.5, BLACK)
    c.ellipse(16, 16, 13.5, 13.5, RED)
    c.thick_line(10, 10, 22, 22, 4, WHITE)
    c.thick_line(22, 10, 10, 22, 4, WHITE)
    return c


def icon_product():
    """Icon 6400: VARNOK itself, its wheel with the V."""
    c = icon_canvas()
    c.ellipse(16, 16, 15, 15, BLACK)
    c.ellipse(16, 16, 14, 14, DARK_BLUE)
    for k in range(8):
        a = math.pi / 8 + k * math.pi / 4
        c.ellipse(16 + 12.2 * math.cos(a), 16 + 12.2 * math.sin(a), 2.2, 2.2, LIGHT_GRAY)
    c.ellipse(16, 16, 9.5, 9.5, BLUE)
    draw_text(c, "V", 9.4, 8.5, 15, YELLOW)
    return c


# ---- Files ----------------------------------------------------------------------------

def pack4(rows, width):
    """4-bit pixel rows, bottom row first, each padded to a DWORD."""
    stride = ((width * 4 + 31) // 32) * 4
    out = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, colour in enumerate(row):
            index = 0 if colour is CLEAR else colour
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        out += line
    return bytes(out)


def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)


def info_header(width, height, image_size):
    # BITMAPINFOHEADER: size, width, height, planes, bit count, compression (BI_RGB),
    # image size, pixels per metre (none given), colours used and important (all 16).
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_size, 0, 0, 16, 0)


def bmp_bytes(canvas):
    pixels = pack4(canvas.pixels, canvas.width)
    header = info_header(canvas.width, canvas.height, len(pixels)) + palette_bytes()
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    return file_header + header + pixels


def ico_bytes(canvas):
    """One 32 by 32 image: colour pixels (black where clear) and the AND mask."""
    w, h = canvas.width, canvas.height
    xor = pack4(canvas.pixels, w)
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(canvas.pixels):
        line = bytearray(mask_stride)
        for x, colour in enumerate(row):
            if colour is CLEAR:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    image = info_header(w, 2 * h, len(xor) + len(mask)) + palette_bytes() + xor + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w, h, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def png_bytes(canvas, checker):
    """A PNG for previews; clear pixels on a checkerboard."""
    raw = bytearray()
    for y, row in enumerate(canvas.pixels):
        raw.append(0)
        for x, colour in enumerate(row):
            if colour is CLEAR:
                raw += bytes((204, 204, 204) if ((x // 4 + y // 4) % 2) else (255, 255, 255))
            else:
                raw += bytes(PALETTE[colour])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")


def write_atomically(path, data):
    temp = path + ".tmp"
    with open(temp, "wb") as f:
        f.write(data)
    os.replace(temp, path)


def artwork():
    """Every picture: (file name, canvas, kind)."""
    items = [("logo.bmp", logo(), "bmp"),
             ("product.bmp", product_picture(), "bmp"),
             ("finish.bmp", finish_picture(), "bmp")]
    for step in range(4):
        items.append(("hub%d.bmp" % (step + 1), hub_frame(step), "bmp"))
    for kind in ("MINIMUM", "TYPICAL", "CUSTOM"):
        items.append((kind.lower() + "u.bmp", setup_button(kind, False), "bmp"))
        items.append((kind.lower() + "d.bmp", setup_button(kind, True), "bmp"))
    icons = [("setup.ico", icon_setup), ("insert_disk.ico", icon_insert_disk),
             ("destination.ico", icon_destination), ("conditions.ico", icon_conditions),
             ("copy.ico", icon_copy), ("reading.ico", icon_reading), ("restart.ico", icon_restart),
             ("program_group.ico", icon_program_group), ("incomplete.ico", icon_incomplete),
             ("product.ico", icon_product)]
    for name, draw in icons:
        items.append((name, draw(), "ico"))
    return items


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "res"), help="where the files go")
    parser.add_argument("--preview", help="also write PNG previews into this directory")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
    for name, canvas, kind in artwork():
        data = bmp_bytes(canvas) if kind == "bmp" else ico_bytes(canvas)
        write_atomically(os.path.join(args.out, name), data)
        if args.preview:
            base = os.path.splitext(name)[0]
            write_atomically(os.path.join(args.preview, base + ".png"), png_bytes(canvas, kind == "ico"))


if __name__ == "__main__":
    main()
