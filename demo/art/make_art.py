#!/usr/bin/env python3
# Draws the demo game's pictures (simple shapes and gradients) and writes them as PNG files into
# demo/Game/textures. Run it again after changing a picture; its output is committed.
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Game", "textures")


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), each 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def sky(x, y):
    # Dusk: deep blue at the top, warm orange at the horizon.
    t = y / 63.0
    top, middle, bottom = (20, 24, 70, 255), (90, 60, 120, 255), (240, 150, 80, 255)
    return mix(top, middle, t * 2) if t < 0.5 else mix(middle, bottom, (t - 0.5) * 2)


def hill(x, y):
    # A dark hill whose crest is a gentle curve; transparent above it.
    crest = 20 + 10 * math.sin(x / 127.0 * math.pi * 1.5)
    if y < crest - 1:
        return (0, 0, 0, 0)
    edge = min(1.0, max(0.0, y - crest + 1))
    return (28, 40, 30, 255 * edge)


def lantern(x, y):
    # A lantern 32x48: a yellow glass body in a dark frame with a handle on top.
    if 12 <= x <= 19 and 0 <= y <= 5 and not (14 <= x <= 17 and 2 <= y <= 5):
        return (50, 40, 30, 255)
    if 8 <= x <= 23 and 6 <= y <= 9:
        return (60, 45, 30, 255)
    if 6 <= x <= 25 and 10 <= y <= 41:
        if x in (6, 7, 24, 25) or y in (10, 11, 40, 41) or x in (15, 16):
            return (60, 45, 30, 255)
        return (255, 220, 90, 255)
    if 8 <= x <= 23 and 42 <= y <= 47:
        return (60, 45, 30, 255)
    return (0, 0, 0, 0)


def glow(x, y):
    # A soft round halo, white with alpha falling off from the centre.
    d = math.hypot(x - 31.5, y - 31.5) / 32.0
    return (255, 240, 180, 255 * max(0.0, 1.0 - d) ** 2)


def star(x, y):
    # A small four-pointed star.
    dx, dy = abs(x - 7.5), abs(y - 7.5)
    inside = dx * dy < 2.0 and dx + dy < 8
    return (255, 255, 230, 255 if inside else 0)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png("menu_sky.png", 16, 64, sky)
    write_png("menu_hill.png", 128, 48, hill)
    write_png("lantern.png", 32, 48, lantern)
    write_png("lantern_glow.png", 64, 64, glow)
    write_png("star.png", 16, 16, star)
