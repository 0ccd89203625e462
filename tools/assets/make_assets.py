#!/usr/bin/env python3
"""Draws the installer's two pictures and writes them as Windows files.

  setup.ico   32 x 32, 16 colours: an open white-and-blue carton beside a
              grey desktop computer
  header.bmp  55 x 55, 24-bit: a white, box-like computer with a curved
              arrow sweeping into it, on a dark-blue dotted ground inside a
              thin white frame

Usage: make_assets.py OUTPUT_FOLDER (the results are kept in the repository,
in src/installer/resources).
"""
import math
import struct
import sys
from pathlib import Path

# The standard 16-colour palette, as (r, g, b).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, GREY, DARK_GREY, BLUE, WHITE, TEAL = 0, 4, 7, 8, 12, 15, 6
CLEAR = None


def rect(pixels, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            pixels[y][x] = colour


def outline(pixels, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        pixels[y0][x] = pixels[y1][x] = colour
    for y in range(y0, y1 + 1):
        pixels[y][x0] = pixels[y][x1] = colour


def line(pixels, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        pixels[round(y0 + (y1 - y0) * i / steps)][round(x0 + (x1 - x0) * i / steps)] = colour


def draw_icon():
    p = [[CLEAR] * 32 for _ in range(32)]
    # The computer, right: a grey monitor with a blue screen on a grey case.
    rect(p, 17, 4, 30, 17, GREY)
    outline(p, 17, 4, 30, 17, BLACK)
    rect(p, 19, 6, 28, 14, NAVY)
    line(p, 20, 7, 23, 7, TEAL)
    rect(p, 22, 18, 25, 19, DARK_GREY)
    rect(p, 16, 20, 31, 26, GREY)
    outline(p, 16, 20, 31, 26, BLACK)
    line(p, 18, 23, 23, 23, DARK_GREY)
    rect(p, 28, 22, 29, 23, (10))
    # The carton, left: white faces with blue edges, flaps open.
    rect(p, 2, 15, 14, 28, WHITE)
    outline(p, 2, 15, 14, 28, BLUE)
    line(p, 8, 15, 8, 28, BLUE)
    for i in range(5):  # the flaps, leaning outwards
        line(p, 2 - min(i, 2), 14 - i, 7 - i // 2, 14 - i, WHITE)
        line(p, 9 + i // 2, 14 - i, 14 + min(i, 1), 14 - i, WHITE)
    line(p, 0, 10, 2, 15, BLUE)
    line(p, 0, 10, 6, 10, BLUE)
    line(p, 6, 10, 8, 15, BLUE)
    line(p, 15, 10, 14, 15, BLUE)
    line(p, 9, 10, 15, 10, BLUE)
    line(p, 9, 10, 8, 15, BLUE)
    return p


def icon_file(pixels):
    """A .ico holding one 32 x 32, 4-bit image with its transparency mask."""
    size = 32
    xor_rows = []
    and_rows = []
    for y in reversed(range(size)):  # bottom-up
        row = pixels[y]
        nibbles = [c if c is not None else 0 for c in row]
        xor_rows.append(bytes((nibbles[x] << 4) | nibbles[x + 1] for x in range(0, size, 2)))
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (1 if row[x] is None else 0)
        and_rows.append(bits.to_bytes(4, "big"))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 22)
    return directory + image


def draw_header():
    size = 55
    dark = (16, 32, 96)
    dots = (40, 64, 150)
    white = (255, 255, 255)
    shadow = (150, 160, 190)
    p = [[dark] * size for _ in range(size)]
    for y in range(2, size - 2, 3):
        for x in range(2 + (y // 3) % 2, size - 2, 3):
            p[y][x] = dots
    outline(p, 0, 0, size - 1, size - 1, white)
    # The computer: a white box-like case with a screen and a slot.
    rect(p, 22, 18, 47, 43, white)
    rect(p, 47, 20, 48, 44, shadow)
    rect(p, 23, 44, 48, 44, shadow)
    rect(p, 25, 21, 44, 33, dark)
    rect(p, 26, 22, 43, 32, dots)
    line(p, 27, 38, 40, 38, shadow)
    rect(p, 43, 37, 44, 39, (0, 160, 0))
    # The arrow: a curve from the upper left sweeping down into the screen.
    centre_x, centre_y, radius = 30, 30, 20
    for step in range(0, 91):
        angle = math.radians(180 + step)
        x = centre_x + radius * math.cos(angle)
        y = centre_y + radius * math.sin(angle) * 0.9
        for dx in (0, 1):
            for dy in (0, 1):
                px, py = int(x) + dx - 8, int(y) + dy + 2
                if 1 <= px < size - 1 and 1 <= py < size - 1:
                    p[py][px] = white
    tip_x, tip_y = 30 - 8, 30 - 18 + 2
    for i in range(6):  # the arrow head, pointing right into the computer
        line(p, tip_x + 2 + i, tip_y - 5 + i, tip_x + 2 + i, tip_y + 5 - i, white)
    return p


def bitmap_file(pixels):
    """A 24-bit .bmp, rows bottom-up, each padded to four bytes."""
    height = len(pixels)
    width = len(pixels[0])
    padding = (4 - width * 3 % 4) % 4
    rows = b"".join(
        b"".join(struct.pack("<BBB", b, g, r) for r, g, b in pixels[y]) + b"\0" * padding
        for y in reversed(range(height)))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info)) + info + rows


def main():
    out = Path(sys.argv[1])
    (out / "setup.ico").write_bytes(icon_file(draw_icon()))
    (out / "header.bmp").write_bytes(bitmap_file(draw_header()))


if __name__ == "__main__":
    main()
