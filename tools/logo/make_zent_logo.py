#!/usr/bin/env python3
"""Draws the Zentravo logo, a "Z" in a room with reflections spreading from one corner, and
writes it as a 269 x 227 RGBA PNG. Standard library only, and deterministic, so the committed
image can always be regenerated bit for bit:

    tools/logo/make_zent_logo.py editor/gui/ZentLogo.png
"""

import math
import struct
import sys
import zlib

WIDTH, HEIGHT = 269, 227
SUBSAMPLES = 4  # per axis; smooths the edges

ROOM = (0x00, 0x9E, 0x9E)
WAVES = (0xFF, 0x8C, 0x00)
LETTER = (0xE6, 0xF7, 0xF7)


def inside_rounded_rect(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 and left <= x <= right and top <= y <= bottom


def room(x, y):
    outer = inside_rounded_rect(x, y, 6, 6, WIDTH - 6, HEIGHT - 6, 30)
    inner = inside_rounded_rect(x, y, 17, 17, WIDTH - 17, HEIGHT - 17, 20)
    return outer and not inner


def waves(x, y):
    # Three rings around the room's bottom-left corner, clipped to the room's inside.
    if not inside_rounded_rect(x, y, 17, 17, WIDTH - 17, HEIGHT - 17, 20):
        return False
    distance = math.hypot(x - 17, y - (HEIGHT - 17))
    return any(abs(distance - r) <= 4.5 for r in (48, 78, 108))


def letter(x, y):
    left, right, top, bottom, bar, stroke = 82, 206, 50, 177, 24, 40
    if not (left <= x <= right and top <= y <= bottom):
        return False
    if y <= top + bar or y >= bottom - bar:
        return True
    # The diagonal runs from the top bar's right end to the bottom bar's left end.
    centre = right - stroke / 2 - (y - top) / (bottom - top) * (right - left - stroke)
    return abs(x - centre) <= stroke / 2


LAYERS = ((room, ROOM), (waves, WAVES), (letter, LETTER))  # back to front


def pixel(px, py):
    covered, red, green, blue = 0, 0, 0, 0
    for sy in range(SUBSAMPLES):
        for sx in range(SUBSAMPLES):
            x = px + (sx + 0.5) / SUBSAMPLES
            y = py + (sy + 0.5) / SUBSAMPLES
            colour = None
            for shape, shape_colour in LAYERS:
                if shape(x, y):
                    colour = shape_colour
            if colour is not None:
                covered += 1
                red, green, blue = red + colour[0], green + colour[1], blue + colour[2]
    if covered == 0:
        return b"\x00\x00\x00\x00"
    alpha = round(255 * covered / SUBSAMPLES ** 2)
    return bytes((round(red / covered), round(green / covered), round(blue / covered), alpha))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png():
    rows = b"".join(b"\x00" + b"".join(pixel(x, y) for x in range(WIDTH)) for y in range(HEIGHT))
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)  # 8 bits, RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_zent_logo.py OUTPUT.png")
    with open(sys.argv[1], "wb") as output:
        output.write(png())
